// The NC line cache over the real program store: display columns, records that follow
// the store through edits, undo that gives the store back its text byte for byte, undo
// groups and their limit, the edit hints a view shifts its positions by, marks that are
// the store's, and edits refused while a run holds the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_text.h"
#include "nc_data.h"
#include "ncdata/nc_store_settings.h"
#include "ncpanes/nc_buffer.h"
#include "support/scratch_fixture.h"

namespace {

// One instance serves the whole process, so programs and marks would carry over from test to test
// if the fixture did not initialize it.
CNcDataManager& store() { return CNcDataManager::GetInstance(); }

// What a view is told.
class RecordingView : public CNcBufferView {
public:
    struct Change {
        int code, line;
        // Only the presence of a hint is recorded, not the pointer, so nothing here relies on the
        // hint living beyond the call.
        bool hasHint;
    };
    void OnBufferChanged(const CNcContext* hint, int code, int line) override { changes.push_back({code, line, hint != nullptr}); }
    void OnUndoGroupEnd(int editKind, const std::wstring& text) override { groupEnds.push_back({editKind, text}); }
    int GetHalfPageLines() const override { return 5; }
    int GetTopLine() const override { return top; }
    void ScrollToLine(int topLine, bool) override { top = topLine; }
    void ClearFindHighlight() override {}

    std::vector<Change> changes;
    std::vector<std::pair<int, std::wstring>> groupEnds;
    int top = 0;
};

class BusyHost : public CNcBufferHost {
public:
    // The tests set the bits directly; some of them make the buffer refuse edits and others do
    // not.
    uint32_t GetUiBusyFlags() const override { return busy; }
    uint32_t busy = 0;
};

class NcBuffer : public ScratchFolder {
protected:
    // The store, its settings and the line continuation switch are global, so each test starts by
    // setting them back. The base class runs first because it provides the folder that Load writes
    // to.
    void SetUp() override
    {
        ScratchFolder::SetUp();
        store().Initialize();
        ncStoreSettings() = NcStoreSettings{};
        prgText().lineContinuation = false;
        CNcBuffer::SetHost(&host_);
    }
    void TearDown() override
    {
        // The host is set for the class, not for one buffer, so it has to be withdrawn before
        // host_ is destroyed with the fixture.
        CNcBuffer::SetHost(nullptr);
        store().Initialize();
        ScratchFolder::TearDown();
    }
    // Puts one program into the store and shows it through buffer_. A failed ASSERT leaves only
    // this helper, and the calling test runs on. Tests that load repeatedly initialize the store
    // before each load.
    void Load(const std::string& text)
    {
        const std::wstring path = Path("prog.nc");
        WriteBytes(path, text);
        ASSERT_EQ(store().InsertData(0, -1), 0);
        ASSERT_EQ(store().Load(0, 0, path.c_str(), 0, 0), 0);
        buffer_.Attach(0, 0);
        buffer_.SetView(&view_);
        // Attach alone gives a single record; the records for the program's lines come with this
        // call.
        buffer_.Reload();
    }
    // Reads the store directly and not through the buffer, so an undo that mended only the cached
    // records would be noticed. Each line gets a line feed, which makes a split or joined line
    // show up in the comparison.
    static std::wstring StoreText()
    {
        std::wstring all, line;
        for (int i = 0; store().GetLine(0, 0, i, line); ++i)
            all += line + L"\n";
        return all;
    }
    // Every record agrees with the line it stands for.
    void ExpectRecordsFollowTheStore() const
    {
        // Stops here when the counts differ, so the loop below does not ask for lines that one
        // side lacks.
        ASSERT_EQ(buffer_.GetLineCount(), store().GetLineCount(0, 0));
        for (int line = 0; line < buffer_.GetLineCount(); ++line)
            EXPECT_EQ(buffer_.GetLineData(line).length, static_cast<int>(buffer_.GetLine(line).size())) << "line " << line;
    }

