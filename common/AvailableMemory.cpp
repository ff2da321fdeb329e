#include "common/AvailableMemory.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace rv {
namespace {

constexpr double Unlimited = 1e300;

// "MemAvailable:   123456 kB" of /proc/meminfo.
double SystemAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    double kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return Unlimited;
}

// The address space the process may still take under RLIMIT_AS.
double AddressSpaceLeft()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return Unlimited;
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    statm >> pages;  // the size of the address space now
    const double used = pages * static_cast<double>(sysconf(_SC_PAGESIZE));
    return std::max(0.0, static_cast<double>(limit.rlim_cur) - used);
}

// A number of bytes from a cgroup file, or `otherwise` ("max", a missing file).
double CgroupBytes(const std::string& file, double otherwise)
{
    std::ifstream in(file);
    double bytes = 0;
    return in >> bytes ? bytes : otherwise;
}

// The room under the memory.max of the process's control group (cgroup v2).
double ControlGroupLeft()
{
    std::ifstream cgroup("/proc/self/cgroup");
    std::string line;
    while (std::getline(cgroup, line)) {
        if (line.rfind("0::", 0) != 0)
            continue;
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        const double limit = CgroupBytes(folder + "/memory.max", Unlimited);
        return std::max(0.0, limit - CgroupBytes(folder + "/memory.current", 0));
    }
    return Unlimited;
}

} // namespace

double AvailableMemoryBytes()
{
    return std::min({SystemAvailable(), AddressSpaceLeft(), ControlGroupLeft()});
}

} // namespace rv
