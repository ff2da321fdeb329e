/*
 * Gives the core tests their shared fixtures: a temporary folder per object, whole-file byte and
 * text reads and writes, and QZ files built from a fixed pattern. MakeHeader supplies the counts,
 * PatternScene turns a header and a scene number into distinct records, and MakeQZFile feeds those
 * through a QZWriter in the order header, sizes, scenes, finish. RecordingProgress keeps every
 * caption and bar position so tests can check them, and can refuse a step to simulate a stop.
 */
#include "tests/TestSupport.h"

#include "qzformat/QZWriter.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace rv::test {

TempDir::TempDir()
{
    // The static atomic counter gives each TempDir in the process its own name, even across
    // threads, while the pid keeps parallel test processes apart; for example, pid 4242's third
    // folder is rv-test-4242-2.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears whatever an earlier process with the same pid left under this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators copy every byte, including whitespace; a file that cannot be opened
    // yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SceneData PatternScene(const TQZHeader& h, int k)
{
    SceneData scene;
    scene.atoms.resize(static_cast<std::size_t>(AtomsPerScene(h)));
    for (std::size_t i = 0; i < scene.atoms.size(); ++i) {
        const int n = static_cast<int>(i);
        // Values come from k and the index n; for example, k=2 and n=3 give {5, 203, -103, 19},
        // and the first value wraps modulo 16.
        scene.atoms[i] = {static_cast<std::uint8_t>((k + n) % 16), 100 * k + n, -50 * k - n, 7 * n - k};
    }
    scene.bonds.resize(static_cast<std::size_t>(h.NBond));
    for (std::size_t i = 0; i < scene.bonds.size(); ++i) {
        const int n = static_cast<int>(i);
        // The last record of each scene is unused.
        const bool used = i + 1 < scene.bonds.size();
        // Used records take 120 + n%8 and join n+1 to n+k+1; for example, n=0 and k=2 give {120,
        // 1, 3}. With NBond 1, the only record is unused.
        scene.bonds[i] = {static_cast<std::uint8_t>(used ? 120 + n % 8 : UnusedBondColor), n + 1, n + k + 1};
    }
    return scene;
}

void MakeQZFile(const std::string& path, QZWidth width, const TQZHeader& h)
{
    QZWriter writer(path, width);
    writer.writeHeader(h);
    // Sizes run 1.0, 1.1, 1.2 and so on, one per SizeCount(h).
    std::vector<double> sizes(static_cast<std::size_t>(SizeCount(h)));
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sizes[i] = 1.0 + static_cast<double>(i) / 10;
    writer.writeSizes(sizes);
    // Scenes are numbered from 1 so each k matches PatternScene's pattern; finish comes only after
    // the last scene.
    for (int k = 1; k <= h.NScene; ++k) {
        const SceneData scene = PatternScene(h, k);
        writer.writeScene(scene.atoms, scene.bonds);
    }
    writer.finish();
}

TQZHeader MakeHeader(int molType, int nMol, int nBond, int nScene)
{
    TQZHeader h;
    h.MolType = molType;
    h.NMol = nMol;
    h.NBond = nBond;
    h.NScene = nScene;
    h.Vlx1 = -15;
    h.Vlx2 = 15;
    h.Vly1 = 0;
    h.Vly2 = 30.5;
    h.Vlz1 = -1.25;
    h.Vlz2 = 40;
    h.Time0 = 5.5;
    h.Dt = 0.002;
    return h;
}

void RecordingProgress::begin(const std::string& caption)
{
    captions.push_back(caption);
    // Each begin starts a fresh bar at 0, while captions accumulate across bars.
    positions.clear();
    positions.push_back(0);
}

bool RecordingProgress::step(int percent)
{
    positions.push_back(percent);
    const int stepNumber = static_cast<int>(positions.size()) - 1;
    // After begin, the first step is number 1; with stopAt_ 2, the first step returns true and the
    // second false.
    return !stopRequested && !(stopAt_ > 0 && stepNumber >= stopAt_);
}

} // namespace rv::test
