/*
 * Keeps the Make page's state without a window: field texts, check box and enabled states,
 * size-window rows and the head preview. It also runs per-field rules, so that one text change can
 * cascade into others. Every mutator that changes something opens a ChangeScope, so nested rule
 * calls share one depth counter and the listener fires once, when the outermost call unwinds.
 * setText compares before it stores, so rules run only on a real change, and this is also what
 * ends cascades. Reading a position file goes PosFileEditChange, ApplyPositionHead, takeHead,
 * writeHeadValue, and each value lands through setText so the MolType, NMol1/NMol2 and NBond rules
 * refresh the grid and enabled states. inputs() and setup() copy the state out.
 */
#include "make/MakePage.h"

#include "common/Paths.h"
#include "common/TextToNumber.h"
#include "make/FixedNotation.h"
#include "posfile/PosHead.h"
#include "setup/HeaderItems.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace rv {

// Tells the listener once when the outermost call on the page ends.
class MakePage::ChangeScope {
public:
    explicit ChangeScope(MakePage& page) : page_(page) { ++page_.callDepth_; }
    // The listener runs only when the depth returns to 0. Because destructors run during stack
    // unwinding, this also happens when a rule throws ConversionError.
    ~ChangeScope()
    {
        if (--page_.callDepth_ == 0 && page_.listener_)
            page_.listener_();
    }
    // A copy would decrement the shared depth in its destructor without having incremented it.
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    MakePage& page_;
};

namespace {

// Takes int64 so sums such as nMol1 + nMol2 are printed without narrowing to int.
std::string Decimal(std::int64_t value) { return std::to_string(value); }

} // namespace

MakePage::MakePage()
{
    // Defaults go straight into texts_ rather than through setText, so no rule or listener runs
    // during construction. PosFile, MaskFile and QZFile stay empty.
    auto set = [this](MakeField f, std::string text) { texts_[Index(f)] = std::move(text); };
    for (MakeField f : {MakeField::MolType, MakeField::NMol, MakeField::NMol1, MakeField::NMol2, MakeField::NBond,
                        MakeField::NScene, MakeField::Color})
        set(f, "0");
    for (MakeField f : {MakeField::Vlx1, MakeField::Vlx2, MakeField::Vly1, MakeField::Vly2, MakeField::Vlz1,
                        MakeField::Vlz2, MakeField::Dt})
        set(f, "0.000");
    set(MakeField::Time0, "0.00");
    set(MakeField::BondLength11, "2.000");
    set(MakeField::BondLength12, "3.000");
    set(MakeField::BondLength22, "4.000");
    // Whenever the layout asks for a refresh, the head is read again from the current PosFile
    // text.
    layout_.setRefreshHandler([this] { PosFileEditChange(); });
}

void MakePage::setText(MakeField field, const std::string& text)
{
    // An unchanged text opens no scope and runs no rule. For example, NMol12EditChange writing an
    // NMol it already holds stops there.
    if (texts_[Index(field)] == text)
        return;
    ChangeScope scope(*this);
    texts_[Index(field)] = text;
    // The rule runs after the store, so it reads the new text.
    runRule(field);
}

void MakePage::runRule(MakeField field)
{
    switch (field) {
    case MakeField::PosFile:
        PosFileEditChange();
        break;
    case MakeField::MolType:
        MolTypeEditChange();
        break;
    case MakeField::NMol1:
    case MakeField::NMol2:
        NMol12EditChange();
        break;
    case MakeField::NBond:
        NBondEditChange();
        break;
    // NMol, NScene, the region, times, Color, bond lengths, MaskFile and QZFile are only stored.
    // Typing NMol directly does not resize the size grid.
    default:
        break;
    }
}

bool MakePage::checked(MakeCheck box) const
{
    switch (box) {
    case MakeCheck::CalcBond:
        return calcBond_;
    case MakeCheck::MaskFile:
        return maskFile_;
    case MakeCheck::QZ32:
        return qz32_;
    }
    return false;
}

