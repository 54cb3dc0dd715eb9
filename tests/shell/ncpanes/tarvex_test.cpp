// The NC editor view over a program loaded into the engine's store: what a row draws
// (tab cells, wide characters, colours, the selection, the gutter), caret commands and
// the selection, typing and the editing commands with undo back to the store's text
// byte for byte, the clipboard, the input method's committed text, the positions an edit
// elsewhere shifts, marks that are the engine's, and the find commands' start positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/program_text.h"
#include "nc_data.h"
#include "ncdata/nc_store_settings.h"
#include "ncpanes/tarvex.h"
#include "support/scratch_fixture.h"

namespace {

using namespace ncview;
using Pos = CTarvex::Pos;

// The store is one instance for the whole process, so its programs, breakpoints and bookmarks
// would carry over from one test to the next. The fixture therefore calls Initialize on it both
// before and after a test.
CNcDataManager& store() { return CNcDataManager::GetInstance(); }

// Supplies the three flag words the view consults before it acts. The fields are public so that a
// test can switch a state on or off between two steps; the next query reads the new value, with no
// notification needed.
class UiState : public TxNcUiState {
public:
    uint32_t BusyFlags() const override { return busy; }
    uint32_t ViewFlags() const override { return view; }
    uint32_t ModeFlags() const override { return mode; }
    uint32_t busy = 0, view = 0, mode = 0;
};

// Gives the buffer its busy flags out of the same UiState the view uses. One assignment to
// ui_.busy thus reaches both the view's commands and the buffer's edits, and the two can't
// disagree. It keeps a reference, so the UiState has to outlive it.
class BufferHost : public CNcBufferHost {
public:
    explicit BufferHost(const UiState& ui) : m_ui(ui) {}
    uint32_t GetUiBusyFlags() const override { return m_ui.busy; }

private:
    const UiState& m_ui;
};

// The pane as the view sees it: records the searches and messages it is asked for.
class RecordingHost : public TxNcViewHost {
public:
    struct Find {
        int program, line, index;
        bool backward;
        bool operator==(const Find&) const = default;
    };
    void NotifyActive() override {}
    void FindText(int program, int line, int index, bool backward) override { finds.push_back({program, line, index, backward}); }
    // Answers true, as if a dialog had opened. The find test relies on this answer: after it, the
    // view is expected to show its selection even without the focus.
    bool ShowFindDialog(const std::wstring& text) override
    {
        findDialogText = text;
        return true;
    }
    void ShowExecLine() override { ++execShown; }
    void ShowLine(int, int line, bool, bool) override { shownLine = line; }
    void ClearBreakpoints() override {}
    void ClearBookmarks() override {}
    void ReloadDocument() override {}
    bool AskRenumbering() override { return false; }
    void ShowMessage(UINT id) override { messages.push_back(id); }
    void ShowErrorList() override {}
    void RedrawViews() override {}
    void OpenEditorSettings() override {}
    void OpenCodeList() override {}
    // Notes the key and declines it, so the view's PreTranslateMessage can report such a key as
    // not taken. A key that turns up in mainKeys is one the view passed on.
    bool TranslateMainKey(WPARAM key, bool, bool) override
    {
        mainKeys.push_back(key);
        return false;
    }

    std::vector<Find> finds;
    std::wstring findDialogText;
    std::vector<UINT> messages;
    std::vector<WPARAM> mainKeys;
    int execShown = 0;
    int shownLine = -1;
};

// What a toolkit does for the view, as far as the tests need: counts the repaints it is
// asked for, and plays a drag of text out of the view as a drop into the same view at
// dropAt would go (the text inserted at the drop caret, a move reported).
class ScriptedPeer : public TxViewWidgetPeer {
public:
    explicit ScriptedPeer(CTarvex& view) : m_view(view) {}
    void Invalidate(const CRect*) override {}
    // Counting these calls lets a test tell a scroll done in several painted steps from one done
    // at once.
    void Update() override { ++updates; }
    void CaretChanged() override {}
    void ScrollBarChanged(int) override {}
    void Capture(bool) override {}
    // There is no real window system here to send the focus message, so the peer delivers it to
    // the view itself.
    void Focus() override { m_view.SendMessage(WM_SETFOCUS); }
    // Measuring with the recording DC gives fixed cell sizes, 8 by 16 pixels with the default
    // font. The pixel arithmetic in these tests depends on that.
    std::unique_ptr<CDC> MeasuringDC() override { return std::make_unique<CRecordingDC>(); }
    // Client and screen coordinates are the same here, so dropAt can be given as a plain client
    // point.
    CPoint ClientToScreen(CPoint point) const override { return point; }
    // Runs the whole drag inside the call, while the view waits for the effect. The insertion
    // happens first; the returned DROPEFFECT_MOVE then tells the view to take the dragged text out
    // of its old place. A drag that doesn't allow a move, or a point where no drop caret can be
    // shown, ends with DROPEFFECT_NONE and no change to the text.
    int DragText(const std::wstring& text, int effects) override
    {
        // Recorded before the checks, so a test can see what was dragged even when the drop is
        // refused.
        dragged = text;
        if (!(effects & DROPEFFECT_MOVE) || !m_view.ShowDropCaret(dropAt))
            return DROPEFFECT_NONE;
        m_view.HideDropCaret();
        // The drop position is still readable after its caret is hidden. It is copied before the
        // insertion, because an edit shifts the positions the view keeps.
        const Pos at = m_view.GetDropPos();
        int endLine = 0, endColumn = 0;
        m_view.GetBuffer()->InsertTextUndo(at.line, at.col, text, endLine, endColumn, kNcEditDrop, false);
        return DROPEFFECT_MOVE;
    }
    // Answers at once with the command stored in chosen, so a test must set chosen before it sends
    // the right button press. Items with id 0 carry no command and are left out of offered, which
    // describes the latest menu alone because it is cleared first.
    UINT PopupMenu(const std::vector<std::pair<UINT, std::wstring>>& items, CPoint) override
    {
        offered.clear();
        for (const auto& item : items)
            if (item.first != 0)
                offered.push_back(item.first);
        return chosen;
    }

