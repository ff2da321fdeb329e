#include "cli/FileOpCommand.h"
#include "fileops/ConnectQZFiles.h"

namespace rv::cli {

void AddConnectCommand(CLI::App& app, Action& action)
{
    auto args = std::make_shared<FileOpArgs>();
    AddFileOpCommand(app, action, {"connect", "Connect two QZ files of which the second goes on where the first stops", 2, true},
                     args, [args](const RunContext& ctx) { return ConnectQZFiles(args->paths, ctx); });
}

} // namespace rv::cli
