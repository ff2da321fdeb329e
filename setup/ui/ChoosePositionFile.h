#pragma once
// A file taken as the position file from a dialog, the command line or a
// drop: "Pos. File:" receives it (its rule runs when the text changes), then
// "Mask File:" its folder + "mask.dat" and "QZ File:" its name with ".qz".
#include <string>

namespace rv {
class MakePage;
}

namespace rv::ui {

void ChoosePositionFile(MakePage& page, const std::string& path);

} // namespace rv::ui