    int updates = 0;
    std::vector<UINT> offered; // the commands of the last context menu
    UINT chosen = 0;           // the command the user picks from it
    std::wstring dragged;
    CPoint dropAt;

private:
    CTarvex& m_view;
};

// A step of a scenario: a command, or characters typed one by one (L'\r' is Enter).
using Step = std::variant<UINT, std::wstring>;

// Fixture for the view tests: one buffer and one view over channel 0 of the engine's store, with a
// recording host in place of the pane. A test loads a program, drives the view with commands and
// window messages, then compares the store's text, the caret and selection, or what was drawn.
class NcEditorView : public ScratchFolder {
protected:
    // Puts back the process-wide state that a test may have changed: the store and its settings,
    // line continuation, the shared editor settings (fonts, gutter) and the modifier keys. The
    // base class goes first because Load writes its program files into the folder it provides.
    // Buffer host and UI state are registered before the view gets its handle.
    void SetUp() override
    {
        ScratchFolder::SetUp();
        store().Initialize();
        ncStoreSettings() = NcStoreSettings{};
        prgText().lineContinuation = false;
        TxNcEditorSettings::Shared() = TxNcEditorSettings{};
        CNcBuffer::SetHost(&bufferHost_);
        CTarvex::SetUiState(&ui_);
        TxSetKeyModifiers(false, false);
        ASSERT_TRUE(view_.CreateHandle());
        view_.SetHost(&host_);
        view_.SetClientSize(640, 320); // 20 rows of 16 pixels, cells 8 pixels wide
    }
    // Tears down in reverse: the window goes while its hosts are still registered, then the two
    // static pointers are cleared. They point at members of this fixture, which are gone by the
    // next test, so leaving them set would make later calls use dead objects.
    void TearDown() override
    {
        view_.DestroyWindow();
        CTarvex::SetUiState(nullptr);
        CNcBuffer::SetHost(nullptr);
        store().Initialize();
        ScratchFolder::TearDown();
    }
    // Writes the text to a scratch file and takes the engine's own loading path, so line ends are
    // treated as for a real program. The buffer is attached and reloaded last, once the store has
    // the text. A failed ASSERT here leaves just this helper and not the calling test, which then
    // goes on without the program.
    void Load(const std::string& text, int program = 0)
    {
        const std::wstring path = Path("prog" + std::to_string(program) + ".nc");
        WriteBytes(path, text);
        // Adds a further program to channel 0 on each call. A test that loads repeatedly has to
        // call Initialize on the store first, or program 0 would be the one from the earlier load.
        ASSERT_EQ(store().InsertData(0, -1), 0);
        ASSERT_EQ(store().Load(0, program, path.c_str(), 0, 0), 0);
        view_.AttachBuffer(buffer_, 0, program);
        buffer_.Reload();
    }
    // Wide characters go in as the store's text (the program files here are plain ASCII).
    void SetLine(int line, const std::wstring& text)
    {
        // The text goes straight to the store, past the buffer, so the buffer must be reloaded to
        // pick it up.
        ASSERT_TRUE(store().SetLineText(0, 0, line, text));
        buffer_.Reload();
    }
    // Joins the store's lines, read until GetLine reports no more, and puts a line feed after each
    // one. A final empty line thus shows as an extra line feed: "G00\nM30\n\n" stands for three
    // lines, the last one empty.
    static std::wstring StoreText(int program = 0)
    {
        std::wstring all, line;
        for (int i = 0; store().GetLine(0, program, i, line); ++i)
            all += line + L"\n";
        return all;
    }
    // Feeds the steps through the routes the application uses: commands by OnCmdMsg, text as one
    // WM_CHAR per character. The result of a command is ignored on purpose, so a refused command
    // passes quietly and the test judges it by its effect.
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            if (const UINT* command = std::get_if<UINT>(&step))
                view_.OnCmdMsg(*command, CN_COMMAND, nullptr);
            else
                for (wchar_t c : std::get<std::wstring>(step))
                    view_.SendMessage(WM_CHAR, c == L'\r' ? 13 : c);
        }
    }
    void Focus() { view_.SendMessage(WM_SETFOCUS); }
    // The client point of a text position, and of a row's line-number zone.
    LPARAM TextPoint(Pos pos)
    {
        return MAKELPARAM(view_.GetMarkWidth() + view_.GetGutterWidth() + pos.col * 8 + 2, (pos.line - view_.GetTopLine()) * 16 + 4);
    }
    // Uses the icon's size and not the whole mark width, so the point falls just right of the icon
    // and still left of the text. The column plays no part here.
    LPARAM LineZonePoint(int line) { return MAKELPARAM(view_.GetMarkSize() + 3, (line - view_.GetTopLine()) * 16 + 4); }
    // The caret at pos with nothing selected, as a click puts it.
    void Click(Pos pos)
    {
        // The same point as TextPoint gives. A press and a release without Shift or a move between
        // them collapse whatever was selected, which is why the tests use this to start from a
        // known state.
        const LPARAM at = MAKELPARAM(view_.GetMarkWidth() + view_.GetGutterWidth() + pos.col * 8 + 2,
                                     (pos.line - view_.GetTopLine()) * 16 + 4);
        view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        view_.SendMessage(WM_LBUTTONUP, 0, at);
    }
    // The text runs one row draws, joined, and the first run's left edge.
    std::wstring DrawnRow(int row, CRecordingDC* out = nullptr)
    {
        CRecordingDC dc;
        view_.Paint(dc);
        std::wstring text;
        const int textLeft = view_.GetMarkWidth() + view_.GetGutterWidth();
        for (const CRecordingDC::Text& run : dc.texts)
            if (run.y == row * 16 && run.x >= textLeft)
                text += run.text;
        // Handed over after the joining loop, since the move empties the local recording.
        if (out)
            *out = std::move(dc);
        return text;
    }

    // The order of these members matters. bufferHost_ keeps a reference to ui_ and so comes after
    // it, and view_ comes after the buffer it is attached to, so it is destroyed first.
    UiState ui_;
    BufferHost bufferHost_{ui_};
    RecordingHost host_;
    CNcBuffer buffer_;
    CTarvex view_;
};

