#include "startskript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Startskript {

std::string programmOrdner(const char *link)
{
    std::string ziel(256, '\0');
    for (;;) {
        const ssize_t laenge = ::readlink(link, ziel.data(), ziel.size());
        if (laenge < 0)
            return {};
        if (static_cast<std::size_t>(laenge) < ziel.size()) {
            ziel.resize(static_cast<std::size_t>(laenge));
            break;
        }
        // Possibly cut short: try again with more room.
        ziel.resize(ziel.size() * 2);
    }
    const std::size_t schraegstrich = ziel.rfind('/');
    if (schraegstrich == std::string::npos)
        return {};
    ziel.resize(schraegstrich + 1);
    return ziel;
}

std::string shellWort(std::string_view text)
{
    std::string wort = "'";
    for (const char zeichen : text) {
        if (zeichen == '\'')
            wort += "'\\''";
        else
            wort += zeichen;
    }
    wort += '\'';
    return wort;
}

std::string text(std::string_view ordner)
{
    std::string programm(ordner);
    programm += "Befehlstafel";
    return "#!/bin/bash\n"
           "# Gewidmet allen, die Pardus lieben - 13.01.2010\n"
           "clear\n"
           "ExecAsRoot=/usr/lib/kde4/libexec/kdesu\n"
           "if [ \"$(id -u)\" != \"0\" ]; then\n"
           "echo \"Start des Programmes mit root-Rechten!\"\n"
           "exec $ExecAsRoot \"sh $(readlink -f $0)\"\n"
           "exit 0\n"
           "fi\n"
           "exec " + shellWort(programm) + "\n"
           "exit 0\n";
}

namespace {

bool darfBleiben(const struct stat &status, uid_t benutzer)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1
           && (status.st_uid == benutzer || status.st_uid == 0)
           && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

int vorhandenesOeffnen(const char *path)
{
    const uid_t benutzer = ::geteuid();
    struct stat eintrag;
    if (::lstat(path, &eintrag) != 0 || !darfBleiben(eintrag, benutzer))
        return -1;
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat offen;
    if (::fstat(fd, &offen) != 0 || !darfBleiben(offen, benutzer) || offen.st_dev != eintrag.st_dev
        || offen.st_ino != eintrag.st_ino) {
        ::close(fd);
        return -1;
    }
    // A script of our own that cannot be run yet gets its mode here: the
    // chmod step runs alongside the script's start and may come too late.
    // Through the descriptor just checked, the change reaches this file and
    // no other that a swapped name might point to; its text stays, with the
    // folder it names.
    constexpr mode_t alleAusfuehren = S_IXUSR | S_IXGRP | S_IXOTH;
    if (offen.st_uid == benutzer && (offen.st_mode & alleAusfuehren) != alleAusfuehren
        && ::fchmod(fd, 0755) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace Startskript
