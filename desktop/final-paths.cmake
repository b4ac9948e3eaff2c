# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by "cmake --install": writes the launchers and man pages with the final
# folders of the programs and the konsole adapter below the prefix in force.

function(befta_final_dir out dir)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/shellword.cmake)

# Running text for roff: backslashes and hyphens escaped, blanks unbreakable.
function(befta_roff_text out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REPLACE " " "\\ " text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

befta_final_dir(program_dir "${BEFTA_DESKTOP_PROGRAM_DIR}")
befta_final_dir(adapter_dir "${BEFTA_DESKTOP_ADAPTER_DIR}")
if(adapter_dir MATCHES ":|\n")
    message(FATAL_ERROR "The konsole adapter's folder cannot go on PATH: ${adapter_dir}")
endif()

foreach(program IN ITEMS Befehlstafel Rootschleuse)
    string(TOLOWER ${program} command)
    set(BEFTA_LAUNCH_PROGRAM ${program})
    befta_sh_word(BEFTA_LAUNCH_PROGRAM_PATH "${program_dir}/${program}")
    configure_file(${BEFTA_DESKTOP_SOURCE_DIR}/launcher.in
        ${BEFTA_DESKTOP_OUTPUT_DIR}/${command} @ONLY)
endforeach()

befta_roff_text(BEFTA_MAN_PROGRAM_DIR "${program_dir}")
befta_roff_text(BEFTA_MAN_ADAPTER_DIR "${adapter_dir}")
set(BEFTA_MAN_VERSION "${BEFTA_DESKTOP_VERSION}")
foreach(page IN ITEMS befehlstafel.1 rootschleuse.1)
    configure_file(${BEFTA_DESKTOP_SOURCE_DIR}/${page}.in
        ${BEFTA_DESKTOP_OUTPUT_DIR}/${page} @ONLY)
endforeach()
