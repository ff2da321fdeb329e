#pragma once
// The size window's rows as a table model. Its rows are data: the grid
// shows a few of them at a time from `top()`, so a molecule of 10^8 atoms
// costs its given rows and nothing per empty row.
#include "make/MakeInputs.h"

#include <QAbstractTableModel>

#include <vector>

namespace rv::ui {

class SizeRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `shownRows`: how many data rows the grid shows at once.
    explicit SizeRowsModel(int shownRows, QObject* parent = nullptr);

    // `count` data rows: the given rows first, the rest empty. The grid
    // goes back to the first row when the count changes.
    void setRows(int count, std::vector<SizeRow> rows);

    int dataRowCount() const { return count_; }
    // The text of data row `row` (from 0), column 0 or 1.
    QString cell(int row, int column) const;

    // The data row the grid shows first; moving keeps it in range.
    int top() const { return top_; }
    void moveTop(int top);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed a cell; rows count from 1 as the page's do. The
    // model shows the new text once setRows gives it back.
    void cellEdited(int row, int column, const QString& text);

private:
    int shownRows_;
    int count_ = 0;
    int top_ = 0;
    std::vector<SizeRow> rows_;
};

} // namespace rv::ui
