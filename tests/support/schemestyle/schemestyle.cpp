// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Fusion with the palette of a colour scheme, applied to the whole
// application the way a desktop's platform theme does it, so that a program
// can be shown under that scheme without the desktop around it.
#include "colourschemes.h"

#include <QProxyStyle>
#include <QStyleFactory>
#include <QStylePlugin>

using namespace Qt::Literals::StringLiterals;

namespace {

class SchemeStyle : public QProxyStyle
{
public:
    explicit SchemeStyle(const ColourSchemes::Scheme &scheme)
        : QProxyStyle(QStyleFactory::create(u"Fusion"_s)),
          m_palette(ColourSchemes::palette(scheme))
    {}

    QPalette standardPalette() const override { return m_palette; }
    // The application's palette passes through here when it is made.
    void polish(QPalette &palette) override { palette = m_palette; }
    using QProxyStyle::polish;

private:
    QPalette m_palette;
};

} // namespace

class SchemeStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "schemestyle.json")

public:
    QStyle *create(const QString &key) override
    {
        if (key.compare(u"breezedark"_s, Qt::CaseInsensitive) == 0)
            return new SchemeStyle(ColourSchemes::BreezeDark);
        return nullptr;
    }
};

#include "schemestyle.moc"
