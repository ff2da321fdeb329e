/*
 * Records each progress caption and bar position, and answers whether the run may go on.
 */
#include "tests/support/Recorders.h"

namespace rv::test {

void RecordingProgress::begin(const std::string& caption)
{
    captions.push_back(caption);
    positions.clear();
    positions.push_back(0);
}

bool RecordingProgress::step(int percent)
{
    positions.push_back(percent);
    const int stepNumber = static_cast<int>(positions.size()) - 1;
    // begin stores 0 first, so steps count from 1: with stopAt 3 the third step returns false.
    return !stopRequested && !(stopAt_ > 0 && stepNumber >= stopAt_);
}

} // namespace rv::test
