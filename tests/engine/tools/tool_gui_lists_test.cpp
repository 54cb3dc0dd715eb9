// The tool-list calls of the tool dialogs, made as the dialogs make them once the example
// job's machine and tool file are loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/tools/tool_gui_fixture.h"
#include "gui_tools.h"
#include "plat_text.h"
#include "core/engine_state.h"
#include "core/tool_state.h"
#include "support/scratch_folder.h"
#include "tools/channel_tools.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

// Works on channel 0's tool list as the dialogs do: load, add, find, sort, save and mount. The
// list is a linked chain in the channel record, and most calls also move a single cursor,
// toolCurrentEntry(), which becomes null when a search or an add fails. Tests compare the whole
// chain as text through listed() and the file the channel is registered with through
// registeredToolFile(), since a failed load must leave both alone.
class ToolLists : public ExampleToolsLoaded {
protected:
    // "T1 T2 T3": the letters and numbers of channel 0's list in list order.
    static std::string listed()
    {
        std::string out;
        for (const tagToolList* r = toolChannelRecord(0).magazine->toolList; r; r = r->next)
            out += (out.empty() ? "" : " ") + std::string(1, static_cast<char>(r->letter)) + std::to_string(r->number);
        return out;
    }
    static std::wstring registeredToolFile()
    {
        wchar_t path[kRegistryPathChars] = {};
        pathGetName(kPathToolFile, 0, path);
        return path;
    }
};

TEST_F(ToolLists, LoadingOrSavingForAChannelNotInUseOrWithoutAPathDoesNothing)
{
    ASSERT_EQ(guiGetTUDCnt(), 1);
    const std::string before = listed();
    // One channel is in use, so 5, 12 and -1 all name none. Loading answers them with 0 as if it
    // had worked, so only the unchanged list shows that nothing was read; saving gives -1 for such
    // a channel.
    for (long channel : {5L, 12L, -1L})
        EXPECT_EQ(guiLoadTolFile(channel, jobExampleFiles().tol.c_str(), 0, 0), 0) << channel;
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(guiSaveTolFile(0, nullptr), -2);
    EXPECT_EQ(guiSaveTolFile(13, scratch_.file(L"x.tol").c_str()), -1);
}

// A file that cannot be read, and one whose reader refuses a tool line (a diameter of 0, of
// -10, not a number, beyond any machine), leave the tools a run would cut with as they were.
TEST_F(ToolLists, AFailedLoadKeepsTheChannelsToolsAndFile)
{
    const std::string before = listed();
    const std::wstring file = registeredToolFile();
    // The length 5 is given explicitly because a plain literal would end at the zero byte. In the
    // "diameter 0" row a good T1 precedes the refused T4: lines already read may not reach the
    // channel's list either.
    const struct {
        const char* name;
        std::string text; // empty: no file at all
        long firstMessage;
    } cases[] = {
        {"missing file", "", -1988},
        {"not a text file", std::string("T4\0\x01\xff", 5), -1988},
        {"diameter 0", "T1 FLAT 10 60 25 1\nT4 FLAT 0 60 25 1\n", -1149},
        {"negative diameter", "T4 FLAT -10 60 25 1\n", -1149},
        {"not a number", "T4 FLAT abc 60 25 1\n", -1149},
        {"beyond any machine", "T4 FLAT 1e20 60 25 1\n", -1149},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the message list, so that reported() cannot find a message of the case before.
        msgRebuildFilteredList(0);
        const std::wstring path = scratch_.file(L"refused.tol");
        if (!c.text.empty())
            writeBytes(path, c.text);
        else
            std::remove(platToUtf8(path).c_str());
        EXPECT_LT(guiLoadTolFile(0, path.c_str(), 0, 0), 0);
        EXPECT_TRUE(reported(c.firstMessage));
        EXPECT_TRUE(reported(-1988)) << "the load names its file";
        EXPECT_EQ(listed(), before);
        EXPECT_EQ(registeredToolFile(), file);
    }
}