    BusyHost host_;
    RecordingView view_;
    // Declared last and therefore destroyed first, while the view it points to still exists.
    CNcBuffer buffer_;
};

// Tabs stop at every fourth column and the Japanese letter takes two. A column inside a character
// goes to its start up to the middle and to its end beyond it: the tab in "a\tb" covers columns 1
// to 4, so column 2 gives index 1 and column 3 gives index 2. Columns outside the text give 0 or
// the length.
TEST(NcColumns, TabsWideCharactersAndTheHalfOfACharacterDecideTheIndex)
{
    struct Case {
        const wchar_t* text;
        int column, index;
    } cases[] = {
        {L"a\tb", 0, 0}, {L"a\tb", 2, 1}, {L"a\tb", 3, 2}, {L"a\tb", 4, 2}, {L"a\tb", 9, 3},
        {L"a\x3042" L"b", 1, 1}, {L"a\x3042" L"b", 2, 1}, {L"a\x3042" L"b", 3, 2}, {L"a\x3042" L"b", 4, 3},
        {L"\x3042", 1, 0}, {L"", 5, 0}, {L"abc", -1, 0},
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(std::wcslen(c.text));
        EXPECT_EQ(TextColumnToIndex(c.text, length, c.column), c.index) << "column " << c.column;
    }
    // The way back from index to column. An index equal to the length gives the column after the
    // text, 5 for "a\tb", while an index beyond it gives 0.
    struct Back {
        const wchar_t* text;
        int index, column;
    } backs[] = {{L"a\tb", 1, 1}, {L"a\tb", 2, 4}, {L"a\tb", 3, 5}, {L"a\tb", 4, 0}, {L"\t\t", 2, 8},
                 {L"\x3042x", 1, 2}, {L"abc", 0, 0}};
    for (const Back& b : backs)
        EXPECT_EQ(TextIndexToColumn(b.text, static_cast<int>(std::wcslen(b.text)), b.index), b.column) << "index " << b.index;
}

TEST_F(NcBuffer, TheLineStoreGrowsByAThirdAndAtLeastTenRecords)
{
    struct Case {
        // 100 lines get 30 spare records. For 20 lines and for 1 line the minimum of ten applies,
        // which gives 30 and 11.
        int lines, capacity;
    } cases[] = {{100, 130}, {20, 30}, {1, 11}};
    for (const Case& c : cases) {
        store().Initialize();
        std::string text;
        for (int i = 0; i < c.lines; ++i)
            text += "G01 X" + std::to_string(i) + ".\n";
        Load(text);
        EXPECT_EQ(buffer_.GetLineCount(), c.lines);
        EXPECT_EQ(buffer_.GetCapacity(), c.capacity) << c.lines << " lines";
        ExpectRecordsFollowTheStore();
    }
}

TEST_F(NcBuffer, AFreshAttachHasOneRecordInTenAndAnEmptyProgramOneEmptyRecord)
{
    CNcBuffer fresh;
    // Nothing has been loaded at this place, and the buffer still offers one record without a
    // Reload.
    fresh.Attach(3, 7);
    EXPECT_EQ(fresh.GetCapacity(), 10);
    EXPECT_EQ(fresh.GetLineCount(), 1);
    ASSERT_EQ(store().InsertData(0, -1), 0);
    ASSERT_EQ(store().Load(0, 0, L"", 0, 1), 0);
    buffer_.Attach(0, 0);
    buffer_.Reload();
    EXPECT_EQ(buffer_.GetLineCount(), 1);
    EXPECT_EQ(buffer_.GetLineData(0).length, 0);
}

// Edits across lines, each checked against the store, then undone to the loaded text and
// redone to the edited one: the store's text is the same byte for byte each way.
TEST_F(NcBuffer, UndoGivesTheStoreBackItsTextAndRedoTheEditedOne)
{
    Load("O1000\nG90 G00 X0. Y0.\nG01 X10. F100.\n\tG02 X20. R5.\nM30\n");
    const std::wstring loaded = StoreText();
    struct Edit {
        bool insert;
        int line, column, endLine, endColumn;
        const wchar_t* text;
    } edits[] = {
        {true, 1, 4, 0, 0, L"G17 "},
        {true, 2, 0, 0, 0, L"N5 \nN6 G04 P1.\n"},
        {false, 1, 2, 3, 4, nullptr},
        {true, 0, 5, 0, 0, L"\n(\x3042\x3044)"},
        {false, 0, 0, 1, 0, nullptr},
        {true, 3, 6, 0, 0, L"Z"},
        {false, 3, 6, 3, 7, nullptr},
    };
    for (const Edit& e : edits) {
        int endLine = 0, endColumn = 0;
        // The last argument makes the insertion an undo group of its own; the tests that open a
        // group themselves pass false.
        const bool done = e.insert ? buffer_.InsertTextUndo(e.line, e.column, e.text, endLine, endColumn, kNcEditTyped, true)
                                   : buffer_.DeleteTextUndo(e.line, e.column, e.endLine, e.endColumn, kNcEditTyped);
        ASSERT_TRUE(done);
        ExpectRecordsFollowTheStore();
    }
    EXPECT_TRUE(buffer_.IsModified());
    const std::wstring edited = StoreText();
    // Without this check the comparisons after undo and redo would also pass if the edits had done
    // nothing.
    ASSERT_NE(edited, loaded);
    int column = 0, line = 0;
    // Each call takes back one group and returns false when none is left. The records are compared
    // after each step, so an error in the middle cannot be hidden by a later undo.
    while (buffer_.Undo(column, line))
        ExpectRecordsFollowTheStore();
    EXPECT_EQ(StoreText(), loaded);
    EXPECT_FALSE(buffer_.IsModified());
    while (buffer_.Redo(column, line))
        ExpectRecordsFollowTheStore();
    EXPECT_EQ(StoreText(), edited);
    EXPECT_TRUE(buffer_.IsModified());
}

TEST_F(NcBuffer, TypedCharactersMakeOneGroupPerWordAndABlankStartsTheNext)
{
    Load("G00\n");
    int column = 3, line = 0;
    for (wchar_t c : std::wstring(L"ab cd")) {
        // True lets the character join the group before it, and false starts a new one. The blank
        // passes false, so "ab" forms one group and " cd" the next.
        buffer_.BeginUndoGroup(c != L' ');
        int endLine = 0, endColumn = 0;
        ASSERT_TRUE(buffer_.InsertTextUndo(line, column, std::wstring(1, c), endLine, endColumn, kNcEditTyped, false));
        buffer_.EndUndoGroup(true);
        // The insertion reports where its text ends, and the next character is typed there.
        column = endColumn;
    }
    const auto& list = buffer_.GetUndoList();
    ASSERT_EQ(list.size(), 5u);
    const bool starts[] = {true, false, true, false, false};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].StartsGroup(), starts[i]) << i;
        EXPECT_FALSE(list[i].flags & kNcUndoOwnsText) << "one character is kept in the record";
    }
    // The view is told the text of the latest edit, not of the whole group it joined.
    EXPECT_EQ(view_.groupEnds.back(), (std::pair<int, std::wstring>{kNcEditTyped, L"d"}));
    // Takes back the blank, c and d together and puts the cursor after "G00ab", at column 5.
    ASSERT_TRUE(buffer_.Undo(column, line));
    EXPECT_EQ(buffer_.GetLine(0), L"G00ab");
    EXPECT_EQ(column, 5);
    ASSERT_TRUE(buffer_.Undo(column, line));
    EXPECT_EQ(buffer_.GetLine(0), L"G00");
}

