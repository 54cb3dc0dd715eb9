// The message pane over the real engine: messages reported by a run of the example job
// (or by the GUI's own reports) fill the list, the category buttons count and filter
// them, and the commands step, clear and open the message dialog as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/message_wnd.h"
#include "core/program_text.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "string_table.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

constexpr UINT kPaneId = 149;
// Message options: tool number, sequence and program name in the records.
constexpr int32_t kMessagePrefixes = 0x1C;
constexpr int kRowsPerPage = 5;

// A run of the example job's machine and tools that reports each kind: a zero feed (warning,
// said where the F word is written), two tool changes (plain), a macro typo (error, once) and, at the end,
// the smallest and largest programmed positions (information with a position). Two tool
// changes, so that each is a change whatever tool an earlier test left in the spindle.
constexpr const char* kReportingProgram =
    "O1234\nN2 G90 G00 Z50. F0\nN5 T3 M06\nN10 T1 M06\nG90 G00 X10. Y20. Z50.\nN30 X#\nN40 G00 X30.\nG00 X40.\nG00 X50.\nN50 G00 Z25.\nM30\n";
// Rows of that run, in list order.
constexpr int kRowWarning = 0;
constexpr int kRowToolChange = 2;
constexpr int kRowError = 3;
constexpr int kRowSmallest = 4;
constexpr int kRowLargest = 5;
constexpr int kRunRows = 6;

class RecordingHost : public CMessageWndHost {
public:
    DWORD GetUiBusyFlags() const override { return busy; }
    void SetUiBusyFlags(DWORD flags) override { busy = flags; }
    DWORD GetUiViewFlags() const override { return view; }
    void SendNcPaneUpdate(WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back("nc " + std::to_string(wParam) + " " + std::to_string(lParam));
    }
    void RedrawViews() override { calls.push_back("redraw"); }
    void CloseAfterMessage() override { calls.push_back("close"); }

    DWORD busy = 0;
    DWORD view = 0;
    std::vector<std::string> calls;
};

// What the message dialog saw when it opened.
struct DialogSeen {
    int kind = -1;
    BOOL allowCancel = FALSE;
    DWORD busy = 0;
};

class MessagePane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        tagGUIPackParams options{};
        options.ints[0] = options.ints[1] = kMessagePrefixes;
        guiSetSimSetting(24, &options, false);
        tagGUIPackParams simulation{};
        simulation.ints[0] = simulation.ints[1] = kSimPositionExtremes;
        guiSetSimSetting(1, &simulation, false);

        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_.push_back(line); });
        AfxSetBackend(&backend_);
        pane_.SetHost(&host_);
        ASSERT_TRUE(pane_.Create(L"Messages", nullptr, kPaneId));
        pane_.SetClientSize(400, CTxDockableToolBar::kHeight + kRowsPerPage * CTxListCtrlEx::kRowHeight);
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiTermDll();
    }

    // Runs the program from a reset to its end, then lets the pane read the messages, as
    // the frame does when the run ends.
    void run(const char* program)
    {
        const std::wstring path = scratch_.file(L"messages.nc");
        writeBytes(path, program);
        ASSERT_EQ(prgOpenProgram(path.c_str()), 0);
        treset_sw(0);
        contexec();
        pane_.UpdateMessages();
        std::wstring all;
        for (int row = 0; row < list().GetItemCount(); ++row)
            all += rowText(row) + L"\n";
        ASSERT_EQ(pane_.GetShownCount(), kRunRows) << "the run reported other messages than expected:\n" << platToUtf8(all);
    }
    BOOL command(UINT id)
    {
        LRESULT result = 0;
        return pane_.OnWndMsg(WM_COMMAND, id, 0, &result);
    }
    bool enabled(UINT id) { return CCmdUIProbe::Query(pane_, id).enabled; }
    std::wstring rowText(int row) { return list().GetCellInfo(row, 0).strText; }
    std::vector<int> rowImages()
    {
        std::vector<int> images;
        for (int row = 0; row < list().GetItemCount(); ++row)
            images.push_back(list().GetCellInfo(row, 0).nImage);
        return images;
    }
    std::wstring buttonText(UINT id) { return bar().GetButtonText(bar().CommandToIndex(id)); }
    CTxListCtrlEx& list() { return pane_.GetListCtrl(); }
    CTxDockableToolBar& bar() { return pane_.GetToolBar(); }
    // Answers the next message dialog with result, noting what it showed.
    void answerDialog(INT_PTR result, DialogSeen* seen)
    {
        backend_.AddResponder(IDD_TX_MESSAGE, [this, result, seen](CDialogEx& dialog) {
            const auto* messageDialog = DynamicDownCast<CTxMessageDlg>(&dialog);
            if (messageDialog && messageDialog->GetShownMessage())
                *seen = {messageDialog->GetShownMessage()->kind, messageDialog->AllowsCancel(), host_.busy};
            return result;
        });
    }

    const TempFolder scratch_{"message-pane-"};
    const ExampleJob job_{};
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::vector<std::wstring> unanswered_;
    RecordingHost host_;
    CMessageWnd pane_;
};

bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(MessagePane, CreationStartsFromAnEmptyList)
{
    guiSetMessage(0, 0, 108, 0, 1, L"before the pane");
    CMessageWnd pane;
    ASSERT_TRUE(pane.Create(L"Messages", nullptr, kPaneId));
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
    EXPECT_EQ(pane.GetListCtrl().GetItemCount(), 0);
    EXPECT_EQ(pane.GetToolBar().GetButtonText(0), L"0 Messages");
    EXPECT_EQ(pane.GetToolBar().GetButtonText(1), L"0 Errors");
    EXPECT_EQ(pane.GetToolBar().GetButtonText(2), L"0 Warnings");
}

TEST_F(MessagePane, RunMessagesFillTheListAndTheCategoryCounts)
{
    run(kReportingProgram);
    EXPECT_EQ(list().GetItemCount(), kRunRows);
    EXPECT_EQ(pane_.GetTotalCount(), kRunRows);
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_MESSAGES), L"4 Messages");
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_ERRORS), L"1 Errors");
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_WARNINGS), L"1 Warnings");
    EXPECT_EQ(pane_.GetToolTipText(), L"Messages : 4, Errors : 1, Warnings : 1");

    // The image of a row is its message's kind.
    EXPECT_EQ(rowImages(), (std::vector<int>{kMsgWarning, kMsgPlain, kMsgPlain, kMsgError, kMsgInformation,
                                             kMsgInformation}));
    EXPECT_EQ(rowText(kRowToolChange), L"Tool change T1 D10.000 L60.000 E25.000");
    EXPECT_TRUE(endsWith(rowText(kRowWarning), L"    ==> N2 G90 G00 Z50. F0")) << rowText(kRowWarning);
    const TXLISTCELLINFO& cell = list().GetCellInfo(kRowWarning, 0);
    EXPECT_EQ(cell.clrBack, 0x000000u);
    EXPECT_EQ(cell.clrText, 0xFFFFFFu);
    EXPECT_EQ(cell.clrSelBack, 0xFFFFFFu);
    EXPECT_EQ(cell.clrSelText, 0x000000u);
    EXPECT_EQ(list().GetCellInfo(kRunRows, 0).strText, L"") << "a row the engine cannot return stays empty";

    // The newest row is shown; the column leaves room for the scroll bar the rows need.
    EXPECT_EQ(list().GetTopIndex(), kRunRows - kRowsPerPage);
    EXPECT_EQ(list().GetColumnWidth(0), 400 - 4 - CTxListCtrlEx::kVScrollWidth);

    // Another list's cell request is not this pane's to answer.
    TXLISTCELLINFO other;
    CTxListCtrlEx otherList;
    pane_.OnWndMsg(UM_LIST_CELLINFO, reinterpret_cast<WPARAM>(&otherList), reinterpret_cast<LPARAM>(&other), nullptr);
    EXPECT_EQ(other.strText, L"");
    EXPECT_EQ(other.clrBack, kTxListColorUnset);
}

TEST_F(MessagePane, HidingACategoryFiltersTheListButNotTheCounts)
{
    run(kReportingProgram);
    list().Click(kRowWarning, 0);
    EXPECT_TRUE(bar().PressButton(ID_MESSAGE_KIND_ERRORS));
    EXPECT_EQ(pane_.GetShowMask(), kMessageMaskAll & ~kMessageMaskErrors);
    EXPECT_EQ(list().GetItemCount(), kRunRows - 1);
    EXPECT_EQ(list().GetSelectedItem(), -1);
    EXPECT_EQ(rowImages(), (std::vector<int>{kMsgWarning, kMsgPlain, kMsgPlain, kMsgInformation, kMsgInformation}));
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_ERRORS), L"1 Errors");
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_MESSAGES), L"4 Messages");
    bar().OnUpdateCmdUI();
    EXPECT_EQ(bar().GetButtonCheck(bar().CommandToIndex(ID_MESSAGE_KIND_ERRORS)), 0);
    EXPECT_EQ(bar().GetButtonCheck(bar().CommandToIndex(ID_MESSAGE_KIND_MESSAGES)), 1);

    // With only warnings shown, new errors change the counts but not the list.
    EXPECT_TRUE(bar().PressButton(ID_MESSAGE_KIND_MESSAGES));
    EXPECT_EQ(list().GetItemCount(), 1);
    guiSetMessageID(-2506, 0);
    pane_.UpdateMessages();
    EXPECT_EQ(list().GetItemCount(), 1);
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_ERRORS), L"2 Errors");
    EXPECT_EQ(pane_.GetTotalCount(), kRunRows + 1);

    EXPECT_TRUE(bar().PressButton(ID_MESSAGE_KIND_ERRORS));
    EXPECT_TRUE(bar().PressButton(ID_MESSAGE_KIND_MESSAGES));
    EXPECT_EQ(list().GetItemCount(), kRunRows + 1);
}

