// qztool make: the Make page driven from the command line. The head of POS is
// read by the setup file's layout, the --set texts are typed into the fields
// with the page's rules, and the run takes the page as it then stands.
#include "cli/Commands.h"
#include "cli/ImportOptions.h"
#include "cli/RunCommand.h"
#include "common/RangeText.h"
#include "common/TextToNumber.h"
#include "import/SampledBondTable.h"
#include "import/LineReader.h"
#include "import/TrajectoryFormats.h"
#include "import/TrajectorySceneSource.h"
#include "make/MakePage.h"
#include "common/Errors.h"
#include "common/PrintableText.h"
#include "make/MakeQZ.h"
#include "make/SettableFields.h"
#include "posfile/PosHead.h"
#include "runframe/RunFrame.h"
#include "setup/HeaderItems.h"
#include "setup/SetupFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace rv::cli {
namespace {

struct MakeArgs {
    std::string posFile;
    std::string output;
    std::string setup;
    std::string mask;  // empty: the name the page derives
    std::vector<std::string> sets;
    std::vector<std::string> sizes;
    bool qz16 = false;
    bool bondOnce = false;
    bool noMask = false;
    bool hasOutput = false, hasSetup = false, hasMask = false;
    int threads = MachineThreads();
    std::string scenes;  // "A-B", empty: all
    std::string from;  // with --from: POS is a trajectory of this format
    ImportArgs import;
    RunOptions options;
};

struct FieldText {
    MakeField field;
    std::string text;
};

// "NAME=TEXT" split at its first "=".
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& arg)
{
    const auto eq = arg.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return std::pair{arg.substr(0, eq), arg.substr(eq + 1)};
}

// The --set and --size arguments, or nothing after telling what is wrong.
bool ParseSettings(const MakeArgs& args, std::vector<FieldText>& fields, std::vector<SizeRow>& rows)
{
    for (const std::string& set : args.sets) {
        const auto assignment = SplitAssignment(set);
        const auto* known = assignment ? std::ranges::find(SettableFields, assignment->first,
                                                           &std::pair<std::string_view, MakeField>::first)
                                       : SettableFields.end();
        if (known == SettableFields.end()) {
            fmt::print(stderr, "--set {}: expected NAME=TEXT with NAME one of MolType, NMol1, NMol2, NBond, NScene, "
                               "Vlx1, Vlx2, Vly1, Vly2, Vlz1, Vlz2, Time0, Dt, Color, BondLength11, BondLength12, "
                               "BondLength22.\n", set);
            return false;
        }
        fields.push_back({known->second, assignment->second});
    }
    for (const std::string& size : args.sizes) {
        const auto assignment = SplitAssignment(size);
        if (!assignment) {
            fmt::print(stderr, "--size {}: expected ATOMS=SIZE, for example --size 1-3,5=1.2.\n", size);
            return false;
        }
        rows.push_back({assignment->first, assignment->second});
    }
    return true;
}

// "A", "A and B", "A, B and C".
std::string JoinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The window shows a head it cannot read by the fields' reset values; on a
// command line a notice says which item could not be read. Gives the items
// the head gave values for: all of the layout, or nothing when the head
// could not be read.
std::optional<std::vector<std::string>> ReadHeadItems(const std::string& posFile,
                                                      const std::vector<std::string>& layout, Notices& notices)
{
    PosTextReader pos;
    if (layout.empty() || !pos.open(posFile))
        return layout;
    const std::vector<HeadValue> values = ReadPosHead(pos, layout);
    const HeadValue* unread = FirstUnreadItem(values);
    if (!unread)
        return layout;
    notices.message(fmt::format("{} The fields keep their reset values.",
                                pos.describeFailure(fmt::format("the head item \"{}\"", unread->item))));
    return std::nullopt;
}

