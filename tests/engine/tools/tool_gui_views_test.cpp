// The tool pane's views, the holder dialog and the combined-holder editor on the example
// job's tools (T1 FLAT D10, T2 BALL D6, T3 DRILL D8, all on STD_HOLDER 1 of 40 x 60), called
// as the dialogs call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tools/tool_gui_fixture.h"
#include "gui_attach.h"
#include "gui_tools.h"
#include "txl_attach.h"
#include "tools/channel_tools.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

// The tests change the tool, holder and attachment lists through the dialog calls and then read
// the pane's view, a linked list of rows. Some calls update an existing view themselves, while
// others leave it until guiTool_CreateView builds it again; the tests tell the two apart by where
// they call it.
class ToolViews : public ExampleToolsLoaded {
protected:
    // "T1 T2 H1": the groups and numbers of the view's shown rows in order.
    static std::string rows(long channel = 0)
    {
        std::string out;
        const tagToolView* view = guiTool_GetView(channel);
        for (const tagToolViewItem* r = view ? view->first : nullptr; r; r = r->next) {
            if (!(r->flags & kViewShown))
                continue;
            // A holder is written as "/" and whatever fits none of the named groups as "A", which
            // is how attachments appear.
            const char* group = (r->flags & kViewTools) ? "T" : (r->flags & kViewHolder) ? "/" : (r->flags & kViewD) ? "D"
                                : (r->flags & kViewH) ? "H" : (r->flags & kViewP) ? "P" : "A";
            out += (out.empty() ? "" : " ") + std::string(group) + std::to_string(r->number);
        }
        return out;
    }
    // Finds a row whether it is shown or not, and gives null if there is none. A view must have
    // been created for channel 0 beforehand, as it is read without a check.
    static tagToolViewItem* row(uint32_t group, int32_t number)
    {
        for (tagToolViewItem* r = guiTool_GetView(0)->first; r; r = r->next)
            if ((r->flags & group) && r->number == number)
                return r;
        return nullptr;
    }
    // The letter is part of the key: a T, a D and an H entry may share one number.
    static tagToolList* tool(long number) { return txlExistToolList(toolChannelRecord(0).magazine, number, L'T'); }
    // Works the way the dialog does: the entry is added or, if the number exists, selected; the
    // first send fills in kind, dimensions and holder 1, and the second, with mask 0, commits
    // them. The commit is what brings the tool into the view.
    static int commitTool(long number, int32_t kind, double dia, double length, double edge)
    {
        if (guiAddToollist(0, 3, number, nullptr) != 0)
            return -1;
        tagGUIPackParams block{};
        block.ints[2] = block.ints[4] = kind;
        block.ints[7] = 1;
        block.dbls[0] = dia, block.dbls[1] = length, block.dbls[2] = edge;
        if (guiSetCurToollistData((1u << 1) | (1u << 4) | (1u << 8), &block, nullptr, nullptr, nullptr) != 0)
            return -1;
        return guiSetCurToollistData(0, &block, nullptr, nullptr, nullptr);
    }
};