TEST_F(MessagePane, StepsStayWithinTheList)
{
    run(kReportingProgram);
    struct Case {
        int from;
        UINT step;
        int to;
    };
    const Case cases[] = {
        {0, ID_MESSAGE_PREVIOUS, 0},
        {0, ID_MESSAGE_NEXT, 1},
        {kRowLargest, ID_MESSAGE_NEXT, kRowLargest},
        {kRowLargest, ID_MESSAGE_PREVIOUS, kRowSmallest},
        {kRowToolChange, ID_MESSAGE_PREVIOUS, kRowToolChange - 1},
    };
    for (const Case& c : cases) {
        list().Click(c.from, 0);
        ASSERT_TRUE(enabled(c.step));
        EXPECT_TRUE(command(c.step));
        EXPECT_EQ(list().GetSelectedItem(), c.to) << c.from << " step " << c.step;
        EXPECT_TRUE(pane_.IsMessageSelected());
        // A message with a position can be shown there; one without can be opened.
        const bool hasPosition = c.to >= kRowSmallest;
        EXPECT_EQ(enabled(ID_MESSAGE_SHOW_POSITION), hasPosition) << c.to;
        EXPECT_EQ(enabled(ID_MESSAGE_SHOW), !hasPosition) << c.to;
    }
    // Without a selection there is nothing to step from.
    list().Click(-1, -1);
    EXPECT_FALSE(enabled(ID_MESSAGE_NEXT));
    host_.calls.clear();
    command(ID_MESSAGE_NEXT);
    EXPECT_EQ(list().GetSelectedItem(), -1);
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(MessagePane, ClearingEmptiesTheListAndDisablesClearAndShowPosition)
{
    run(kReportingProgram);
    list().Click(kRowSmallest, 0);
    EXPECT_TRUE(enabled(ID_MESSAGE_CLEAR));
    EXPECT_TRUE(enabled(ID_MESSAGE_SHOW_POSITION));
    EXPECT_TRUE(command(ID_MESSAGE_CLEAR));
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_EQ(list().GetSelectedItem(), -1);
    EXPECT_EQ(buttonText(ID_MESSAGE_KIND_MESSAGES), L"0 Messages");
    EXPECT_FALSE(enabled(ID_MESSAGE_CLEAR));
    EXPECT_FALSE(enabled(ID_MESSAGE_SHOW_POSITION));
    EXPECT_FALSE(enabled(ID_MESSAGE_NEXT));
}

// An information message is shown where it happened, any other kind in the message
// dialog; the dialog's answer may end the program.
TEST_F(MessagePane, OnlyMessagesThatAreNotInformationOpenTheDialog)
{
    run(kReportingProgram);
    struct Case {
        int row;
        DWORD busy;
        INT_PTR answer;
        bool dialog;
        BOOL allowCancel;
        bool closes;
        bool located; // the message's block is in the program text: the NC panes show it
    };
    const Case cases[] = {
        {kRowSmallest, 0, 0, false, FALSE, false, false},
        {kRowError, 0, CTxMessageDlg::kContinue, true, FALSE, false, true},
        {kRowWarning, 0x20000 | 0x10, CTxMessageDlg::kCancel, true, TRUE, false, true},
        {kRowToolChange, 0x10, CTxMessageDlg::kEndProgram, true, FALSE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        host_.busy = c.busy;
        host_.calls.clear();
        DialogSeen seen;
        if (c.dialog)
            answerDialog(c.answer, &seen);
        list().DoubleClick(c.row);
        EXPECT_TRUE(unanswered_.empty());
        unanswered_.clear();
        EXPECT_EQ(backend_.UnusedScripts(), 0u);
        EXPECT_EQ(host_.busy, c.busy) << "the busy word is restored after the dialog";
        if (c.dialog) {
            EXPECT_EQ(seen.kind, guiGetMessage(c.row)->kind);
            EXPECT_EQ(seen.allowCancel, c.allowCancel);
            EXPECT_EQ(seen.busy, c.busy & 0xFFFF) << "the run's bits are free while the dialog runs";
        }
        // a located block stays highlighted; without one an older highlight is cleared
        std::vector<std::string> expected = {c.located ? "nc 1 2" : "nc 0 2", "redraw"};
        if (c.closes)
            expected.insert(expected.begin(), "close");
        EXPECT_EQ(host_.calls, expected);
    }

    // The command opens the selected message as a double click does.
    list().Click(kRowError, 0);
    DialogSeen seen;
    answerDialog(CTxMessageDlg::kContinue, &seen);
    EXPECT_TRUE(command(ID_MESSAGE_SHOW));
    EXPECT_EQ(seen.kind, kMsgError);
}

// A message located in the program text is shown in the NC panes; one with a position is
// marked in the views.
TEST_F(MessagePane, ShowsTheSelectedMessagesBlockOrPosition)
{
    run(kReportingProgram);
    list().Click(kRowWarning, 0);
    EXPECT_TRUE(enabled(ID_MESSAGE_SHOW_OBJECT));
    EXPECT_FALSE(enabled(ID_MESSAGE_SHOW_POSITION));
    host_.busy = 0x1; // a one-block run waits between blocks
    host_.calls.clear();
    command(ID_MESSAGE_SHOW_OBJECT);
    EXPECT_TRUE(host_.calls.empty());
    host_.busy = 0;
    command(ID_MESSAGE_SHOW_OBJECT);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"nc 1 2", "redraw"}));
    EXPECT_FALSE(enabled(ID_MESSAGE_SHOW_OBJECT)) << "the block is shown already";

    list().Click(kRowSmallest, 0);
    EXPECT_FALSE(enabled(ID_MESSAGE_SHOW_OBJECT));
    host_.calls.clear();
    command(ID_MESSAGE_SHOW_POSITION);
    command(ID_MESSAGE_HIDE_POSITION);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"redraw", "redraw"}));
}

