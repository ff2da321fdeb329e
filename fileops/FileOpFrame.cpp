/*
 * Holds steps shared by the QZ file operations: checking that path fields are filled and that the
 * output is not an input, sizing per-scene buffers from a header, and driving a scene loop under a
 * progress display. RunSceneLoop calls position and then doStep for k = 1..steps. FinishOutput
 * finishes the writer and opens the file only after a complete loop.
 */
#include "fileops/FileOpFrame.h"

#include "common/Errors.h"
#include "common/Paths.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZWriter.h"

namespace rv {

bool FieldsFilled(std::initializer_list<const std::string*> fields)
{
    for (const std::string* field : fields) {
        // One empty field makes the whole operation return Nothing before any file is opened.
        if (field->empty())
            return false;
    }
    return true;
}

void RefuseOutputNamingInput(const std::string& output, std::initializer_list<const std::string*> inputs)
{
    for (const std::string* input : inputs) {
        if (IsSameFile(output, *input))
            throw Refusal(output + " is an input of this operation and cannot be its output!");
    }
}

// Passing an empty header gives empty buffers.
SceneBuffers::SceneBuffers(const TQZHeader& h)
    : atoms(static_cast<std::size_t>(AtomsPerScene(h))), bonds(static_cast<std::size_t>(h.NBond))
{
}

SceneBuffers BuffersForReading(const QZReader& input)
{
    // A header that announces counts but no scenes gets empty buffers instead of allocating for
    // scenes that are never read.
    return SceneBuffers(input.header().NScene > 0 ? input.header() : TQZHeader{});
}

int DefaultPosition(std::int64_t k, std::int64_t steps)
{
    // Computed in 64 bits so k*100 cannot overflow; k 3 of 7 steps gives 42.
    return static_cast<int>(k * 100 / steps);
}

namespace {

// Ends the progress display on every way out of the loop, exceptions included.
class ProgressSession {
public:
    ProgressSession(Progress& progress, const std::string& caption) : progress_(progress) { progress_.begin(caption); }
    ~ProgressSession() { progress_.end(); }
    ProgressSession(const ProgressSession&) = delete;
    ProgressSession& operator=(const ProgressSession&) = delete;

private:
    Progress& progress_;
};

} // namespace

RunOutcome RunSceneLoop(Progress& progress, const std::string& caption, int steps,
                        const std::function<int(int)>& position, const std::function<void(int)>& doStep)
{
    // Its destructor ends the display even when doStep throws or the loop stops early.
    ProgressSession session(progress, caption);
    for (int k = 1; k <= steps; ++k) {
        // Progress is checked before each step, so a stop seen at step k leaves k-1 scenes
        // written.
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

RunOutcome FinishOutput(RunOutcome loop, QZWriter& output, const RunContext& ctx)
{
    // A stopped or empty run leaves the output unfinished and unopened.
    if (loop != RunOutcome::Done)
        return loop;
    output.finish();
    ctx.shell.open(output.path());
    return RunOutcome::Done;
}

} // namespace rv