TEST_F(ToolViews, RowsAreGroupedAndNumberedWithNamedToolsLast)
{
    // The second argument picks the list: 3 for tools, 4 for D and 5 for H entries. A named tool
    // has a negative number and is sorted behind the numbered ones, so T-2 follows T10.
    ASSERT_EQ(guiAddToollist(0, 3, -2, L"probe"), 0);
    ASSERT_EQ(guiAddToollist(0, 3, 10, nullptr), 0);
    ASSERT_EQ(guiAddToollist(0, 5, 1, nullptr), 0);
    ASSERT_EQ(guiAddToollist(0, 4, 3, nullptr), 0);
    const tagToolView* view = guiTool_CreateView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(rows(), "T1 T2 T3 T10 T-2 /0 /1 D3 H1");
    EXPECT_EQ(view->rowCount, 9);
    EXPECT_EQ(view->shownCount, 9);
    const tagToolViewItem* t1 = row(kViewTools, 1);
    EXPECT_EQ(t1->kindCode, 0);
    // The row was found through kViewTools, yet its flags are exactly shown and mill. kViewTools
    // is thus a mask over several kinds of tool, to be tested with & and not for equality.
    EXPECT_EQ(t1->flags, kViewShown | kViewMill);
    EXPECT_EQ(t1->holderNumber, 1);
    EXPECT_EQ(t1->totalLength, 120.0) << "tool 60 and holder 60";
    EXPECT_EQ(t1->size1, 10.0);
    EXPECT_EQ(t1->colour, 1);
    EXPECT_EQ(row(kViewTools, 3)->kindCode, 9) << "DRILL";
    EXPECT_EQ(row(kViewHolder, 1)->kindCode, 30);
    EXPECT_EQ(row(kViewHolder, 1)->size1, 40.0);
    EXPECT_EQ(row(kViewHolder, 1)->size2, 60.0);
    EXPECT_EQ(row(kViewD, 3)->kindCode, 36);
    EXPECT_EQ(std::u16string(row(kViewTools, -2)->name), u"probe");

    EXPECT_EQ(guiTool_CreateView(12), nullptr);
    EXPECT_EQ(guiTool_GetView(-1), nullptr);
}

TEST_F(ToolViews, ShowModeKeepsTheChosenGroups)
{
    ASSERT_EQ(guiAddToollist(0, 4, 1, nullptr), 0);
    guiTool_CreateView(0);
    // The mode changes which rows are shown and removes none: shownCount falls to 2, while
    // rowCount stays at 6 after both calls, so a later mode can bring hidden rows back.
    guiTool_SetViewShowMode(0, kViewHolder);
    EXPECT_EQ(rows(), "/0 /1");
    EXPECT_EQ(guiTool_GetView(0)->shownCount, 2);
    guiTool_SetViewShowMode(0, kViewTools | kViewD);
    EXPECT_EQ(rows(), "T1 T2 T3 D1");
    EXPECT_EQ(guiTool_GetView(0)->rowCount, 6);
}

TEST_F(ToolViews, SwitchingNumbersChangesToolsOnly)
{
    ASSERT_EQ(guiAddToollist(0, 4, 1, nullptr), 0);
    ASSERT_EQ(guiAddToollist(0, 4, 2, nullptr), 0);
    guiTool_CreateView(0);
    // The entries trade their numbers, so the FLAT is found as T2 and the BALL as T1. D1 and D2
    // bear the same numbers and must not move with them. The rows follow without a new
    // guiTool_CreateView.
    guiTool_Switch(0, 1, 2);
    EXPECT_EQ(tool(2)->kind, 90001) << "the FLAT is now T2";
    EXPECT_EQ(tool(1)->kind, 90002);
    EXPECT_EQ(row(kViewTools, 2)->kindCode, 0);
    EXPECT_NE(txlExistToolList(toolChannelRecord(0).magazine, 1, L'D'), nullptr);
    EXPECT_NE(txlExistToolList(toolChannelRecord(0).magazine, 2, L'D'), nullptr);
    EXPECT_EQ(row(kViewD, 1)->number, 1);
}

TEST_F(ToolViews, CommittedToolTakesItsPlaceInTheView)
{
    guiTool_CreateView(0);
    ASSERT_EQ(commitTool(5, 90001, 12.0, 40.0, 20.0), 0);
    // The new row is put in its sorted place, after T3 and before the holders, without the view
    // being created again.
    EXPECT_EQ(rows(), "T1 T2 T3 T5 /0 /1");
    EXPECT_EQ(guiTool_GetView(0)->rowCount, 6);
    EXPECT_EQ(row(kViewTools, 5)->size1, 12.0);
    // The same number is committed with another kind. The count has to stay at 6, and the kind
    // code turns from 0 for the FLAT into 1 for the BALL.
    ASSERT_EQ(commitTool(5, 90002, 8.0, 40.0, 20.0), 0);
    EXPECT_EQ(guiTool_GetView(0)->rowCount, 6) << "the row is rebuilt, not added";
    EXPECT_EQ(row(kViewTools, 5)->kindCode, 1);
}

