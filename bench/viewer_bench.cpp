// The viewer's costs as ratios of one run:
//   open a file and read its last scene, 10,000 scenes / 10 scenes (same scene size)
//   read and decode one scene of 10^6 atoms / a bare pread of its bytes
//   frames of an orbit off screen at 800x600 with bonds, in a liquid-like
//   scene (bench/ViewerScene.h): the moving picture / the full one at 10^5
//   and 10^6 atoms, and the full one at 10^6 / 10^5 atoms (needs a display:
//   run under xvfb-run; skipped without one)
// Each figure is the median CPU time of several runs; the two sides of a ratio take
// turns where they can. Usage: viewer_bench FOLDER [--frames-only]
#include "qzformat/QZSceneFile.h"
#include "bench/ViewerScene.h"
#include "qzformat/QZWriter.h"
#include "viewer/OffscreenRender.h"
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace rv;

namespace {

constexpr int Million = 1000000;

// CPU time of the whole process (user + system, every thread: Mesa's
// llvmpipe draws in threads of its own), which other jobs on a shared
// machine disturb least.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double MedianSeconds(int runs, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = CpuSeconds();
        run();
        times.push_back(CpuSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Two measurements taking turns, so that other work on a shared machine
// falls on both alike: the medians of each.
std::pair<double, double> MedianSecondsInTurn(int runs, const std::function<void()>& a, const std::function<void()>& b)
{
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(MedianSeconds(1, a));
        tb.push_back(MedianSeconds(1, b));
    }
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

TQZHeader Header(int atoms, int scenes)
{
    TQZHeader h;
    h.MolType = 1;
    h.NMol = atoms;
    h.NScene = scenes;
    h.Vlx2 = h.Vly2 = h.Vlz2 = 100;
    h.Dt = 1;
    return h;
}

std::vector<TAtomRecord> RandomAtoms(int n, int side)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, side * 100);
    std::vector<TAtomRecord> atoms(static_cast<std::size_t>(n));
    for (auto& a : atoms)
        a = {static_cast<std::uint8_t>(rng() % 16), coord(rng), coord(rng), coord(rng)};
    return atoms;
}

void WriteFile(const std::string& path, int atoms, int scenes)
{
    QZWriter writer(path, QZWidth::QZ32);
    writer.writeHeader(Header(atoms, scenes));
    writer.writeSizes(std::vector<double>{1.0});
    const auto records = RandomAtoms(atoms, 100);
    for (int k = 0; k < scenes; ++k)
        writer.writeScene(records, {});
    writer.finish();
}

void OpenAndReadLast(const std::string& path)
{
    QZSceneFile file(path);
    std::vector<TAtomRecord> atoms(static_cast<std::size_t>(AtomsPerScene(file.header())));
    file.readScene(file.completeScenes(), atoms, {});
}

struct FrameTimes {
    double full, moving;
};

// Frames of an orbit, as a drag in the window gives them, in both qualities
// taking turns; `runs` of each.
FrameTimes OrbitFrames(view::OffscreenRender& render, int atoms, int runs)
{
    const bench::ViewerScene scene = bench::MakeViewerScene(atoms);
    const view::DrawList list =
        view::BuildDrawList(scene.header, scene.sizes, scene.atoms, scene.bonds, view::Palette(), {});
    view::Camera camera;
    camera.fit(view::RegionOf(scene.header));
    camera.viewAlong(view::ViewAxis::Iso);
    render.setDrawList(list);
    render.paint(camera, false, view::Quality::Full);  // warm-up
    render.paint(camera, false, view::Quality::Moving);
    const auto [full, moving] = MedianSecondsInTurn(
        runs,
        [&] {
            camera.orbit(15, 5);
            render.paint(camera, false, view::Quality::Full);
        },
        [&] {
            camera.orbit(15, 5);
            render.paint(camera, false, view::Quality::Moving);
        });
    return {full, moving};
}

// Opening against the number of scenes, decoding against a bare read.
void FileCosts(const std::string& folder)
{
    const std::string few = folder + "/few.qz", many = folder + "/many.qz", big = folder + "/big.qz";
    WriteFile(few, 1000, 10);
    WriteFile(many, 1000, 10000);
    const auto [openFew, openMany] =
        MedianSecondsInTurn(301, [&] { OpenAndReadLast(few); }, [&] { OpenAndReadLast(many); });
    std::printf("open + last scene, 10,000 / 10 scenes: %.2f (target <= 1.2)\n", openMany / openFew);

    WriteFile(big, Million, 1);
    QZSceneFile file(big);
    std::vector<TAtomRecord> atoms(Million);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(SceneBytes(file.header(), QZWidth::QZ32)));
    const int fd = ::open(big.c_str(), O_RDONLY);
    const auto [decode, bare] = MedianSecondsInTurn(
        41, [&] { file.readScene(1, atoms, {}); },
        [&] {
            if (::pread(fd, bytes.data(), bytes.size(), file.sceneOffset(1)) != static_cast<ssize_t>(bytes.size()))
                std::abort();
        });
    ::close(fd);
    std::printf("read + decode 10^6 atoms / bare pread: %.2f (target <= 1.5)\n", decode / bare);
    for (const auto& f : {few, many, big})
        std::remove(f.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const bool framesOnly = argc == 3 && std::string(argv[2]) == "--frames-only";
    if (argc != 2 && !framesOnly) {
        std::fprintf(stderr, "usage: viewer_bench FOLDER [--frames-only]\n");
        return 2;
    }
    if (!framesOnly)
        FileCosts(argv[1]);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("frame time: skipped, no display (run under xvfb-run)\n");
        return 0;
    }
    QGuiApplication app(argc, argv);
    view::OffscreenRender render(800, 600);
    if (!render.ready()) {
        std::printf("frame time: skipped, %s\n", render.error().toStdString().c_str());
        return 0;
    }
    // The machine may be shared: few runs at 10^6 atoms.
    const FrameTimes small = OrbitFrames(render, Million / 10, 7), large = OrbitFrames(render, Million, 3);
    std::printf("moving / full frame, 10^5 atoms: %.3f (target <= 0.15; %.0f ms / %.0f ms)\n", small.moving / small.full,
                small.moving * 1e3, small.full * 1e3);
    std::printf("moving / full frame, 10^6 atoms: %.3f (target <= 0.15; %.0f ms / %.0f ms)\n", large.moving / large.full,
                large.moving * 1e3, large.full * 1e3);
    std::printf("full frame 10^6 / 10^5 atoms: %.2f (target <= 12)\n", large.full / small.full);
    return 0;
}
