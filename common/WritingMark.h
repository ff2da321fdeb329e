#pragma once
// How a file still being written is found by the name it will have. An
// output is written beside its target under the name ".NAME.XXXXXX" (six
// random characters) and renamed over NAME when it is whole. While its
// writer runs, the temporary file carries a lock that the system lets go
// when the writer closes it or ends, however it ends: a temporary file
// without the lock is being put in place this moment, or is the leftover of
// a run that was killed.
#include <string>
#include <vector>

namespace rv {

// The file a write to `path` replaces: symbolic links followed to the file
// they finally name (a link to a link, a relative link, a link to a file not
// yet made).
std::string WrittenTarget(const std::string& path);

// The mkstemp pattern of the temporary file of `target` (links followed).
std::string TemporaryPattern(const std::string& target);

// Marks the file open for writing as `fd` as being written, until it is
// closed. Where the system keeps no locks the file is written unmarked.
void MarkBeingWritten(int fd);

// True while a writer holds the mark of the file at `path`.
bool IsBeingWritten(const std::string& path);

// The temporary files of the target of `path` that a writer holds now, the
// one changed last first.
std::vector<std::string> FilesBeingWritten(const std::string& path);

} // namespace rv
