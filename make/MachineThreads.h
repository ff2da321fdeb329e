#pragma once
// How many threads a Make run uses unless told otherwise: one a core.
#include <algorithm>
#include <thread>

namespace rv {

inline int MachineThreads()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace rv
