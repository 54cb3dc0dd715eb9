// The tool library of the tool dialogs: identifiers, entries through the parameter block,
// views searched and sorted, library files, and tools imported from and exported out of
// the example job's tool file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tools/tool_gui_fixture.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "txl_library.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "tx_math.h"

namespace {

// Fills the library of the tool dialogs and checks it through identifiers, views, files and the
// exchange with channel 0's tool list. Library 1 holds tools, 2 holders and 3 attachments, and
// entries enter and leave through the same parameter block the tool list uses. An entry is added
// under an identifier, usually the next free one. A view is a chain of rows over a library:
// searching changes which rows are flagged as shown, sorting changes their order, and both need
// the view to be created first. The library is opened after the engine and closed before it.
class ToolLibrary : public ExampleToolsLoaded {
protected:
    void SetUp() override
    {
        ExampleToolsLoaded::SetUp();
        guiInitToolLib();
    }
    // Closes in the reverse order of SetUp. One test closes the library itself, so guiTermToolLib
    // can run here for the second time and has to tolerate that.
    void TearDown() override
    {
        guiTermToolLib();
        ExampleToolsLoaded::TearDown();
    }
    // Adds a tool of that kind and name under the next free identifier; the identifier.
    static long addTool(int32_t kind, const wchar_t* name, double dia = 10.0, double length = 50.0)
    {
        const long id = guiGetToolLibListEmptyID(1);
        // Tools take their kind from ints[2], their name from texts[1] and the first dimensions
        // from dbls[0] to dbls[2].
        tagGUIPackParams block{};
        block.ints[2] = kind;
        wcscpy(block.texts[1], name);
        block.dbls[0] = dia, block.dbls[1] = length, block.dbls[2] = 20.0;
        // A refused add gives -1, which is no identifier, so a test that compares the result with
        // the expected number also catches the failure.
        return guiAddToolLibList(1, id, &block, nullptr, 0) == 0 ? id : -1;
    }
    // The shown rows' texts in view order.
    static std::vector<std::u16string> shownTexts(const tagToolView* view)
    {
        // A null view gives an empty list. Hidden rows are skipped here but stay in the chain,
        // which is why tests compare rowCount separately.
        std::vector<std::u16string> out;
        for (const tagToolViewItem* r = view ? view->first : nullptr; r; r = r->next)
            if (r->flags & kViewShown)
                out.emplace_back(r->text);
        return out;
    }
};

TEST_F(ToolLibrary, FreedIdentifiersAreGivenOutAgain)
{
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 1);
    ASSERT_EQ(addTool(kToolFlat, L"A"), 1);
    ASSERT_EQ(addTool(kToolBall, L"B"), 2);
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 3);
    const tagToolView* view = guiToolLib_CreateView(1, 3);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rowCount, 2);
    // Picks the row by its number, so the test does not depend on the order in which the view
    // lists the two tools.
    tagToolViewItem* one = view->first->number == 1 ? view->first : view->first->next;
    guiTool_SetFlags(one, kViewMarked);
    // Takes the library number, not an entry: what goes is the entry whose row was marked in the
    // view. Tool 2 has no mark and is still found below.
    guiToolLib_Delete(1);
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 1);
    EXPECT_EQ(guiGetToolLibList(1, 1, nullptr, nullptr), -1);
    tagGUIPackParams block{};
    EXPECT_EQ(guiGetToolLibList(1, 1, &block, nullptr), -1);
    EXPECT_EQ(guiGetToolLibList(1, 2, &block, nullptr), 0);
    guiTermToolLib();
    // With the library closed there is no identifier to give, hence -1 and not 1 as for an empty
    // library.
    EXPECT_EQ(guiGetToolLibListEmptyID(1), -1);
    // causeOf gives 1 when no such message exists, so 0 proves both that -1173 was reported and
    // that it names no cause.
    EXPECT_EQ(causeOf(-1173), 0) << "reported without a cause";
    EXPECT_EQ(guiToolLib_GetView(4), nullptr);
}