TEST_F(NcBuffer, AFullUndoListDropsItsOldestGroupAndStaysModified)
{
    Load("X\n");
    int endLine = 0, endColumn = 0;
    buffer_.BeginUndoGroup(false);
    // Fills the list to its limit with a single group, so the oldest group is the entire list.
    for (int i = 0; i < kNcUndoLimit; ++i)
        ASSERT_TRUE(buffer_.InsertTextUndo(0, 0, L"ab", endLine, endColumn, kNcEditTyped, false));
    buffer_.EndUndoGroup(true);
    EXPECT_EQ(buffer_.GetUndoList().size(), static_cast<size_t>(kNcUndoLimit));
    ASSERT_TRUE(buffer_.InsertTextUndo(0, 0, L"Y", endLine, endColumn, kNcEditTyped, true));
    // One entry over the limit removes the whole group and not just its first entry, since a group
    // is undone as a unit. Only the new insertion is left.
    ASSERT_EQ(buffer_.GetUndoList().size(), 1u);
    EXPECT_TRUE(buffer_.GetUndoList()[0].StartsGroup());
    int column = 0, line = 0;
    ASSERT_TRUE(buffer_.Undo(column, line));
    EXPECT_FALSE(buffer_.Undo(column, line));
    // the text is not the loaded one, whatever the undo position says
    EXPECT_TRUE(buffer_.IsModified());
}

TEST_F(NcBuffer, DeletingWholeLinesRemovesTheirRecordsWhereTheRangeStarts)
{
    for (int startColumn : {0, 1}) {
        store().Initialize();
        Load("L0\nL1\nL2\nL3\nL4\nL5\nL6\n");
        buffer_.SetLineFlag(6, kNcLineBookmark, true);
        ASSERT_TRUE(buffer_.DeleteText(3, startColumn, 5, 2));
        EXPECT_EQ(buffer_.GetLineCount(), 5);
        EXPECT_EQ(buffer_.GetLine(3), startColumn == 0 ? L"" : L"L");
        ExpectRecordsFollowTheStore();
        // the bookmark of the last line went up with it
        EXPECT_EQ(buffer_.GetLineFlags(4) & kNcLineBookmark, kNcLineBookmark);
        EXPECT_EQ(view_.changes.back().code, kNcChangeLines);
    }
}

