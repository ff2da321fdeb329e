/*
 * Tests HeaderLayout, a model of two lists: Header, the layout being built, and NonHeader, the
 * items available for it. Each list keeps its own selection, which follows its entry when the list
 * changes. Entries move by drops, arrow buttons and keys. "int" and "float" are copied into the
 * layout rather than moved and are never duplicated on the way back. Other items move and return
 * to the end or to where they are dropped. The refresh handler is counted to check which
 * operations ask for the head to be re-read.
 */
#include "setup/HeaderLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace rv {
namespace {

using Lines = std::vector<std::string>;

// None stands for a list with no selected entry.
constexpr int None = HeaderLayout::NoSelection;

// A layout that counts the head re-reads it asks for.
struct Layout : HeaderLayout {
    Layout() { setRefreshHandler([this] { ++refreshes; }); }
    // The delegating constructor installs the counter before filling the layout; the last test
    // shows replaceLayout itself triggers no refresh, so counts start at zero.
    Layout(const Lines& header) : Layout() { replaceLayout(header); }
    int refreshes = 0;
};

// AllItems copies HeaderItems in their own order, the order NonHeader starts with.
Lines AllItems() { return Lines(HeaderItems.begin(), HeaderItems.end()); }

TEST(HeaderLayout, StartsEmptyWithAllItemsInTheirOrder)
{
    Layout l;
    EXPECT_TRUE(l.header().empty());
    EXPECT_EQ(l.nonHeader(), AllItems());
    EXPECT_EQ(l.selected(LayoutList::Header), None);
    EXPECT_EQ(l.selected(LayoutList::NonHeader), None);
    EXPECT_FALSE(l.regionCenter());
}

TEST(HeaderLayout, ReorderingByDragWithinOneList)
{
    struct Case {
        int from, onto;  // onto past the end: below the last entry
        Lines want;
    };
    const Case cases[] = {
        {0, 2, {"B", "C", "A", "D"}},  // downwards: after the entry under the pointer
        {3, 1, {"A", "D", "B", "C"}},  // upwards: before it
        {1, 4, {"A", "C", "D", "B"}},  // below the last entry
        {0, -1, {"B", "C", "D", "A"}},
        {2, 2, {"A", "B", "C", "D"}},  // on itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " onto " << c.onto);
        Layout l({"A", "B", "C", "D"});
        l.select(LayoutList::Header, c.from);
        l.drop(LayoutList::Header, LayoutList::Header, c.onto);
        EXPECT_EQ(l.header(), c.want);
        // Every drop within the layout refreshes once, even a drop of an entry on itself.
        EXPECT_EQ(l.refreshes, 1);
    }
}

TEST(HeaderLayout, DropsBetweenTheLists)
{
    struct Case {
        const char* what;
        LayoutList from;
        std::string entry;
        int onto;
        Lines wantHeader;
        bool inNonHeader;  // the entry is in the NonHeader list afterwards
    };
    const Case cases[] = {
        {"item below the last entry", LayoutList::NonHeader, "Time Step", 5, {"float", "Mol. Type", "Time Step"}, false},
        {"item on the first entry", LayoutList::NonHeader, "Time Step", 0, {"Time Step", "float", "Mol. Type"}, false},
        {"int copied into the layout", LayoutList::NonHeader, "int", 1, {"float", "int", "Mol. Type"}, true},
        {"item given back", LayoutList::Header, "Mol. Type", 0, {"float"}, true},
        {"float from the layout just leaves it", LayoutList::Header, "float", 3, {"Mol. Type"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l({"float", "Mol. Type"});
        const Lines& source = l.entries(c.from);
        // The entry's index is looked up in its source list, so the case names an entry rather
        // than a position.
        l.select(c.from, static_cast<int>(std::find(source.begin(), source.end(), c.entry) - source.begin()));
        const LayoutList target = c.from == LayoutList::Header ? LayoutList::NonHeader : LayoutList::Header;
        l.drop(c.from, target, c.onto);
        EXPECT_EQ(l.header(), c.wantHeader);
        const Lines& nonHeader = l.nonHeader();
        EXPECT_EQ(std::count(nonHeader.begin(), nonHeader.end(), c.entry), c.inNonHeader ? 1 : 0);
        // In every case, "float" stays exactly once in NonHeader, whether it was copied out or
        // dropped back.
        EXPECT_EQ(std::count(nonHeader.begin(), nonHeader.end(), "float"), 1);
        EXPECT_EQ(l.refreshes, 1);
    }
}

TEST(HeaderLayout, SelectionFollowsItsEntryAndGivenBackItemsGoToTheEnd)
{
    Layout l({"Num. of Scenes"});
    l.select(LayoutList::NonHeader, 0);  // "int"
    // With nothing selected in the layout, the drop does nothing and does not refresh.
    l.drop(LayoutList::Header, LayoutList::NonHeader, 0);  // nothing selected in the layout
    EXPECT_EQ(l.refreshes, 0);
    l.select(LayoutList::Header, 0);
    l.drop(LayoutList::Header, LayoutList::NonHeader, 0);
    EXPECT_EQ(l.nonHeader().front(), "Num. of Scenes");  // dropped on the first entry
    // The returned item lands at index 0, pushing "int" to index 1, and the selection moves with
    // it.
    EXPECT_EQ(l.selected(LayoutList::NonHeader), 1);     // the selection stays on "int"
    l.select(LayoutList::NonHeader, 0);
    l.moveLeft();
    l.select(LayoutList::Header, 0);
    l.moveRight();
    EXPECT_EQ(l.nonHeader().back(), "Num. of Scenes");
    EXPECT_EQ(l.selected(LayoutList::Header), None);
    // There are three refreshes: the drop back, moveLeft and moveRight.
    EXPECT_EQ(l.refreshes, 3);
}

TEST(HeaderLayout, ArrowButtonsCopyAndDropThePermanentItems)
{
    Layout l;
    l.select(LayoutList::NonHeader, 0);  // "int"
    for (int i = 0; i < 3; ++i)
        l.moveLeft();
    EXPECT_EQ(l.header(), (Lines{"int", "int", "int"}));
    EXPECT_EQ(l.nonHeader(), AllItems());
    // Copying "int" leaves NonHeader unchanged, so its selection stays at 0 and the button can be
    // pressed again.
    EXPECT_EQ(l.selected(LayoutList::NonHeader), 0);

    l.select(LayoutList::NonHeader, 1);  // "float"
    l.moveLeft();
    l.select(LayoutList::Header, 3);
    l.moveRight();
    EXPECT_EQ(l.header(), (Lines{"int", "int", "int"}));
    // Moving "float" right only removes it from the layout, so the header returns to the three
    // copies of "int".
    EXPECT_EQ(l.nonHeader(), AllItems());  // no second "float"

    l.select(LayoutList::NonHeader, 2);  // "Mol. Type" moves
    l.moveLeft();
    EXPECT_EQ(l.header().back(), "Mol. Type");
    EXPECT_EQ(l.nonHeader().size(), 11u);
    // A moved item leaves NonHeader, so that list's selection is cleared.
    EXPECT_EQ(l.selected(LayoutList::NonHeader), None);
    // Six refreshes come from three copies of "int", "float" in and out, and "Mol. Type" in.
    EXPECT_EQ(l.refreshes, 6);

    // With both selections gone, neither button changes anything or refreshes.
    l.moveLeft();  // nothing selected any more
    l.moveRight();
    EXPECT_EQ(l.refreshes, 6);
}

TEST(HeaderLayout, KeysInTheLayout)
{
    struct Case {
        const char* what;
        int selected;
        LayoutKey key;
        bool shift;
        Lines want;
        int wantSelected;
        int refreshes;
    };
    const Lines five = {"A", "B", "C", "D", "E"};
    const Case cases[] = {
        {"Shift+Up on the third", 2, LayoutKey::Up, true, {"A", "C", "B", "D", "E"}, 0, 1},
        {"Shift+Up on the second", 1, LayoutKey::Up, true, {"B", "A", "C", "D", "E"}, 0, 1},
        {"Shift+Up on the first", 0, LayoutKey::Up, true, five, 0, 0},
        {"Shift+Down on the second", 1, LayoutKey::Down, true, {"A", "C", "B", "D", "E"}, 3, 1},
        {"Shift+Down on the fourth", 3, LayoutKey::Down, true, {"A", "B", "C", "E", "D"}, 4, 1},
        {"Shift+Down on the last", 4, LayoutKey::Down, true, five, 4, 0},
        {"Up alone", 2, LayoutKey::Up, false, five, 1, 0},
        {"Down alone", 2, LayoutKey::Down, false, five, 3, 0},
        {"Home", 3, LayoutKey::Home, false, {"D", "A", "B", "C", "E"}, 0, 1},
        {"Home on the first", 0, LayoutKey::Home, false, five, 0, 1},
        {"End with Shift", 1, LayoutKey::End, true, {"A", "C", "D", "E", "B"}, 4, 1},
        {"End on the last", 4, LayoutKey::End, false, five, 4, 1},
        {"no selection", None, LayoutKey::Home, false, five, None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l(five);
        l.select(LayoutList::Header, c.selected);
        l.keyDown(LayoutList::Header, c.key, c.shift);
        EXPECT_EQ(l.header(), c.want);
        EXPECT_EQ(l.selected(LayoutList::Header), c.wantSelected);
        // Home and End refresh whenever something is selected, even with no move, while Shift+Up
        // on the first entry and Shift+Down on the last entry do not; Up or Down alone only move
        // the selection.
        EXPECT_EQ(l.refreshes, c.refreshes);
    }
}

TEST(HeaderLayout, KeysReorderTheNonHeaderListWithoutRefresh)
{
    Layout l;
    l.select(LayoutList::NonHeader, 2);
    // Home brings the selected "Mol. Type" from index 2 to the front.
    l.keyDown(LayoutList::NonHeader, LayoutKey::Home, false);
    l.keyDown(LayoutList::NonHeader, LayoutKey::Down, true);
    EXPECT_EQ(l.nonHeader()[0], "int");
    EXPECT_EQ(l.nonHeader()[1], "Mol. Type");
    EXPECT_EQ(l.selected(LayoutList::NonHeader), 2);
    EXPECT_EQ(l.refreshes, 0);
    // Dragging within it does refresh.
    l.drop(LayoutList::NonHeader, LayoutList::NonHeader, 0);
    EXPECT_EQ(l.nonHeader()[0], "float");
    EXPECT_EQ(l.refreshes, 1);
}

TEST(HeaderLayout, RegionCenterRefreshesOnEveryChange)
{
    Layout l;
    l.setRegionCenter(true);
    l.setRegionCenter(true);
    l.setRegionCenter(false);
    EXPECT_FALSE(l.regionCenter());
    // Three calls give two refreshes, because setting the value it already holds does not refresh.
    EXPECT_EQ(l.refreshes, 2);
}

TEST(HeaderLayout, ReplacingTheLayoutGivesBackAndTakesAway)
{
    Layout l({"Mol. Type", "int", "Time Step"});
    // Items in the new layout are matched to NonHeader ignoring letter case and taken out of it;
    // old layout items not kept go back to its end.
    l.replaceLayout({"mol. type", "INT", "float", "Region Size", "x=1", ""});
    EXPECT_EQ(l.header(), (Lines{"mol. type", "INT", "float", "Region Size", "x=1", ""}));
    Lines want = AllItems();
    // "Mol. Type" went back and was taken out again (letter case ignored);
    // "Time Step" went back to the end; "int" and "float" always stay.
    std::erase(want, "Mol. Type");
    std::erase(want, "Region Size");
    std::erase(want, "Time Step");
    want.push_back("Time Step");
    EXPECT_EQ(l.nonHeader(), want);
    EXPECT_EQ(l.refreshes, 0);
}

} // namespace
} // namespace rv
