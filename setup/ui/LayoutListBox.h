#pragma once
// One list of the header layout window. It shows the entries the layout
// model gives it and turns the user's actions into the model's terms: a
// selection, a drop of the other list's (or its own) selected entry at an
// index, and the four moving keys. It never changes its entries itself.
#include "setup/HeaderLayout.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace rv::ui {

class TLayoutListBox : public QListWidget {
    Q_OBJECT
public:
    TLayoutListBox(LayoutList role, QWidget* parent);

    LayoutList role() const { return role_; }

    // Shows the entries and the selection (HeaderLayout::NoSelection for none).
    void showEntries(const std::vector<std::string>& entries, int selected);

    // The mime type a drag between the two lists carries.
    static const QString DragFormat;
    // What a drag from `source` carries.
    static QMimeData* DragData(LayoutList source);

signals:
    void entrySelected(int index);
    // An entry dragged from `source` was dropped here before `index`; an
    // index of count() means below the last entry.
    void entryDropped(rv::LayoutList source, int index);
    void layoutKey(rv::LayoutKey key, bool shift);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LayoutList role_;
    bool showing_ = false;
};

} // namespace rv::ui
