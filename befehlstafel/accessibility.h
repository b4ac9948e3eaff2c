// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the main window meets a screen reader; its controls' names are the
// captions' (see captions.h).
namespace Befehlstafel::Accessibility {

// Presents the main window as a frame, as Qt presents a main window; a plain
// top-level widget it presents as a filler. Qt keeps the first presentation
// of an object, so this comes before the window's controls are made.
void install();

} // namespace Befehlstafel::Accessibility