// Without a setup file whose layout reads them from a head that can be
// read, nothing gives the counts: the run would make an empty file and
// report success. Refused unless --set gives them.
void RefuseMissingCounts(const std::string& posFile, const std::optional<std::vector<std::string>>& headItems,
                         const std::vector<FieldText>& fields)
{
    const auto read = [&](std::string_view item) {
        return headItems && std::ranges::find(*headItems, item) != headItems->end();
    };
    const auto set = [&](MakeField field) { return std::ranges::find(fields, field, &FieldText::field) != fields.end(); };
    std::vector<std::string> missing;
    if (!read(ItemMolType) && !set(MakeField::MolType))
        missing.push_back("MolType");
    if (!read(ItemNMol1) && !read(ItemNMol2) && !set(MakeField::NMol1) && !set(MakeField::NMol2))
        missing.push_back("NMol1");
    if (!read(ItemNScene) && !set(MakeField::NScene))
        missing.push_back("NScene");
    if (missing.empty())
        return;
    std::string sets;
    for (const std::string& name : missing)
        sets += fmt::format(" --set {}=...", name);
    const char* them = missing.size() == 1 ? "it" : "them";
    if (!headItems)
        throw Refusal(fmt::format("Nothing gives {} for {}: its head could not be read (above); give {} with{}.",
                                  JoinedNames(missing), QuotedPath(posFile), them, sets));
    throw Refusal(fmt::format("Nothing gives {} for {}: read {} from its head with --setup FILE.ini, whose header "
                              "layout names {}, or give {} with{}.",
                              JoinedNames(missing), QuotedPath(posFile), them, them, them, sets));
}

// Without --set NBond, a trajectory's run sizes its bond table by the bonds
// of its first and last frames (with the groups and bond lengths the page
// now holds, each frame in its own box) and says what it chose. Texts that do not convert are
// left for the run to report.
void ChooseNBond(MakePage& page, const MakeArgs& args, const TrajectoryFormat& format, int frames, Notices& notices)
{
    const MakeInputs in = page.inputs();
    MoleculeGroups groups;
    BondLengths lengths;
    try {
        groups = {StrToInt(in.molType), StrToInt(in.nMol1), StrToInt(in.nMol)};
        lengths = {StrToFloat(in.bondLength11), StrToFloat(in.bondLength12), StrToFloat(in.bondLength22)};
    } catch (const ConversionError&) {
        return;
    }
    if (frames < 1 || groups.molType < 0 || groups.nMol < 0)
        return;
    ImportedTrajectory sample = OpenImported(args.posFile, format, args.import,
                                             {.first = std::max(frames, 2), .frameOne = true});
    const ChosenBondTable table = ChooseBondTable(sample, frames, groups, lengths);
    page.setText(MakeField::NBond, std::to_string(table.records));
    const std::string sampled = table.lastFrame > 1 ? fmt::format("frames 1 and {} take at most", table.lastFrame)
                                                    : "the only frame take";
    notices.message(fmt::format("NBond {}: the bonds of {} {} record{}, and the table has room for a quarter more "
                                "(at least {}); --set NBond=N chooses another size.",
                                table.records, sampled, table.sampled, table.sampled == 1 ? "" : "s",
                                MinBondRecords));
}

// A trajectory tells nothing of drawing sizes, and the page's default rows
// (the second group twice the first, a water's hydrogens half its oxygen)
// would draw a difference that is not there: every atom of an import gets
// size 1.0 (a sphere of diameter 1 in the viewer), unless --size rows
// replace that row.
void OneSizeForAllAtoms(MakePage& page)
{
    if (page.sizeRowCount() == 0)
        return;
    const std::size_t rows = page.sizeRows().size();
    page.setSizeCell(1, SizeColumn::AtomNumber, fmt::format("1-{}", page.sizeRowCount()));
    page.setSizeCell(1, SizeColumn::Size, "1.0");
    for (std::size_t row = 2; row <= rows; ++row) {
        page.setSizeCell(static_cast<int>(row), SizeColumn::AtomNumber, "");
        page.setSizeCell(static_cast<int>(row), SizeColumn::Size, "");
    }
}

