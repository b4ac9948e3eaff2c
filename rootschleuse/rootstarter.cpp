// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rootstarter.h"

#include "dialogs.h"
#include "pathtrust.h"
#include "processlauncher.h"
#include "programend.h"
#include "programfolder.h"
#include "safefile.h"
#include "startscript.h"
#include "texts.h"

#include <QScreen>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

bool Vorhanden = true;

const char *KdesuCheckedPath = Rootschleuse::Startskript::KdesuPath;

TFormKDESU *FormKDESU = nullptr;

namespace {

// How the start script's run ended, as waitpid gives it.
int g_scriptStatus = 0;

void waitKeepingStatus(pid_t child)
{
    while (::waitpid(child, &g_scriptStatus, 0) < 0) {
        if (errno != EINTR)
            return;
    }
}

// The kdesu of KDE Frameworks 5 or 6 that PATH leads to, where it leads to one
// (its real path ends in kf5/kdesu or kf6/kdesu): KDE 4's old habit of a link
// to kdesu itself, which cannot run the start script's call.
std::optional<std::string> frameworksKdesu(const char *path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        return {};
    const std::string folder = real.parent_path().filename().string();
    if (folder == "kf5" || folder == "kf6")
        return real.string();
    return {};
}

} // namespace

TFormKDESU::TFormKDESU(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FormKDESU"_s);
    setWindowTitle(u"   Rootschleuse"_s);
    resize(400, 29);
}

void TFormKDESU::showAtTop()
{
    if (const QScreen *current = screen()) {
        const QRect area = current->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top());
    }
    show();
}

void TFormKDESU::FormCreate(QObject *)
{
    const auto cannotCreate = [] {
        Befta::dialogs().showMessage(QString::fromUtf8(Rootschleuse::Texts::CannotCreate));
        Befta::endProgram();
    };
    const std::string folder = Befta::programFolder();

    // In a folder where others may rename entries, even a script found in
    // good order could be swapped before the terminal runs it.
    if (!Befta::holdingFolderIsSafe(Rootschleuse::Startskript::Path))
        cannotCreate();
    Befta::UniqueFd fd = Rootschleuse::Startskript::openExisting(Rootschleuse::Startskript::Path);
    Vorhanden = fd.valid();
    // Only the program's own eleven lines are kept, and only when the
    // program they name is still no one else's to replace (one run by root
    // from another user's folder, say); anything else is written anew with
    // this program's folder.
    if (Vorhanden) {
        const auto program = Rootschleuse::Startskript::namedProgram(fd.get());
        fd.close();
        Vorhanden = program && !Befta::othersCanChange(*program, ::geteuid());
    }
    if (!Vorhanden
        && !Befta::replaceFile(Rootschleuse::Startskript::Path,
                               Rootschleuse::Startskript::text(folder)))
        cannotCreate();

    Befta::ProcessLauncher permissions;
    permissions.setCommandLine(Rootschleuse::Startskript::PermissionCommand);
    permissions.execute();

    // Without a kdesu to run, the script would end at once and nothing would
    // show why: the user learns what is missing instead. A kdesu that another
    // user could replace would ask for the root password in their stead.
    if (::geteuid() != 0) {
        const bool missing = ::access(KdesuCheckedPath, X_OK) != 0;
        const std::optional<std::string> untrusted =
            missing ? std::nullopt : Befta::changeableEntry(KdesuCheckedPath, 0);
        if (missing || untrusted) {
            Befta::dialogs().showMessage(
                QString::fromStdString(Rootschleuse::Texts::kdesuMissing(folder, untrusted)));
            Befta::endProgram();
        }
        if (const auto frameworks = frameworksKdesu(KdesuCheckedPath)) {
            Befta::dialogs().showMessage(QString::fromStdString(
                Rootschleuse::Texts::kdesuOfFrameworks(folder, *frameworks)));
            Befta::endProgram();
        }
    }

    // Checked again: the folder may have changed while the script was made.
    if (!Befta::holdingFolderIsSafe(Rootschleuse::Startskript::Path))
        cannotCreate();

    Befta::ProcessLauncher script;
    script.setCommandLine(Rootschleuse::Startskript::CallCommand);
    script.setOptions(Befta::ProcessLauncher::WaitOnExit);
    script.setWaiter(waitKeepingStatus);
    g_scriptStatus = 0;
    script.execute();
    // 126 and 127 mean that a program on the way could not be run, and none
    // of them said so; a cancelled password (kdesu's 1) and every message the
    // adapters showed themselves end otherwise.
    if (WIFEXITED(g_scriptStatus)
        && (WEXITSTATUS(g_scriptStatus) == 126 || WEXITSTATUS(g_scriptStatus) == 127)) {
        Befta::dialogs().showMessage(
            QString::fromStdString(Rootschleuse::Texts::chainFailed(WEXITSTATUS(g_scriptStatus))));
    }

    Befta::endProgram();
}
