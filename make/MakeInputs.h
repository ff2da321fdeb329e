#pragma once
// Everything a Make-QZ run takes from the Make page, the header layout
// window and the size window, as the texts and states they hold when the run
// starts. The page model fills it; the run converts the texts itself, in its
// own order, so the first bad text is the one reported.
#include "make/MachineThreads.h"

#include <string>
#include <vector>

namespace rv {

// One data row of the size window: an "Atom Number" list and its "Size".
struct SizeRow {
    std::string atoms;
    std::string size;
};

struct MakeInputs {
    std::string posFile;   // PosFileEdit
    std::string maskFile;  // MaskFileEdit
    std::string qzFile;    // QZFileEdit
    bool qz32 = true;      // QZ32CheckBox
    bool useMask = false;  // MaskFileCheckBox
    bool bondOnce = false; // CalcBondCheckBox

    std::vector<std::string> layout;  // the header layout, top to bottom

    std::string molType, nMol, nMol1, nBond, nScene;
    std::string vlx1, vlx2, vly1, vly2, vlz1, vlz2;
    std::string time0, dt;
    std::string color;          // ColorEdit
    bool colorEnabled = false;  // read only while enabled
    std::string bondLength11, bondLength12, bondLength22;

    std::vector<SizeRow> sizeRows;  // data rows 1.. of the size window

    int threads = MachineThreads();  // 1: every scene on the calling thread
    // Only scenes firstScene..lastScene (lastScene 0: NScene) are made; the
    // scenes before them are passed over unconverted.
    int firstScene = 1, lastScene = 0;
};

} // namespace rv
