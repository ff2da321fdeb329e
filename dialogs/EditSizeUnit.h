#pragma once
// The size window: a two-column grid, "Atom Number" and "Size", whose rows
// below the title row are the size rows of the QZ file being made. The Make
// page decides the rows; the user may edit every cell.
#include "make/MakeInputs.h"

#include <QWidget>

#include <vector>

namespace rv::ui {

class SizeRowsModel;
class TSizeGridView;

class TEditSizeForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditSizeForm(QWidget* parent = nullptr);

    // Shows `count` rows below the title row: the given rows first, the rest
    // empty.
    void showRows(int count, const std::vector<SizeRow>& rows);

    // The data rows and their texts; rows count from 1 below the title row.
    int rowCount() const;
    QString cellText(int row, int column) const;

    // The title row is the grid's header; its rows are the data rows.
    TSizeGridView* SizeStringGrid;
    SizeRowsModel* SizeRows;

signals:
    // The user changed a cell; rows count from 1 below the title row.
    void cellEdited(int row, int column, const QString& text);
};

} // namespace rv::ui
