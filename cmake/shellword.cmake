# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# befta_sh_word(OUT TEXT): TEXT as one word for sh, in single quotes, each
# quote inside as '\'' (as Befta::shellWord writes it). Included by the
# install scripts.
function(befta_sh_word out text)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()
