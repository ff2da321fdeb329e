// The viewer's analysis costs as ratios of one run:
//   qztool stats over a QZ file of about 1 GB against cat of the same file to
//   /dev/null (speed of stats / speed of cat; wall time, the file in the page
//   cache for both, the two taking turns)
//   picking among 10^6 atoms against one frame of them drawn off screen
//   (needs a display: run under xvfb-run), and against 1/60 s
// Usage: viewer_analysis_bench FOLDER [MEGABYTES]
#include "qzformat/QZWriter.h"
#include "viewer/OffscreenRender.h"
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"
#include "viewer/core/Picking.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace rv;

namespace {

// Sorts a copy and takes the middle element; for an even count, the upper of the two middle ones.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double WallSeconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Any nonzero status from the command ends the whole benchmark with exit code 1.
void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// Two atoms per molecule, so NMol is half the atom count: 10^6 atoms give 5 × 10^5 molecules, in a
// region of side 100.
TQZHeader Header(int atoms, int bonds, int scenes)
{
    TQZHeader h;
    h.MolType = 2;
    h.NMol = atoms / 2;
    h.NBond = bonds;
    h.NScene = scenes;
    h.Vlx2 = h.Vly2 = h.Vlz2 = 100;
    h.Dt = 1;
    return h;
}

// The fixed seed gives the same atoms on every call; coordinates of 0 to 10000 hundredths span the
// region's side of 100.
std::vector<TAtomRecord> RandomAtoms(int n)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 10000);
    std::vector<TAtomRecord> atoms(static_cast<std::size_t>(n));
    for (auto& a : atoms)
        a = {static_cast<std::uint8_t>(rng() % 16), coord(rng), coord(rng), coord(rng)};
    return atoms;
}

// About `megabytes` of scenes of 10^6 atoms and 5 x 10^5 bond records.
std::string WriteLargeFile(const std::string& folder, int megabytes)
{
    constexpr int Atoms = 1000000, Bonds = 500000;
    const std::string path = folder + "/large.qz";
    const std::int64_t sceneBytes = SceneBytes(Header(Atoms, Bonds, 1), QZWidth::QZ32);
    // The product is taken in 64 bits so large sizes do not overflow int. The count is rounded
    // down and at least 1: with 10 MB scenes, 1000 MB gives 100 scenes.
    const int scenes = std::max(1, int(std::int64_t(megabytes) * 1000000 / sceneBytes));
    const TQZHeader h = Header(Atoms, Bonds, scenes);
    QZWriter writer(path, QZWidth::QZ32);
    writer.writeHeader(h);
    writer.writeSizes(std::vector<double>{1.0, 0.8});
    const auto atoms = RandomAtoms(Atoms);
    std::vector<TBondRecord> bonds(Bonds);
    for (int i = 0; i < Bonds; ++i)
        bonds[std::size_t(i)] = {static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 119 + i % 10), 2 * i + 1, 2 * i + 2};
    for (int k = 0; k < scenes; ++k)
        writer.writeScene(atoms, bonds);
    writer.finish();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: viewer_analysis_bench FOLDER [MEGABYTES]\n");
        return 2;
    }
    // std::atoi gives 0 for text that is not a number, which still writes one scene.
    const int megabytes = argc == 3 ? std::atoi(argv[2]) : 1000;
    const std::string large = WriteLargeFile(argv[1], megabytes);
    // Output goes to /dev/null so that only the reading and the work of stats are timed.
    const std::string stats = std::string(QZTOOL) + " stats --csv " + large + " > /dev/null";
    const std::string cat = "cat " + large + " > /dev/null";
    // One untimed pass loads the file into the page cache, so both sides then read from memory.
    Run(cat);  // into the page cache
    std::vector<double> statsTimes, catTimes;
    // Stats and cat alternate, so a disturbance falls on both alike.
    for (int i = 0; i < 5; ++i) {
        statsTimes.push_back(WallSeconds([&] { Run(stats); }));
        catTimes.push_back(WallSeconds([&] { Run(cat); }));
    }
    const double statsSeconds = Median(statsTimes), catSeconds = Median(catTimes);
    // Both read the same bytes, so the ratio of times cat / stats is the speed of stats over that
    // of cat.
    std::printf("qztool stats / cat speed over %d MB: %.2f (target >= 0.5; %.0f ms / %.0f ms)\n", megabytes,
                catSeconds / statsSeconds, statsSeconds * 1e3, catSeconds * 1e3);
    // The file is removed before the picking part, which needs no file.
    std::remove(large.c_str());

    constexpr int Million = 1000000;
    const TQZHeader h = Header(Million, 0, 1);
    const view::DrawList list =
        view::BuildDrawList(h, std::vector<double>{0.6, 0.6}, RandomAtoms(Million), {}, view::Palette(), {});
    view::Camera camera;
    camera.fit(view::RegionOf(h));
    camera.viewAlong(view::ViewAxis::Iso);
    std::vector<double> pickTimes;
    std::int64_t picked = 0;
    // Each of 21 rays starts one pixel further right in an 800 × 600 view; the results are summed
    // and printed so that the calls are not optimised away.
    for (int i = 0; i < 21; ++i)
        pickTimes.push_back(WallSeconds([&] {
            picked += view::PickSphere(view::PickRay(camera, 400 + i, 300, 800, 600), list.spheres);
        }));
    const double pick = Median(pickTimes);
    std::printf("pick among 10^6 atoms: %.1f ms, %.2f of 1/60 s (picked %lld)\n", pick * 1e3, pick * 60,
                static_cast<long long>(picked));
    // Without a display the run ends here with status 0, after the stats and picking figures.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("pick / frame: skipped, no display (run under xvfb-run)\n");
        return 0;
    }
    QGuiApplication app(argc, argv);
    view::OffscreenRender render(800, 600);
    if (!render.ready()) {
        std::printf("pick / frame: skipped, %s\n", render.error().toStdString().c_str());
        return 0;
    }
    render.setDrawList(list);
    // The first draw is left out of the times.
    render.draw(camera, false);  // warm-up
    std::vector<double> frameTimes;
    for (int i = 0; i < 5; ++i)
        frameTimes.push_back(WallSeconds([&] {
            // Each frame orbits the camera first, so every draw shows a new view.
            camera.orbit(15, 5);
            render.draw(camera, false);
        }));
    const double frame = Median(frameTimes);
    std::printf("pick / frame at 10^6 atoms: %.3f (target <= 1; %.1f ms / %.0f ms)\n", pick / frame, pick * 1e3,
                frame * 1e3);
    return 0;
}
