/*
 * Checks the path helpers on fixed cases: a path's folder and extension, the path with its
 * extension swapped, and whether two paths reach one file on disk.
 */
#include "common/Paths.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv {
namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* extension;
    const char* asQZ;
};

TEST(Paths, FolderAndExtension)
{
    // Backslash, slash and a drive colon each end the folder, and only a dot after the last of
    // them starts the extension. So 'run.1/pos' has no extension and gets '.qz' appended, while
    // 'a.b.c' becomes 'a.b.qz'.
    const PathCase cases[] = {
        {"C:\\data\\a.dat", "C:\\data\\", ".dat", "C:\\data\\a.qz"},
        {"/home/u/run.1/pos", "/home/u/run.1/", "", "/home/u/run.1/pos.qz"},
        {"C:pos.txt", "C:", ".txt", "C:pos.qz"},
        {"a.b.c", "", ".c", "a.b.qz"},
        {"", "", "", ".qz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileFolder(c.path), c.folder);
        EXPECT_EQ(FileExtension(c.path), c.extension);
        EXPECT_EQ(ChangeFileExtension(c.path, ".qz"), c.asQZ);
    }
}

TEST(Paths, SameFileComparesTheFileOnDisk)
{
    test::TempDir dir;
    const std::string a = dir.file("a.qz");
    test::WriteText(a, "x");
    std::filesystem::create_symlink(a, dir.file("link.qz"));
    // A path through '.' and a symbolic link both reach a.qz, while a file that does not exist
    // matches nothing.
    EXPECT_TRUE(IsSameFile(a, dir.file("./a.qz")));
    EXPECT_TRUE(IsSameFile(a, dir.file("link.qz")));
    EXPECT_FALSE(IsSameFile(a, dir.file("missing.qz")));
}

} // namespace
} // namespace rv