// Tab stops lie four columns apart. In "A\tB" the A takes column 0, the tab fills columns 1 to 3
// and B stands in column 4, so the width is 5. Two tabs and a semicolon give 4 + 4 + 1 = 9. A tab
// is drawn as a caret sign followed by blanks.
TEST_F(NcEditorView, ATabFillsItsCellsToTheNextStopAndAWideCharacterTakesTwoColumns)
{
    // The two "-" lines are placeholders that SetLine replaces with wide characters.
    Load("A\tB\n-\n\t\t;\n-\n");
    SetLine(1, L"\xFF27" L"01");
    SetLine(3, L"X\x3000Y");
    struct Row {
        int line;
        const wchar_t* drawn; // what the row shows
        int width;            // the line's width in columns, where End puts the caret
    } rows[] = {
        {0, L"A^  B", 5},
        {1, L"\xFF27" L"01", 4},
        {2, L"^   ^   ;", 9},
        {3, L"X\x25A1Y", 4}, // the ideographic space shows as a square and is two columns wide
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DrawnRow(r.line), r.drawn) << "line " << r.line;
        Focus();
        view_.GoToLine(r.line, false);
        Run({kEnd});
        EXPECT_EQ(view_.GetCaret(), (Pos{r.width, r.line}));
        // Checks the caret in pixels as well as in columns. No gutter width is added, so this
        // holds while the gutter is zero wide, as it is under the settings SetUp restores.
        EXPECT_EQ(view_.GetCaretState().pos.x, view_.GetMarkWidth() + r.width * 8) << "line " << r.line;
    }
    // The full-width letter's run advances two cells, the digits one.
    CRecordingDC dc;
    DrawnRow(1, &dc);
    bool found = false;
    for (const CRecordingDC::Text& run : dc.texts)
        if (run.y == 16 && run.text.find(L'\xFF27') == 0) {
            // dx holds the advance of each character in the run, so its first entry is the
            // full-width letter: 2 cells of 8 pixels.
            ASSERT_GE(run.dx.size(), 1u);
            EXPECT_EQ(run.dx[0], 16);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(NcEditorView, CaretCommandsMoveAndSelectAsTheUserExpects)
{
    // Lines: 0 "G01 X100. Y20.", 1 "M3", 2 "G00 Z5. (CUT)", 3 "A\tB", 4 "  N10 G04", 5 "M30"
    const std::string program = "G01 X100. Y20.\nM3\nG00 Z5. (CUT)\nA\tB\n  N10 G04\nM30\n";
    // Positions are {column, line}. selFrom is the anchor and selTo the moving end, so selFrom can
    // lie behind selTo in the text. After a plain move all three positions agree. For the tab line
    // "A\tB" the caret can stand at columns 0, 1, 4 and 5; coming down at column 3 it goes to 4,
    // which is nearer than 1, while the wish for column 3 is kept for the line below.
    struct Case {
        const char* name;
        Pos start;
        std::vector<Step> steps;
        Pos caret, selFrom, selTo;
    } cases[] = {
        {"down keeps the desired column over a short line", {7, 0}, {kDown, kDown}, {7, 2}, {7, 2}, {7, 2}},
        {"down over the short line stops at its end", {7, 0}, {kDown}, {2, 1}, {2, 1}, {2, 1}},
        {"down into a tab snaps to the nearer boundary", {3, 2}, {kDown}, {4, 3}, {4, 3}, {4, 3}},
        {"down keeps the desired column through a tab", {3, 2}, {kDown, kDown}, {3, 4}, {3, 4}, {3, 4}},
        {"down on the last line stays", {1, 5}, {kDown}, {1, 5}, {1, 5}, {1, 5}},
        {"left at the program start stays", {0, 0}, {kLeft}, {0, 0}, {0, 0}, {0, 0}},
        {"right at the end of the last line stays", {3, 5}, {kRight}, {3, 5}, {3, 5}, {3, 5}},
        {"left at a line start goes to the previous end", {0, 1}, {kLeft}, {14, 0}, {14, 0}, {14, 0}},
        {"right over a tab jumps to the stop", {1, 3}, {kRight}, {4, 3}, {4, 3}, {4, 3}},
        {"word right stops at the next word", {0, 0}, {kWordRight}, {4, 0}, {4, 0}, {4, 0}},
        {"word left goes to the word start", {9, 0}, {kWordLeft}, {4, 0}, {4, 0}, {4, 0}},
        {"word left at the program start changes nothing", {0, 0}, {kWordLeft}, {0, 0}, {0, 0}, {0, 0}},
        {"home goes to the first word, again to column 0", {6, 4}, {kHome}, {2, 4}, {2, 4}, {2, 4}},
        {"home twice", {6, 4}, {kHome, kHome}, {0, 4}, {0, 4}, {0, 4}},
        {"extended moves select from the anchor", {4, 0}, {kRightExtend, kRightExtend, kDownExtend}, {2, 1}, {4, 0}, {2, 1}},
        {"a plain left collapses to the selection start", {4, 0}, {kRightExtend, kRightExtend, kLeft}, {4, 0}, {4, 0}, {4, 0}},
        {"a plain right collapses to the selection end", {4, 0}, {kRightExtend, kRightExtend, kRight}, {6, 0}, {6, 0}, {6, 0}},
        {"program end and start", {2, 2}, {kProgramEnd}, {3, 5}, {3, 5}, {3, 5}},
        {"tab in overwrite mode moves to the next stop", {1, 0}, {kOverwrite, kTab, kOverwrite}, {4, 0}, {4, 0}, {4, 0}},
        {"shift+tab goes back to the previous stop", {6, 0}, {kUntab}, {4, 0}, {4, 0}, {4, 0}},
        {"shift+tab on a stop goes one stop further", {4, 0}, {kUntab}, {0, 0}, {0, 0}, {0, 0}},
        {"select all keeps the anchor for the next extended move", {2, 1}, {kSelectAll}, {3, 5}, {0, 0}, {3, 5}},
        {"an extended move after select all extends from the old anchor", {2, 1}, {kSelectAll, kLeftExtend}, {2, 5}, {2, 1}, {2, 5}},
    };
    // The program is loaded once and shared by all the cases, so a case must not leave anything
    // behind. That is why the overwrite case switches the mode on and then off again.
    Load(program);
    Focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(c.start);
        // Makes sure the click landed where the case starts, so that a wrong click isn't mistaken
        // for a wrong command.
        ASSERT_EQ(view_.GetCaret(), c.start);
        Run(c.steps);
        EXPECT_EQ(view_.GetCaret(), c.caret);
        EXPECT_EQ(view_.GetSelFrom(), c.selFrom);
        EXPECT_EQ(view_.GetSelTo(), c.selTo);
    }
}

