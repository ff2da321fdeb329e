// qzview --render end to end: pictures of small made-up files, checked by
// their pixels, and the exit statuses. Run under xvfb-run.
#include "qzformat/QZWriter.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"
#include "viewer/core/Palette.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace rv::view {
namespace {

struct Atom {
    std::uint8_t color;
    double x, y, z;
};

class Render : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string qz = dir.file("scene.qz");
    std::string png = dir.file("picture.png");

    // One scene in the region 0..10 on every axis, molecules of one atom.
    void write(const std::vector<Atom>& atoms, const std::vector<double>& sizes, const std::vector<TBondRecord>& bonds = {})
    {
        TQZHeader h = test::MakeHeader(0, static_cast<int>(atoms.size()), static_cast<int>(bonds.size()), 1);
        h.Vlx1 = h.Vly1 = h.Vlz1 = 0;
        h.Vlx2 = h.Vly2 = h.Vlz2 = 10;
        std::vector<TAtomRecord> records;
        for (const Atom& a : atoms)
            records.push_back({a.color, int(a.x * 100), int(a.y * 100), int(a.z * 100)});
        QZWriter writer(qz, QZWidth::QZ32);
        writer.writeHeader(h);
        writer.writeSizes(sizes);
        writer.writeScene(records, bonds);
        writer.finish();
    }

    // Scenes 1..n, the one atom moving along x.
    static void writeScenes(const std::string& path, int n)
    {
        TQZHeader h = test::MakeHeader(0, 1, 0, n);
        h.Vlx1 = h.Vly1 = h.Vlz1 = 0;
        h.Vlx2 = h.Vly2 = h.Vlz2 = 10;
        QZWriter writer(path, QZWidth::QZ32);
        writer.writeHeader(h);
        writer.writeSizes(std::vector<double>{1.0});
        for (int k = 1; k <= n; ++k)
            writer.writeScene(std::vector<TAtomRecord>{{12, 200 * k - 100, 500, 500}}, {});
        writer.finish();
    }

