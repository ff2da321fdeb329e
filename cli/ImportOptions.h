#pragma once
// The options `qztool import` and `qztool make --from` share: which atoms
// form the first group, molecules, time step, box and scale.
#include "import/ImportedTrajectory.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace rv::cli {

struct ImportArgs {
    ImportOptions options;
    std::string box;  // "LX,LY,LZ"
    CLI::Option* boxOption = nullptr;
};

// Adds the options and returns them.
std::vector<CLI::Option*> AddImportOptions(CLI::App& command, ImportArgs& args);

// The trajectory opened with the options; `format` is lammps, xyz, gro or
// auto. Throws Refusal, FileError or ConversionError.
ImportedTrajectory OpenImported(const std::string& path, const std::string& format, const ImportArgs& args);

} // namespace rv::cli
