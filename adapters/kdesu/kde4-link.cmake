# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by "cmake --install": with BEFTA_KDESU_LINK, makes KDE 4's kdesu path a
# link to the installed kdesu adapter (below DESTDIR) where that path is free;
# with BEFTA_KDESU_BY_PACKAGE, leaves that path to the package being built;
# otherwise prints a note when that link is not in place.

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shellword.cmake)

set(adapter "${BEFTA_KDESU_ADAPTER}")
cmake_path(ABSOLUTE_PATH adapter BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
set(kde4_kdesu /usr/lib/kde4/libexec/kdesu)
set(link "$ENV{DESTDIR}${kde4_kdesu}")

# Only a free path gets the link: a file or a link that an administrator put
# there (maybe to kdesu itself) stays, and the note below says what to do.
if(BEFTA_KDESU_LINK)
    set(named "")
    if(IS_SYMLINK "${link}")
        file(READ_SYMLINK "${link}" named)
    endif()
    if(NOT EXISTS "${link}" AND NOT IS_SYMLINK "${link}")
        message(STATUS "Installing: ${link} -> ${adapter}")
        get_filename_component(link_dir "${link}" DIRECTORY)
        file(MAKE_DIRECTORY "${link_dir}")
        file(CREATE_LINK "${adapter}" "${link}" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
        return()
    elseif(named STREQUAL adapter)
        message(STATUS "Up-to-date: ${link} -> ${adapter}")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
        return()
    endif()
    message(NOTICE "Note: ${link} is left as it is, since something other than a link to "
        "the kdesu adapter lies there.")
endif()
if(BEFTA_KDESU_BY_PACKAGE)
    return()
endif()

# In place: a link that names the adapter, or on the live system one that
# leads to it by another way.
set(in_place FALSE)
if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" target)
    if(target STREQUAL adapter)
        set(in_place TRUE)
    elseif("$ENV{DESTDIR}" STREQUAL "" AND EXISTS "${link}")
        file(REAL_PATH "${link}" target)
        file(REAL_PATH "${adapter}" adapter_real)
        if(target STREQUAL adapter_real)
            set(in_place TRUE)
        endif()
    endif()
endif()
if(NOT in_place)
    # The same commands as in Rootschleuse's message, indented.
    befta_sh_word(adapter_word "${adapter}")
    file(READ "${CMAKE_CURRENT_LIST_DIR}/kde4-link-commands.in" commands)
    string(REPLACE "<adapter>" "${adapter_word}" commands "${commands}")
    string(REGEX REPLACE "([^\n]*\n)" "    \\1" commands "${commands}")
    message(NOTICE "Note: Rootschleuse calls kdesu at ${kde4_kdesu}, and that is no link to the "
        "kdesu adapter. Today's kdesu does not work there; as root, link the adapter:\n"
        "${commands}"
        "or configure with -DBEFTA_KDE4_KDESU_LINK=ON.")
endif()
