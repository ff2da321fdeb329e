/*
 * Closes the adopted descriptor on destruction. Reads at absolute offsets with pread, which moves
 * no shared position, repeating until the request is filled, the file ends or a read fails.
 */
#include "posfile/ReadOnlyFile.h"

#include <cerrno>
#include <unistd.h>

namespace rv {

ReadOnlyFile::~ReadOnlyFile()
{
    ::close(fd_);
}

std::ptrdiff_t ReadOnlyFile::readAt(std::int64_t offset, char* to, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd_, to + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        // A signal interrupted the call, so it is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;  // the end of the file
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(done);
}

} // namespace rv