TEST_F(NcEditorView, PlainVerticalMovesStartFromTheSelectionsNearEnd)
{
    std::string program;
    for (int i = 0; i < 10; ++i)
        program += "G01 X10. Y20.\n";
    Load(program);
    Focus();
    // anchor (2, 4) below the caret (6, 1)
    Click({2, 4});
    // Shift makes the press extend the selection from the anchor the click before it set.
    view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(view_.GetMarkWidth() + 6 * 8 + 2, 1 * 16 + 4));
    view_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(view_.GetMarkWidth() + 6 * 8 + 2, 1 * 16 + 4));
    ASSERT_EQ(view_.GetSelFrom(), (Pos{2, 4}));
    ASSERT_EQ(view_.GetSelTo(), (Pos{6, 1}));
    Run({kDown});
    EXPECT_EQ(view_.GetCaret().line, 5);
    // The selection is built again because the move down has collapsed it.
    Click({2, 4});
    view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(view_.GetMarkWidth() + 6 * 8 + 2, 1 * 16 + 4));
    view_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(view_.GetMarkWidth() + 6 * 8 + 2, 1 * 16 + 4));
    Run({kUp});
    EXPECT_EQ(view_.GetCaret().line, 0);
}

TEST_F(NcEditorView, PagingNeverPutsTheTopLinePastTheLastLine)
{
    std::string program;
    for (int i = 0; i < 30; ++i)
        program += "N" + std::to_string(i) + " G01 X1.\n";
    Load(program);
    Focus();
    Run({kPageDown});
    EXPECT_EQ(view_.GetTopLine(), 19);
    EXPECT_EQ(view_.GetCaret().line, 19);
    Run({kPageDown, kPageDown});
    EXPECT_EQ(view_.GetTopLine(), 29);
    EXPECT_EQ(view_.GetCaret().line, 29);
    Run({kPageUp});
    EXPECT_EQ(view_.GetTopLine(), 10);
    EXPECT_EQ(view_.GetCaret().line, 10);
}