    static int run(const std::string& arguments)
    {
        const int status = std::system((std::string(QZVIEW) + " " + arguments + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QImage render(const std::string& extra = "--view z --size 200x200")
    {
        EXPECT_EQ(run(qz + " --render " + png + " " + extra), 0);
        QImage image(QString::fromStdString(png));
        EXPECT_FALSE(image.isNull());
        return image;
    }
};

QColor Background(const QImage& image) { return image.pixelColor(0, 0); }

// A shaded pixel of colour b: b darkened by the lighting, hue unchanged.
bool ShadeOf(QColor a, Rgb b)
{
    const double f = double(std::max({a.red(), a.green(), a.blue()})) / std::max({b.r, b.g, b.b});
    return f > 0.5 && std::abs(a.red() - b.r * f) <= 12 && std::abs(a.green() - b.g * f) <= 12 &&
           std::abs(a.blue() - b.b * f) <= 12;
}

// The console colour a shaded pixel comes from: brightest channel scaled to
// full, then the nearest of the 16.
int ConsoleCode(QColor c)
{
    const double top = std::max({c.red(), c.green(), c.blue(), 1});
    int best = 0;
    double bestDistance = 1e9;
    for (int code = 0; code < 16; ++code) {
        const Rgb k = ConsoleColor(code);
        const double m = std::max({int(k.r), int(k.g), int(k.b), 1}) / top;
        const double d = std::pow(c.red() * m - k.r, 2) + std::pow(c.green() * m - k.g, 2) + std::pow(c.blue() * m - k.b, 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = code;
        }
    }
    return best;
}

// Pixels an atom covers, its outline included.
std::int64_t PixelsDrawn(const QImage& image)
{
    std::int64_t n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Background(image))
                ++n;
    return n;
}

int Lightness(QColor c) { return c.lightness(); }

// How wide the picture of an atom at the middle shows against the background:
// the columns of the middle row whose lightness differs from it by more than
// `contrast`, first to last.
int VisibleWidth(const QImage& image, int contrast)
{
    const int y = image.height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (std::abs(Lightness(image.pixelColor(x, y)) - Lightness(Background(image))) > contrast) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(Render, OneAtomAtTheCentreIsLightRedOnTheBackground)
{
    write({{12, 5, 5, 5}}, {1.0});
    const QImage image = render();
    ASSERT_EQ(image.size(), QSize(200, 200));
    EXPECT_EQ(ConsoleCode(image.pixelColor(100, 100)), 12) << image.pixelColor(100, 100).name().toStdString();
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
        EXPECT_EQ(image.pixelColor(corner), Background(image));
    EXPECT_LT(Background(image).lightness(), 60);  // dark by default
    EXPECT_GT(render("--view z --size 200x200 --light").pixelColor(0, 0).lightness(), 200);
}

TEST_F(Render, AtomOfSizeTwoCoversFourTimesThePixelsOfSizeOne)
{
    for (const char* projection : {"", "--ortho"}) {
        write({{12, 5, 5, 5}}, {1.0});
        const std::int64_t one = PixelsDrawn(render(std::string("--view z --no-box --size 300x300 ") + projection));
        write({{12, 5, 5, 5}}, {2.0});
        const std::int64_t two = PixelsDrawn(render(std::string("--view z --no-box --size 300x300 ") + projection));
        ASSERT_GT(one, 100) << projection;
        EXPECT_NEAR(double(two) / double(one), 4.0, 0.4) << projection;
    }
}

// An atom the file keeps outside the region (not wrapped) is in the
// default picture, in either projection.
TEST_F(Render, DefaultViewFramesAnAtomOutsideTheRegion)
{
    write({{12, 15, 5, 5}}, {1.0});
    for (const char* projection : {"", "--ortho"}) {
        const QImage image = render(std::string("--view z --size 200x200 ") + projection);
        std::int64_t red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) != Background(image) && ConsoleCode(image.pixelColor(x, y)) == 12;
        EXPECT_GT(red, 20) << projection;
    }
}

// Along z the front layer of images lies exactly over the atom: the atom
// shows in its full colour on either background, and an image beside it,
// where no atom is, faded towards the background.
TEST_F(Render, AtomsAreDrawnOverTheirPeriodicImagesOnBothBackgrounds)
{
    write({{12, 5, 5, 5}}, {1.0});
    for (const char* background : {"", "--light"}) {
        // The images are framed: -7..17 along x and y, 6.84 pixels a unit, so
        // the image at x = 15 is 68 pixels right of the atom.
        const QImage image = render(std::string("--view z --ortho --images --scale 2 --size 300x300 ") + background);
        const QColor atom = image.pixelColor(150, 150), image_ = image.pixelColor(218, 150);
        EXPECT_EQ(ConsoleCode(atom), 12) << background << atom.name().toStdString();
        EXPECT_GT(atom.red(), 200) << background << atom.name().toStdString();
        EXPECT_NE(image_, Background(image)) << background;
        // Faded: between the atom and the background.
        EXPECT_LT(std::abs(image_.lightness() - Background(image).lightness()),
                  std::abs(atom.lightness() - Background(image).lightness()) + 1)
            << background << image_.name().toStdString();
        EXPECT_GT(std::abs(image_.red() - atom.red()) + std::abs(image_.green() - atom.green()) +
                      std::abs(image_.blue() - atom.blue()),
                  80)
            << background << image_.name().toStdString();
    }
}

// A black atom on the dark background and a white one on the light
// background show their whole outline, as wide as a light red atom shows.
TEST_F(Render, EveryAtomShowsItsWholeOutlineOnEitherBackground)
{
    write({{12, 5, 5, 5}}, {1.0});
    const int reference = VisibleWidth(render("--view z --scale 2 --size 200x200"), 40);
    ASSERT_GT(reference, 30);
    const struct {
        std::uint8_t code;
        const char* background;
    } cases[] = {{0, ""}, {15, "--light"}, {8, ""}, {14, "--light"}};
    for (const auto& c : cases) {
        write({{c.code, 5, 5, 5}}, {1.0});
        const int width = VisibleWidth(render(std::string("--view z --scale 2 --size 200x200 ") + c.background), 40);
        EXPECT_NEAR(width, reference, 3) << int(c.code) << c.background;
    }
}

TEST_F(Render, BondAcrossThePeriodicBoundaryLeavesTheMiddleOfTheBoxEmpty)
{
    write({{12, 1, 5, 5}, {12, 9, 5, 5}}, {1.0, 1.0}, {{128, 1, 2}});
    const QImage image = render("--view z --size 400x400");
    EXPECT_EQ(image.pixelColor(200, 200), Background(image));
    // The half-bonds are there, from each atom to its wall: x = 0.25 is at pixel 96.
    for (int x : {96, 400 - 96})
        EXPECT_TRUE(ShadeOf(image.pixelColor(x, 200), Palette().bond(128))) << image.pixelColor(x, 200).name().toStdString();
}

TEST_F(Render, PixelHalfwayAlongABondHasTheBondColour)
{
    write({{15, 3, 5, 5}, {15, 7, 5, 5}}, {1.0, 1.0}, {{128, 1, 2}, {255, 1, 1}});
    const QImage image = render("--view z --size 400x400");
    EXPECT_TRUE(ShadeOf(image.pixelColor(200, 200), Palette().bond(128))) << image.pixelColor(200, 200).name().toStdString();
    // Without bonds the middle is background.
    const QImage bare = render("--view z --size 400x400 --no-bonds");
    EXPECT_EQ(bare.pixelColor(200, 200), Background(bare));
}

TEST_F(Render, RangeOfScenesGivesNumberedPictures)
{
    write({{12, 5, 5, 5}}, {1.0});
    EXPECT_EQ(run(qz + " --render " + dir.file("movie_%04d.png") + " --scenes 1-1 --size 64x48"), 0);
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("movie_0001.png"))).size(), QSize(64, 48));
}