TEST(NcEditHints, PositionsFollowTheTextAroundAnEdit)
{
    struct Case {
        bool insert;
        int column, line, columnAfter, lineAfter;
    } cases[] = {
        // insertion from (3, 2) to (4, 4)
        {true, 9, 1, 9, 1}, {true, 3, 2, 3, 2}, {true, 5, 2, 6, 4}, {true, 1, 3, 1, 5},
        // deletion from (3, 2) to (4, 4)
        {false, 9, 1, 9, 1}, {false, 3, 2, 3, 2}, {false, 7, 2, 3, 2}, {false, 1, 3, 3, 2},
        {false, 2, 4, 3, 2}, {false, 6, 4, 5, 2}, {false, 6, 7, 6, 5},
    };
    const CNcInsert insert(3, 2, 4, 4);
    const CNcDelete remove(3, 2, 4, 4);
    for (const Case& c : cases) {
        // Adjust changes its arguments, so it works on copies and the messages can still name the
        // original position.
        int column = c.column, line = c.line;
        (c.insert ? static_cast<const CNcContext&>(insert) : remove).Adjust(column, line);
        EXPECT_EQ(column, c.columnAfter) << (c.insert ? "insert " : "delete ") << c.column << "," << c.line;
        EXPECT_EQ(line, c.lineAfter) << (c.insert ? "insert " : "delete ") << c.column << "," << c.line;
    }
}

TEST_F(NcBuffer, BreakpointsAndBookmarksAreTheStoresAndSurviveAReload)
{
    Load("O1\nG00 X1.\nM30\n");
    buffer_.SetLineFlag(1, kNcLineBreak, true);
    buffer_.SetLineFlag(2, kNcLineBookmark, true);
    EXPECT_EQ(store().IsBreakPoint(0, 0, 1), 1);
    EXPECT_EQ(store().IsBookmark(0, 0, 2), 1);
    EXPECT_EQ(view_.changes.back().code, kNcChangeMarks);
    // The records are built anew from the store, so a mark kept only in the buffer would be lost
    // here.
    buffer_.Reload();
    EXPECT_EQ(buffer_.GetLineFlags(1), kNcLineBreak);
    EXPECT_EQ(buffer_.GetLineFlags(2), kNcLineBookmark);
    buffer_.SetLineFlag(1, kNcLineBreak, false);
    EXPECT_EQ(store().IsBreakPoint(0, 0, 1), 0);
}

TEST_F(NcBuffer, EditsAreRefusedWhileARunOrAJobHoldsTheStore)
{
    Load("G00 X1.\n");
    const std::wstring before = StoreText();
    // Each of these bits is enough by itself to refuse an edit.
    for (uint32_t busy : {0x1u, 0x20000u, 0x80000000u}) {
        host_.busy = busy;
        int endLine = 0, endColumn = 0;
        // Loading may already have reported changes; clearing them makes the check below count
        // only what the refused edits report.
        view_.changes.clear();
        EXPECT_FALSE(buffer_.InsertTextUndo(0, 0, L"N1 ", endLine, endColumn, kNcEditTyped, true)) << busy;
        EXPECT_FALSE(buffer_.DeleteTextUndo(0, 0, 0, 3, kNcEditTyped)) << busy;
        EXPECT_TRUE(view_.changes.empty());
    }
    EXPECT_EQ(StoreText(), before);
    // A refusal must leave no undo entry, or a later undo would take back an edit that never
    // reached the store.
    EXPECT_TRUE(buffer_.GetUndoList().empty());
    EXPECT_FALSE(buffer_.IsModified());
    host_.busy = 0x100; // a busy bit that does not hold the store
    int endLine = 0, endColumn = 0;
    EXPECT_TRUE(buffer_.InsertTextUndo(0, 0, L"N1 ", endLine, endColumn, kNcEditTyped, true));
}

TEST_F(NcBuffer, TheExecutingLineIsCentredAndMovesWithItsMark)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "G01 X" + std::to_string(i) + ".\n";
    Load(text);
    buffer_.SetExecLine(20);
    EXPECT_EQ(buffer_.GetLineFlags(20) & kNcLineExec, kNcLineExec);
    EXPECT_EQ(view_.top, 15);
    buffer_.SetExecLine(3);
    EXPECT_EQ(buffer_.GetLineFlags(20) & kNcLineExec, 0);
    EXPECT_EQ(buffer_.GetLineFlags(3) & kNcLineExec, kNcLineExec);
    EXPECT_EQ(view_.top, 0);
    // -1 stands for no executing line: the old mark goes and no line gets one.
    buffer_.SetExecLine(-1);
    EXPECT_EQ(buffer_.GetLineFlags(3) & kNcLineExec, 0);
}

} // namespace