TEST_F(ToolViews, StoredAttachmentTakesItsPlaceInTheView)
{
    guiTool_CreateView(0);
    ASSERT_EQ(guiAddAttachlist(0, 4), 0);
    tagGUIPackParams block{};
    block.ints[1] = kAttachStdBox;
    wcscpy(block.texts[0], L"riser");
    ASSERT_EQ(guiSetAttachParams(0, 4, &block), 0);
    EXPECT_EQ(rows(), "T1 T2 T3 /0 /1 A4");
    const tagToolViewItem* a4 = row(kViewAttachments, 4);
    // As with tools, the group kViewAttachments is a mask: the row carries just the bit of its own
    // sort of attachment.
    EXPECT_EQ(a4->flags, kViewShown | kViewTurnAttachment) << "a plain attachment";
    EXPECT_EQ(a4->kindCode, 45);
    EXPECT_EQ(std::u16string(a4->text), u"riser");
}

// The set-up dialog's cursor on an attachment the tool list deletes lets go of it: it does
// not read or walk on from the freed entry.
TEST_F(ToolViews, DeletingAnAttachmentRowLetsGoOfTheDialogsCursorOnIt)
{
    // Two entries are needed: one to delete under the cursor, and one to show afterwards that the
    // list is still whole.
    ASSERT_EQ(guiAddAttachlist(0, 4), 0);
    ASSERT_EQ(guiAddAttachlist(0, 6), 0);
    guiTool_CreateView(0);
    ASSERT_EQ(guiSetNextAttachlistItem(0, 3, 4), 0);
    guiTool_SetFlags(row(kViewAttachments, 4), kViewMarked);
    guiTool_Delete(0);
    EXPECT_EQ(guiExistAttachlist(0, 4), 0);
    tagGUIPackParams read{};
    EXPECT_EQ(guiGetCurAttachlistData(0x01, &read), -1) << "no current entry";
    // Moving on needs a current entry and fails without one; mode 1 starts again from the head of
    // the list and finds attachment 6.
    EXPECT_EQ(guiSetNextAttachlistItem(0, 2, 0), -1);
    ASSERT_EQ(guiSetNextAttachlistItem(0, 1, 0), 0);
    ASSERT_EQ(guiGetCurAttachlistData(0x01, &read), 0);
    EXPECT_EQ(read.ints[0], 6) << "the other entry stays";
    guiDeleteAllAttachlist(0);
}

