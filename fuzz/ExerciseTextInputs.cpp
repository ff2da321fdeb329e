#include "fuzz/ExerciseTextInputs.h"

#include "common/Errors.h"
#include "common/TextToNumber.h"
#include "fuzz/SilentContext.h"
#include "make/MakePage.h"
#include "make/MakeQZ.h"
#include "qzformat/QZFileInfo.h"
#include "setup/SetupFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace rv::fuzz {
namespace {

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A layout that reads every kind of head item, and a second group with a mask.
constexpr char Setup[] = "Mol. Type\r\nNum. of Mol. 1\r\nNum. of Mol. 2\r\nNum. of Scenes\r\nRegion Size\r\n"
                         "Initial Time\r\nTime Step\r\nint\r\nfloat\r\nMaskFile=true\r\n"
                         "BondLength(1-1)=1.5\r\nBondLength(1-2)=2.5\r\nBondLength(2-2)=3.5\r\n";

// Scenes without atoms read nothing from the position file, so its length
// does not bound their number: billions of them are slow, not wrong.
bool AtomlessScenesGalore(const MakeInputs& in)
{
    try {
        return StrToInt(in.nMol) == 0 && StrToInt(in.nScene) > 1000;
    } catch (const ConversionError&) {
        return false;
    }
}

// What a Make run came to: its error, and the bytes of the file it left.
struct MadeFile {
    std::string error;
    std::string bytes;
    bool operator==(const MadeFile&) const = default;
};

MadeFile MakeOnThreads(MakeInputs in, int threads)
{
    in.threads = threads;
    std::filesystem::remove(in.qzFile);
    MadeFile made;
    SilentContext silent;
    try {
        MakeQZ(in, 0, silent.ctx);
    } catch (const Error& e) {  // a refusal, a file error or a text that is no number
        made.error = e.what();
    }
    if (std::filesystem::exists(in.qzFile)) {
        // However the run ended, an output left behind is complete.
        if (!InspectQZFile(in.qzFile).complete())
            std::abort();
        std::ifstream file(in.qzFile, std::ios::binary);
        made.bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    return made;
}

// Runs on more threads hold more scenes at once, so only they may be
// refused for memory.
bool RefusedForMemory(const MadeFile& made)
{
    return made.error.starts_with("The run holds ");
}

} // namespace

void ExercisePositionInput(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    const std::string pos = folder + "/pos.dat";
    const std::string qz = folder + "/pos.qz";
    WriteFile(pos, data, size);
    WriteFile(folder + "/setup.ini", reinterpret_cast<const std::uint8_t*>(Setup), sizeof Setup - 1);
    // The mask file is the position file's own numbers from its middle on.
    WriteFile(folder + "/mask.dat", data + size / 2, size - size / 2);
    std::filesystem::remove(qz);

    MakePage page;
    LoadSetup(folder + "/setup.ini", page);
    page.setText(MakeField::PosFile, pos);  // reads the head into the fields
    page.setText(MakeField::NBond, "4");
    const MakeInputs inputs = page.inputs();
    if (AtomlessScenesGalore(inputs))
        return;
    // On threads, where each finds and reads its scenes' text itself, the
    // run ends the same: the same error, the same bytes.
    const MadeFile one = MakeOnThreads(inputs, 1);
    const MadeFile two = MakeOnThreads(inputs, 2);
    if (!(one == two) && !RefusedForMemory(one) && !RefusedForMemory(two))
        std::abort();
}

void ExerciseSetupInput(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    const std::string first = folder + "/first.ini";
    const std::string second = folder + "/second.ini";
    WriteFile(first, data, size);
    MakePage page;
    try {
        LoadSetup(first, page);
    } catch (const FileError&) {
        return;
    }
    SaveSetup(second, page);
    // What was saved loads without complaint. (Its settings may differ: a
    // key line repeated in the file comes back as a layout entry, which the
    // next load takes as the key.)
    MakePage again;
    LoadSetup(second, again);
}

} // namespace rv::fuzz