RunOutcome Make(const MakeArgs& args, const std::vector<FieldText>& fields, const std::vector<SizeRow>& rows,
                const RunContext& ctx)
{
    if (!args.from.empty())
        RefuseUnrereadableTrajectory(args.posFile);  // in its own words
    RefuseUnrereadablePosFile(args.posFile);  // before the page opens it
    MakePage page;
    if (args.hasSetup)
        LoadSetup(args.setup, page);
    page.setText(MakeField::PosFile, args.posFile);
    // A trajectory gives the head values itself; --set still overrides them.
    std::optional<ImportedTrajectory> trajectory;
    const TrajectoryFormat* format = nullptr;
    int frameCount = 0;
    std::optional<std::vector<std::string>> headItems;  // of a position file's head
    if (!args.from.empty()) {
        // Frames before the scenes made are passed over, as the text's are.
        FramesMade made{.frameOne = args.bondOnce};
        if (const std::optional<IntRange> scenes = CountedRange(args.scenes))
            made.first = scenes->first;
        format = &ChooseFormat(args.posFile, args.from);
        trajectory.emplace(OpenImported(args.posFile, *format, args.import, made));
        // Frames that are not evenly spaced are refused before the output exists.
        FrameSpacing spacing(args.posFile, args.import.options.renumber);
        const FrameCount frames = CountFrames(args.posFile, *format, &spacing);
        frameCount = frames.complete;
        page.layout().setRegionCenter(trajectory->centred());
        page.takeHead(trajectory->headValues(frames.complete), MakePage::HeadDigits::Exact);
    } else {
        headItems = ReadHeadItems(args.posFile, page.inputs().layout, ctx.notices);
    }
    for (const FieldText& f : fields) {
        try {
            page.setText(f.field, f.text);
        } catch (ConversionError& e) {
            // The page's rules convert this field and the ones it changes.
            e.addContext(fmt::format("(from --set {}={})", FieldName(f.field), f.text));
            throw;
        }
    }
    if (trajectory && std::ranges::find(fields, MakeField::NBond, &FieldText::field) == fields.end())
        ChooseNBond(page, args, *format, frameCount, ctx.notices);
    if (trajectory)
        OneSizeForAllAtoms(page);
    if (static_cast<int>(rows.size()) > page.sizeRowCount()) {
        fmt::print(stderr, "{} --size rows given, but the size window has only {} data row{}.\n", rows.size(),
                   page.sizeRowCount(), page.sizeRowCount() == 1 ? "" : "s");
        return RunOutcome::Nothing;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        page.setSizeCell(row, SizeColumn::AtomNumber, rows[i].atoms);
        page.setSizeCell(row, SizeColumn::Size, rows[i].size);
    }
    page.setChecked(MakeCheck::QZ32, !args.qz16);
    page.setChecked(MakeCheck::CalcBond, args.bondOnce);
    if (args.hasMask) {
        page.setChecked(MakeCheck::MaskFile, true);
        if (!args.mask.empty())
            page.setText(MakeField::MaskFile, args.mask);
    }
    if (args.noMask)
        page.setChecked(MakeCheck::MaskFile, false);
    if (args.hasOutput)
        page.setText(MakeField::QZFile, args.output);
    if (args.hasSetup) {
        // The setup file is an input of the run, like the position file.
        const std::string output = page.inputs().qzFile;
        RefuseOutputNamingInput(output, {&args.setup});
    }
    MakeInputs inputs = page.inputs();
    inputs.threads = args.threads;
    if (const std::optional<IntRange> scenes = CountedRange(args.scenes)) {
        inputs.firstScene = scenes->first;
        inputs.lastScene = scenes->last;
    }
    MakeResult made;
    if (!trajectory) {
        RefuseMissingCounts(args.posFile, headItems, fields);
        made = MakeQZ(inputs, page.defaultColor(), ctx);
    } else {
        TrajectorySceneSource scenes(*trajectory);
        try {
            made = MakeQZ(inputs, page.defaultColor(), ctx, scenes);
        } catch (const TrajectoryStopped&) {
            // A bad frame that only reading finds (a number) ends the run as
            // a file that ends inside a frame does: the complete scenes before
            // it are in place, and the notice below says which frame stopped it.
            if (trajectory->scenesRead() == 0)
                throw;
            ctx.shell.open(inputs.qzFile);
        }
        for (const std::string& notice : trajectory->closingNotices(ImportTarget::QZFile))
            ctx.notices.message(notice);
    }
    if (made.overflow) {
        // An overflow fails the run in whichever scene it came, the last one's too.
        ctx.notices.message(fmt::format("Ask for a table of that size with --set NBond={}.",
                                        made.overflow->recordsNeeded));
        return RunOutcome::Stopped;
    }
    return made.outcome;
}

} // namespace