TEST_F(ToolViews, MountedToolGetsItsSolidWhenCommitted)
{
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    tagToolList* t1 = tool(1);
    // The solid is removed first, so the one found after the commit can only have been built by
    // it.
    t1->DeleteShape();
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams block{};
    // With mask 0 no value is changed; the call just commits. The solid is built for T1 because it
    // is on the station, and T2, committed the same way, stays without one.
    ASSERT_EQ(guiSetCurToollistData(0, &block, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(t1->IsMillShapeBuilt());
    ASSERT_EQ(guiSetNextToolItem(0, 3, 2, nullptr), 0);
    ASSERT_EQ(guiSetCurToollistData(0, &block, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(tool(2)->IsMillShapeBuilt()) << "not mounted";
}

TEST_F(ToolViews, DeletingMarkedRowsRemovesTheirEntriesAndTheStationUsingThem)
{
    // T2 is mounted but is not itself marked below. Its station has to be emptied all the same,
    // because the holder it sits in is deleted.
    ASSERT_EQ(toolSetCurrentStation(0, 2), kToolOk);
    ASSERT_NE(toolChannelRecord(0).station.holder, nullptr);
    ASSERT_EQ(guiAddToollist(0, 5, 3, nullptr), 0);
    guiTool_CreateView(0);
    guiTool_SetFlags(row(kViewHolder, 1), kViewMarked);
    guiTool_SetFlags(row(kViewTools, 3), kViewMarked);
    guiTool_SetFlags(row(kViewH, 3), kViewMarked);
    // Setting the shown bit does not mark T1, so it has to survive the deletion; a null row is
    // accepted and does nothing.
    guiTool_SetFlags(row(kViewTools, 1), kViewShown); // other bits do not mark
    guiTool_SetFlags(nullptr, kViewMarked);
    guiTool_Delete(0);
    EXPECT_EQ(toolChannelRecord(0).station.tool, nullptr) << "its holder went";
    EXPECT_EQ(txlGetHolderList(toolChannelRecord(0).magazine, 1), nullptr);
    EXPECT_EQ(tool(3), nullptr);
    EXPECT_NE(tool(1), nullptr);
    EXPECT_EQ(txlExistToolList(toolChannelRecord(0).magazine, 3, L'H'), nullptr);
    // Deleting works on the lists alone, so the view still counts T1, T2, T3, the holders 0 and 1,
    // and H3. After the rebuild T1 and T2 remain although their holder is gone.
    EXPECT_EQ(guiTool_GetView(0)->rowCount, 6) << "the view stays until it is built again";
    guiTool_CreateView(0);
    EXPECT_EQ(rows(), "T1 T2 /0");
}

class Holders : public ToolViews {
protected:
    // Writes to the current holder, so one has to be added or selected first. A mask of 0 changes
    // no value and commits the holder.
    static int setHolder(uint32_t mask, tagGUIPackParams& block, double* points = nullptr)
    {
        return guiSetCurHolderlistData(0, mask, &block, points);
    }
};

TEST_F(Holders, DefaultHolderIsAddedOnce)
{
    // A null path starts a new tool file, which has no default holder yet; the first check
    // therefore gives -1 and guiCheckDefaultHolder puts the holder in.
    ASSERT_EQ(guiLoadTolFile(0, nullptr, 0, 0), 0); // a new tool file
    EXPECT_EQ(guiCheckDefaultHolderlist(0), -1);
    EXPECT_EQ(guiCheckDefaultHolder(0), 0);
    EXPECT_EQ(guiCheckDefaultHolderlist(0), 0);
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 0), 0);
    tagGUIPackParams back{};
    // The kind in ints[3] is set before the read and the stored one comes back in ints[2]. For
    // this plain cylinder the values in dbls[5] and dbls[6] equal the diameter 40 and the length
    // 100.
    back.ints[3] = 100001;
    ASSERT_EQ(guiGetCurHolderlistData(0x7F, &back, nullptr), 0);
    EXPECT_EQ(back.ints[2], 100001);
    EXPECT_EQ(back.dbls[0], 40.0);
    EXPECT_EQ(back.dbls[1], 100.0);
    EXPECT_EQ(back.dbls[5], 40.0);
    EXPECT_EQ(back.dbls[6], 100.0);
    EXPECT_EQ(back.leadInts[0], 2);
    // The head of the list is remembered because new holders are put in front: a second default
    // holder would change it.
    tagHolderList* first = toolChannelRecord(0).magazine->holderList;
    EXPECT_EQ(guiCheckDefaultHolder(0), 0);
    EXPECT_EQ(toolChannelRecord(0).magazine->holderList, first) << "nothing added the second time";
    EXPECT_EQ(guiCheckDefaultHolder(12), -1);
}

TEST_F(Holders, DimensionsOfEachKindRoundTrip)
{
    // The slots are the block's dimensions that each kind uses, and the count of stored values
    // must equal their number. For the kinds 100003 and 100004 the total length is dbls[1] +
    // dbls[2], here 2 + 3 = 5; the first two kinds have just dbls[1].
    const struct {
        int32_t kind;
        std::vector<int> slots;
        double length;
    } cases[] = {{100001, {0, 1}, 2.0}, {100002, {0, 1, 3}, 2.0}, {100003, {0, 2, 3, 1}, 5.0}, {100004, {0, 2, 4, 3, 1}, 5.0}};
    for (const auto& c : cases) {
        ASSERT_EQ(guiAddHolderlist(0, 7), 0);
        tagGUIPackParams sent{};
        sent.ints[1] = 7;
        sent.ints[2] = sent.ints[3] = c.kind;
        // The slots get the different values 1 to 5, so two dimensions swapped on the way would be
        // noticed.
        for (int i = 0; i < 5; ++i)
            sent.dbls[i] = 1.0 + i;
        wcscpy(sent.texts[0], L"collet");
        ASSERT_EQ(setHolder(0xF, sent), 0);
        EXPECT_EQ(toolCurrentHolder()->valueCount, int(c.slots.size())) << c.kind;
        tagGUIPackParams back{};
        back.ints[3] = c.kind;
        ASSERT_EQ(guiGetCurHolderlistData(0x7F, &back, nullptr), 0);
        for (int slot : c.slots)
            EXPECT_EQ(back.dbls[slot], sent.dbls[slot]) << c.kind << " dbls[" << slot << "]";
        EXPECT_EQ(back.dbls[6], c.length) << c.kind;
        EXPECT_EQ(std::wstring(back.texts[0]), L"collet");
    }
    // This query answers -1 for a holder that exists and 0 for one that does not, so its result
    // must not be read like the usual error code.
    EXPECT_EQ(guiExistHolderlist(0, 7), -1);
    EXPECT_EQ(guiExistHolderlist(0, 8), 0);
}

TEST_F(Holders, UserHolderKeepsFortySinglePrecisionPoints)
{
    // Fifty points are sent without a closing zero triple, so it is the limit of forty that ends
    // the list. Values such as 10 + 1/3 and 0.1 have no exact float, which makes the loss of
    // precision visible.
    std::vector<double> points;
    for (int i = 1; i <= 50; ++i)
        points.insert(points.end(), {10.0 + i / 3.0, 2.0 * i, 0.1});
    ASSERT_EQ(guiAddHolderlist(0, 4), 0);
    tagGUIPackParams sent{};
    sent.ints[2] = sent.ints[3] = 100005;
    ASSERT_EQ(setHolder(0x6, sent, points.data()), 0);
    // Forty points count as 80 values, two for each point.
    EXPECT_EQ(toolCurrentHolder()->valueCount, 80);
    // Room for one point more than can come back; its -1 has to survive the read.
    std::vector<double> back(3 * 41, -1.0);
    tagGUIPackParams got{};
    got.ints[3] = 100005;
    ASSERT_EQ(guiGetCurHolderlistData(0x4, &got, back.data()), 0);
    EXPECT_EQ(back[3 * 39], double(float(10.0 + 40 / 3.0)));
    EXPECT_EQ(back[3 * 39 + 2], double(0.1f));
    EXPECT_EQ(back[3 * 40], -1.0) << "no 41st point";

    // A zero triple closes the list even in first place, so the point after it is not taken and
    // the holder ends up with no values.
    std::vector<double> zeroFirst{0.0, 0.0, 0.0, 5.0, 5.0, 0.0};
    ASSERT_EQ(setHolder(0x6, sent, zeroFirst.data()), 0);
    EXPECT_EQ(toolCurrentHolder()->valueCount, 0);
}

TEST_F(Holders, SortedWalkAndCursor)
{
    for (long number : {3L, 2L})
        ASSERT_EQ(guiAddHolderlist(0, number), 0);
    std::vector<int> visited;
    // The walk starts with 0 as the second argument and moves on with 1, making each holder
    // current in turn, by number. When it runs out it returns 0 and leaves no current holder,
    // which is why the next step fails.
    for (int more = guiSetSortHolderList(0, 0); more; more = guiSetSortHolderList(0, 1))
        visited.push_back(toolCurrentHolder()->id);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(toolCurrentHolder(), nullptr);
    EXPECT_EQ(guiSetNextHolderItem(0, 2, 0), -1) << "no current holder";
    // Unlike the sorted walk, this follows the list itself, where the holder added last stands
    // first.
    EXPECT_EQ(guiSetNextHolderItem(0, 1, 0), 0);
    EXPECT_EQ(toolCurrentHolder()->id, 2) << "the newest first";
    EXPECT_EQ(guiSetNextHolderItem(0, 3, 9), -1);
    EXPECT_EQ(guiSetNextHolderItem(-3, 1, 0), -1);
}

TEST_F(Holders, ToolsOfAHolderLoseTheirSolids)
{
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    ASSERT_TRUE(tool(1)->IsMillShapeBuilt());
    guiInitHolderShape(0, 2);
    EXPECT_TRUE(tool(1)->IsMillShapeBuilt()) << "another holder";
    // Dropping the solids of holder 1 reaches T1, which sits in it, while the call for holder 2
    // left it alone. The commit below must then build the solid again, because T1 is still
    // mounted.
    guiInitHolderShape(0, 1);
    EXPECT_FALSE(tool(1)->IsMillShapeBuilt());
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 1), 0);
    tagGUIPackParams block{};
    ASSERT_EQ(setHolder(0, block), 0);
    EXPECT_TRUE(tool(1)->IsMillShapeBuilt()) << "committing the mounted tool's holder builds it again";
}

