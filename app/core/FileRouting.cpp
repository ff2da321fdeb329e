/*
 * Sends each file from a drop or the command line into a field of the Make page or the File
 * Processing model, or to the setup loader. The choice depends on the file's extension, on how
 * many files came, and on which field's place holds the drop point. Each setText runs that field's
 * rules, so in one drop later files see the effects of earlier ones.
 */
#include "app/core/FileRouting.h"

#include "common/FileExtension.h"
#include "common/Paths.h"
#include "make/MakePage.h"

namespace rv {
namespace {

// Letter case is ignored, so "A.QZ" matches ".qz".
bool HasExtension(const std::string& path, std::string_view extension)
{
    return EqualIgnoringCase(FileExtension(path), extension);
}

} // namespace

bool InsideField(const FieldPlace& place, PagePoint point)
{
    // Strict comparisons: with left 90 and width 350, x = 90 and x = 440 are outside, and 91 to
    // 439 are inside.
    return place.left < point.x && point.x < place.left + place.width && place.top < point.y
        && point.y < place.top + place.height;
}

std::string CutDroppedName(const std::string& name)
{
    constexpr std::size_t longest = 259;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes are 10xxxxxx and every other byte starts a character, so this
        // counts characters and a cut never splits one.
        const bool startsCharacter = (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80;
        // At the lead byte of the 260th character the string is cut before it: 300 ASCII letters
        // keep 259, and a 259-character name is returned whole.
        if (startsCharacter && ++characters > longest)
            return name.substr(0, i);
    }
    return name;
}

void DropOnMakePage(MakePage& page, const std::vector<std::string>& paths, PagePoint point,
                    const MakePagePlaces& places, const SetupLoader& loadSetup)
{
    // Decided for the whole drop: in a drop of two files, no file is placed by the point.
    const bool one = paths.size() == 1;
    for (const std::string& dropped : paths) {
        const std::string path = CutDroppedName(dropped);
        // Extension tests come before the point, so a single ".qz" dropped on the mask field still
        // becomes the QZ file.
        if (HasExtension(path, ".ini"))
            loadSetup(path);
        else if (HasExtension(path, ".qz"))
            page.setText(MakeField::QZFile, path);
        else if (!one)
            page.choosePosFile(path);
        else if (InsideField(places.maskFile, point))
            page.setText(MakeField::MaskFile, path);
        else if (InsideField(places.qzFile, point))
            page.setText(MakeField::QZFile, path);
        else
            page.setText(MakeField::PosFile, path);
    }
}

void DropOnFileProcessPage(FileProcessModel& page, const std::vector<std::string>& paths, PagePoint point,
                           const FileProcessPlaces& places)
{
    // One file goes by the point, whatever its extension; a point outside both places means Input
    // File 1.
    if (paths.size() == 1) {
        FileProcessField field = FileProcessField::InputFile1;
        if (InsideField(places.inputFile2, point))
            field = FileProcessField::InputFile2;
        else if (InsideField(places.outputFile, point))
            field = FileProcessField::OutputFile;
        page.setText(field, CutDroppedName(paths.front()));
        return;
    }
    // Files go by position: with four files, the third and fourth both go to Output File and the
    // fourth replaces the third. Input File 1 is set first, so its folder rule fills the empty
    // later fields before the next files overwrite them.
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const FileProcessField field = k == 0   ? FileProcessField::InputFile1
                                       : k == 1 ? FileProcessField::InputFile2
                                                : FileProcessField::OutputFile;
        page.setText(field, CutDroppedName(paths[k]));
    }
}

void DropOnHeaderWindow(MakePage& page, const std::vector<std::string>& paths, const SetupLoader& loadSetup)
{
    for (const std::string& path : paths) {
        if (FileExtension(path) == ".ini")
            loadSetup(path);
        else
            page.choosePosFile(path);
    }
}

StartPage TakeCommandLine(const std::vector<std::string>& arguments, MakePage& make, FileProcessModel& files)
{
    // Only the first argument decides; a ".qz" later in the list goes to choosePosFile with the
    // others.
    if (!arguments.empty() && HasExtension(arguments.front(), ".qz")) {
        files.setText(FileProcessField::InputFile1, arguments.front());
        return StartPage::FileProcessing;
    }
    for (const std::string& argument : arguments) {
        // Setup files were taken when the header layout window was created.
        if (!HasExtension(argument, ".ini"))
            make.choosePosFile(argument);
    }
    return StartPage::MakeQZ;
}

} // namespace rv
