#pragma once
#include "common/RunContext.h"
#include "runframe/RunFrame.h"

#include <string>
#include <vector>

namespace rv {

// Joins Input 2, a stretch of the same run that starts at the instant of
// Input 1's last scene, onto Input 1: every scene of Input 1, then every
// scene of Input 2 but its first, under Input 1's header.
RunOutcome ConnectQZFiles(const FileOpPaths& paths, const RunContext& ctx);

// What becomes of the atom numbers of unused bond records (Color 255).
enum class UnusedBonds {
    AsRead,    // copied like every record
    AsOneRun,  // see below
};

// Joins any number of such stretches, each going on where the ones before it
// stop: the same file as joining them two at a time, first onto second, that
// onto the third, and so on. Two inputs at least.
//
// Parts of one position file made apart (make --scenes A-B, B-C, ...) start
// with bond tables of their own, whose records not yet filled within a part
// hold atom numbers 0 where a single run keeps those of earlier scenes. With
// AsOneRun such records of each later input take the numbers they hold in
// the scene where that input begins, so the parts join into the very bytes
// of one run.
RunOutcome ConnectQZFiles(const std::vector<std::string>& inputs, const std::string& output, const RunContext& ctx,
                          UnusedBonds unused = UnusedBonds::AsRead);

} // namespace rv