// A face mill needs the tile stock: in a grid or turning mode its file still loads, but the
// load reports -1159 for it and fails.
TEST_F(ToolLists, AFaceMillLoadedOutsideTheTileStockIsReported)
{
    const std::wstring file = scratch_.file(L"facemill.tol");
    writeBytes(file, "/1 STD_HOLDER 60 40\nT7 FACEMILL CIRCLE 10 /1\n<    FACEMILLSHANKTYPE_1 40 50\n"
                     "<    FACEMILLSHANK_POSZ 5\n<    FACEMILLTIP_POSX 24\n");
    // The mode the example job set up, kept both as the base of the cases and for restoring it at
    // the end.
    const int32_t tile = engState().ncEngineModeFlags;
    const struct {
        const char* name;
        int32_t modeFlags;
        int expected;
    } cases[] = {
        {"tile stock", tile, 0},
        {"three-axis grid", (tile & ~kModeMaskTileStock) | kModeGrid3Axis, -1},
        {"turning", tile | kModeTurning, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msgRebuildFilteredList(0);
        engState().ncEngineModeFlags = c.modeFlags;
        EXPECT_EQ(guiLoadTolFile(0, file.c_str(), 0, 0), c.expected);
        EXPECT_EQ(reported(-1159), c.expected != 0);
        // Holds for the failing cases too: unlike a refused tool line, a face mill in the wrong
        // mode has already replaced the list when the load returns -1.
        EXPECT_EQ(listed(), "T7");
    }
    engState().ncEngineModeFlags = tile;
}

TEST_F(ToolLists, SavedToolFileLoadsBackWithTheSameEntries)
{
    const std::wstring saved = scratch_.file(L"saved.tol");
    ASSERT_EQ(guiAddToollist(0, 3, 7, nullptr), 0);
    // A new entry has no kind or sizes. They are filled in by hand because the reader refuses a
    // diameter of 0, and the saved file could then not be loaded back.
    toolCurrentEntry()->kind = 90001;
    toolCurrentEntry()->dia = 12.0;
    toolCurrentEntry()->length = 40.0;
    toolCurrentEntry()->edgeLength = 20.0;
    ASSERT_EQ(guiSaveTolFile(0, saved.c_str()), 0);
    ASSERT_EQ(guiLoadTolFile(0, nullptr, 0, 0), 0);
    EXPECT_EQ(guiSetNextToolItem(0, 1, 0, nullptr), -1) << "the null path empties the lists";
    ASSERT_EQ(guiLoadTolFile(0, saved.c_str(), 0, 0), 0);
    // T7 was added at the front of the list, yet after saving and loading it stands last, in the
    // order of the numbers.
    EXPECT_EQ(listed(), "T1 T2 T3 T7");
    EXPECT_EQ(registeredToolFile(), saved);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 7, nullptr), 0);
    EXPECT_EQ(toolCurrentEntry()->dia, 12.0);
}

// The second argument chooses the move: 1 goes to the first entry, 2 to the next, 3 finds a T
// number and 4 a D number. Walking past the end clears the cursor, and a further step fails
// instead of starting again, but a search by number works from there.
TEST_F(ToolLists, CursorWalksTheListAndFindsEntries)
{
    ASSERT_EQ(guiSetNextToolItem(0, 1, 0, nullptr), 0);
    EXPECT_EQ(toolCurrentEntry()->number, 1);
    EXPECT_EQ(guiSetNextToolItem(0, 2, 0, nullptr), 0);
    EXPECT_EQ(guiSetNextToolItem(0, 2, 0, nullptr), 0);
    EXPECT_EQ(guiSetNextToolItem(0, 2, 0, nullptr), -1) << "past the last entry";
    EXPECT_EQ(toolCurrentEntry(), nullptr);
    EXPECT_EQ(guiSetNextToolItem(0, 2, 0, nullptr), -1);
    EXPECT_EQ(guiSetNextToolItem(0, 3, 3, nullptr), 0);
    EXPECT_EQ(toolCurrentEntry()->number, 3);
    EXPECT_EQ(guiSetNextToolItem(0, 4, 3, nullptr), -1) << "no D3";
    EXPECT_EQ(guiSetNextToolItem(0, 99, 0, nullptr), -1);
    EXPECT_EQ(guiSetNextToolItem(7, 1, 0, nullptr), -1);
    // The result is the reverse of what the name suggests: -1 says that T2 exists, 0 that the
    // number is free. A channel that does not exist also gives 0.
    EXPECT_EQ(guiExistToollist(0, 3, 2, nullptr), -1);
    EXPECT_EQ(guiExistToollist(0, 3, 4, nullptr), 0);
    EXPECT_EQ(guiExistToollist(-3, 3, 2, nullptr), 0);
}

