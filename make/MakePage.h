#pragma once
// The Make page without a window: the texts of its fields, the states of its
// check boxes and buttons, the rows of the size window, the head preview of
// the header layout window, and the rules that keep them consistent while
// the user types. The desktop page binds its widgets to it and `qztool make`
// drives it, so both make the same file from the same inputs.
//
// A field's rule runs only when its text really changes, whether typed or
// set by another rule. A text that does not convert where a rule needs a
// number throws ConversionError out of the call; whatever the rule had set
// before stays.
#include "common/RunContext.h"
#include "make/MakeInputs.h"
#include "posfile/PosHead.h"
#include "setup/HeaderLayout.h"
#include "setup/SetupFile.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rv {

// The one-line fields of the page.
enum class MakeField {
    PosFile,
    MolType, NMol, NMol1, NMol2, NBond, NScene,
    Vlx1, Vlx2, Vly1, Vly2, Vlz1, Vlz2,
    Time0, Dt,
    Color,
    BondLength11, BondLength12, BondLength22,
    MaskFile,
    QZFile,
};
inline constexpr int MakeFieldCount = static_cast<int>(MakeField::QZFile) + 1;

enum class MakeCheck { CalcBond, MaskFile, QZ32 };

// The controls whose enabled state the rules decide.
enum class MakeControl {
    MakeQZButton, EditSizeButton,
    ColorEdit,
    BondLength11Edit, BondLength12Edit, BondLength22Edit,
    CalcBondCheckBox,
    MaskFileEdit, MaskFileButton,
};
inline constexpr int MakeControlCount = static_cast<int>(MakeControl::MaskFileButton) + 1;

// The columns of the size window's grid.
enum class SizeColumn { AtomNumber, Size };

class MakePage {
public:
    // Lines the head preview receives from a file that opens.
    static constexpr int PreviewLines = 20;

    MakePage();
    // The layout's refresh handler points at this page.
    MakePage(const MakePage&) = delete;
    MakePage& operator=(const MakePage&) = delete;

    const std::string& text(MakeField field) const { return texts_[Index(field)]; }
    // Runs the field's rule when the text changes: PosFile -> PosFileEditChange,
    // MolType -> MolTypeEditChange, NMol1 / NMol2 -> NMol12EditChange,
    // NBond -> NBondEditChange.
    void setText(MakeField field, const std::string& text);

    bool checked(MakeCheck box) const;
    // The mask box runs MaskFileCheckBoxClick on every change of its state.
    void setChecked(MakeCheck box, bool on);

    bool enabled(MakeControl control) const;

    // The size window: its number of data rows and their cells. Rows past
    // sizeRows().size() (up to sizeRowCount()) are empty.
    int sizeRowCount() const { return sizeRowCount_; }
    const std::vector<SizeRow>& sizeRows() const { return sizeRows_; }
    // Data row `row` counts from 1; throws std::out_of_range past the grid.
    const std::string& sizeCell(int row, SizeColumn column) const;
    void setSizeCell(int row, SizeColumn column, const std::string& text);

    // The head preview of the header layout window: empty, or 20 lines.
    const std::vector<std::string>& headPreview() const { return preview_; }

    // The header layout window's lists and Region Center flag; the changes
    // that ask for it make this page read the head again.
    HeaderLayout& layout() { return layout_; }
    const HeaderLayout& layout() const { return layout_; }

    // The main window's default colour of the second group, kept between runs.
    int defaultColor() const { return defaultColor_; }
    void setDefaultColor(int color) { defaultColor_ = color; }

    // The rule for a new position file name; the header layout window and
    // setup loading call it to read the head again.
    void PosFileEditChange();

    // How head values are written into their fields: as the page shows a
    // position file's head (the region to 3 decimals, Time0 to 2, Dt to 3),
    // or exactly, for a trajectory's box and times, which may need more.
    enum class HeadDigits { AsShown, Exact };

    // Fills the head fields from head values that did not come from the
    // position file's text (a trajectory reader's), as reading them by the
    // layout would: fields reset, each value through its rule, NBond from
    // the group counts.
    void takeHead(const std::vector<HeadValue>& values, HeadDigits digits = HeadDigits::AsShown);

    // A position file chosen in a file dialog, on the command line or by a
    // drop of several files: PosFile receives it (its rule runs if the text
    // changed), then the mask and QZ names are derived from it again.
    void choosePosFile(const std::string& path);

    // Everything a Make run takes, as it stands now.
    MakeInputs inputs() const;

    // A setup file's values: the header layout, the Region Center and mask
    // file flags and the bond lengths take them, then the head is read again.
    void applySetup(const SetupValues& setup);
    // The values of this page that a setup file keeps.
    SetupValues setup() const;

    // Called once after each outer call that changed something, also when the
    // call ends by an exception. It must not throw.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    class ChangeScope;

    static constexpr int Index(MakeField f) { return static_cast<int>(f); }

    void runRule(MakeField field);

    void ApplyPositionHead(PosTextReader& pos);
    void writeHeadValue(const HeadValue& value, HeadDigits digits);
    void writeRegionBounds(MakeField min, MakeField max, double size, HeadDigits digits);
    void MolTypeEditChange();
    void NMol12EditChange();
    void NBondEditChange();
    void MaskFileCheckBoxClick();

    void resizeSizeGrid(int dataRows);
    void setDefaultRow(int row, std::string atoms, std::string size);
    void setEnabled(MakeControl control, bool on);

    std::array<std::string, MakeFieldCount> texts_;
    bool calcBond_ = false;
    bool maskFile_ = false;
    bool qz32_ = true;
    std::array<bool, MakeControlCount> enabled_{};  // all off at start

    int sizeRowCount_ = 9;
    std::vector<SizeRow> sizeRows_;
    std::vector<std::string> preview_;

    HeaderLayout layout_;
    int defaultColor_ = 0;

    std::function<void()> listener_;
    int callDepth_ = 0;
};

// Loads a setup file into the page (applySetup). Throws FileError naming the
// file, with nothing changed, when the file cannot be read.
void LoadSetup(const std::string& path, MakePage& page);

// Writes the page's settings; throws FileError naming the file when it
// cannot be created or written. The settings stay as they are either way.
void SaveSetup(const std::string& path, const MakePage& page);

} // namespace rv