// Each edit runs in a view over the program, then undo runs to the start: the store holds
// the loaded text byte for byte again.
TEST_F(NcEditorView, EditsChangeTheStoreAndUndoGivesItsTextBackByteForByte)
{
    const std::string program = "O1000\nG90 G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n";
    // An empty after text means that the steps must leave the program as it was loaded. undoSteps
    // is the exact number of undo groups: typing "G01 X" gives two, because the blank begins a new
    // group together with the X that follows it.
    struct Case {
        const char* name;
        Pos caret;
        std::vector<Step> steps;
        std::wstring after; // the whole store text after the steps
        int undoSteps;      // undo commands back to the loaded text
    } cases[] = {
        {"typing a word and a blank word: two undo groups", {0, 5}, {std::wstring(L"G01 X")},
         L"O1000\nG90 G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\nG01 XM30\n", 2},
        {"enter splits the line", {3, 1}, {std::wstring(L"\r")},
         L"O1000\nG90\n G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
        {"backspace at a line start joins it to the previous", {0, 2}, {kBackspace},
         L"O1000\nG90 G00 X0. Y0.  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
        {"backspace at the program start changes nothing", {0, 0}, {kBackspace}, L"", 0},
        {"delete at the end of the last line changes nothing", {3, 5}, {kDelete}, L"", 0},
        {"delete removes the character at the caret", {0, 0}, {kDelete},
         L"1000\nG90 G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
        {"typing over a selection replaces it in one step", {0, 1}, {kEndExtend, std::wstring(L"M5")},
         L"O1000\nM5\n  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
        {"overwrite replaces the character under the caret", {1, 0}, {kOverwrite, std::wstring(L"9"), kOverwrite},
         L"O9000\nG90 G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
        {"a tab goes in at the caret", {0, 5}, {kTab}, L"O1000\nG90 G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\n\tM30\n", 1},
        {"block indent skips the line the selection ends at the start of", {0, 1}, {kDownExtend, kDownExtend, kTab},
         L"O1000\n\tG90 G00 X0. Y0.\n\t  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
        {"block outdent takes two blanks and a tab, or four blanks", {0, 2}, {kDownExtend, kDownExtend, kDownExtend, kUntab},
         L"O1000\nG90 G00 X0. Y0.\nG01 X10.\n  Z-1.\n(FACE)\nM30\n", 1},
        {"cut removes the selection", {0, 0}, {kDownExtend, kCut},
         L"G90 G00 X0. Y0.\n  G01 X10.\n      Z-1.\n\t(FACE)\nM30\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Load adds a program on each call, so the store is emptied before the next case.
        store().Initialize();
        Load(program);
        const std::wstring loaded = StoreText();
        Focus();
        Click(c.caret);
        Run(c.steps);
        EXPECT_EQ(StoreText(), c.after.empty() ? loaded : c.after);
        EXPECT_EQ(buffer_.IsModified(), c.undoSteps > 0);
        // CanUndo is checked before each undo and must be false after the last one. Together this
        // proves the number of groups to be neither smaller nor larger than the case says.
        for (int i = 0; i < c.undoSteps; ++i) {
            EXPECT_TRUE(buffer_.CanUndo()) << "undo " << i;
            Run({kUndo});
        }
        EXPECT_FALSE(buffer_.CanUndo());
        EXPECT_EQ(StoreText(), loaded);
        EXPECT_FALSE(buffer_.IsModified());
        if (c.undoSteps > 0) {
            // Redo has to lead back to the edited text as well, so both directions of the undo
            // list are covered.
            while (buffer_.CanRedo())
                Run({kRedo});
            EXPECT_EQ(StoreText(), c.after);
        }
    }
}

TEST_F(NcEditorView, EnterInOverwriteModeMovesDownExceptOnTheLastLine)
{
    Load("G00\nM30\n");
    Focus();
    Click({2, 0});
    Run({kOverwrite, std::wstring(L"\r")});
    EXPECT_EQ(view_.GetCaret(), (Pos{0, 1}));
    EXPECT_EQ(StoreText(), L"G00\nM30\n");
    Run({kEnd, std::wstring(L"\r")});
    EXPECT_EQ(StoreText(), L"G00\nM30\n\n");
}

TEST_F(NcEditorView, PasteTurnsEveryLineEndIntoOneLineFeed)
{
    Load("M30\n");
    Focus();
    TxGetClipboard().SetText(L"X\r\nY\rZ");
    Run({kPaste});
    EXPECT_EQ(StoreText(), L"X\nY\nZM30\n");
    EXPECT_EQ(view_.GetCaret(), (Pos{1, 2}));
    // copy puts the selection's text with line feeds between its lines
    Click({0, 0});
    Run({kDownExtend, kRightExtend, kCopy});
    std::wstring copied;
    ASSERT_TRUE(TxGetClipboard().GetText(copied));
    EXPECT_EQ(copied, L"X\nY");
}

TEST_F(NcEditorView, EditsAreRefusedOnReadOnlyLinesAndDuringARun)
{
    Load("G00 X1.\nM30\n");
    Focus();
    Click({0, 0});
    // The same flag reaches the view through ui_ and the buffer through bufferHost_.
    ui_.busy = 0x1; // a run holds the store
    Run({std::wstring(L"G"), kDelete, kBackspace, kTab, kPaste, kUndo, kToggleBreak});
    // The mark column normally toggles a breakpoint, so the mouse route has to be tried as well as
    // the kToggleBreak command.
    view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4)); // a press in the mark column
    view_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(StoreText(), L"G00 X1.\nM30\n");
    EXPECT_FALSE(store().IsBreakPoint(0, 0, 0));
    // finding still works during a run
    Run({kFindNext});
    EXPECT_EQ(host_.finds.size(), 1u);
    ui_.busy = 0;
    // With the flag cleared, typing works again at once, which shows that the refusals left no
    // lasting state.
    Run({std::wstring(L"N")});
    EXPECT_EQ(StoreText(), L"NG00 X1.\nM30\n");
}

// Committed text is grouped for undo just like typed text. "G01" and the blank with the wide X
// form two groups, so the first undo leaves "G01M30". The column is 3 + 1 + 2 = 6.
TEST_F(NcEditorView, TheInputMethodsCommittedTextIsTypedAtTheCaret)
{
    Load("M30\n");
    Focus();
    view_.InsertCommittedText(L"G01 \xFF38");
    EXPECT_EQ(StoreText(), L"G01 \xFF38M30\n");
    EXPECT_EQ(view_.GetCaret(), (Pos{6, 0})); // the full-width X takes two columns
    Run({kUndo});
    EXPECT_EQ(StoreText(), L"G01M30\n");
    Run({kUndo});
    EXPECT_EQ(StoreText(), L"M30\n");
}

// An edit the view did not make (another view's, a drop) shifts what the view keeps.
TEST_F(NcEditorView, AnEditElsewhereShiftsTheCaretTheSelectionAndTheTopLine)
{
    std::string program;
    for (int i = 0; i < 40; ++i)
        program += "N" + std::to_string(i) + " X1.\n";
    Load(program);
    Focus();
    view_.ScrollToLine(10, true);
    Click({2, 12});
    Run({kRightExtend, kRightExtend});
    int endLine = 0, endColumn = 0;
    ASSERT_TRUE(buffer_.InsertTextUndo(3, 0, L"G04 P1.\nG04 P2.\n", endLine, endColumn, kNcEditDrop, true));
    EXPECT_EQ(view_.GetTopLine(), 12);
    EXPECT_EQ(view_.GetCaret(), (Pos{4, 14}));
    EXPECT_EQ(view_.GetSelFrom(), (Pos{2, 14}));
    // on the caret's own line, before it
    ASSERT_TRUE(buffer_.InsertTextUndo(14, 0, L"/", endLine, endColumn, kNcEditDrop, true));
    EXPECT_EQ(view_.GetCaret(), (Pos{5, 14}));
    // a deletion around the caret collapses it to the range's start
    ASSERT_TRUE(buffer_.DeleteTextUndo(13, 1, 15, 0, kNcEditDrop));
    EXPECT_EQ(view_.GetCaret(), (Pos{1, 13}));
    EXPECT_EQ(view_.GetSelFrom(), (Pos{1, 13}));
}

TEST_F(NcEditorView, AMarkColumnClickTogglesTheEnginesBreakpointAndTheIconShowsIt)
{
    Load("G00 X1.\nG01 X2.\nM30\n");
    Focus();
    const LPARAM line1 = MAKELPARAM(4, 16 + 4);
    // The first click sets the breakpoint and the second clears it. After both, the store, the
    // buffer's line flag and the painted icon have to agree, so a view that kept marks of its own
    // would be found out.
    for (bool expected : {true, false}) {
        view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, line1);
        view_.SendMessage(WM_LBUTTONUP, 0, line1);
        EXPECT_EQ(store().IsBreakPoint(0, 0, 1) != 0, expected);
        EXPECT_EQ((buffer_.GetLineFlags(1) & kNcLineBreak) != 0, expected);
        EXPECT_EQ(view_.GetCaret(), (Pos{0, 1}));
        CRecordingDC dc;
        view_.Paint(dc);
        // The icon drawn is recognised by its colour and by lying within pixels 16 to 32, the band
        // of row 1. The image has to be fetched first to know that colour.
        const std::unique_ptr<TxIcon> breakpoint = CTarvex::MarkImages().GetIcon(kMarkIconBreak);
        ASSERT_NE(breakpoint, nullptr) << "the mark icons were read";
        bool icon = false;
        for (const CRecordingDC::Icon& drawn : dc.icons)
            icon = icon || (drawn.icon.colour == breakpoint->colour && drawn.rect.top >= 16 && drawn.rect.bottom <= 32);
        EXPECT_EQ(icon, expected);
    }
    Run({kToggleBookmark});
    EXPECT_TRUE(store().IsBookmark(0, 0, 1));
}

TEST_F(NcEditorView, TheExecutionLineIsCentredWithoutMovingTheCaret)
{
    std::string program;
    for (int i = 0; i < 60; ++i)
        program += "N" + std::to_string(i) + " X1.\n";
    Load(program);
    Focus();
    Click({1, 2});
    // Switched on beforehand so that the check below can show that setting the execution line
    // switches it off.
    view_.SetShowSelWithoutFocus(true);
    buffer_.SetExecLine(40);
    EXPECT_EQ(view_.GetTopLine(), 30);
    EXPECT_EQ(view_.GetCaret(), (Pos{1, 2}));
    EXPECT_FALSE(view_.IsShowingSelWithoutFocus());
    EXPECT_TRUE(buffer_.GetLineFlags(40) & kNcLineExec);
    // the execution line here command hands the caret's line to the engine
    Click({0, 35});
    Run({kExecHere});
    int file = -1, line = -1;
    ASSERT_TRUE(store().GetExecLine(0, file, line));
    EXPECT_EQ(line, 35);
    EXPECT_EQ(host_.execShown, 1);
}

TEST_F(NcEditorView, FindBackwardStartsAtTheFoundTextsStart)
{
    Load("G00 X1.\nG03 X2. R1.\nG03 X3. R1.\n");
    Focus();
    Click({2, 0});
    Run({kFindNext});
    view_.SelectRange(1, 0, 3); // the pane selects the hit
    Run({kFindPrev});
    const RecordingHost::Find expected[] = {{0, 0, 2, false}, {0, 1, 0, true}};
    ASSERT_EQ(host_.finds.size(), 2u);
    EXPECT_EQ(host_.finds[0], expected[0]);
    EXPECT_EQ(host_.finds[1], expected[1]);
    // a selection within one line becomes the find dialog's text
    Run({kFind});
    EXPECT_EQ(host_.findDialogText, L"G03");
    EXPECT_TRUE(view_.IsShowingSelWithoutFocus());
}

// The gutter is as many 8-pixel digits wide as the line count needs, plus 13 pixels. Enter takes
// the count from 99 to 100, so the width goes from 29 to 37 pixels. All the text moves to the
// right with it, so repainting just the changed lines would leave the others at the old edge.
TEST_F(NcEditorView, TheGutterWidensWithTheHundredthLineAndRepaintsEverything)
{
    TxNcEditorSettings::Shared().showOption = 2;
    // The settings are shared by all views, and this view takes up a change to them when it is
    // told to.
    view_.ApplyEditorSettings();
    std::string program;
    for (int i = 0; i < 99; ++i)
        program += "X1.\n";
    program.pop_back();
    program.pop_back(); // 98 full lines and "X1"
    Load(program);
    ASSERT_EQ(buffer_.GetLineCount(), 99);
    EXPECT_EQ(view_.GetGutterWidth(), 2 * 8 + 13);
    Focus();
    Run({kProgramEnd});
    CRecordingDC dc;
    // Painting empties the invalid area, so what is found in it afterwards comes from the Enter
    // alone.
    view_.Paint(dc);
    ASSERT_EQ(view_.GetInvalidRect(), CRect{});
    Run({std::wstring(L"\r")});
    EXPECT_EQ(view_.GetGutterWidth(), 3 * 8 + 13);
    EXPECT_EQ(view_.GetInvalidRect(), (CRect{0, 0, 640, 320}));
}

TEST_F(NcEditorView, ColoursFollowTheWordsTheSelectionAndTheReadOnlyLines)
{
    Load("G01 X10. (CUT)\nM30\n");
    // without the focus the selection is not drawn
    view_.SelectRange(0, 0, 3);
    CRecordingDC dc;
    DrawnRow(0, &dc);
    // Reads the background of the first run in row 0 that begins with the given character, or a
    // marker value if there is none. It captures dc by reference, so after a second DrawnRow it
    // reads the newer picture.
    const auto backOf = [&](wchar_t first) {
        for (const CRecordingDC::Text& run : dc.texts)
            if (run.y == 0 && !run.text.empty() && run.text[0] == first)
                return run.back;
        return COLORREF(0xFFFFFFFE);
    };
    const TxNcEditorSettings& s = TxNcEditorSettings::Shared();
    EXPECT_NE(backOf(L'G'), s.back[5]);
    Focus();
    DrawnRow(0, &dc);
    EXPECT_EQ(backOf(L'G'), s.back[5]);
    // a number word in its colour, the comment in its own
    const auto foreOf = [&](const wchar_t* text) {
        for (const CRecordingDC::Text& run : dc.texts)
            if (run.y == 0 && run.text == text)
                return run.fore;
        return COLORREF(0xFFFFFFFE);
    };
    EXPECT_EQ(foreOf(L"(CUT)"), s.fore[3]);
}

// The high word of the wheel message is a signed distance, 120 to a notch. Twenty notches up and
// thirty down go well beyond both limits, so the size must stop at 24 and at 6. CellHeight takes
// tenths of a point, hence 240 and 60.
TEST_F(NcEditorView, CtrlWheelZoomsTheFontBetweenSixAndTwentyFourPoints)
{
    Load("M30\n");
    const WPARAM up = MK_CONTROL | (static_cast<WPARAM>(120 * 20) << 16);
    // The cast to 16 bits keeps the sign bits of the negative distance from running into the rest
    // of the word.
    const WPARAM down = MK_CONTROL | (static_cast<WPARAM>(static_cast<uint16_t>(-120 * 30)) << 16);
    view_.SendMessage(WM_MOUSEWHEEL, up, 0);
    EXPECT_EQ(TxNcEditorSettings::Shared().fontSize, 24);
    EXPECT_EQ(view_.GetLineHeight(), CRecordingDC::CellHeight(240));
    view_.SendMessage(WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(TxNcEditorSettings::Shared().fontSize, 6);
    EXPECT_EQ(view_.GetMarkSize(), CRecordingDC::CellHeight(60));
}

TEST_F(NcEditorView, KeysReachTheirCommandsThroughTheViewsTable)
{
    Load("G00 X1.\nM30\n");
    Focus();
    Click({0, 0});
    // true when the key was taken as a command
    const auto press = [&](WPARAM key, bool ctrl, bool shift) {
        TxSetKeyModifiers(shift, ctrl);
        MSG msg{view_.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        const bool taken = view_.PreTranslateMessage(&msg);
        TxSetKeyModifiers(false, false);
        return taken;
    };
    EXPECT_TRUE(press(VK_END, false, true));
    EXPECT_EQ(view_.GetSelTo(), (Pos{7, 0}));
    EXPECT_TRUE(press('C', true, false));
    std::wstring copied;
    ASSERT_TRUE(TxGetClipboard().GetText(copied));
    EXPECT_EQ(copied, L"G00 X1.");
    EXPECT_TRUE(press(VK_DOWN, false, false));
    EXPECT_EQ(view_.GetCaret(), (Pos{3, 1}));
    // the main window gets only the keys the view's table does not take
    EXPECT_FALSE(press(0x74 /* F5 */, false, false));
    const std::vector<WPARAM> expected{0x74};
    // One entry alone proves that End, Ctrl+C and Down were handled without being offered to the
    // main window.
    EXPECT_EQ(host_.mainKeys, expected);
}

// The speed depends on how far outside the pointer is. At y 330 it is 10 pixels below the
// 320-pixel client area, less than one row, and a tick scrolls one line. At 340 it is 20 pixels
// below, more than a row, and a tick scrolls three. Above the view the same holds upwards, and
// inside nothing scrolls.
TEST_F(NcEditorView, HoldingTheButtonOutsideTheViewScrollsOneOrThreeLinesATick)
{
    std::string program;
    for (int i = 0; i < 100; ++i)
        program += "N" + std::to_string(i) + " X1.\n";
    Load(program);
    Focus();
    view_.ScrollToLine(50, true);
    struct Case {
        int y;     // the pointer, client height 320, rows of 16
        int lines; // how far one tick scrolls
    } cases[] = {{330, 1}, {340, 3}, {-5, -1}, {-20, -3}, {100, 0}};
    for (const Case& c : cases) {
        view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, TextPoint({1, view_.GetTopLine() + 5}));
        view_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, c.y));
        // Read after the move and just before the tick, so the difference is the effect of one
        // tick. The timer message is sent by hand and no time passes.
        const int top = view_.GetTopLine();
        view_.SendMessage(WM_TIMER, kTimerSelect);
        EXPECT_EQ(view_.GetTopLine(), top + c.lines) << "pointer at y " << c.y;
        view_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, c.y));
        // A press inside a remaining selection would begin dragging its text and not a new
        // selection.
        Run({kLeft}); // nothing selected for the next press
    }
}

TEST_F(NcEditorView, TheMouseSelectsByCharactersWordsAndWholeLines)
{
    Load("G00 X0.\nG01 X100. Y5.\nG01 Y20.\nM30\n");
    Focus();
    // One mouse message. lineZone chooses between a point beside the text and a point in it; for
    // the former just the line of at is used.
    struct Press {
        UINT message;
        WPARAM keys;
        bool lineZone;
        Pos at;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::wstring selected;
        Pos caret;
    } cases[] = {
        {"a drag by characters", {{WM_LBUTTONDOWN, MK_LBUTTON, false, {4, 1}}, {WM_MOUSEMOVE, MK_LBUTTON, false, {2, 2}},
                                  {WM_LBUTTONUP, 0, false, {2, 2}}},
         L"X100. Y5.\nG0", {2, 2}},
        {"shift extends from the anchor", {{WM_LBUTTONDOWN, MK_LBUTTON, false, {4, 0}}, {WM_LBUTTONUP, 0, false, {4, 0}},
                                          {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, false, {3, 1}}, {WM_LBUTTONUP, 0, false, {3, 1}}},
         L"X0.\nG01", {3, 1}},
        {"ctrl selects whole words", {{WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, false, {5, 1}}, {WM_LBUTTONUP, 0, false, {5, 1}}},
         L"X100.", {9, 1}},
        {"a click in the line zone selects the line with its break", {{WM_LBUTTONDOWN, MK_LBUTTON, true, {0, 1}}, {WM_LBUTTONUP, 0, true, {0, 1}}},
         L"G01 X100. Y5.\n", {0, 1}},
        {"dragging down the line zone selects whole lines", {{WM_LBUTTONDOWN, MK_LBUTTON, true, {0, 0}}, {WM_MOUSEMOVE, MK_LBUTTON, true, {0, 2}},
                                                             {WM_LBUTTONUP, 0, true, {0, 2}}},
         L"G00 X0.\nG01 X100. Y5.\nG01 Y20.\n", {0, 3}},
        {"moving from the line zone into the text goes on by characters", {{WM_LBUTTONDOWN, MK_LBUTTON, true, {0, 0}}, {WM_MOUSEMOVE, MK_LBUTTON, false, {3, 1}},
                                                                           {WM_LBUTTONUP, 0, false, {3, 1}}},
         L"G00 X0.\nG01", {3, 1}},
        {"ctrl in the line zone selects the whole program", {{WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, true, {0, 2}}, {WM_LBUTTONUP, 0, true, {0, 2}}},
         L"G00 X0.\nG01 X100. Y5.\nG01 Y20.\nM30", {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case with no selection and the caret on the last line, so nothing from the
        // case before can be mistaken for its result.
        Click({0, 3});
        for (const Press& p : c.presses)
            view_.SendMessage(p.message, p.keys, p.lineZone ? LineZonePoint(p.at.line) : TextPoint(p.at));
        EXPECT_FALSE(view_.IsSelecting());
        EXPECT_EQ(view_.GetSelectedText(), c.selected);
        EXPECT_EQ(view_.GetCaret(), c.caret);
    }
    // a double click selects the word under it
    view_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, TextPoint({6, 1}));
    view_.SendMessage(WM_LBUTTONUP, 0, TextPoint({6, 1}));
    EXPECT_EQ(view_.GetSelectedText(), L"X100.");
}

TEST_F(NcEditorView, DraggingTheSelectionElsewhereMovesItAsOneUndoStep)
{
    Load("G00 X0.\nG01 X100. Y5.\nM30\n");
    const std::wstring loaded = StoreText();
    ScriptedPeer peer(view_);
    view_.SetPeer(&peer);
    Focus();
    Click({4, 1});
    view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, TextPoint({10, 1}));
    view_.SendMessage(WM_LBUTTONUP, 0, TextPoint({10, 1}));
    ASSERT_EQ(view_.GetSelectedText(), L"X100. ");
    // press inside the selection, then move: the selection is dragged to the end of "M30"
    peer.dropAt = CPoint{GET_X_LPARAM(TextPoint({3, 2})), GET_Y_LPARAM(TextPoint({3, 2}))};
    view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, TextPoint({6, 1}));
    view_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, TextPoint({7, 1}));
    view_.SendMessage(WM_LBUTTONUP, 0, TextPoint({7, 1}));
    EXPECT_EQ(peer.dragged, L"X100. ");
    EXPECT_EQ(StoreText(), L"G00 X0.\nG01 Y5.\nM30X100. \n");
    Run({kUndo});
    EXPECT_EQ(StoreText(), loaded);
    EXPECT_FALSE(buffer_.CanUndo());
    // a click inside the selection without moving only collapses it there
    view_.SelectRange(1, 4, 10);
    view_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, TextPoint({6, 1}));
    view_.SendMessage(WM_LBUTTONUP, 0, TextPoint({6, 1}));
    EXPECT_FALSE(view_.HasSelection());
    EXPECT_EQ(view_.GetCaret(), (Pos{6, 1}));
    EXPECT_EQ(StoreText(), loaded);
    // The peer is a local object and ends with the test, while the view lives until TearDown, so
    // it must be detached here.
    view_.SetPeer(nullptr);
}

