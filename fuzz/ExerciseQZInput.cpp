#include "fuzz/ExerciseQZInput.h"

#include "fuzz/SilentContext.h"

#include "common/Errors.h"
#include "fileops/ConvertQZWidth.h"
#include "qzformat/QZFileInfo.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZSceneFile.h"
#include "runframe/RunFrame.h"

#include <fstream>
#include <vector>

namespace rv::fuzz {
namespace {

void ReadEveryScene(const std::string& path)
{
    QZReader reader(path);
    reader.readSizes();
    SceneBuffers scene = BuffersForReading(reader);
    for (int k = 0; k < reader.header().NScene; ++k)
        reader.readScene(scene.atoms, scene.bonds);
}

// Scenes by number, last first, as the viewer jumps: buffers are sized only
// once a complete scene is known to be on disk.
void ReadScenesByNumber(const std::string& path)
{
    QZSceneFile file(path);
    if (file.completeScenes() == 0)
        return;
    std::vector<TAtomRecord> atoms(static_cast<std::size_t>(AtomsPerScene(file.header())));
    std::vector<TBondRecord> bonds(static_cast<std::size_t>(file.header().NBond));
    for (int k = file.completeScenes(); k >= 1; --k)
        file.readScene(k, atoms, bonds);
    file.readScene(file.completeScenes() + 1, atoms, bonds);  // refused: past the complete scenes
}

// The failures a damaged file may rightly cause; anything else escapes.
template <typename Run>
void ExpectingRefusals(Run run)
{
    try {
        run();
    } catch (const Refusal&) {
    } catch (const FileError&) {
    }
}

} // namespace

void ExerciseQZInput(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    const std::string input = folder + "/input.qz";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ExpectingRefusals([&] {
        const QZFileInfo info = InspectQZFile(input);
        FormatInfoText(info);
        FormatInfoJson(info);
    });
    // Scenes of no bytes (no atoms, no bonds) cost a loop step each and
    // nothing on disk, so a header may validly announce two billion of them:
    // slow, not wrong. The loops are left out for such files.
    bool emptyScenesGalore = false;
    ExpectingRefusals([&] {
        const QZReader reader(input, QZReader::Reading::HeaderOnly);
        emptyScenesGalore = SceneBytes(reader.header(), reader.width()) == 0 && reader.header().NScene > 1000;
    });
    if (emptyScenesGalore)
        return;
    ExpectingRefusals([&] { ReadEveryScene(input); });
    ExpectingRefusals([&] { ReadScenesByNumber(input); });
    SilentContext silent;
    ExpectingRefusals([&] { ConvertQZWidth({input, "", folder + "/output.qz"}, silent.ctx); });
}

} // namespace rv::fuzz
