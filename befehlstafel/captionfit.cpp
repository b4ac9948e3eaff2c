// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "captionfit.h"

#include "widgets/commandbutton.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

namespace Befehlstafel::CaptionFit {

namespace {

constexpr qreal Smallest = 6.0;

// The font a control had before the first fit, which every later caption
// starts from.
constexpr char FullFont[] = "beftaFullFont";

bool fits(const QFont &font, const QString &text, const QSizeF &room)
{
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent() <= room.height()
           && (text.isEmpty() || metrics.horizontalAdvance(text) <= room.width());
}

} // namespace

QRectF room(const QWidget &control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(&control)) {
        // Where QLineEdit draws its text: the style's contents, less its
        // own margin of one pixel above and below.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        option.midLineWidth = 0;
        option.features = QStyleOptionFrame::None;
        const QRect contents =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        return QRectF(contents.adjusted(2, 1, -2, -1));
    }
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return QRectF(label->contentsRect().adjusted(2, 1, -2, -1));
    const int ring = CommandButton::RingInset + CommandButton::RingWidth;
    return QRectF(control.rect().adjusted(ring + 2, ring, -ring - 2, -ring));
}

QFont fitted(const QFont &font, const QString &text, const QSizeF &room)
{
    QFont result = font;
    if (result.pointSizeF() > 0) {
        while (!fits(result, text, room) && result.pointSizeF() > Smallest)
            result.setPointSizeF(std::max(Smallest, result.pointSizeF() - 0.5));
    } else {
        // A font given in pixels steps by pixels.
        while (!fits(result, text, room) && result.pixelSize() > Smallest)
            result.setPixelSize(result.pixelSize() - 1);
    }
    return result;
}

void fit(QWidget &control, const QString &text)
{
    QVariant full = control.property(FullFont);
    if (!full.isValid()) {
        full = control.font();
        control.setProperty(FullFont, full);
    }
    const QFont font = fitted(full.value<QFont>(), text, room(control).size());
    if (font != control.font())
        control.setFont(font);
}

} // namespace Befehlstafel::CaptionFit
