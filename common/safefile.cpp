#include "safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Befta {

int openForRewrite(const char *) { return -1; }
int createAnew(const char *) { return -1; }
bool removeEntry(const char *) { return false; }
void writeAndClose(int, std::string_view, const char *) {}

int openRegularForReading(const char *path)
{
    // O_NONBLOCK: a FIFO planted at the path must not hang the open.
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace Befta
