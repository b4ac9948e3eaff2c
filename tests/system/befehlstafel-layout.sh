# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Where a person clicks in Befehlstafel's main window. Sourced after lib.sh.
# Each control is given as in the window's layout: its parent and its left,
# top, width and height inside that parent; a click goes to its centre.

declare -gA BEFTA_PARENT_ORIGIN=(
    [window]="0 0"
    [PanelInformation]="16 16"
    [PanelBefehle]="16 192"
)

declare -gA BEFTA_CONTROL=(
    [SpeedButtonDeutsch]="PanelInformation 688 8 31 22"
    [SpeedButtonEnglisch]="PanelInformation 728 8 29 22"
    [SpeedButtonNiederlaendisch]="PanelInformation 769 8 29 22"
    [BitBtnKonsole]="PanelInformation 16 80 254 30"
    [BitBtnHilfe]="PanelInformation 280 80 254 30"
    [BitBtnLizenz]="PanelInformation 544 80 254 30"
    [BitBtnLR]="PanelBefehle 16 64 254 30"
    [BitBtnUR]="PanelBefehle 544 64 254 30"
    [BitBtnSR]="PanelBefehle 16 104 254 30"
    [BitBtnInfo]="PanelBefehle 544 104 254 30"
    [BitBtnIT]="PanelBefehle 16 144 254 30"
    [BitBtnREINSTALL]="PanelBefehle 280 144 254 30"
    [BitBtnRM]="PanelBefehle 544 144 254 30"
    [BitBtnClean]="PanelBefehle 16 184 254 30"
    [BitBtnLU]="PanelBefehle 280 184 254 30"
    [BitBtnUP]="PanelBefehle 544 184 254 30"
    [BitBtnLN]="PanelBefehle 16 224 254 30"
    [BitBtnLI]="PanelBefehle 280 224 254 30"
    [BitBtnCHECK]="PanelBefehle 544 224 254 30"
    [EditPaketName]="window 184 152 640 23"
)

# click_control WINDOW CONTROL: a left click on the centre of the control,
# once the window stands where it stays (see wait_placed).
click_control() {
    local parent left top width height origin_x origin_y
    [[ -n ${BEFTA_CONTROL[$2]-} ]] || die "unknown control $2"
    wait_placed "$1"
    read -r parent left top width height <<<"${BEFTA_CONTROL[$2]}"
    read -r origin_x origin_y <<<"${BEFTA_PARENT_ORIGIN[$parent]}"
    click_at "$1" $((origin_x + left + width / 2)) $((origin_y + top + height / 2))
}

# set_package_name WINDOW TEXT: replaces the text of EditPaketName by TEXT, as
# typed by a person (an empty TEXT clears it).
set_package_name() {
    click_control "$1" EditPaketName
    key ctrl+a BackSpace
    [[ -z $2 ]] || type_text "$2"
}