// The editor stacks plain holders into a combined one; committing a part refreshes the
// combined holder's row.
class CombinedHolders : public Holders {
protected:
    // Holder 3 becomes a stepped one of length 20 + 25 = 45 and holder 9 a combined one without
    // parts. Each is selected before it is filled, because setHolder writes to the current holder;
    // holder 9 gets its kind alone, hence the mask 0x2.
    void SetUp() override
    {
        Holders::SetUp();
        for (long number : {3L, 9L})
            ASSERT_EQ(guiAddHolderlist(0, number), 0);
        tagGUIPackParams block{};
        block.ints[2] = block.ints[3] = 100003;
        block.dbls[0] = 30.0, block.dbls[1] = 20.0, block.dbls[2] = 25.0, block.dbls[3] = 10.0;
        ASSERT_EQ(guiSetNextHolderItem(0, 3, 3), 0);
        ASSERT_EQ(setHolder(0x6, block), 0);
        block.ints[2] = block.ints[3] = 100006;
        ASSERT_EQ(guiSetNextHolderItem(0, 3, 9), 0);
        ASSERT_EQ(setHolder(0x2, block), 0);
    }
    void TearDown() override
    {
        // The editor is a single object shared by the tests, so its rows and parts are dropped
        // here, before the lists they came from are torn down.
        CHolderCombine::GetInstance().Term();
        Holders::TearDown();
    }
    CHolderCombine& editor = CHolderCombine::GetInstance();
};

