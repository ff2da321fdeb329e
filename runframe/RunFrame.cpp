/*
 * Holds the steps every file operation shares: checking the page's fields, refusing an output that
 * is an input, sizing one scene's buffers against available memory, and driving the scene loop.
 * The writer form of the loop wraps the plain one, so an error in a step stops the output and
 * gains a sentence of what it kept, while a loop that ends or is stopped is finished and then
 * opened or reported.
 */
#include "runframe/RunFrame.h"

#include "common/AvailableMemory.h"
#include "common/Errors.h"
#include "common/Paths.h"
#include "common/PrintableText.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

#include <fmt/format.h>


namespace rv {

bool FieldsFilled(std::initializer_list<const std::string*> fields)
{
    for (const std::string* field : fields) {
        if (field->empty())
            return false;
    }
    return true;
}

void RefuseOutputNamingInput(const std::string& output, std::initializer_list<const std::string*> inputs)
{
    for (const std::string* input : inputs) {
        if (IsSameFile(output, *input))
            throw Refusal(QuotedPath(output) + " is an input of this operation and cannot be its output!");
    }
}

SceneBuffers::SceneBuffers(const TQZHeader& h)
{
    // The size is worked in double so that counts whose byte total would overflow an integer still
    // compare with the available memory instead of wrapping.
    const double bytes = static_cast<double>(AtomsPerScene(h)) * sizeof(TAtomRecord) +
                         static_cast<double>(h.NBond) * sizeof(TBondRecord);
    const auto refuse = [&] {
        return Refusal(fmt::format("One scene of {} atoms (MolType {} x NMol {}) and {} bonds needs {:.1f} GB of "
                                   "memory, more than can be had.",
                                   AtomsPerScene(h), h.MolType, h.NMol, h.NBond, bytes / 1e9));
    };
    if (bytes > AvailableMemoryBytes())
        throw refuse();
    try {
        atoms.resize(static_cast<std::size_t>(AtomsPerScene(h)));
        bonds.resize(static_cast<std::size_t>(h.NBond));
    } catch (const std::exception&) {  // bad_alloc, or more than a vector can hold
        throw refuse();
    }
}

SceneBuffers BuffersForReading(const QZReader& input)
{
    // With NScene 0 a value-initialized header sizes the buffers, so the counts the header
    // announces are not allocated for scenes the file does not hold.
    return SceneBuffers(input.header().NScene > 0 ? input.header() : TQZHeader{});
}

int DefaultPosition(std::int64_t k, std::int64_t steps)
{
    // Step 3 of 7 gives 300 / 7 = 42; the product is taken in 64 bits.
    return static_cast<int>(k * 100 / steps);
}

RunOutcome RunSceneLoop(Progress& progress, const std::string& caption, int steps,
                        const std::function<int(int)>& position, const std::function<void(int)>& doStep)
{
    ProgressSession session(progress, caption);
    for (int k = 1; k <= steps; ++k) {
        if (!progress.step(position(k)))
            return RunOutcome::Stopped;
        doStep(k);
    }
    return RunOutcome::Done;
}

RunOutcome RunSceneLoop(Progress& progress, const std::string& caption, int steps,
                        const std::function<void(int)>& doStep)
{
    return RunSceneLoop(progress, caption, steps, [steps](int k) { return DefaultPosition(k, steps); }, doStep);
}

RunOutcome RunSceneLoop(QZWriter& output, const RunContext& ctx, const std::string& caption, int steps,
                        const std::function<int(int)>& position, const std::function<void(int)>& doStep)
{
    RunOutcome loop = RunOutcome::Done;
    try {
        loop = RunSceneLoop(ctx.progress, caption, steps, position, doStep);
    } catch (Error& e) {
        // stop() must run before keptSentence(), since that sentence reports what stop() kept.
        output.stop();
        e.addContext(output.keptSentence());
        throw;
    }
    // A stopped loop's output keeps the complete scenes; a write that fails
    // here says itself what the output kept.
    output.finish();
    // By here finish() has put the output in place, or, for a stopped loop with fewer scenes than
    // the header announced, kept them as stop() does, so keptSentence reports that count.
    if (loop == RunOutcome::Done)
        ctx.shell.open(output.path());
    else
        ctx.progress.stopped(output.keptSentence("written"));
    return loop;
}

RunOutcome RunSceneLoop(QZWriter& output, const RunContext& ctx, const std::string& caption, int steps,
                        const std::function<void(int)>& doStep)
{
    return RunSceneLoop(output, ctx, caption, steps, [steps](int k) { return DefaultPosition(k, steps); }, doStep);
}

} // namespace rv