// The right button opens the context menu with the commands that apply where it was pressed:
// inside a selection it stays and Copy is offered and copies it; elsewhere the caret moves
// there, Copy and Cut are not offered and Select all picked selects the whole program.
TEST_F(NcEditorView, TheContextMenuOffersTheCommandsThatApplyAndRunsThePickedOne)
{
    Load("G00 X0.\nG01 X100. Y5.\nM30\n");
    ScriptedPeer peer(view_);
    view_.SetPeer(&peer);
    Focus();
    const auto offered = [&](UINT command) {
        return std::find(peer.offered.begin(), peer.offered.end(), command) != peer.offered.end();
    };
    view_.SelectRange(1, 4, 9);
    // Has to be set before the press, since the menu is answered while the message is being
    // handled.
    peer.chosen = kCopy;
    view_.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, TextPoint({6, 1}));
    EXPECT_TRUE(offered(kCopy) && offered(kCut));
    EXPECT_EQ(view_.GetSelectedText(), L"X100.");
    std::wstring copied;
    ASSERT_TRUE(TxGetClipboard().GetText(copied));
    EXPECT_EQ(copied, L"X100.");

    peer.chosen = kSelectAll;
    view_.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, TextPoint({2, 0}));
    EXPECT_FALSE(offered(kCopy) || offered(kCut)) << "nothing was selected where the button was pressed";
    EXPECT_TRUE(offered(kPaste)) << "the clipboard holds text";
    EXPECT_EQ(view_.GetSelectedText(), L"G00 X0.\nG01 X100. Y5.\nM30");
    view_.SetPeer(nullptr);
}