TEST_F(CombinedHolders, EditorListsPlainHoldersAndWritesTheStack)
{
    editor.Init(0);
    ASSERT_EQ(editor.GetHolderCount(), 3) << "the default holder 0, 1 and 3; not the combined 9";
    EXPECT_EQ(editor.Get(0)->number, 0);
    EXPECT_EQ(editor.Get(1)->number, 1);
    EXPECT_EQ(editor.Get(2)->number, 3);
    EXPECT_EQ(editor.Get(3), nullptr);
    EXPECT_EQ(editor.Get(-1), nullptr);
    EXPECT_EQ(editor.ValidateParam(9), -1155) << "no parts yet";
    // AddParam takes the row in the editor's list and not the holder's number: row 1 is holder 1
    // and row 2 is holder 3. Row 5 does not exist and adds no part.
    editor.AddParam(1);
    editor.AddParam(2);
    editor.AddParam(5); // beyond the rows: nothing
    ASSERT_EQ(editor.GetParamCount(), 2);
    EXPECT_EQ(editor.GetParam(0)->value, 60.0) << "the holder's length";
    // Holder 3 now comes first. The stack written below must keep this order and hold holder
    // numbers, not rows: 3, then 1.
    editor.SwapParam(0, 1);
    EXPECT_EQ(editor.GetParam(0)->rowIndex, 2);
    editor.SetParam(1, 50.0);
    EXPECT_EQ(editor.ValidateParam(9), 0);
    EXPECT_EQ(editor.ValidateParam(3), -1156);
    EXPECT_EQ(guiCheckCombineHolderParams(3), -1156);
    EXPECT_TRUE(reported(-1142));

    // The stack is written to the current holder, so holder 9 has to be selected before the call.
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 9), 0);
    ASSERT_EQ(guiSetCurCombineHolderlistData(), 0);
    const tagHolderList* combined = txlGetHolderList(toolChannelRecord(0).magazine, 9);
    ASSERT_NE(combined->combine, nullptr);
    ASSERT_EQ(combined->combine->members.size(), 2u);
    EXPECT_EQ(combined->combine->members[0].holderId, 3);
    EXPECT_EQ(combined->combine->members[1].holderId, 1);

    txpos min{}, max{};
    EXPECT_TRUE(editor.GetMinMax(&min, &max));
    EXPECT_EQ(max.x, 20.0) << "the widest part's radius";
    editor.SetSelectParam(7);
    EXPECT_TRUE(editor.GetMinMax(&min, &max)) << "a selection beyond the rows is none";
}