// What the dialog puts into an entry it reads back in the same slots.
TEST_F(ToolLibrary, EntriesKeepTheSlotsOfTheirKind)
{
    // Only the slots a kind uses are listed and compared. The last two rows are holders and go to
    // library 2.
    const struct {
        long library;
        int32_t kind;
        std::vector<int> slots;
    } cases[] = {
        {1, kToolFlat, {0, 1, 2}},
        {1, kToolTapered, {0, 1, 2, 3, 4, 6}},
        {1, kToolStepTaper, {0, 1, 2, 3, 4, 5, 6}},
        {1, kToolTSlot2, {0, 1, 2, 3, 4}},
        {1, kBiteOuterCut, {0, 4, 9, 1, 8, 2, 26, 27, 28}},
        {1, kBiteLDrill, {7, 9, 4, 0}},
        {2, 100001, {0, 1}},
        {2, 100004, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        tagGUIPackParams sent{};
        sent.ints[2] = c.kind;
        sent.ints[13] = 'L';
        // The name goes into both text slots so that one block serves both libraries; tools read
        // theirs from texts[1].
        wcscpy(sent.texts[0], L"entry");
        wcscpy(sent.texts[1], L"entry");
        // Values from 2.0 to 31.0, all different, so two slots mixed up in the record cannot go
        // unnoticed.
        for (int i = 0; i < 30; ++i)
            sent.dbls[i] = 2.0 + i;
        const long id = guiGetToolLibListEmptyID(c.library);
        ASSERT_EQ(guiAddToolLibList(c.library, id, &sent, nullptr, 0), 0) << c.kind;
        tagGUIPackParams back{};
        ASSERT_EQ(guiGetToolLibList(c.library, id, &back, nullptr), 0) << c.kind;
        EXPECT_EQ(back.ints[1], id);
        EXPECT_EQ(back.ints[2], c.kind);
        for (int slot : c.slots)
            EXPECT_EQ(back.dbls[slot], sent.dbls[slot]) << c.kind << " dbls[" << slot << "]";
    }
    tagGUIPackParams drill{};
    drill.ints[2] = kToolDrill;
    drill.dbls[0] = 8.0, drill.dbls[1] = 70.0, drill.dbls[2] = 118.0;
    // Identifier 50 is far above the next free one: identifiers may be chosen by the caller and
    // need not be consecutive.
    ASSERT_EQ(guiAddToolLibList(1, 50, &drill, nullptr, 0), 0);
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetToolLibList(1, 50, &back, nullptr), 0);
    // Compared exactly, because the library gives the angle back as it was sent; only the edge
    // length in dbls[4] is calculated from it.
    EXPECT_EQ(back.dbls[2], 118.0) << "the point angle";
    EXPECT_NEAR(back.dbls[4], 4.0 / std::tan(59.0 * kPi / 180.0), 1e-9) << "the edge length";

    tagGUIPackParams attachment{};
    // For an attachment ints[1] is a value of the entry and not its identifier: this one is stored
    // under 1 and has to read back 2.
    attachment.ints[1] = 2;
    wcscpy(attachment.texts[0], L"angle head");
    wcscpy(attachment.paths[0], L"head.stl");
    for (int i = 0; i < 15; ++i)
        attachment.dbls[i] = 0.5 * i;
    ASSERT_EQ(guiAddToolLibList(3, 1, &attachment, nullptr, 0), 0);
    tagGUIPackParams gotAttachment{};
    ASSERT_EQ(guiGetToolLibList(3, 1, &gotAttachment, nullptr), 0);
    EXPECT_EQ(gotAttachment.ints[1], 2);
    EXPECT_EQ(std::wstring(gotAttachment.paths[0]), L"head.stl");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(gotAttachment.dbls[i], attachment.dbls[i]) << i;
}

TEST_F(ToolLibrary, SearchingLeavesTheRecordAndFindsTheSameRowsAgain)
{
    addTool(kToolFlat, L"rougher", 20.0);
    addTool(kToolBall, L"finisher", 6.0);
    addTool(kToolBall, L"ball 10", 10.0);
    guiToolLib_CreateView(1, 1);
    tagToolViewSearch search{};
    search.flags = 0x1;
    search.kind = 90002;
    const tagToolView* view = guiToolLib_SearchView(1, &search);
    // The search may not write to the caller's record, since the dialog passes the same one again.
    EXPECT_EQ(search.kind, 90002);
    ASSERT_EQ(view->shownCount, 2);
    const std::vector<std::u16string> first = shownTexts(view);
    // The second search starts from all rows and not from those the first left shown, so the
    // result is the same.
    EXPECT_EQ(shownTexts(guiToolLib_SearchView(1, &search)), first);
    EXPECT_EQ(first, (std::vector<std::u16string>{u"ball 10", u"finisher"})) << "in library order, the newest first";

    // Bit 0x1 is now off, so the kind still standing in the record no longer counts. "er" occurs
    // in rougher and finisher, and the minimum of 10 drops the finisher with its 6, which leaves
    // one row.
    search.flags = 0x2 | 0x4;
    wcscpy(search.text, L"er");
    search.min1 = 10.0;
    view = guiToolLib_SearchView(1, &search);
    EXPECT_EQ(shownTexts(view), std::vector<std::u16string>{u"rougher"});
    // Rows that do not match are hidden, not removed.
    EXPECT_EQ(view->rowCount, 3);
}

