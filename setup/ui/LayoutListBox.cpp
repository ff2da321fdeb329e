/*
 * A QListWidget that only displays one list of the header layout model and reports the user's
 * actions as signals. These are selection changes, drops carrying the source list and a target
 * row, and the four moving keys. A drag carries only the name of its source list in a private mime
 * format, never the entry text. The showing_ flag keeps selection changes made while displaying
 * from being reported back to the model.
 */
#include "setup/ui/LayoutListBox.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <optional>

namespace rv::ui {

const QString TLayoutListBox::DragFormat = QStringLiteral("application/x-revedudod-layout-entry");

namespace {

QByteArray RoleName(LayoutList role)
{
    // These names are the whole drag payload, and DragSource maps them back to a list.
    return role == LayoutList::Header ? QByteArrayLiteral("Header") : QByteArrayLiteral("NonHeader");
}

// The list a drag comes from, when it comes from one of the two lists.
std::optional<LayoutList> DragSource(const QMimeData* data)
{
    // Drags from anywhere else, such as plain text or files, carry no such format and are refused.
    if (!data || !data->hasFormat(TLayoutListBox::DragFormat))
        return std::nullopt;
    const QByteArray name = data->data(TLayoutListBox::DragFormat);
    if (name == RoleName(LayoutList::Header))
        return LayoutList::Header;
    if (name == RoleName(LayoutList::NonHeader))
        return LayoutList::NonHeader;
    return std::nullopt;
}

} // namespace

TLayoutListBox::TLayoutListBox(LayoutList role, QWidget* parent) : QListWidget(parent), role_(role)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // setCurrentRow in showEntries also fires this signal, and showing_ filters those calls out.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_)
            emit entrySelected(row);
    });
}

void TLayoutListBox::showEntries(const std::vector<std::string>& entries, int selected)
{
    showing_ = true;
    // The items are rebuilt only when some text differs, so a mere change of selection keeps the
    // existing items.
    bool same = count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < count(); ++i)
        same = item(i)->text().toStdString() == entries[static_cast<std::size_t>(i)];
    if (!same) {
        clear();
        for (const std::string& entry : entries)
            addItem(QString::fromStdString(entry));
    }
    if (selected == HeaderLayout::NoSelection) {
        // The current row is set to -1 and the selection is cleared as well, so that no item stays
        // highlighted.
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(selected);
    }
    showing_ = false;
}

QMimeData* TLayoutListBox::DragData(LayoutList source)
{
    // QDrag::setMimeData takes ownership of this object.
    auto* data = new QMimeData;
    data->setData(DragFormat, RoleName(source));
    return data;
}

void TLayoutListBox::startDrag(Qt::DropActions)
{
    // With no current row there is no selected entry for the model to move, so no drag starts.
    if (currentRow() < 0)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData(role_));
    // The model moves the entries; the drop only reports where it happened.
    drag->exec(Qt::CopyAction);
}

void TLayoutListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (DragSource(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLayoutListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (DragSource(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLayoutListBox::dropEvent(QDropEvent* event)
{
    const std::optional<LayoutList> source = DragSource(event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    // The drop is accepted as a copy, so the widget never removes the dragged item itself. Only
    // the model moves entries.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QListWidgetItem* under = itemAt(event->position().toPoint());
    // A drop on empty space below the items yields count(), meaning after the last entry.
    emit entryDropped(*source, under ? row(under) : count());
}

void TLayoutListBox::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        emit layoutKey(LayoutKey::Up, shift);
        break;
    case Qt::Key_Down:
        emit layoutKey(LayoutKey::Down, shift);
        break;
    case Qt::Key_Home:
        emit layoutKey(LayoutKey::Home, shift);
        break;
    case Qt::Key_End:
        emit layoutKey(LayoutKey::End, shift);
        break;
    default:
        // Keys other than the four pass to QListWidget's default handling. A row change that
        // handling causes reaches the model through entrySelected.
        QListWidget::keyPressEvent(event);
        return;
    }
    // The four keys are accepted here and not passed on, so QListWidget does not move the current
    // row itself.
    event->accept();
}

} // namespace rv::ui
