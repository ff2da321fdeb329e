#include "cli/Commands.h"
#include "cli/TerminalFrontEnd.h"
#include "common/Errors.h"
#include "qzformat/QZFileInfo.h"

#include <fmt/format.h>

#include <memory>

namespace rv::cli {

void AddInfoCommand(CLI::App& app, Action& action)
{
    struct Args {
        std::string input;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* command = app.add_subcommand("info", "Show the width, header, size table and length check of a QZ file");
    command->add_option("input", args->input, "QZ file")->required();
    command->add_flag("--json", args->json, "Print JSON");
    command->callback([args, &action] {
        action = [args] {
            if (args->input.empty()) {
                PrintMessage("A path argument is empty.");
                return ExitUsage;
            }
            try {
                const QZFileInfo info = InspectQZFile(args->input);
                fmt::print("{}", args->json ? FormatInfoJson(info) : FormatInfoText(info));
                return ExitDone;
            } catch (const Refusal& e) {
                PrintMessage(e.what());
                return ExitFailed;
            } catch (const FileError& e) {
                PrintMessage(e.what());
                return ExitFailed;
            }
        };
    });
}

} // namespace rv::cli
