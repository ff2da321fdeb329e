/*
 * Cuts a path as text into its folder and its extension, the folder ending after the last
 * separator, and asks the file system whether two paths name one file.
 */
#include "common/Paths.h"

#include <filesystem>

namespace rv {
namespace {

std::size_t FolderLength(const std::string& path)
{
    const auto last = path.find_last_of("\\:/");
    return last == std::string::npos ? 0 : last + 1;
}

std::size_t ExtensionStart(const std::string& path)
{
    // A dot inside the folder is no extension: for "a.b/c" the extension starts at the end of the
    // text, so it is empty.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < FolderLength(path))
        return path.size();
    return dot;
}

} // namespace

std::string FileFolder(const std::string& path)
{
    return path.substr(0, FolderLength(path));
}

std::string FileExtension(const std::string& path)
{
    return path.substr(ExtensionStart(path));
}

std::string ChangeFileExtension(const std::string& path, const std::string& ext)
{
    return path.substr(0, ExtensionStart(path)) + ext;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

} // namespace rv