void AddMakeCommand(CLI::App& app, Action& action)
{
    auto args = std::make_shared<MakeArgs>();
    CLI::App* command = app.add_subcommand("make", "Make a QZ file from a position file, as the Make page does");
    command->add_option("pos", args->posFile, "Position file (with --from: a trajectory)")->required();
    CLI::Option* output = command->add_option("-o,--output", args->output, "Output QZ file (default: POS as .qz)");
    CLI::Option* setup = command->add_option("--setup", args->setup, "Setup file: header layout, flags, bond lengths");
    command->add_option("--set", args->sets, "Type TEXT into the field NAME (in the order given)")
        ->type_name("NAME=TEXT")
        ->allow_extra_args(false);
    command->add_flag("--qz16", args->qz16, "Write QZ16 instead of QZ32");
    command->add_flag("--bond-once", args->bondOnce, "Calculate Bond Only Once");
    CLI::Option* mask = command->add_option("--mask", args->mask, "Use a mask file (default: mask.dat beside POS)")
                            ->expected(0, 1)
                            ->type_name("[=FILE]");
    CLI::Option* noMask = command->add_flag("--no-mask", args->noMask, "Use no mask file");
    mask->excludes(noMask);
    command->add_option("--size", args->sizes, "Replace the next row of the size window")
        ->type_name("ATOMS=SIZE")
        ->allow_extra_args(false);
    command->add_option("--threads", args->threads, "Threads that read and bond the scenes (default: one a core)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                int threads = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
                return error == std::errc() && end == text.data() + text.size() && threads >= 1
                           ? std::string()
                           : "give a whole number of threads, 1 or more, not " + text;
            },
            "N"));
    command->add_option("--scenes", args->scenes, "Make only scenes A to B, passing over the scenes before A")
        ->type_name("A-B")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return CountedRange(text) ? std::string() : "wants A-B with 1 <= A <= B, not '" + text + "'";
            },
            "A-B"));
    CLI::Option* from = AddFormatOption(*command, "--from", args->from, "Read POS as a trajectory:");
    for (CLI::Option* option : AddImportOptions(*command, args->import))
        option->needs(from);
    AddRunOptions(*command, args->options, true);
    command->callback([args, output, setup, mask, &action] {
        args->hasOutput = output->count() > 0;
        args->hasSetup = setup->count() > 0;
        args->hasMask = mask->count() > 0;
        action = [args] {
            std::vector<const std::string*> paths = {&args->posFile};
            if (args->hasOutput)
                paths.push_back(&args->output);
            if (args->hasSetup)
                paths.push_back(&args->setup);
            if (RefuseEmptyPaths(paths))
                return ExitUsage;
            std::vector<FieldText> fields;
            std::vector<SizeRow> rows;
            if (!ParseSettings(*args, fields, rows))
                return ExitUsage;
            return RunOperation(args->options,
                                [&](const RunContext& ctx) { return Make(*args, fields, rows, ctx); });
        };
    });
}

} // namespace rv::cli
