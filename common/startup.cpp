// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include "konsoleadapter.h"
#include "pathtrust.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

extern char **environ;

namespace Befta {

namespace {

// Whole names, and the beginnings of names (ending in '*').
constexpr std::array Loading = {
    "QT_PLUGIN_PATH",
    "QT_QPA_PLATFORM_PLUGIN_PATH",
    "QT_QPA_GENERIC_PLUGINS",
    "QT_STYLE_OVERRIDE",
    "QT_QPA_PLATFORMTHEME",
    "QML_IMPORT_PATH",
    "QML2_IMPORT_PATH",
    "QT_QUICK_CONTROLS_STYLE",
    "LD_*",
    "GLIBC_TUNABLES",
    "GCONV_PATH",
    "LOCPATH",
    "NLSPATH",
    "HOSTALIASES",
    "BASH_ENV",
    "ENV",
    "BASH_FUNC_*",
    "SHELLOPTS",
    "BASHOPTS",
    "PS4",
    "CDPATH",
    "GLOBIGNORE",
    "PYTHON*",
    "PERL5*",
    "PERLLIB",
    "RUBYLIB",
    "RUBYOPT",
    "GTK_MODULES",
    "GTK_PATH",
    "GIO_EXTRA_MODULES",
    "GIO_MODULE_DIR",
    "GST_PLUGIN_PATH",
    "GST_PLUGIN_SYSTEM_PATH",
    "GDK_PIXBUF_MODULE_FILE",
    "XDG_CONFIG_HOME",
    "XDG_CONFIG_DIRS",
    "XDG_DATA_HOME",
    "XDG_DATA_DIRS",
    "XDG_CACHE_HOME",
    "XDG_STATE_HOME",
    "KDEHOME",
    "KDEDIRS",
};

bool loading(std::string_view name)
{
    for (const std::string_view pattern : Loading) {
        if (pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1))
                                   : name == pattern)
            return true;
    }
    return false;
}

// The entries of PATH that root may search: absolute, and changeable by
// nobody but root. A PATH of system folders stays as it is.
std::string trustedPath(std::string_view path)
{
    std::string result;
    for (std::string_view rest = path;;) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (entry.starts_with('/') && !othersCanChange(entry, 0))
            result.append(result.empty() ? "" : ":").append(entry);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return result;
}

} // namespace

void clearRootsEnvironment()
{
    if (::geteuid() != 0)
        return;
    // Collected first: unsetenv changes environ.
    std::vector<std::string> names;
    for (char **entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('='));
        if (loading(name))
            names.emplace_back(name);
    }
    for (const std::string &name : names)
        ::unsetenv(name.c_str());
    if (const char *path = std::getenv("PATH"))
        ::setenv("PATH", trustedPath(path).c_str(), 1);
}

Startup::Environment::Environment(Adapter adapter)
{
    clearRootsEnvironment();
    if (adapter == WithAdapter)
        useKonsoleAdapter();
}

Startup::Startup(int &argc, char **argv, const char *program, Adapter adapter)
    : m_environment(adapter),
      m_bus(program),
      // Without a display the program ends at once: its bus's folder would
      // stay in /tmp.
      m_displayGuard(program, [this] { m_bus.stop(); }),
      m_application(argc, argv)
{
    m_displayGuard.release();
}

} // namespace Befta
