/*
 * Holds the two lists of the header layout window, each with its own selection index, and applies
 * the editing operations to them. Each public operation goes through the private list and
 * selection accessors. insertEntry and removeEntry keep a list's selection on the entry it marked.
 * Operations that change the header or the flag end by calling the installed refresh handler;
 * select and replaceLayout do not. "int" and "float" stay in the NonHeader list at all times, and
 * the layout receives copies of them.
 */
#include "setup/HeaderLayout.h"

#include "common/FileExtension.h"

#include <algorithm>

namespace rv {

bool IsPermanentItem(std::string_view text)
{
    return text == ItemInt || text == ItemFloat;
}

HeaderLayout::HeaderLayout()
    : nonHeader_(HeaderItems.begin(), HeaderItems.end())
{
}

const std::vector<std::string>& HeaderLayout::entries(LayoutList which) const
{
    return which == LayoutList::Header ? header_ : nonHeader_;
}

std::vector<std::string>& HeaderLayout::list(LayoutList which)
{
    return which == LayoutList::Header ? header_ : nonHeader_;
}

int HeaderLayout::selected(LayoutList which) const
{
    return which == LayoutList::Header ? headerSelected_ : nonHeaderSelected_;
}

int& HeaderLayout::selection(LayoutList which)
{
    return which == LayoutList::Header ? headerSelected_ : nonHeaderSelected_;
}

void HeaderLayout::select(LayoutList which, int index)
{
    const int size = static_cast<int>(entries(which).size());
    // An index out of range clears the selection. For example, select(Header, 3) on a three-entry
    // layout leaves NoSelection.
    selection(which) = index >= 0 && index < size ? index : NoSelection;
}

void HeaderLayout::setRegionCenter(bool on)
{
    // Setting the flag to its current value neither changes it nor refreshes.
    if (on == regionCenter_)
        return;
    regionCenter_ = on;
    refresh();
}

void HeaderLayout::insertEntry(LayoutList which, int index, std::string text)
{
    auto& entries = list(which);
    // An index equal to the size appends.
    entries.insert(entries.begin() + index, std::move(text));
    int& sel = selection(which);
    // With the selection at 2, an insert at 2 moves the selected entry to 3, so the selection
    // follows it to 3.
    if (sel != NoSelection && index <= sel)
        ++sel;
}

void HeaderLayout::removeEntry(LayoutList which, int index)
{
    auto& entries = list(which);
    entries.erase(entries.begin() + index);
    int& sel = selection(which);
    // Removing an entry above the selection shifts the selection up one. Removing the selected
    // entry itself clears the selection.
    if (sel == index)
        sel = NoSelection;
    else if (index < sel)
        --sel;
}

// Moves the entry at `from` so that it ends at `to`, the entries between
// shifting by one; the caller sets the selection.
void HeaderLayout::moveEntry(LayoutList which, int from, int to)
{
    auto& entries = list(which);
    // For example, [a,b,c,d] with from 1 and to 3 becomes [a,c,d,b]. With from 3 and to 1 it
    // becomes [a,d,b,c].
    if (from < to)
        std::rotate(entries.begin() + from, entries.begin() + from + 1, entries.begin() + to + 1);
    else if (to < from)
        std::rotate(entries.begin() + to, entries.begin() + from, entries.begin() + from + 1);
}

void HeaderLayout::refresh()
{
    if (refresh_)
        refresh_();
}

void HeaderLayout::moveRight()
{
    const int s = headerSelected_;
    if (s == NoSelection)
        return;
    // A permanent item only leaves the layout, because the NonHeader list already holds it.
    if (!IsPermanentItem(header_[s]))
        insertEntry(LayoutList::NonHeader, static_cast<int>(nonHeader_.size()), header_[s]);
    removeEntry(LayoutList::Header, s);
    refresh();
}

void HeaderLayout::moveLeft()
{
    const int s = nonHeaderSelected_;
    if (s == NoSelection)
        return;
    // The header is changed first. nonHeader_[s] is still the chosen entry at this point, because
    // inserting into the header leaves the NonHeader list and its selection untouched.
    insertEntry(LayoutList::Header, static_cast<int>(header_.size()), nonHeader_[s]);
    if (!IsPermanentItem(nonHeader_[s]))
        removeEntry(LayoutList::NonHeader, s);
    refresh();
}

void HeaderLayout::drop(LayoutList source, LayoutList target, int targetIndex)
{
    const int s = selected(source);
    if (s == NoSelection)
        return;
    const int targetSize = static_cast<int>(entries(target).size());
    // A negative index or one at or past the end means below the last entry.
    const bool atEnd = targetIndex < 0 || targetIndex >= targetSize;
    // The text is copied because removeEntry would invalidate a reference into the list.
    const std::string text = entries(source)[s];

    if (source == target) {
        // Within one list the entry is taken out before it is put back, so "the end" is the last
        // index. For four entries, that is 3.
        const int to = atEnd ? targetSize - 1 : targetIndex;
        if (to != s) {
            // Taken out and put back: the list loses its selection.
            removeEntry(source, s);
            insertEntry(source, to, text);
        }
    } else {
        const int at = atEnd ? targetSize : targetIndex;
        // Non-permanent entries move between the lists. A permanent one dragged onto the layout is
        // copied. A permanent one dragged off the layout is only removed.
        if (!IsPermanentItem(text)) {
            insertEntry(target, at, text);
            removeEntry(source, s);
        } else if (target == LayoutList::Header) {
            insertEntry(target, at, text);
        } else {
            removeEntry(source, s);
        }
    }
    refresh();
}

void HeaderLayout::keyDown(LayoutList which, LayoutKey key, bool shift)
{
    int& sel = selection(which);
    if (sel == NoSelection)
        return;
    // This is -1 for an empty list, but such a list cannot have a selection.
    const int last = static_cast<int>(entries(which).size()) - 1;
    bool moved = false;
    switch (key) {
    case LayoutKey::Up:
        // With Shift the entry moves one up and the selection follows it. For example, Shift+Up at
        // 3 moves the entry to 2 and, with the step below, leaves the selection on 1.
        if (shift && sel > 0) {
            moveEntry(which, sel, sel - 1);
            --sel;
            moved = true;
        }
        // The key's own effect: the selection goes one further up.
        sel = std::max(sel - 1, 0);
        break;
    case LayoutKey::Down:
        if (shift && sel < last) {
            moveEntry(which, sel, sel + 1);
            ++sel;
            moved = true;
        }
        // The selection is clamped to the last entry. It never wraps.
        sel = std::min(sel + 1, last);
        break;
    case LayoutKey::Home:
        // Home and End ignore Shift and always move the entry.
        moveEntry(which, sel, 0);
        sel = 0;
        moved = true;
        break;
    case LayoutKey::End:
        moveEntry(which, sel, last);
        sel = last;
        moved = true;
        break;
    }
    // Only the layout feeds the head reading.
    if (moved && which == LayoutList::Header)
        refresh();
}

void HeaderLayout::replaceLayout(std::vector<std::string> lines)
{
    // Old layout items return to the end of the NonHeader list. Permanent ones are skipped because
    // they are already there.
    for (const std::string& entry : header_) {
        if (!IsPermanentItem(entry))
            insertEntry(LayoutList::NonHeader, static_cast<int>(nonHeader_.size()), entry);
    }
    header_ = std::move(lines);
    // The selection is reset directly, because the whole header was replaced rather than edited.
    headerSelected_ = NoSelection;
    for (const std::string& entry : header_) {
        if (IsPermanentItem(entry))
            continue;
        // The match ignores letter case, and only the first matching NonHeader entry is removed
        // for each layout line.
        const auto found = std::ranges::find_if(nonHeader_, [&](const std::string& item) { return EqualIgnoringCase(item, entry); });
        // "INT" in a file must not take the permanent "int" away.
        if (found != nonHeader_.end() && !IsPermanentItem(*found))
            removeEntry(LayoutList::NonHeader, static_cast<int>(found - nonHeader_.begin()));
    }
}

} // namespace rv
