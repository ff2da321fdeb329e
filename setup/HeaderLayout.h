#pragma once
// The two lists of the header layout window and their editing rules: the
// header layout (the items of a position file's head, top to bottom) and the
// NonHeader list of the items not in it, plus the Region Center flag. The
// window only shows this model and forwards its events to it.
//
// Every change that must make the Make page read the head again calls the
// refresh handler (the owner installs it); changes that need no re-read do not.
// The NonHeader list starts as the twelve HeaderItems in their order.
#include "setup/HeaderItems.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// "int" and "float" never leave the NonHeader list; the layout takes copies.
bool IsPermanentItem(std::string_view text);

enum class LayoutList { Header, NonHeader };

// The keys the lists act on. Up and Down with Shift move the selected entry,
// without Shift only the selection; Home and End move it with or without.
enum class LayoutKey { Up, Down, Home, End };

class HeaderLayout {
public:
    static constexpr int NoSelection = -1;

    // Empty layout, the twelve items in the NonHeader list, flag off.
    HeaderLayout();

    void setRefreshHandler(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    const std::vector<std::string>& header() const { return header_; }
    const std::vector<std::string>& nonHeader() const { return nonHeader_; }
    const std::vector<std::string>& entries(LayoutList list) const;

    // The selected entry of a list, or NoSelection. Selecting never refreshes.
    int selected(LayoutList list) const;
    void select(LayoutList list, int index);

    bool regionCenter() const { return regionCenter_; }
    // Refreshes on every change of the flag.
    void setRegionCenter(bool on);

    // "->": the selected layout entry goes back to the NonHeader list
    // ("int" and "float" are simply removed).
    void moveRight();
    // "<-": the selected NonHeader entry is appended to the layout
    // ("int" and "float" as copies).
    void moveLeft();

    // Drops the selected entry of `source` on `target` before the entry at
    // `targetIndex`; an index at or past the end means below the last entry.
    // Within one list the entry ends at that index.
    void drop(LayoutList source, LayoutList target, int targetIndex);

    void keyDown(LayoutList list, LayoutKey key, bool shift);

    // Loading a setup file: the layout's items go back to the NonHeader list,
    // `lines` become the layout, and each of them (letter case ignored) is
    // taken out of the NonHeader list where it is there. No refresh.
    void replaceLayout(std::vector<std::string> lines);

private:
    std::vector<std::string>& list(LayoutList which);
    int& selection(LayoutList which);
    // Insert and remove keep the selection on the entry it was on; a removed
    // selected entry leaves its list without a selection.
    void insertEntry(LayoutList which, int index, std::string text);
    void removeEntry(LayoutList which, int index);
    void moveEntry(LayoutList which, int from, int to);
    void refresh();

    std::vector<std::string> header_;
    std::vector<std::string> nonHeader_;
    int headerSelected_ = NoSelection;
    int nonHeaderSelected_ = NoSelection;
    bool regionCenter_ = false;
    std::function<void()> refresh_;
};

} // namespace rv
