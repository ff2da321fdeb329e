#pragma once
// What the six file operations share: the paths of the page, the refusal of
// an output that names an input, scene buffers, and the scene loop under the
// progress protocol.
#include "common/RunContext.h"
#include "qzformat/QZReader.h"
#include "qzformat/QZRecords.h"
#include "qzformat/QZWriter.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace rv {

// The texts of the page's three path fields, exactly as typed.
struct FileOpPaths {
    std::string input1;
    std::string input2;
    std::string output;
};

// True when none of the required fields is the empty string.
bool FieldsFilled(std::initializer_list<const std::string*> fields);

// Refuses an output that is, on disk, one of the inputs: creating the
// output would empty it.
void RefuseOutputNamingInput(const std::string& output, std::initializer_list<const std::string*> inputs);

// One scene of a header's sizes, allocated once per run: coordinates and
// colours 0, bonds unused. Made before the output exists: when the memory
// cannot be had, a Refusal names the counts and the memory they need.
struct SceneBuffers {
    explicit SceneBuffers(const TQZHeader& h);
    std::vector<TAtomRecord> atoms;
    std::vector<TBondRecord> bonds;
};

// Buffers for reading an input's scenes: empty when it has none, since its
// header may then announce scenes of any size that the file does not hold.
SceneBuffers BuffersForReading(const QZReader& input);

// The bar for step k of `steps`: k x 100 / steps, rounded down.
int DefaultPosition(std::int64_t k, std::int64_t steps);

// Runs steps 1..`steps` under the progress protocol: before each step the
// bar moves to position(k) and the user may stop the run. The progress
// display ends however the loop ends. Returns Done or Stopped.
RunOutcome RunSceneLoop(Progress& progress, const std::string& caption, int steps,
                        const std::function<int(int)>& position, const std::function<void(int)>& doStep);

// The same with the default bar.
RunOutcome RunSceneLoop(Progress& progress, const std::string& caption, int steps,
                        const std::function<void(int)>& doStep);

// The same, writing `output`: an error inside the scenes stops the output,
// which keeps the complete scenes that reached the disk, and is passed on
// with a sentence saying what the output kept.
RunOutcome RunSceneLoop(QZWriter& output, Progress& progress, const std::string& caption, int steps,
                        const std::function<int(int)>& position, const std::function<void(int)>& doStep);
RunOutcome RunSceneLoop(QZWriter& output, Progress& progress, const std::string& caption, int steps,
                        const std::function<void(int)>& doStep);

// After the scene loop: a loop that ran to its end puts the output in place
// and hands it to the desktop; a stopped one keeps the complete scenes. A
// write that fails then throws FileError with what the output kept.
RunOutcome FinishOutput(RunOutcome loop, QZWriter& output, const RunContext& ctx);

} // namespace rv
