/*
 * Counts atoms by colour code and used bond records by kind, either from records in memory or
 * straight from a file's bytes, and gathers the per-scene counts into series against time.
 * ForEachSceneStats reuses one buffer of 1 << 20 bytes for every block of every scene. StatsSeries
 * keeps each atom-code series aligned with `time`, padding it with zeros for the scenes before the
 * code first appears.
 */
#include "viewer/core/SceneStats.h"

#include "qzformat/BondCodes.h"
#include "qzformat/SceneTime.h"

#include <algorithm>
#include <cmath>

namespace rv::view {

SceneStats StatsOf(std::span<const TAtomRecord> atoms, std::span<const TBondRecord> bonds)
{
    SceneStats stats;
    for (const TAtomRecord& a : atoms)
        ++stats.atoms[a.Color];
    for (const TBondRecord& b : bonds)
        if (b.Color != UnusedBondColor)
            ++stats.bonds[static_cast<std::size_t>(BondKindOf(b.Color))];
    return stats;
}

namespace {

// Reads `bytes` bytes of records from `offset` in blocks of whole records and
// counts the colour byte each record starts with.
void CountColours(const QZSceneFile& file, std::int64_t offset, std::int64_t bytes, int recordBytes,
                  std::vector<std::uint8_t>& block, std::array<std::int64_t, 256>& counts)
{
    // The block size is rounded down to whole records so that no record straddles two reads. With
    // 24-byte records, say, 1,048,576 bytes become 43,690 records, or 1,048,560 bytes.
    const std::int64_t blockBytes = std::ssize(block) / recordBytes * recordBytes;
    while (bytes > 0) {
        const std::int64_t want = std::min(bytes, blockBytes);
        file.readBytes(offset, std::span(block).first(static_cast<std::size_t>(want)));
        for (std::int64_t at = 0; at < want; at += recordBytes)
            ++counts[block[static_cast<std::size_t>(at)]];
        offset += want;
        bytes -= want;
    }
}

} // namespace

bool ForEachSceneStats(const QZSceneFile& file, const std::function<bool(const SceneStats&)>& each)
{
    // Only the colour byte of each record counts, so the records are not
    // decoded: the bytes are read in blocks and looked at in place.
    const TQZHeader& h = file.header();
    std::vector<std::uint8_t> block(1 << 20);
    const int atomBytes = AtomRecordBytes(file.width()), bondBytes = BondRecordBytes(file.width());
    // Only complete scenes are counted, so a scene still being written is left out.
    for (int k = 1; k <= file.completeScenes(); ++k) {
        SceneStats stats;
        stats.scene = k;
        stats.time = SceneTime(h, k);
        // A scene's bond records follow straight after its atom records.
        const std::int64_t atomsAt = file.sceneOffset(k);
        const std::int64_t atomsLength = AtomsPerScene(h) * atomBytes;
        CountColours(file, atomsAt, atomsLength, atomBytes, block, stats.atoms);
        // Raw counts per bond code are gathered first, then folded into kinds without the unused
        // code.
        std::array<std::int64_t, 256> bondCodes{};
        CountColours(file, atomsAt + atomsLength, std::int64_t{h.NBond} * bondBytes, bondBytes, block, bondCodes);
        for (int c = 0; c < 256; ++c)
            if (c != UnusedBondColor)
                stats.bonds[static_cast<std::size_t>(BondKindOf(static_cast<std::uint8_t>(c)))] +=
                    bondCodes[static_cast<std::size_t>(c)];
        // When the callback returns false, the remaining scenes are not read.
        if (!each(stats))
            return false;
    }
    return true;
}

std::vector<CodeCount> CodesPresent(const SceneStats& stats)
{
    std::vector<CodeCount> codes;
    // Rising c yields the codes in increasing order.
    for (int c = 0; c < 256; ++c)
        if (stats.atoms[static_cast<std::size_t>(c)] > 0)
            codes.push_back({static_cast<std::uint8_t>(c), stats.atoms[static_cast<std::size_t>(c)]});
    return codes;
}

void StatsSeries::add(const SceneStats& stats)
{
    const std::size_t before = time.size();
    scene.push_back(stats.scene);
    time.push_back(stats.time);
    for (std::size_t kind = 0; kind < bonds.size(); ++kind)
        bonds[kind].push_back(stats.bonds[kind]);
    for (int c = 0; c < 256; ++c) {
        const std::int64_t n = stats.atoms[static_cast<std::size_t>(c)];
        const auto found = atoms.find(static_cast<std::uint8_t>(c));
        // A code absent so far and absent now gets no series. A code that already has one receives
        // this scene's count, even when it is 0.
        if (n == 0 && found == atoms.end())
            continue;
        // A code first seen now had none in the scenes before.
        std::vector<std::int64_t>& series = found != atoms.end() ? found->second : atoms[static_cast<std::uint8_t>(c)];
        // For a new code, resize pads the series with zeros up to the previous scene count. For a
        // code already in step, it changes nothing.
        series.resize(before, 0);
        series.push_back(n);
    }
}

std::int64_t StatsSeries::atomCount(std::uint8_t code, std::size_t index) const
{
    const auto found = atoms.find(code);
    // Returns 0 both for a code never seen and for an index past the code's series.
    return found != atoms.end() && index < found->second.size() ? found->second[index] : 0;
}

int StatsSeries::sceneNearest(double t) const
{
    if (time.empty())
        return 0;
    std::size_t best = 0;
    // A linear scan with strict <, so ties keep the earlier scene. For example, with times 0, 1, 2
    // and t 1.5, the second scene wins.
    for (std::size_t i = 1; i < time.size(); ++i)
        if (std::abs(time[i] - t) < std::abs(time[best] - t))
            best = i;
    return scene[best];
}

} // namespace rv::view