TEST_F(ToolLibrary, SortingPutsShownRowsFirstInTheirOrder)
{
    addTool(kToolFlat, L"A");
    addTool(kToolFlat, L"B");
    addTool(kToolBall, L"C");
    guiToolLib_CreateView(1, 1);
    tagToolViewSearch search{};
    search.flags = 0x1;
    search.kind = 90001;
    // Hides C, a ball mill, before sorting, so the sort has both shown and hidden rows to arrange.
    guiToolLib_SearchView(1, &search);
    const tagToolView* view = guiToolLib_SortView(1, 4, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shownTexts(view), (std::vector<std::u16string>{u"B", u"A"}));
    // Follows the chain to its end regardless of flags, because shownTexts would leave out the
    // hidden row.
    const tagToolViewItem* last = view->first;
    while (last->next)
        last = last->next;
    EXPECT_EQ(std::u16string(last->text), u"C") << "the hidden row stays after the shown ones";
    view = guiToolLib_SortView(1, 1, 1);
    EXPECT_EQ(shownTexts(view), (std::vector<std::u16string>{u"A", u"B"}));
    // Sorting does not create a view: library 2 never had one, so the result is null.
    EXPECT_EQ(guiToolLib_SortView(2, 1, 1), nullptr) << "no view of holders";
}

TEST_F(ToolLibrary, LibraryFilesRoundTripAndKeepTheirIdentifiersMarked)
{
    addTool(kToolFlat, L"A");
    addTool(kToolBall, L"B");
    const std::wstring file = scratch_.file(L"tools.lib");
    ASSERT_EQ(guiSaveToolLib(1, file.c_str()), 0);
    // Starts the library over, so that the entries found after the load come from the file.
    guiInitToolLib();
    // The last argument is the one CreateView takes elsewhere. With it the load builds the view
    // itself, and no separate call is needed before GetView.
    ASSERT_EQ(guiLoadToolLib(1, file.c_str(), 3), 0);
    ASSERT_NE(guiToolLib_GetView(1), nullptr);
    EXPECT_EQ(guiToolLib_GetView(1)->rowCount, 2);
    // Loading has to mark identifiers 1 and 2 as used, or the next tool added would collide with a
    // loaded one.
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 3);
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetToolLibList(1, 2, &back, nullptr), 0);
    EXPECT_EQ(back.ints[2], kToolBall);
    EXPECT_EQ(std::wstring(back.texts[1]), L"B");
    wchar_t registered[kRegistryPathChars] = {};
    pathGetName(kPathToolLibrary, 0, registered);
    EXPECT_EQ(std::wstring(registered), file);

    EXPECT_LT(guiLoadToolLib(1, scratch_.file(L"missing.lib").c_str(), 0), 0);
    // The load reports -1170 for the missing file, with no second message as its cause.
    EXPECT_EQ(causeOf(-1170), 0);
}

TEST_F(ToolLibrary, AFileOfMoreEntriesThanIdentifiersIsReported)
{
    addTool(kToolFlat, L"A");
    const std::wstring one = scratch_.file(L"one.lib");
    ASSERT_EQ(guiSaveToolLib(1, one.c_str()), 0);
    // A saved library of one tool supplies a valid entry line, so the test need not know the file
    // format.
    std::string line;
    std::getline(std::ifstream(scratch_.path() / "one.lib"), line);
    {
        std::ofstream many(scratch_.path() / "many.lib");
        // One line more than the 9999 identifiers there are. The copies are identical, so the
        // identifiers have to be handed out while reading and cannot come from the text.
        for (int i = 0; i < 10000; ++i)
            many << line << "\n";
    }
    EXPECT_EQ(guiLoadToolLib(1, scratch_.file(L"many.lib").c_str(), 0), kTxlErrTooManyEntries);
    // Here -1170 does carry a cause: the same -1173 that asking a closed library for an identifier
    // reports.
    EXPECT_EQ(causeOf(-1170), -1173);
    EXPECT_EQ(guiGetToolLibListEmptyID(1), -1) << "the 9999 entries kept are all in use";
}

