#include "fileops/CombineQZFiles.h"

#include "common/Errors.h"
#include "fileops/FileOperationTable.h"
#include "fileops/JoinedHeader.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

#include <algorithm>
#include <cstdint>

namespace rv {
namespace {

void RefuseUnlessSameTimes(const TQZHeader& h1, const TQZHeader& h2)
{
    if (h1.Time0 != h2.Time0)
        throw Refusal("Time0 is different!");
    if (h1.Dt != h2.Dt)
        throw Refusal("Dt is different!");
}

// One entry per atom: a file's table repeated over its atoms (once per
// molecule, or once for a file of single atoms).
void AppendSizesPerAtom(const std::vector<double>& sizes, std::int64_t atoms, std::vector<double>& out)
{
    for (std::int64_t i = 0; i < atoms; ++i)
        out.push_back(sizes[static_cast<std::size_t>(i) % sizes.size()]);
}

// A file's atom numbers moved past the `shift` atoms that come before them.
// Unsigned arithmetic: a damaged number wraps instead of overflowing.
void ShiftBonds(std::vector<TBondRecord>& bonds, std::int64_t shift)
{
    const auto by = static_cast<std::uint32_t>(shift);
    for (TBondRecord& bond : bonds) {
        bond.Atom1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(bond.Atom1) + by);
        bond.Atom2 = static_cast<std::int32_t>(static_cast<std::uint32_t>(bond.Atom2) + by);
    }
}

// The output scene: a's atoms then b's, a's bonds then b's.
void JoinScenes(const SceneBuffers& a, const SceneBuffers& b, SceneBuffers& out)
{
    std::copy(b.atoms.begin(), b.atoms.end(), std::copy(a.atoms.begin(), a.atoms.end(), out.atoms.begin()));
    std::copy(b.bonds.begin(), b.bonds.end(), std::copy(a.bonds.begin(), a.bonds.end(), out.bonds.begin()));
}

} // namespace

RunOutcome CombineQZFiles(const FileOpPaths& paths, const RunContext& ctx)
{
    if (!FieldsFilled({&paths.input1, &paths.input2, &paths.output}))
        return RunOutcome::Nothing;
    RefuseOutputNamingInput(paths.output, {&paths.input1, &paths.input2});

    QZReader input1(paths.input1);
    QZReader input2(paths.input2);
    const TQZHeader& h1 = input1.header();
    const TQZHeader& h2 = input2.header();
    RefuseUnlessSameTimes(h1, h2);

    const std::int64_t atoms1 = AtomsPerScene(h1);
    const std::int64_t atoms2 = AtomsPerScene(h2);
    TQZHeader combined = h1;
    combined.MolType = 0;
    combined.NMol = JoinedCount("NMol", atoms1 + atoms2);
    combined.NBond = JoinedCount("NBond", std::int64_t{h1.NBond} + h2.NBond);
    combined.NScene = std::max(h1.NScene, h2.NScene);
    JoinRegions(h1, h2, combined);
    const QZWidth outWidth = JoinedWidth(input1.width(), input2.width());
    CheckHeaderFits(combined, outWidth);

    std::vector<double> sizes;
    sizes.reserve(static_cast<std::size_t>(combined.NMol));
    AppendSizesPerAtom(input1.readSizes(), atoms1, sizes);
    AppendSizesPerAtom(input2.readSizes(), atoms2, sizes);

    // An input with fewer scenes keeps its last one in its buffers (an input
    // without scenes: atoms at 0 and unused bonds) for the remaining steps.
    // No scenes at all: no buffers, whatever the headers announce.
    const TQZHeader none;
    SceneBuffers scene1(combined.NScene > 0 ? h1 : none);
    SceneBuffers scene2(combined.NScene > 0 ? h2 : none);
    SceneBuffers joined(combined.NScene > 0 ? combined : none);
    QZWriter output(paths.output, outWidth);
    output.writeHeader(combined);
    output.writeSizes(sizes);

    return RunSceneLoop(output, ctx, CaptionOf(FileOperation::Combine), combined.NScene, [&](int step) {
        if (step <= h1.NScene)
            input1.readScene(scene1.atoms, scene1.bonds);
        if (step <= h2.NScene) {
            input2.readScene(scene2.atoms, scene2.bonds);
            ShiftBonds(scene2.bonds, atoms1);  // only right after a read, so never twice
        }
        JoinScenes(scene1, scene2, joined);
        output.writeScene(joined.atoms, joined.bonds);
    });
}

} // namespace rv