// A page moves 19 of the 20 rows, painted in four to seven steps, while the thumb must follow the
// mouse with a single repaint. The wheel moves three lines a notch: 70 + 3 = 73. Twenty more
// notches would lead to 133, so the view stops at 100 - 20 = 80, where the last page is full.
TEST_F(NcEditorView, PageDownByTheScrollBarScrollsInStepsAndTheThumbAtOnce)
{
    std::string program;
    for (int i = 0; i < 100; ++i)
        program += "N" + std::to_string(i) + "\n";
    Load(program);
    ScriptedPeer peer(view_);
    view_.SetPeer(&peer);
    view_.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(view_.GetTopLine(), 19);
    EXPECT_GE(peer.updates, 4);
    EXPECT_LE(peer.updates, 7);
    peer.updates = 0;
    // The thumb's position is set apart from the message, and the view reads it from there when
    // the message comes.
    view_.SetScrollTrackPos(SB_VERT, 70);
    view_.SendMessage(WM_VSCROLL, SB_THUMBTRACK);
    EXPECT_EQ(view_.GetTopLine(), 70);
    EXPECT_EQ(peer.updates, 1);
    EXPECT_EQ(view_.GetScrollPos(SB_VERT), 70);
    // the wheel: three lines a notch, never past the last page
    view_.SendMessage(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
    EXPECT_EQ(view_.GetTopLine(), 73);
    view_.SendMessage(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120 * 20)) << 16, 0);
    EXPECT_EQ(view_.GetTopLine(), 100 - 20);
    view_.SetPeer(nullptr);
}

