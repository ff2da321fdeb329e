#pragma once
// The size window's grid: a table without scroll bars over a SizeRowsModel.
// Moving the cell cursor past the shown rows (arrows, Page Up / Down,
// Ctrl+Home / End) or turning the wheel moves the model's first shown row.
#include <QTableView>

namespace rv::ui {

class SizeRowsModel;

class TSizeGridView : public QTableView {
    Q_OBJECT
public:
    TSizeGridView(SizeRowsModel& rows, QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Shows the rows from `top` on; an open editor keeps its text first.
    void scrollRowsTo(int top);

    SizeRowsModel& rows_;
};

} // namespace rv::ui
