#include "common/WritingMark.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace rv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t RandomCharacters = 6;  // the XXXXXX of mkstemp

// An open file description's lock on the whole file, however long it grows.
// Such locks belong to the open file, not to the process, so a reader in
// the writer's own process sees them too.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

std::string TemporaryPrefix(const fs::path& target)
{
    return fmt::format(".{}.", target.filename().string());
}

} // namespace

std::string WrittenTarget(const std::string& path)
{
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec))
            break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        const fs::path next = target.is_absolute() ? target : p.parent_path() / target;
        // The system's links to an open pipe or socket (/dev/stdout,
        // /proc/self/fd/N) name no path ("pipe:[N]"), yet lead somewhere.
        if (!fs::exists(next, ec) && fs::exists(p, ec))
            break;
        p = next;
    }
    return p.string();
}

std::string TemporaryPattern(const std::string& target)
{
    const fs::path path = WrittenTarget(target);
    return (path.parent_path() / (TemporaryPrefix(path) + std::string(RandomCharacters, 'X'))).string();
}

void MarkBeingWritten(int fd)
{
    struct flock lock = WholeFile(F_WRLCK);
    while (fcntl(fd, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
    }
}

bool IsBeingWritten(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock lock = WholeFile(F_RDLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return held;
}

std::vector<std::string> FilesBeingWritten(const std::string& path)
{
    const fs::path target = WrittenTarget(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(target);
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + RandomCharacters || !name.starts_with(prefix))
            continue;
        const std::string file = (target.parent_path() / name).string();
        if (IsBeingWritten(file))
            found.emplace_back(entry.last_write_time(ec), file);
    }
    std::ranges::sort(found, std::greater{});
    std::vector<std::string> files;
    for (auto& [changed, file] : found)
        files.push_back(std::move(file));
    return files;
}

} // namespace rv
