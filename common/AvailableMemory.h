#pragma once
// The memory this process can still be given. Buffers beyond it would be
// had only by overcommitting, and filling them would bring the kernel's
// out-of-memory killer, which ends the run without a word.
namespace rv {

// The least of the memory the system has available (MemAvailable), the room
// left under the process's address-space limit (RLIMIT_AS, as `ulimit -v`
// sets it) and the room left under its control group's memory limit, in
// bytes; a very large number when none of them can be read.
double AvailableMemoryBytes();

} // namespace rv