// The states build on one another and their order matters. The edit in the second is what the
// third undoes, and the bookmark set in the fourth still exists in the fifth, so kNextBookmark
// being off there is due to the busy flag and not to a lack of bookmarks.
TEST_F(NcEditorView, CommandsAreOfferedOnlyWhenTheyCanRun)
{
    Load("G00 X1.\nM30\n");
    Focus();
    // Filled first, because Paste is expected to be offered from the very first state.
    TxGetClipboard().SetText(L"X");
    const auto enabled = [&](UINT id) { return CCmdUIProbe::Query(view_, id).enabled; };
    struct State {
        const char* name;
        std::vector<Step> steps;
        uint32_t busy, viewFlags, mode;
        std::vector<std::pair<UINT, bool>> commands;
    } states[] = {
        {"nothing selected, nothing done", {}, 0, 0, 0,
         {{kCopy, false}, {kCut, false}, {kPaste, true}, {kUndo, false}, {kRedo, false}, {kNextBookmark, false},
          {kToggleBreak, true}, {kRenumber, true}}},
        {"a selection and an edit", {std::wstring(L"N"), kEndExtend}, 0, 0, 0,
         {{kCopy, true}, {kCut, true}, {kUndo, true}, {kRedo, false}}},
        {"after undo", {kUndo}, 0, 0, 0, {{kUndo, false}, {kRedo, true}}},
        {"a bookmark in the channel", {kToggleBookmark}, 0, 0, 0, {{kNextBookmark, true}, {kPrevBookmark, true}, {kClearBookmarks, true}}},
        {"a job holds the application", {}, 0x10000, 0, 0,
         {{kCopy, false}, {kPaste, false}, {kToggleBreak, false}, {kNextBookmark, false}, {kFind, false}}},
        {"a modal view mode", {}, 0, 0x20000, 0, {{kPaste, false}, {kToggleBreak, false}}},
        {"a mode of the window", {}, 0, 0, 1, {{kPaste, true}, {kToggleBreak, false}, {kExecHere, false}}},
        {"a run", {}, 0x1, 0, 0, {{kRenumber, false}, {kPaste, true}}},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        // The flags are cleared while the steps run and set afterwards. Otherwise the state before
        // would block the steps that prepare this one.
        ui_.busy = ui_.view = ui_.mode = 0;
        Run(state.steps);
        ui_.busy = state.busy;
        ui_.view = state.viewFlags;
        ui_.mode = state.mode;
        for (const auto& [id, on] : state.commands)
            EXPECT_EQ(enabled(id), on) << "command " << id;
    }
    ui_.busy = ui_.view = ui_.mode = 0;
}

} // namespace
