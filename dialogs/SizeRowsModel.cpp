/*
 * Serves a fixed window over a possibly huge row count: the view sees at most shownRows rows, and
 * shown row r stands for data row top_+r. Only the given SizeRow entries are stored, and data rows
 * beyond them read as empty text. Edits never change stored rows: setData emits cellEdited with a
 * 1-based row, and the new text appears once setRows brings the rows back.
 */
#include "dialogs/SizeRowsModel.h"

#include <algorithm>

namespace rv::ui {

SizeRowsModel::SizeRowsModel(int shownRows, QObject* parent) : QAbstractTableModel(parent), shownRows_(shownRows) {}

void SizeRowsModel::setRows(int count, std::vector<SizeRow> rows)
{
    // A negative count is treated as zero. A changed count resets the model because rowCount may
    // change; the same count only refreshes the shown cells and keeps top_.
    count = std::max(count, 0);
    if (count != count_) {
        beginResetModel();
        count_ = count;
        top_ = 0;
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    rows_ = std::move(rows);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

QString SizeRowsModel::cell(int row, int column) const
{
    // Rows past the given vector are the empty rows of the count.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    const SizeRow& r = rows_[static_cast<std::size_t>(row)];
    return QString::fromStdString(column == 0 ? r.atoms : r.size);
}

void SizeRowsModel::moveTop(int top)
{
    // The highest top still fills the window: count 1000 with 20 shown allows 0 to 980, and fewer
    // rows than the window allows only 0.
    top = std::clamp(top, 0, std::max(count_ - shownRows_, 0));
    if (top == top_)
        return;
    top_ = top;
    // Scrolling never changes rowCount, so a data change over the whole window is enough and no
    // reset is needed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

int SizeRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::min(count_, shownRows_);
}

int SizeRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SizeRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // EditRole gets the same text, so an editor opens holding the cell's contents.
    return cell(top_ + index.row(), index.column());
}

bool SizeRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = top_ + index.row();
    const QString text = value.toString();
    // An unchanged text, such as an editor closed without typing, emits nothing and returns false.
    if (text == cell(row, index.column()))
        return false;
    // The page keeps the rows; its answer comes back through setRows.
    emit cellEdited(row + 1, index.column(), text);
    return true;
}

Qt::ItemFlags SizeRowsModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant SizeRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Atom Number") : QStringLiteral("Size");
}

} // namespace rv::ui