TEST_F(CombinedHolders, LoadingAStackWithAMissingPartKeepsThePart)
{
    tagHolderList* combined = txlGetHolderList(toolChannelRecord(0).magazine, 9);
    // The stack is set directly in the entry, with a holder 42 that is not in the list. The editor
    // has to keep that part and give it the row -1, so that opening a stack does not quietly
    // shorten it.
    combined->combine->members = {{3, 10.0}, {42, 5.0}};
    editor.Init(0);
    EXPECT_EQ(editor.Set(9), 1);
    ASSERT_EQ(editor.GetParamCount(), 2);
    EXPECT_EQ(editor.GetParam(0)->rowIndex, 2);
    EXPECT_EQ(editor.GetParam(1)->rowIndex, -1);
    EXPECT_EQ(editor.Set(9), 1);
    EXPECT_EQ(editor.GetParamCount(), 2) << "a second load replaces the parts";
    // A number without a holder gives 0; after Term even holder 9 does, since the editor then has
    // no rows until the next Init.
    EXPECT_EQ(editor.Set(77), 0);
    editor.Term();
    EXPECT_EQ(editor.Set(9), 0) << "disabled";
    EXPECT_EQ(editor.GetHolderCount(), 0);
}

TEST_F(CombinedHolders, CommittingAPartRefreshesTheCombinedRow)
{
    tagHolderList* combined = txlGetHolderList(toolChannelRecord(0).magazine, 9);
    combined->combine->members = {{3, 30.0}};
    guiTool_CreateView(0);
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 3), 0);
    tagGUIPackParams block{};
    block.ints[3] = 100003;
    block.dbls[0] = 30.0, block.dbls[1] = 20.0, block.dbls[2] = 25.0, block.dbls[3] = 10.0;
    // Filling in the dimensions and committing are two calls; the second one brings the rows up to
    // date. The first pair gives the combined row a known state, whose length is kept for the
    // comparison at the end.
    ASSERT_EQ(setHolder(0x4, block), 0);
    ASSERT_EQ(setHolder(0, block), 0);
    const double combinedLength = row(kViewHolder, 9)->size2;
    // Holder 3 now measures 70 + 25 = 95 instead of 45. Holder 9 is not touched itself, but its
    // row has to follow because holder 3 is one of its parts.
    block.dbls[1] = 70.0; // the part grows by 50 to 95
    ASSERT_EQ(setHolder(0x4, block), 0);
    ASSERT_EQ(setHolder(0, block), 0);
    EXPECT_EQ(row(kViewHolder, 3)->size2, 95.0);
    EXPECT_EQ(row(kViewHolder, 9)->size2, txlGetHolderList(toolChannelRecord(0).magazine, 9)->length);
    EXPECT_NE(row(kViewHolder, 9)->size2, combinedLength);
}

} // namespace