void MakePage::setChecked(MakeCheck box, bool on)
{
    // Unchanged states return early, so MaskFileCheckBoxClick runs only on a real change of the
    // mask box.
    if (checked(box) == on)
        return;
    ChangeScope scope(*this);
    switch (box) {
    case MakeCheck::CalcBond:
        calcBond_ = on;
        break;
    case MakeCheck::MaskFile:
        maskFile_ = on;
        MaskFileCheckBoxClick();
        break;
    case MakeCheck::QZ32:
        qz32_ = on;
        break;
    }
}

bool MakePage::enabled(MakeControl control) const
{
    return enabled_[static_cast<std::size_t>(control)];
}

void MakePage::setEnabled(MakeControl control, bool on)
{
    enabled_[static_cast<std::size_t>(control)] = on;
}

const std::string& MakePage::sizeCell(int row, SizeColumn column) const
{
    static const std::string empty;
    // Bounds come from sizeRowCount_, not from the stored rows. With 9 grid rows and 2 stored, row
    // 5 returns the shared empty string.
    if (row < 1 || row > sizeRowCount_)
        throw std::out_of_range("size window row " + std::to_string(row));
    if (row > static_cast<int>(sizeRows_.size()))
        return empty;
    const SizeRow& r = sizeRows_[row - 1];
    return column == SizeColumn::AtomNumber ? r.atoms : r.size;
}

void MakePage::setSizeCell(int row, SizeColumn column, const std::string& text)
{
    // sizeCell throws for rows outside the grid before anything changes. Writing an empty text
    // into an unstored row returns early without growing the vector.
    if (sizeCell(row, column) == text)
        return;
    ChangeScope scope(*this);
    // Growing pads the rows in between with empty cells.
    if (row > static_cast<int>(sizeRows_.size()))
        sizeRows_.resize(row);
    SizeRow& r = sizeRows_[row - 1];
    (column == SizeColumn::AtomNumber ? r.atoms : r.size) = text;
}

void MakePage::resizeSizeGrid(int dataRows)
{
    // The title row always stays, whatever count a head or the user gave.
    sizeRowCount_ = std::max(dataRows, 0);
    // Rows the user typed are dropped too, so every rule that resizes writes its defaults again.
    sizeRows_.clear();
}

void MakePage::setDefaultRow(int row, std::string atoms, std::string size)
{
    // A row beyond the grid (counts that do not add up) is not shown anywhere.
    if (row > sizeRowCount_)
        return;
    if (row > static_cast<int>(sizeRows_.size()))
        sizeRows_.resize(row);
    sizeRows_[row - 1] = {std::move(atoms), std::move(size)};
}

void MakePage::MolTypeEditChange()
{
    const std::string& molTypeText = text(MakeField::MolType);
    // An empty MolType leaves the grid as it is. Any other text goes through StrToInt, which may
    // throw.
    if (molTypeText.empty())
        return;
    const int molType = StrToInt(molTypeText);
    switch (molType) {
    case 0: {
        // MolType 0 sizes the grid by NMol and describes the groups by molecule ranges. With NMol1
        // 3, NMol2 2 and NMol 5, the rows are "1-3" 1.0 and "4-5" 2.0. If NMol were 1,
        // setDefaultRow would drop row 2.
        resizeSizeGrid(StrToInt(text(MakeField::NMol)));
        const std::int64_t nMol1 = StrToInt(text(MakeField::NMol1));
        const std::int64_t nMol2 = StrToInt(text(MakeField::NMol2));
        if (nMol1 != 0) {
            setDefaultRow(1, "1-" + text(MakeField::NMol1), "1.0");
            if (nMol2 != 0)
                setDefaultRow(2, Decimal(nMol1 + 1) + "-" + Decimal(nMol1 + nMol2), "2.0");
        } else if (nMol2 != 0) {
            // With only the second group, its molecules are numbered from 1 and get size 2.0.
            setDefaultRow(1, "1-" + text(MakeField::NMol2), "2.0");
        }
        break;
    }
    case 1:
        resizeSizeGrid(1);
        setDefaultRow(1, "1", "1.0");
        break;
    case 2:
        resizeSizeGrid(2);
        setDefaultRow(1, "1", "1.2");
        setDefaultRow(2, "2", "0.6");
        break;
    case 3:
        resizeSizeGrid(3);
        setDefaultRow(1, "1", "1.2");
        setDefaultRow(2, "2,3", "0.6");
        break;
    // For MolType 5 the grid has 5 rows and row 1 is "1-5" 1.0. A negative MolType clamps the grid
    // to 0 rows, so setDefaultRow writes nothing.
    default:
        resizeSizeGrid(molType);
        setDefaultRow(1, "1-" + molTypeText, "1.0");
        break;
    }
}

