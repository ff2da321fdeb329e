/*
 * Tests the ffmpeg search along a path string, recognising movie paths by extension, and export
 * names made from a trajectory's name and scenes.
 */
#include "tests/support/TempFiles.h"
#include "viewer/core/ExportName.h"
#include "viewer/core/Movie.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rv::view {
namespace {

TEST(Movie, FfmpegIsTheFirstExecutableOnThePath)
{
    test::TempDir dir;
    namespace fs = std::filesystem;
    for (const char* folder : {"a", "b", "c"})
        fs::create_directories(dir.file(folder));
    // a/ffmpeg cannot be executed and b/ffmpeg is a folder, so the search has to pass both and
    // reach c.
    test::WriteText(dir.file("a/ffmpeg"), "not executable");
    fs::permissions(dir.file("a/ffmpeg"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(dir.file("b/ffmpeg"));  // a folder of that name
    test::WriteText(dir.file("c/ffmpeg"), "#!/bin/sh\n");
    fs::permissions(dir.file("c/ffmpeg"), fs::perms::owner_all);
    const std::string path = dir.file("a") + ":" + dir.file("b") + ":" + dir.file("c");
    EXPECT_EQ(FindOnPath("ffmpeg", path), dir.file("c/ffmpeg"));
    // Only unusable candidates, or an empty path, give nothing.
    EXPECT_EQ(FindOnPath("ffmpeg", dir.file("a") + ":" + dir.file("b")), std::nullopt);
    EXPECT_EQ(FindOnPath("ffmpeg", ""), std::nullopt);
}

TEST(Movie, OnlyMp4PathsAreMovies)
{
    EXPECT_TRUE(IsMoviePath("run/movie.mp4"));
    // The extension is matched without regard to case.
    EXPECT_TRUE(IsMoviePath("MOVIE.MP4"));
    EXPECT_FALSE(IsMoviePath("movie.png"));
    // A bare mp4 without a dot is not taken as a movie.
    EXPECT_FALSE(IsMoviePath("mp4"));
}

TEST(ExportName, FromTheFileAndTheScenes)
{
    // One scene gives scene and four digits; a range gives scenes and both ends; the folder and
    // .qz go.
    EXPECT_EQ(ProposedExportName("/data/runs/lj-melt.qz", 20, 20, "png"), "lj-melt_scene0020.png");
    EXPECT_EQ(ProposedExportName("lj-melt.qz", 1, 200, "mp4"), "lj-melt_scenes0001-0200.mp4");
    // With the last argument true no scenes are added, and only the last extension is removed.
    EXPECT_EQ(ProposedExportName("/data/a.b.qz", 3, 9, "png", true), "a.b.png");
    // An empty file name gives the stem scene.
    EXPECT_EQ(ProposedExportName("", 1, 1, "png"), "scene_scene0001.png");
}

} // namespace
} // namespace rv::view
