#include "dialogs/EditSizeUnit.h"

#include "dialogs/WindowLook.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace rv::ui {

namespace {

constexpr int RowHeight = 24;
constexpr int RowsAtCreation = 9;

} // namespace

TEditSizeForm::TEditSizeForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    UseWindowLook(*this);
    setWindowTitle(QStringLiteral("Edit Size"));

    SizeStringGrid = new QTableWidget(RowsAtCreation, 2, this);
    SizeStringGrid->setObjectName(QStringLiteral("SizeStringGrid"));
    SizeStringGrid->setHorizontalHeaderLabels({QStringLiteral("Atom Number"), QStringLiteral("Size")});
    SizeStringGrid->verticalHeader()->hide();
    SizeStringGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    SizeStringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SizeStringGrid->horizontalHeader()->setFixedHeight(RowHeight);
    SizeStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SizeStringGrid->horizontalHeader()->setHighlightSections(false);
    SizeStringGrid->setColumnWidth(0, 144);
    SizeStringGrid->setColumnWidth(1, 100);
    // No scroll bars: the cell cursor still scrolls the grid to far rows.
    SizeStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SizeStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SizeStringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SizeStringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    SizeStringGrid->setShowGrid(true);
    const int frame = 2 * SizeStringGrid->frameWidth();
    SizeStringGrid->setGeometry(0, 0, 144 + 100 + frame, RowHeight * (RowsAtCreation + 1) + frame);
    setFixedSize(SizeStringGrid->size());

    connect(SizeStringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        shownExtent_ = std::max(shownExtent_, item->row() + 1);
        emit cellEdited(item->row() + 1, item->column(), item->text());
    });
}

void TEditSizeForm::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = SizeStringGrid->item(row, column);
    if (!item) {
        if (!text.isEmpty())
            SizeStringGrid->setItem(row, column, new QTableWidgetItem(text));
    } else if (item->text() != text) {
        item->setText(text);
    }
}

void TEditSizeForm::showRows(int count, const std::vector<SizeRow>& rows)
{
    filling_ = true;
    count = std::max(count, 0);
    if (SizeStringGrid->rowCount() != count)
        SizeStringGrid->setRowCount(count);
    const int filled = std::min(count, static_cast<int>(rows.size()));
    const int extent = std::min(count, std::max(shownExtent_, filled));
    for (int row = 0; row < extent; ++row) {
        const bool given = row < filled;
        setCell(row, 0, given ? QString::fromStdString(rows[static_cast<std::size_t>(row)].atoms) : QString());
        setCell(row, 1, given ? QString::fromStdString(rows[static_cast<std::size_t>(row)].size) : QString());
    }
    shownExtent_ = filled;
    filling_ = false;
}

} // namespace rv::ui