void MakePage::NMol12EditChange()
{
    const std::int64_t nMol1 = StrToInt(text(MakeField::NMol1));
    const std::int64_t nMol2 = StrToInt(text(MakeField::NMol2));
    // The sum may leave int32; the rules that read NMol then report it.
    setText(MakeField::NMol, Decimal(nMol1 + nMol2));
    // NMol has no rule of its own, so the grid is rebuilt here from the new NMol.
    MolTypeEditChange();
    NBondEditChange();
    // The comparison is on text, so only exactly "0" disables the Color edit.
    setEnabled(MakeControl::ColorEdit, text(MakeField::NMol2) != "0");
}

void MakePage::NBondEditChange()
{
    // Each state is set before the next conversion, so a bad NMol2 keeps
    // the states already decided.
    const bool bonds = text(MakeField::NBond) != "0";
    // The lambdas convert lazily, and && stops early. With NBond "0" neither count is converted,
    // so invalid count texts do not throw here.
    auto nMol1 = [this] { return StrToInt(text(MakeField::NMol1)); };
    auto nMol2 = [this] { return StrToInt(text(MakeField::NMol2)); };
    setEnabled(MakeControl::BondLength11Edit, bonds && nMol1() > 0);
    setEnabled(MakeControl::BondLength12Edit, bonds && nMol1() > 0 && nMol2() > 0);
    setEnabled(MakeControl::BondLength22Edit, bonds && nMol2() > 0);
    // The CalcBond box is usable when any bond length edit is.
    setEnabled(MakeControl::CalcBondCheckBox, enabled(MakeControl::BondLength11Edit)
                                                  || enabled(MakeControl::BondLength12Edit)
                                                  || enabled(MakeControl::BondLength22Edit));
}

void MakePage::MaskFileCheckBoxClick()
{
    setEnabled(MakeControl::MaskFileEdit, maskFile_);
    setEnabled(MakeControl::MaskFileButton, maskFile_);
}

void MakePage::PosFileEditChange()
{
    // The scope groups the head updates and enabled changes into one listener call, including when
    // the layout's refresh calls in from outside.
    ChangeScope scope(*this);
    const std::string posFile = text(MakeField::PosFile);
    if (!posFile.empty()) {
        // An empty PosFile keeps the previous mask and QZ names. These two fields have no rules.
        setText(MakeField::MaskFile, FileFolder(posFile) + "mask.dat");
        setText(MakeField::QZFile, ChangeFileExtension(posFile, ".qz"));
    }
    // The preview is cleared first, so a file that fails to open leaves it empty.
    preview_.clear();
    PosTextReader pos;
    if (!pos.open(posFile)) {
        // The head fields keep their values; no message.
        setEnabled(MakeControl::MakeQZButton, false);
        setEnabled(MakeControl::EditSizeButton, false);
        return;
    }
    preview_ = ReadPreviewLines(pos, PreviewLines);
    ApplyPositionHead(pos);
    // Whatever the head held: a file that opens can be made into a QZ file.
    setEnabled(MakeControl::MakeQZButton, true);
    setEnabled(MakeControl::EditSizeButton, true);
}