namespace {

// Calls a GUI may make with channels out of range, null blocks and long point arrays give
// the "nothing" result and leave the lists as they are.
TEST_F(ToolViews, BadCallsChangeNothing)
{
    guiTool_CreateView(0);
    const std::string before = rows();
    for (long channel : {-1L, 12L, 1000L}) {
        // The result for "nothing" differs from call to call: null for a view, -1 for selecting or
        // adding, 0 for a query. The calls without a result have to return quietly, and the rows
        // of channel 0 are compared after the loop.
        EXPECT_EQ(guiTool_CreateView(channel), nullptr);
        guiTool_SetViewShowMode(channel, 0);
        guiTool_Delete(channel);
        guiTool_Switch(channel, 1, 2);
        guiSortViewItem(channel);
        EXPECT_EQ(guiSetNextHolderItem(channel, 1, 0), -1);
        EXPECT_EQ(guiExistHolderlist(channel, 1), 0);
        EXPECT_EQ(guiAddHolderlist(channel, 5), -1);
        EXPECT_EQ(guiCheckDefaultHolderlist(channel), -1);
        guiInitHolderShape(channel, 1);
        EXPECT_EQ(guiTool_CheckAllExistHolder(channel), 0);
        EXPECT_EQ(guiSaveCurStationID(channel, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(guiGetToolSettingCoordRotY(channel), 0.0);
        EXPECT_EQ(guiLibExportMasterTool(channel, 1), 2);
        tagGUIPackParams block{};
        guiAddStation(channel, &block);
        guiTool_CheckStation(channel);
        CHolderCombine::GetInstance().Init(channel);
        EXPECT_EQ(CHolderCombine::GetInstance().GetHolderCount(), 0);
        EXPECT_EQ(CHolderCombine::GetInstance().Set(1), 0);
        CHolderCombine::GetInstance().Term();
    }
    EXPECT_EQ(rows(), before);

    EXPECT_EQ(guiGetCurHolderlistData(0x7F, nullptr, nullptr), -1);
    EXPECT_EQ(guiSetCurHolderlistData(0, 0x7F, nullptr, nullptr), -1);
    guiAddStation(0, nullptr);
    guiSetPreviewToolParam(0xFFFFFFFFu, nullptr, nullptr, nullptr, nullptr);
    // A thousand points, none of them a zero triple, so nothing in the data ends the list. The
    // second value rises by 3 from point to point, from 1 to 2998, and the stores have to stop at
    // their own limits.
    std::vector<double> many(3 * 1000, 1.0);
    for (size_t i = 0; i < many.size(); i += 3)
        many[i + 1] = 1.0 + static_cast<double>(i);
    for (int32_t kind : {90012, 80011, 100005}) {
        tagGUIPackParams block{};
        // The kind is put in all three slots because the block is sent both as a tool and as a
        // holder, and these read it from different places.
        block.ints[2] = block.ints[3] = block.ints[4] = kind;
        block.ints[5] = 999; // an edge entry after a point past the end
        ASSERT_EQ(guiAddToollist(0, 3, 40, nullptr), 0);
        EXPECT_EQ(guiSetCurToollistData(0xFFFFFFFFu, &block, many.data(), nullptr, nullptr), 0) << kind;
        // The two counts share one limit of 96, so it is their sum that is tested; a holder stops
        // at the 80 values of its forty points.
        EXPECT_LE(toolCurrentEntry()->biteParamCount + toolCurrentEntry()->biteParam2Count, 96);
        ASSERT_EQ(guiAddHolderlist(0, 40), 0);
        EXPECT_EQ(guiSetCurHolderlistData(0, 0xFFFFFFFFu, &block, many.data()), 0);
        EXPECT_LE(toolCurrentHolder()->valueCount, 80);
    }
}

} // namespace
