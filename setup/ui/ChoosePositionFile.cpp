/*
 * Fills the Make page's three file fields from a chosen position file, with Pos. File set first
 * and the mask and QZ paths derived from it.
 */
#include "setup/ui/ChoosePositionFile.h"

#include "common/Paths.h"
#include "make/MakePage.h"

namespace rv::ui {

void ChoosePositionFile(MakePage& page, const std::string& path)
{
    page.setText(MakeField::PosFile, path);
    page.setText(MakeField::MaskFile, FileFolder(path) + "mask.dat");
    page.setText(MakeField::QZFile, ChangeFileExtension(path, ".qz"));
}

} // namespace rv::ui
