/*
 * Makes a QTableView page through a SizeRowsModel that exposes only a window of rows. Instead of
 * scrolling, key moves at the window's edge and wheel turns shift the model's top row, and the
 * cursor stays put or lands on the first or last shown row. Every shift goes through scrollRowsTo.
 */
#include "dialogs/SizeGridView.h"

#include "dialogs/SizeRowsModel.h"

#include <QWheelEvent>

namespace rv::ui {

TSizeGridView::TSizeGridView(SizeRowsModel& rows, QWidget* parent) : QTableView(parent), rows_(rows)
{
    setModel(&rows_);
}

void TSizeGridView::scrollRowsTo(int top)
{
    // The editor belongs to the data row it was opened on.
    if (state() == EditingState) {
        // Committing first matters because the model maps a shown row to top()+row, so after the
        // move the text would land on whichever data row scrolled into that place.
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // moveTop clamps, so callers pass raw values such as top()-1 at row 0 or top()+shown past the
    // end.
    rows_.moveTop(top);
}

QModelIndex TSizeGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // With no shown rows, Qt's default handling applies.
    const int shown = rows_.rowCount();
    if (!current.isValid() || shown == 0)
        return QTableView::moveCursor(action, modifiers);
    const int last = shown - 1;
    const int column = current.column();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    switch (action) {
    case MoveDown:
        // Away from the last shown row this is an ordinary move; on it, the window moves one row
        // and the cursor keeps its cell, so the next data row appears under it.
        if (current.row() < last)
            break;
        scrollRowsTo(rows_.top() + 1);
        return current;
    case MoveUp:
        if (current.row() > 0)
            break;
        scrollRowsTo(rows_.top() - 1);
        return current;
    case MovePageDown:
        scrollRowsTo(rows_.top() + shown);
        return rows_.index(last, column);
    case MovePageUp:
        scrollRowsTo(rows_.top() - shown);
        return rows_.index(0, column);
    case MoveEnd:
        if (!control)
            break;
        // Aims past the end; moveTop clamps to count minus shown rows, giving the last page.
        scrollRowsTo(rows_.dataRowCount());
        return rows_.index(last, column);
    case MoveHome:
        if (!control)
            break;
        scrollRowsTo(0);
        return rows_.index(0, column);
    default:
        break;
    }
    return QTableView::moveCursor(action, modifiers);
}

void TSizeGridView::wheelEvent(QWheelEvent* event)
{
    constexpr int RowsPerNotch = 3;
    // A notch is 120 units, so integer division drops partial deltas: y = 240 is 2 notches and
    // moves top up 6 rows.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        scrollRowsTo(rows_.top() - notches * RowsPerNotch);
    event->accept();
}

} // namespace rv::ui
