/*
 * Closes the held descriptor and marks it empty, so a second reset does nothing.
 */
#include "common/FileDescriptor.h"

#include <unistd.h>

namespace rv {

void FileDescriptor::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace rv