void MakePage::choosePosFile(const std::string& path)
{
    ChangeScope scope(*this);
    // If the path equals the current text, no rule runs. The explicit sets below then still
    // restore names the user may have edited by hand.
    setText(MakeField::PosFile, path);
    setText(MakeField::MaskFile, FileFolder(path) + "mask.dat");
    setText(MakeField::QZFile, ChangeFileExtension(path, ".qz"));
}

// Fills the head fields from the head by the layout, each through its rule.
// A number that cannot be read leaves its fields at the reset values.
void MakePage::ApplyPositionHead(PosTextReader& pos)
{
    // layout_.header() decides which head items are read and in what arrangement.
    takeHead(ReadPosHead(pos, layout_.header()));
}

void MakePage::takeHead(const std::vector<HeadValue>& values, HeadDigits digits)
{
    // The reset goes through setText, so MolType "0" and NBond "0" run their rules and refresh the
    // grid and the bond edits. Fields the head lacks keep these reset values.
    ChangeScope scope(*this);
    for (MakeField f : {MakeField::MolType, MakeField::NMol, MakeField::NMol1, MakeField::NMol2, MakeField::NBond,
                        MakeField::NScene})
        setText(f, "0");
    for (MakeField f : {MakeField::Vlx1, MakeField::Vlx2, MakeField::Vly1, MakeField::Vly2, MakeField::Vlz1,
                        MakeField::Vlz2, MakeField::Time0, MakeField::Dt})
        setText(f, FixedText(0, 3));

    for (const HeadValue& value : values) {
        // Values the reader could not read are skipped, and their fields stay at the reset values.
        if (value.read)
            writeHeadValue(value, digits);
    }

    const std::int64_t nMol1 = StrToInt(text(MakeField::NMol1));
    const std::int64_t nMol2 = StrToInt(text(MakeField::NMol2));
    // With NMol1 4 and NMol2 2, NBond becomes 18. When NMol1 is 0, NBond stays "0" even if NMol2
    // is positive.
    if (nMol1 > 0)
        setText(MakeField::NBond, Decimal(3 * (nMol1 + nMol2)));
}

namespace {

// A head value's text in its field: fixed notation with the field's
// decimals, or the shortest text that reads back as the same number.
std::string HeadRealText(double value, int decimals, MakePage::HeadDigits digits)
{
    // With Exact, a Dt of 0.0125 keeps all its digits, where AsShown formats it with three
    // decimals.
    return digits == MakePage::HeadDigits::Exact ? fmt::format("{}", value) : FixedText(value, decimals);
}

} // namespace

void MakePage::writeHeadValue(const HeadValue& value, HeadDigits digits)
{
    // Items are matched by name, and unknown items are ignored. The order of `values` decides the
    // order the rules cascade in.
    const std::string_view item = value.item;
    if (item == ItemMolType) {
        setText(MakeField::MolType, Decimal(value.integer));
    } else if (item == ItemNMol1) {
        setText(MakeField::NMol1, Decimal(value.integer));
    } else if (item == ItemNMol2) {
        setText(MakeField::NMol2, Decimal(value.integer));
    } else if (item == ItemNScene) {
        setText(MakeField::NScene, Decimal(value.integer));
    } else if (item == ItemRegionSize) {
        // A single RegionSize item gives all three axes the same size.
        writeRegionBounds(MakeField::Vlx1, MakeField::Vlx2, value.real, digits);
        writeRegionBounds(MakeField::Vly1, MakeField::Vly2, value.real, digits);
        writeRegionBounds(MakeField::Vlz1, MakeField::Vlz2, value.real, digits);
    } else if (item == ItemRegionSizeX) {
        writeRegionBounds(MakeField::Vlx1, MakeField::Vlx2, value.real, digits);
    } else if (item == ItemRegionSizeY) {
        writeRegionBounds(MakeField::Vly1, MakeField::Vly2, value.real, digits);
    } else if (item == ItemRegionSizeZ) {
        writeRegionBounds(MakeField::Vlz1, MakeField::Vlz2, value.real, digits);
    } else if (item == ItemInitialTime) {
        setText(MakeField::Time0, HeadRealText(value.real, 2, digits));
    } else if (item == ItemTimeStep) {
        setText(MakeField::Dt, HeadRealText(value.real, 3, digits));
    }
}

