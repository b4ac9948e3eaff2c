#pragma once

#include <QTest>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Byte-exact file helpers for the tests: folder names here need not be UTF-8,
// so they never pass through QString.
namespace Dateien {

inline QByteArray lesen(const std::string &path)
{
    QByteArray inhalt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "<fehlt>";
    char puffer[4096];
    ssize_t n;
    while ((n = ::read(fd, puffer, sizeof puffer)) > 0)
        inhalt.append(puffer, n);
    ::close(fd);
    return inhalt;
}

// Creates PATH (which must not exist) with exactly MODE and TEXT.
inline void anlegen(const std::string &path, const std::string &text, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    QVERIFY2(fd >= 0, path.c_str());
    QCOMPARE(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    QCOMPARE(::fchmod(fd, mode), 0);
    QCOMPARE(::close(fd), 0);
}

inline struct stat eintrag(const std::string &path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        status.st_ino = 0;
    return status;
}

} // namespace Dateien