TEST_F(MessagePane, DisabledPaneRefusesInput)
{
    run(kReportingProgram);
    list().Click(kRowWarning, 0);
    EXPECT_TRUE(pane_.IsSelectedWithoutPosition());

    pane_.SetPaneEnabled(FALSE);
    for (UINT id : {ID_MESSAGE_SHOW_OBJECT, ID_MESSAGE_CLEAR, ID_MESSAGE_SHOW_POSITION})
        EXPECT_FALSE(enabled(id)) << id;
    command(ID_MESSAGE_CLEAR);
    EXPECT_EQ(guiGetMessageTotalCount(), kRunRows) << "a busy run's messages stay";
    list().DoubleClick(kRowError); // a dialog would be unanswered
    EXPECT_TRUE(unanswered_.empty());
    list().Click(kRowError, 0);
    EXPECT_FALSE(pane_.IsMessageSelected());

    pane_.SetPaneEnabled(TRUE);
    list().Click(kRowError, 0);
    EXPECT_TRUE(enabled(ID_MESSAGE_CLEAR));
    // While a tool window holds the views, nothing of the pane can be used.
    host_.view = 0x80000000;
    for (UINT id : {ID_MESSAGE_CLEAR, ID_MESSAGE_NEXT, ID_MESSAGE_SHOW, ID_MESSAGE_KIND_ERRORS})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(bar().PressButton(ID_MESSAGE_KIND_ERRORS));
    EXPECT_EQ(pane_.GetShowMask(), kMessageMaskAll);
    host_.view = 0;
    EXPECT_TRUE(command(ID_MESSAGE_CLEAR));
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
}

TEST_F(MessagePane, ToolTipIsCutToItsBuffer)
{
    const std::wstring longName(100, L'x');
    const TxStringEntry renamed[] = {{IDS_MESSAGE_KIND_MESSAGES, longName.c_str()}};
    AfxAddStrings(renamed);
    const std::wstring tip = pane_.GetToolTipText();
    const TxStringEntry restored[] = {{IDS_MESSAGE_KIND_MESSAGES, L"Messages"}};
    AfxAddStrings(restored);
    EXPECT_EQ(tip, longName.substr(0, 79));
}

TEST(MessageRowText, PrefixesOnlyWhatTheRecordHas)
{
    struct Case {
        int tool;
        const wchar_t* address;
        const wchar_t* program;
        const wchar_t* text;
        const wchar_t* detail;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {12, L"", L"O100", L"T", L"D", L"T12 O100 : T    ==> D"},
        {12, L"N20", L"O100", L"Zero feed", L"", L"T12 N20 O100 : Zero feed"},
        {0, L"", L"", L"Plain text", L"", L"Plain text"},
        {-1, L"", L"", L"Text", L"G01 F0", L"Text    ==> G01 F0"},
        {0, L"N5", L"", L"Text", L"", L"N5 : Text"},
        {3, L"", L"", L"", L"", L"T3 : "},
    };
    for (const Case& c : cases) {
        tagMessage message{};
        message.toolNumber = c.tool;
        std::wcsncpy(message.sequence, c.address, 63);
        std::wcsncpy(message.program, c.program, 63);
        std::wcsncpy(message.text, c.text, 255);
        std::wcsncpy(message.detail, c.detail, 511);
        EXPECT_EQ(TxMessageRowText(message), c.expected);
    }
}

} // namespace