void MakePage::writeRegionBounds(MakeField min, MakeField max, double size, HeadDigits digits)
{
    // With Region Center on, size 10 gives bounds -5.000 and 5.000; with it off, 0.000 and 10.000.
    const bool centered = layout_.regionCenter();
    setText(min, HeadRealText(centered ? -size * 0.5 : 0.0, 3, digits));
    setText(max, HeadRealText(centered ? size * 0.5 : size, 3, digits));
}

MakeInputs MakePage::inputs() const
{
    // NMol2 is not carried; a run builds its groups from NMol and NMol1. colorEnabled decides
    // whether a run converts Color at all.
    MakeInputs in;
    in.posFile = text(MakeField::PosFile);
    in.maskFile = text(MakeField::MaskFile);
    in.qzFile = text(MakeField::QZFile);
    in.qz32 = qz32_;
    in.useMask = maskFile_;
    in.bondOnce = calcBond_;
    in.layout = layout_.header();
    in.molType = text(MakeField::MolType);
    in.nMol = text(MakeField::NMol);
    in.nMol1 = text(MakeField::NMol1);
    in.nBond = text(MakeField::NBond);
    in.nScene = text(MakeField::NScene);
    in.vlx1 = text(MakeField::Vlx1);
    in.vlx2 = text(MakeField::Vlx2);
    in.vly1 = text(MakeField::Vly1);
    in.vly2 = text(MakeField::Vly2);
    in.vlz1 = text(MakeField::Vlz1);
    in.vlz2 = text(MakeField::Vlz2);
    in.time0 = text(MakeField::Time0);
    in.dt = text(MakeField::Dt);
    in.color = text(MakeField::Color);
    in.colorEnabled = enabled(MakeControl::ColorEdit);
    in.bondLength11 = text(MakeField::BondLength11);
    in.bondLength12 = text(MakeField::BondLength12);
    in.bondLength22 = text(MakeField::BondLength22);
    in.sizeRows = sizeRows_;
    return in;
}

namespace {

// The order matches the indices of setup.bondLengths in both applySetup and setup().
constexpr std::array<MakeField, 3> BondLengthFields = {MakeField::BondLength11, MakeField::BondLength12,
                                                       MakeField::BondLength22};

} // namespace

void MakePage::applySetup(const SetupValues& setup)
{
    ChangeScope scope(*this);
    layout_.replaceLayout(setup.layout);
    layout_.setRegionCenter(setup.regionCenter);
    // This runs MaskFileCheckBoxClick only when the flag actually changes.
    setChecked(MakeCheck::MaskFile, setup.maskFile);
    for (std::size_t i = 0; i < BondLengthFields.size(); ++i)
        setText(BondLengthFields[i], setup.bondLengths[i]);
    // The head is always read again, because the new layout and Region Center change how head
    // values map onto the fields.
    PosFileEditChange();
}

SetupValues MakePage::setup() const
{
    SetupValues setup;
    setup.layout = layout_.header();
    setup.regionCenter = layout_.regionCenter();
    setup.maskFile = maskFile_;
    for (std::size_t i = 0; i < BondLengthFields.size(); ++i)
        setup.bondLengths[i] = text(BondLengthFields[i]);
    return setup;
}

void LoadSetup(const std::string& path, MakePage& page)
{
    // The file is read in full before applySetup, so a read failure throws with the page
    // untouched.
    page.applySetup(ReadSetupFile(path));
}

void SaveSetup(const std::string& path, const MakePage& page)
{
    WriteSetupFile(path, page.setup());
}

} // namespace rv
