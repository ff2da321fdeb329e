/*
 * Adds the info subcommand, which prints the inspection of a QZ file as text or as JSON. Parsing
 * fills a shared Args and stores an action. Running that action checks for an empty path, inspects
 * the file and prints the result.
 */
#include "cli/Commands.h"
#include "cli/TerminalFrontEnd.h"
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
    // Shared so that the values CLI11 writes during parsing are still there when the stored action
    // runs.
    auto args = std::make_shared<Args>();
    CLI::App* command = app.add_subcommand("info", "Show the width, header, size table and length check of a QZ file");
    command->add_option("input", args->input, "QZ file")->required();
    command->add_flag("--json", args->json, "Print JSON");
    command->callback([args, &action] {
        action = [args] {
            // An empty path is a usage error and stops the command before the file is inspected.
            if (args->input.empty()) {
                PrintMessage("A path argument is empty.");
                return ExitUsage;
            }
            // A file that is no QZ file, or ends inside its header, is reported by main().
            const QZFileInfo info = InspectQZFile(args->input);
            fmt::print("{}", args->json ? FormatInfoJson(info) : FormatInfoText(info));
            return ExitDone;
        };
    });
}

} // namespace rv::cli
