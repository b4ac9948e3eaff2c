#include "startskript.h"

#include "safefile.h"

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

// More than any start script, even a hand-edited one.
constexpr std::size_t kMostKept = 1 << 20;

// The script's text, read from FD, in a file made anew at PATH (0755 from
// the start; see Befta::createAnew); closes FD. Returns a descriptor of the
// new file, or -1 when the text is too long or the file cannot be made.
// Throws like Befta::writeAndClose when writing fails.
int copyAnew(int fd, const char *path)
{
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMostKept)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    if (got < 0 || text.size() > kMostKept)
        return -1;
    const int neu = Befta::createAnew(path);
    if (neu < 0)
        return -1;
    const int behalten = ::fcntl(neu, F_DUPFD_CLOEXEC, 0);
    try {
        Befta::writeAndClose(neu, text, path);
    } catch (...) {
        if (behalten >= 0)
            ::close(behalten);
        throw;
    }
    return behalten;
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
    // A script of our own that cannot be run yet keeps its text, with the
    // folder it names, in a copy that is executable from the start: the
    // chmod step runs alongside the script's start and may come too late.
    // Not a chmod of the file found: while a rename replaces a hardlink at
    // the path, the linked file reads as one with one link, so the checks
    // above cannot rule out that FD is another file of ours.
    constexpr mode_t alleAusfuehren = S_IXUSR | S_IXGRP | S_IXOTH;
    if (offen.st_uid == benutzer && (offen.st_mode & alleAusfuehren) != alleAusfuehren)
        return copyAnew(fd, path);
    return fd;
}

} // namespace Startskript