TEST_F(ToolLists, AddingAnExistingToolResetsItInPlaceAndANewOneGoesFirst)
{
    ASSERT_EQ(guiAddToollist(0, 3, 2, nullptr), 0);
    const tagToolList* t2 = toolCurrentEntry();
    EXPECT_EQ(listed(), "T1 T2 T3");
    EXPECT_EQ(t2->number, 2);
    EXPECT_EQ(t2->letter, L'T');
    EXPECT_EQ(t2->dia, 0.0) << "its old values are gone";
    EXPECT_EQ(t2->holderNo, 0);

    const std::wstring longName(500, L'n');
    ASSERT_EQ(guiAddToollist(0, 3, -2, longName.c_str()), 0);
    // Cut to one character less than the field holds, which leaves room for the terminating zero.
    EXPECT_EQ(std::wstring(toolCurrentEntry()->name), longName.substr(0, kTxlNameChars - 1));
    ASSERT_EQ(guiAddToollist(0, 4, 3, nullptr), 0);
    EXPECT_EQ(listed(), "D3 T-2 T1 T2 T3");
    // A failed add also clears the cursor, so no later set can change the entry that was current
    // before.
    EXPECT_EQ(guiAddToollist(11, 3, 1, nullptr), -1);
    EXPECT_EQ(toolCurrentEntry(), nullptr);
}

TEST_F(ToolLists, SortedWalkVisitsOneLetterByAscendingNumber)
{
    for (long d : {3L, 1L, 2L})
        ASSERT_EQ(guiAddToollist(0, 4, d, nullptr), 0);
    std::vector<int> visited;
    // Second argument 0 starts the walk and 1 continues it; 1 is returned while there is an entry.
    // The D entries were added as 3, 1, 2 and are visited in ascending order without sorting the
    // list first.
    for (int more = guiSetSortToolList(0, 0, L'D'); more == 1; more = guiSetSortToolList(0, 1, L'D'))
        visited.push_back(toolCurrentEntry()->number);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(guiSetSortToolList(0, 1, L'D'), 0);
    EXPECT_EQ(guiSetSortToolList(0, 0, L'H'), 0) << "no H entries";

    guiSortToollist(0);
    EXPECT_EQ(listed(), "T1 T2 T3 D1 D2 D3"); // tools first, then by letter and number
}

} // namespace

namespace {

// The last argument says whether the change counts as commanded. With 1, the interpreter's tool
// number and T word follow the mounted tool; with 0, T1 is put in the station but the T word keeps
// its 3.
TEST_F(ToolLists, ManualToolChangeMountsTheToolAsATWordWould)
{
    guiSetManualTool(0, 3, 1);
    ASSERT_NE(toolChannelRecord(0).station.tool, nullptr);
    EXPECT_EQ(toolChannelRecord(0).station.tool->number, 3);
    EXPECT_EQ(ncToolState().currentToolNumber, 3);
    EXPECT_EQ(ncToolState().tWordValue, 3.0);
    guiSetManualTool(0, 1, 0);
    EXPECT_EQ(toolChannelRecord(0).station.tool->number, 1);
    EXPECT_EQ(ncToolState().tWordValue, 3.0) << "not commanded";
}

} // namespace