TEST_F(ToolLibrary, ToolFilesImportAndNamedToolsExport)
{
    ASSERT_EQ(guiLibImport(1, jobExampleFiles().tol.c_str()), 0);
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 4) << "T1, T2 and T3";
    tagGUIPackParams drill{};
    ASSERT_EQ(guiGetToolLibList(1, 3, &drill, nullptr), 0);
    EXPECT_EQ(drill.ints[2], kToolDrill);
    EXPECT_EQ(drill.dbls[0], 8.0);
    // The same file again, but library 2 takes its holders and not its tools.
    ASSERT_EQ(guiLibImport(2, jobExampleFiles().tol.c_str()), 0);
    std::vector<double> lengths;
    // The first free identifier serves as the end of the loop, which works because the import
    // numbers its entries from 1 without gaps.
    for (long id = 1; id < guiGetToolLibListEmptyID(2); ++id) {
        tagGUIPackParams holder{};
        ASSERT_EQ(guiGetToolLibList(2, id, &holder, nullptr), 0);
        EXPECT_EQ(holder.ints[2], 100001);
        EXPECT_EQ(holder.dbls[0], 40.0);
        lengths.push_back(holder.dbls[1]);
    }
    EXPECT_EQ(lengths, (std::vector<double>{100.0, 60.0})) << "the default holder 0, then holder 1";
    EXPECT_EQ(guiLibImport(1, scratch_.file(L"missing.tol").c_str()), -1);

    EXPECT_EQ(guiLibExportMasterTool(0, 1), 2) << "no named tool";
    // Number -2 together with a name makes a named tool, the sort the export looks for. T1 to T3
    // are numbered, so the call before this one found nothing and returned 2.
    ASSERT_EQ(guiAddToollist(0, 3, -2, L"face"), 0);
    toolCurrentEntry()->kind = kToolFaceMill;
    EXPECT_EQ(guiLibExportMasterTool(0, 1), 2) << "a face mill is not exported";
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 4);
    ASSERT_EQ(guiAddToollist(0, 3, -2, L"probe"), 0);
    tagGUIPackParams block{};
    // The kind is needed twice: bit 1 stores it from ints[2], and bit 4 uses ints[4] to interpret
    // the dimensions.
    block.ints[2] = block.ints[4] = kToolBall;
    wcscpy(block.texts[1], L"probe ball");
    block.dbls[0] = 4.0, block.dbls[1] = 30.0, block.dbls[2] = 8.0;
    ASSERT_EQ(guiSetCurToollistData((1u << 1) | (1u << 2) | (1u << 4), &block, nullptr, nullptr, nullptr), 0);
    // Created before the export, so that the row count below shows the export updating an existing
    // view.
    guiToolLib_CreateView(1, 1);
    EXPECT_EQ(guiLibExportMasterTool(0, 1), 0);
    tagGUIPackParams exported{};
    // Tools 1 to 3 came from the import, so the exported one received the next free identifier, 4.
    ASSERT_EQ(guiGetToolLibList(1, 4, &exported, nullptr), 0);
    EXPECT_EQ(exported.ints[2], kToolBall);
    EXPECT_EQ(std::wstring(exported.texts[1]), L"probe ball");
    EXPECT_EQ(exported.dbls[0], 4.0);
    EXPECT_EQ(guiToolLib_GetView(1)->rowCount, 4) << "its row was added";

    // the exported entry keeps its name through the library file
    const std::wstring file = scratch_.file(L"exported.lib");
    ASSERT_EQ(guiSaveToolLib(1, file.c_str()), 0);
    guiInitToolLib();
    ASSERT_EQ(guiLoadToolLib(1, file.c_str(), 0), 0);
    tagGUIPackParams reread{};
    ASSERT_EQ(guiGetToolLibList(1, 4, &reread, nullptr), 0);
    EXPECT_EQ(std::wstring(reread.texts[1]), L"probe ball");
    EXPECT_EQ(reread.dbls[0], 4.0);
}

} // namespace
