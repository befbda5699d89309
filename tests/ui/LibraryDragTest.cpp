#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace
{
using Details = juce::DragAndDropTarget::SourceDetails;

// A drag from the page's own contents list, at a point of the page.
Details fromContents (kvui::LibraryPage& page, const juce::String& description, juce::Point<int> at)
{
    return Details (description, &page.contentsList, at);
}

// The centre of a bank row, in page coordinates.
juce::Point<int> overBankRow (kvui::LibraryPage& page, int row)
{
    return page.bankList.getRowPosition (row, true).getCentre() + page.bankList.getPosition();
}
} // namespace

TEST (LibraryDrag, DescriptionIsParsedStrictly)
{
    const std::pair<const char*, int> cases[] = {
        { "kovra-patch:3", 3 },   { "kovra-patch:0012", 12 },     { "kovra-patch:", -1 },
        { "kovra-patch:3x", -1 }, { "kovra-patch:-1", -1 },       { "kovra-patch: 3", -1 },
        { "kovra-patch:+3", -1 }, { "kovra-patch:9999999999", -1 }, { "other:3", -1 },
        { "KOVRA-PATCH:3", -1 },
    };
    for (const auto& [text, row] : cases)
        EXPECT_EQ (kvui::parsePatchDragDescription (text), row) << text;
    EXPECT_EQ (kvui::patchDragDescription (17), "kovra-patch:17");

    juce::SparseSet<int> rows;
    rows.addRange ({ 4, 6 });
    kvui::LibraryListModel model;
    EXPECT_TRUE (model.getDragSourceDescription (rows).isVoid());
    model.dragEnabled = true;
    EXPECT_EQ (model.getDragSourceDescription (rows).toString(), "kovra-patch:4");
}

// Over bank row 4: the row outlined in gold and "<name>  >  replace 05 <slot 4's name>" below
// it; near the bottom the box goes above the row; the drop opens the copy dialog at slot 4.
TEST (LibraryDrag, OverTheBankAndDropped)
{
    LibraryRig r;
    auto& page = r.page();
    r.select (r.add ("Mine.kvb", testBank()));
    const auto drag = fromContents (page, "kovra-patch:3", overBankRow (page, 4));
    ASSERT_TRUE (page.isInterestedInDragSource (drag));
    page.itemDragMove (drag);
    ASSERT_EQ (page.getDropTargetRow(), 4);

    const auto hint = page.dropHint();
    EXPECT_EQ (hint.text, "P3  >  replace 05 " + r.processor().getProgramName (4).trim());
    EXPECT_EQ (hint.row, page.bankList.getRowPosition (4, true) + page.bankList.getPosition());
    EXPECT_EQ (hint.box.getY(), hint.row.getBottom() + 4);
    EXPECT_EQ (hint.box.getX(), hint.row.getX());
    const auto image = uitest::snapshot (page);
    EXPECT_EQ (uitest::pixel (image, hint.row.getX() - 2, hint.row.getCentreY()), 0xffd9a441u);

    page.itemDragMove (fromContents (page, "kovra-patch:3", overBankRow (page, 31)));
    EXPECT_EQ (page.dropHint().box.getY(), page.dropHint().row.getY() - 24);

    page.itemDragMove (fromContents (page, "kovra-patch:3", overBankRow (page, 4)));
    page.itemDropped (fromContents (page, "kovra-patch:3", overBankRow (page, 4)));
    EXPECT_EQ (page.getDropTargetRow(), -1);
    auto* dialog = page.getDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTitle(), "Copy patch into the bank");
    EXPECT_EQ (dialog->getMessage(), "\"P3\"  from  Mine.kvb\ninto the current bank \"" + r.processor().getSlotListing().bankName + "\"");
    EXPECT_EQ (dialog->getComboBox ("slot")->getSelectedItemIndex(), 4);
    EXPECT_EQ (dialog->getTextEditor ("name")->getText(), "P3");
    EXPECT_EQ (dialog->getComboBox ("cat")->getText(), "Keys");
}

// A long text moves the box left so that it ends at x 858.
TEST (LibraryDrag, LongHintEndsAtTheRightEdge)
{
    LibraryRig r;
    auto& page = r.page();
    r.select (r.add ("Long.f7a", fmxListImage ({ "A program with a name far longer than any slot name can be" })));
    page.itemDragMove (fromContents (page, "kovra-patch:0", overBankRow (page, 10)));
    const auto hint = page.dropHint();
    EXPECT_LT (hint.box.getX(), hint.row.getX());
    EXPECT_EQ (hint.box.getRight(), 858);
}

// Only this page's contents list starts a drag that counts: the same text from another page
// (another instance's editor) or from anywhere else is refused, and so is a drop outside
// the bank or with no file listed.
TEST (LibraryDrag, ForeignDragsAndMissedDropsAreRefused)
{
    LibraryRig r;
    auto& page = r.page();
    r.select (r.add ("Mine.kvb", testBank()));
    kvui::LibraryPage other (&r.processor(), nullptr);
    juce::ListBox stranger;
    const auto at = overBankRow (page, 4);
    EXPECT_FALSE (page.isInterestedInDragSource (Details ("kovra-patch:3", &other.contentsList, at)));
    EXPECT_FALSE (page.isInterestedInDragSource (Details ("kovra-patch:3", &stranger, at)));
    EXPECT_FALSE (page.isInterestedInDragSource (Details ("kovra-patch:3", nullptr, at)));
    EXPECT_FALSE (page.isInterestedInDragSource (fromContents (page, "kovra-patch:3;rm", at)));

    page.itemDragMove (fromContents (page, "kovra-patch:3", at));
    page.itemDragMove (fromContents (page, "kovra-patch:3", { 300, 300 }));
    EXPECT_EQ (page.getDropTargetRow(), -1);
    page.itemDropped (fromContents (page, "kovra-patch:3", { 300, 300 }));
    EXPECT_EQ (page.getDialog(), nullptr);

    page.itemDragMove (fromContents (page, "kovra-patch:3", at));
    page.itemDragExit (fromContents (page, "kovra-patch:3", at));
    EXPECT_EQ (page.getDropTargetRow(), -1);

    page.rescan();  // no file listed
    page.itemDragMove (fromContents (page, "kovra-patch:3", at));
    page.itemDropped (fromContents (page, "kovra-patch:3", at));
    EXPECT_EQ (page.getDialog(), nullptr);
}
