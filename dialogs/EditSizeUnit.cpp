/*
 * Builds the size tool window around a TSizeGridView over a SizeRowsModel and sizes the window
 * exactly to the grid: two fixed-width columns, a header and nine fixed-height rows. The model's
 * cellEdited signal is relayed as the window's own, and the readers ask the model directly.
 */
#include "dialogs/EditSizeUnit.h"

#include "dialogs/SizeGridView.h"
#include "dialogs/SizeRowsModel.h"
#include "qtsupport/WindowLook.h"

#include <QHeaderView>

namespace rv::ui {

namespace {

constexpr int RowHeight = 24;
constexpr int ShownRows = 9;  // below the title row

} // namespace

TEditSizeForm::TEditSizeForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    UseWindowLook(*this);
    setWindowTitle(QStringLiteral("Edit Size"));

    SizeRows = new SizeRowsModel(ShownRows, this);
    // The window starts with nine empty rows until showRows supplies the real ones.
    SizeRows->setRows(ShownRows, {});
    SizeStringGrid = new TSizeGridView(*SizeRows, this);
    SizeStringGrid->setObjectName(QStringLiteral("SizeStringGrid"));
    SizeStringGrid->verticalHeader()->hide();
    SizeStringGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    SizeStringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SizeStringGrid->horizontalHeader()->setFixedHeight(RowHeight);
    SizeStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SizeStringGrid->horizontalHeader()->setHighlightSections(false);
    SizeStringGrid->setColumnWidth(0, 144);
    SizeStringGrid->setColumnWidth(1, 100);
    // No scroll bars: the cell cursor and the wheel still reach far rows.
    SizeStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SizeStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SizeStringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SizeStringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    SizeStringGrid->setShowGrid(true);
    // The frame counts on both sides, so that the 244 pixels of columns and ten 24-pixel rows (240
    // pixels) fit with no scroll bars.
    const int frame = 2 * SizeStringGrid->frameWidth();
    SizeStringGrid->setGeometry(0, 0, 144 + 100 + frame, RowHeight * (ShownRows + 1) + frame);
    setFixedSize(SizeStringGrid->size());

    connect(SizeRows, &SizeRowsModel::cellEdited, this, &TEditSizeForm::cellEdited);
}

void TEditSizeForm::showRows(int count, const std::vector<SizeRow>& rows)
{
    SizeRows->setRows(count, rows);
}

int TEditSizeForm::rowCount() const
{
    return SizeRows->dataRowCount();
}

QString TEditSizeForm::cellText(int row, int column) const
{
    // Callers count rows from 1 below the title row, while the model counts data rows from 0, so
    // row 1 reads model row 0.
    return SizeRows->cell(row - 1, column);
}

} // namespace rv::ui