TEST_F(Render, ExitStatuses)
{
    write({{12, 5, 5, 5}}, {1.0});
    test::WriteText(dir.file("text.qz"), "not a QZ file, but long enough to be one...");
    struct {
        std::string arguments;
        int status;
    } const cases[] = {
        {qz + " --render " + png + " --size 10x0", 2},
        {qz + " --render " + png + " --size big", 2},
        {qz + " --render " + png + " --view w", 2},
        {qz + " --render " + png + " --scenes 2-1", 2},
        {qz + " --render " + png + " --scene 1 --scenes 1-1", 2},
        {"--render " + png, 2},
        {qz + " --unknown", 2},
        {dir.file("text.qz") + " --render " + png, 1},
        {dir.file("missing.qz") + " --render " + png, 1},
        {qz + " --render " + png + " --scene 2", 1},
        {qz + " --render " + dir.file("no/such/folder.png"), 1},
        {qz + " --render " + png + " --scene 1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
}

// A picture too large for the graphics card is refused in the program's own
// words, without Qt's warnings before them.
TEST_F(Render, PictureTooLargeIsRefusedInOneMessage)
{
    write({{12, 5, 5, 5}}, {1.0});
    const std::string command = std::string(QZVIEW) + " " + qz + " --render " + png + " --size 20000x20000 2>" +
                                dir.file("err.txt");
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    const std::string err = test::ReadText(dir.file("err.txt"));
    EXPECT_NE(err.find("qzview: cannot draw off screen: no 20000x20000 frame buffer could be made"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("QOpenGLFramebufferObject"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

// A stand-in for ffmpeg that keeps its arguments and the pictures it was given.
const char* const StubFfmpeg = R"sh(#!/bin/sh
dir=$(dirname "$0")/..
printf '%s\n' "$@" > "$dir/arguments.txt"
while [ $# -gt 1 ]; do
  if [ "$1" = "-i" ]; then cp -r "$(dirname "$2")" "$dir/frames"; fi
  shift
done
echo movie > "$1"
)sh";

class RenderWithStubFfmpeg : public Render {
protected:
    void installStubFfmpeg()
    {
        std::filesystem::create_directories(dir.file("bin"));
        test::WriteText(dir.file("bin/ffmpeg"), StubFfmpeg);
        std::filesystem::permissions(dir.file("bin/ffmpeg"), std::filesystem::perms::owner_all);
    }
};

TEST_F(RenderWithStubFfmpeg, MovieHandsFfmpegOnePictureAScene)
{
    writeScenes(qz, 5);
    installStubFfmpeg();
    const std::string movie = dir.file("movie.mp4");
    const std::string command = "PATH=" + dir.file("bin") + ":/usr/bin:/bin " + QZVIEW + " " + qz + " --render " + movie +
                                " --scenes 2-4 --fps 12.5 --size 120x80 --view z";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(movie));
    const std::string arguments = test::ReadText(dir.file("arguments.txt"));
    EXPECT_NE(arguments.find("-framerate\n12.5\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("-start_number\n2\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("libx264"), std::string::npos) << arguments;
    std::vector<std::string> frames;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("frames")))
        frames.push_back(entry.path().filename().string());
    std::ranges::sort(frames);
    ASSERT_EQ(frames, (std::vector<std::string>{"frame_0002.png", "frame_0003.png", "frame_0004.png"}));
    // Each picture is its own scene: the atom's light-red middle moves right.
    int lastColumn = -1;
    for (const std::string& name : frames) {
        const QImage frame(QString::fromStdString(dir.file("frames/" + name)));
        ASSERT_EQ(frame.size(), QSize(120, 80));
        int sum = 0, count = 0;
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixelColor(x, 40).red() > 200 && frame.pixelColor(x, 40).green() < 150) {
                sum += x;
                ++count;
            }
        ASSERT_GT(count, 0) << name;
        EXPECT_GT(sum / count, lastColumn) << name;
        lastColumn = sum / count;
    }
}

TEST_F(Render, MovieWithoutFfmpegIsRefusedWithTheReason)
{
    write({{12, 5, 5, 5}}, {1.0});
    std::filesystem::create_directories(dir.file("empty"));
    const std::string command = "PATH=" + dir.file("empty") + " " + QZVIEW + " " + qz + " --render " +
                                dir.file("movie.mp4") + " 2>" + dir.file("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(test::ReadText(dir.file("err.txt")).find("ffmpeg, which is not on PATH"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("movie.mp4")));
}

// An output that is the QZ file on disk, under any name, is refused before
// anything is drawn: the QZ file keeps its bytes and no picture is made.
TEST_F(RenderWithStubFfmpeg, OutputThatIsTheInputIsRefused)
{
    namespace fs = std::filesystem;
    installStubFfmpeg();
    const std::string input = dir.file("v_0002.qz");
    writeScenes(input, 3);
    const std::string bytes = test::ReadText(input);
    fs::create_symlink("v_0002.qz", dir.file("vlink.png"));
    fs::create_symlink("vlink.png", dir.file("vlink2.png"));
    fs::create_hard_link(input, dir.file("vhard.png"));
    fs::create_symlink("v_0002.qz", dir.file("vlink.mp4"));
    struct {
        const char* what;
        std::string output;
        const char* scenes;
    } const cases[] = {
        {"the same name", input, "--scene 1"},
        {"another spelling", dir.file("./v_0002.qz"), "--scene 1"},
        {"a symbolic link", dir.file("vlink.png"), "--scene 1"},
        {"a link to a link", dir.file("vlink2.png"), "--scene 1"},
        {"a hard link", dir.file("vhard.png"), "--scene 1"},
        {"a later name of a %04d sequence", dir.file("v_%04d.qz"), "--scenes 1-3"},
        {"a later name of a numbered sequence", dir.file("v.qz"), "--scenes 1-3"},
        {"a movie", dir.file("vlink.mp4"), "--scenes 1-3"},
    };
    for (const auto& c : cases) {
        const std::string command = "PATH=" + dir.file("bin") + ":/usr/bin:/bin " + QZVIEW + " " + input +
                                    " --render " + c.output + " " + c.scenes + " --size 40x30 2>" + dir.file("err.txt");
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.what;
        EXPECT_NE(test::ReadText(dir.file("err.txt")).find("cannot be its output"), std::string::npos) << c.what;
        EXPECT_EQ(test::ReadText(input), bytes) << c.what;
        EXPECT_FALSE(fs::exists(dir.file("v_0001.qz"))) << c.what;
    }
}

// A picture is put in place whole under its name: a picture that was there
// is replaced, not written into (its hard link keeps the old bytes), and no
// temporary file stays behind.
TEST_F(Render, PictureReplacesAnOlderFileByItsName)
{
    namespace fs = std::filesystem;
    write({{12, 5, 5, 5}}, {1.0});
    test::WriteText(png, "older picture");
    fs::create_hard_link(png, dir.file("older.png"));
    EXPECT_EQ(run(qz + " --render " + png + " --size 40x30"), 0);
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(40, 30));
    EXPECT_EQ(test::ReadText(dir.file("older.png")), "older picture");
    for (const auto& entry : fs::directory_iterator(dir.file("")))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

} // namespace
} // namespace rv::view
