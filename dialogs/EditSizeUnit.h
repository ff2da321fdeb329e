#pragma once
// The size window: a two-column grid, "Atom Number" and "Size", whose rows
// below the title row are the size rows of the QZ file being made. The Make
// page decides the rows; the user may edit every cell.
#include "make/MakeInputs.h"

#include <QWidget>

#include <vector>

class QTableWidget;

namespace rv::ui {

class TEditSizeForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditSizeForm(QWidget* parent = nullptr);

    // Shows `count` rows below the title row: the given rows first, the rest
    // empty. Only cells whose text differs are touched, so a cell being
    // edited and a long grid stay cheap.
    void showRows(int count, const std::vector<SizeRow>& rows);

    // The title row is the grid's header; its rows are the data rows.
    QTableWidget* SizeStringGrid;

signals:
    // The user changed a cell; rows count from 1 below the title row.
    void cellEdited(int row, int column, const QString& text);

private:
    void setCell(int row, int column, const QString& text);

    bool filling_ = false;
    int shownExtent_ = 0;  // rows that may hold text
};

} // namespace rv::ui
