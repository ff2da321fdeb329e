#pragma once
// The options `qztool import` and `qztool make --from` share: which atoms
// form the first group, molecules, time step, box and scale.
#include "import/ImportedTrajectory.h"
#include "import/TrajectoryFormats.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace rv::cli {

struct ImportArgs {
    ImportOptions options;
    std::string box;  // "LX,LY,LZ"
    CLI::Option* boxOption = nullptr;
};

// Adds the option that names the trajectory format (`name`: --format or
// --from): a name of the format table or auto.
CLI::Option* AddFormatOption(CLI::App& command, const std::string& name, std::string& format,
                             const std::string& description);

// Adds the options and returns them.
std::vector<CLI::Option*> AddImportOptions(CLI::App& command, ImportArgs& args);

// The trajectory opened with the options. Throws Refusal, FileError or ConversionError.
ImportedTrajectory OpenImported(const std::string& path, const TrajectoryFormat& format, const ImportArgs& args,
                                FramesMade made = {});

} // namespace rv::cli
