/*
 * Proposes an export file name from the QZ path's stem and the scene range, with scene numbers
 * zero-padded to four digits.
 */
#include "viewer/core/ExportName.h"

#include <fmt/format.h>

#include <filesystem>

namespace rv::view {

std::string ProposedExportName(const std::string& qzPath, int first, int last, const std::string& extension,
                               bool numbered)
{
    const std::string stem = std::filesystem::path(qzPath).stem().string();
    // A path without a stem falls back to the base name scene.
    const std::string base = stem.empty() ? "scene" : stem;
    if (numbered)
        return fmt::format("{}.{}", base, extension);
    if (first == last)
        return fmt::format("{}_scene{:04d}.{}", base, first, extension);
    // Scenes 1 to 20 of run.qz give run_scenes0001-0020 with the extension. Numbers wider than
    // four digits simply widen the name.
    return fmt::format("{}_scenes{:04d}-{:04d}.{}", base, first, last, extension);
}

} // namespace rv::view
