#pragma once
// Where files that reach the program from outside go: dropped on the main
// window's pages or on the header layout window, or named on the command
// line. Each file lands in a field of the Make page or the File Processing
// page, whose rules then run, or is loaded as a setup file.
#include "app/core/FileProcessModel.h"

#include <functional>
#include <string>
#include <vector>

namespace rv {

class MakePage;

// A point on a page, in pixels from its top-left corner.
struct PagePoint {
    int x = 0;
    int y = 0;
};

// A field's place on its page.
struct FieldPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Inside the field's place, all four edges excluded.
bool InsideField(const FieldPlace& place, PagePoint point);

// The shell hands over each name dropped on the main window in a buffer of
// 260 characters, the terminating zero included: a longer name (UTF-8)
// arrives cut to its first 259 characters.
std::string CutDroppedName(const std::string& name);

// Loads a setup file into the Make page; reports a file it cannot read.
using SetupLoader = std::function<void(const std::string& path)>;

// The Make page's fields that a single file goes into by the drop point.
struct MakePagePlaces {
    FieldPlace maskFile;
    FieldPlace qzFile;
};

// Files dropped on the "Make QZ" page, in the shell's order: ".ini" (letter
// case ignored) is loaded, ".qz" is the QZ file; any other file becomes the
// position file or, when it is the only one, goes to the mask or QZ field
// under the point.
void DropOnMakePage(MakePage& page, const std::vector<std::string>& paths, PagePoint point,
                    const MakePagePlaces& places, const SetupLoader& loadSetup);

// The File Processing page's fields that a single file goes into by the drop point.
struct FileProcessPlaces {
    FieldPlace inputFile2;
    FieldPlace outputFile;
};

// Files dropped on the "File Processing" page, whatever their extension:
// one goes to the field under the point (Input File 1 elsewhere); several
// fill Input File 1, Input File 2, then Output File with each later one.
void DropOnFileProcessPage(FileProcessModel& page, const std::vector<std::string>& paths, PagePoint point,
                           const FileProcessPlaces& places);

// Files dropped on the header layout window, in turn: exactly ".ini" is a
// setup file, anything else becomes the position file.
void DropOnHeaderWindow(MakePage& page, const std::vector<std::string>& paths, const SetupLoader& loadSetup);

enum class StartPage { MakeQZ, FileProcessing };

// The command line when the main window is first shown: a first argument
// ending in ".qz" (letter case ignored) is Input File 1 of the File
// Processing page and the rest are passed over; otherwise every argument but
// the setup files (taken at start-up) becomes the position file in turn.
// Returns the page to show.
StartPage TakeCommandLine(const std::vector<std::string>& arguments, MakePage& make, FileProcessModel& files);

} // namespace rv
