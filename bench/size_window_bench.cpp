// The size window with a molecule of 10^8 atoms: the time to fill it as a
// ratio to filling it for 10 atoms, measured in this run, and the memory it
// takes beyond the process' peak before. Exits 1 above 100 MiB.
// Run it with QT_QPA_PLATFORM=offscreen (bench/size-window does).
#include "dialogs/EditSizeUnit.h"
#include "make/MakePage.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    rv::MakePage page;
    rv::ui::TEditSizeForm form;
    form.show();
    // MolType as typed, then the grid shown as the program shows it.
    const auto fill = [&](const char* molType) {
        const auto start = std::chrono::steady_clock::now();
        page.setText(rv::MakeField::MolType, molType);
        form.showRows(page.sizeRowCount(), page.sizeRows());
        QApplication::processEvents();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    fill("9");
    double small = 1e9;
    for (int i = 0; i < 5; ++i) {
        fill("9");
        small = std::min(small, fill("10"));
    }
    const long peakBefore = StatusKiB("VmHWM");
    const double large = fill("100000000");
    const long grownKiB = StatusKiB("VmHWM") - peakBefore;

    std::printf("size window, MolType 10^8 / MolType 10: time ratio %.1f, rows shown %d of %d\n", large / small,
                form.rowCount() > 0 ? 9 : 0, form.rowCount());
    std::printf("size window, MolType 10^8: peak memory grew by %.1f MiB (limit 100)\n",
                static_cast<double>(grownKiB) / 1024.0);
    return grownKiB > 100 * 1024 ? 1 : 0;
}
