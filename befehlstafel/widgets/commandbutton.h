// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

namespace Befehlstafel {

// The main window's bitmap buttons: Return and Enter press a focused one as
// Space does, and its focus shows as a dark ring inside its light face,
// whatever the colour scheme draws around it: the face is always sky blue,
// while a scheme's focus colour is made for its own backgrounds.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // The ring's colour: above 3:1 against the sky blue face.
    static QColor focusRing();
    // Its distance from the button's edge and its width; captions keep
    // inside it.
    static constexpr int RingInset = 3;
    static constexpr int RingWidth = 2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Befehlstafel
