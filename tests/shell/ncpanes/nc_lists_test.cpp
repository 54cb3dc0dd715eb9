// The NC code reference list read from the file beside a machine definition, and the
// program-number tree's channel roots; the message list's rows and buttons.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <utility>

#include "ncpanes/nc_code_list.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "ncpanes/tx_message_dlg.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The Pos values give the column order code, note, function, group, and ShowGroup 0 leaves the
// group out, so three columns remain. The entries have different element names, and the second has
// no note, which must show as an empty cell.
constexpr const char* kHeaderHidingGroup =
    "<NcCodeList><Head><FontSize>12</FontSize><NameNcCode>Code</NameNcCode><NameNote>Note</NameNote>"
    "<NameFunction>Function</NameFunction><ShowGroup>0</ShowGroup><PosNcCode>0</PosNcCode><PosNote>1</PosNote>"
    "<PosFunction>2</PosFunction><PosGroup>3</PosGroup><WidthNote>200</WidthNote></Head>"
    "<A><NcCode>G00</NcCode><Function>Rapid</Function><Group>01</Group><Note>positioning</Note></A>"
    "<B><NcCode>G01</NcCode><Function>Line</Function><Group>01</Group></B>"
    "<C><NcCode>M30</NcCode><Function>End</Function><Note>rewind</Note></C></NcCodeList>";

class NcCodeList : public ::testing::Test {
protected:
    // Writes a machine file and, unless xml is null, the list beside it under the same name with
    // the extension xml. Null does not remove a list left by an earlier call. Both streams close
    // within their statements, so the files are complete when the dialog reads them.
    std::wstring Machine(const char* xml)
    {
        const fs::path machine = folder_.path() / "lathe.mch";
        std::ofstream(machine) << "machine";
        if (xml)
            std::ofstream(folder_.path() / "lathe.xml") << xml;
        return platFromUtf8(machine.string());
    }
    // GoogleTest builds a new fixture for each test, so no test sees another one's files.
    const TempFolder folder_{"nc-code-list-"};
};

TEST_F(NcCodeList, TheListBesideTheMachineShowsItsEntriesInTheColumnsItsHeaderOrders)
{
    CNcCodeList dialog(Machine(kHeaderHidingGroup));
    EXPECT_EQ(fs::path(platToUtf8(dialog.File().m_strPath)).filename(), "lathe.xml");
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.RowCount(), 3);
    // Note comes before function because the header gives them positions 1 and 2.
    EXPECT_EQ(dialog.ShownFields(), (std::vector<int>{CNcCodeListFile::kCode, CNcCodeListFile::kNote, CNcCodeListFile::kFunction}));
    EXPECT_EQ(dialog.List().GetColumnCount(), 3);
    EXPECT_EQ(dialog.File().m_nFontSize, 12);
    // The last two cells lie outside the list, one past the last row and one past the last column;
    // both read as empty text.
    struct Cell {
        int row, column;
        const wchar_t* text;
    } cells[] = {{0, 0, L"G00"}, {0, 1, L"positioning"}, {0, 2, L"Rapid"}, {1, 1, L""}, {2, 0, L"M30"},
                 {2, 2, L"End"}, {3, 0, L""}, {0, 3, L""}};
    for (const Cell& c : cells)
        EXPECT_EQ(dialog.CellText(c.row, c.column), c.text) << c.row << "," << c.column;
    // Column 1 is the note, whose width the header sets.
    EXPECT_EQ(dialog.List().GetColumnWidth(1), 200);
}

TEST_F(NcCodeList, WithoutAFileOrWithAnotherRootTheListOpensEmptyWithItsDefaultColumns)
{
    // Null leaves the file out, while the empty string writes a file without content. All three
    // cases must give the same empty list.
    for (const char* xml : {static_cast<const char*>(nullptr), "<Other><A><NcCode>G00</NcCode></A></Other>", ""}) {
        // Clears away the list of the round before, which the null case would otherwise find.
        // Removing a file that is not there does no harm.
        fs::remove(folder_.path() / "lathe.xml");
        CNcCodeList dialog(Machine(xml));
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.RowCount(), 0);
        // Without a header to hide it, the fourth column is shown as well.
        EXPECT_EQ(dialog.List().GetColumnCount(), 4);
        EXPECT_EQ(dialog.List().GetColumnWidth(0), 80);
    }
    CNcCodeList none(L"");
    none.OnInitDialog();
    EXPECT_EQ(none.RowCount(), 0);
}

TEST(NcPgnoTree, OneRootPerChannelTheEngineHasAndNoneBeyond)
{
    CNcPgnoTreeCtrl tree;
    tree.RebuildTree(-1);
    // Channels count from 0 in the calls and from 1 in the text, so root 0 reads "CH 1".
    ASSERT_NE(tree.GetRoot(0), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetRoot(0)), L"CH 1");
    EXPECT_EQ(tree.GetRoot(1), nullptr);
    tree.Expand(tree.GetRoot(0), TVE_EXPAND);
    tree.RebuildTree(0);
    // The root is fetched again after the rebuild and not kept from before, as the old item may be
    // gone.
    EXPECT_TRUE(tree.IsExpanded(tree.GetRoot(0))) << "a rebuilt root opens as it was";
    // Asking for a channel that the engine lacks must add no root and leave root 0 usable.
    tree.RebuildTree(3);
    EXPECT_EQ(tree.GetRoot(3), nullptr);
    EXPECT_EQ(tree.GetItemChannel(tree.GetRoot(0)), 0);
    EXPECT_EQ(tree.SetMarker(tree.GetRoot(0), kPgnoShow), -1) << "a channel root is no program";
    EXPECT_EQ(tree.GetItemChannel(nullptr), -1);
}

// One message in the message list as the user meets it: the row's prefix of tool, program
// and sequence, the numbers of its function and call site, and the buttons its category
// and the waiting run offer; closing the window answers as OK does, or ends the program
// after a message that stops it.
TEST(MessageList, ARowNamesItsMessageAndTheButtonsFollowWhatItMeans)
{
    HeadlessBackend backend(TxModalPolicy::Strict);
    // The backend is global and points to a local object, so it is taken back at the end of the
    // test, before that object goes.
    AfxSetBackend(&backend);
    tagMessage plain{};
    std::wcscpy(plain.text, L"T");
    std::wcscpy(plain.detail, L"D");
    std::wcscpy(plain.program, L"O100");
    plain.toolNumber = 12;
    plain.code = -5020;
    // The top byte and the low part are shown as separate numbers: 5 and 7 come out as "( -5020,
    // 7, 5 )". The cause's plain 9 has nothing in the top byte and gives "( -3, 9, 0 )".
    plain.location = (5 << 24) | 7;
    plain.category = 1;
    // Without tool number, program and detail the row has neither prefix nor arrow, and only "T"
    // remains.
    tagMessage bare = plain;
    bare.toolNumber = 0;
    bare.program[0] = bare.detail[0] = 0;
    tagMessage stopping = bare;
    // This category ends the program: the dialog offers no OK and no go-on button, only the one
    // that ends it.
    stopping.category = 127;
    MessageCause cause{};
    std::wcscpy(cause.text, L"why");
    std::wcscpy(cause.detail, L"more");
    cause.code = -3;
    cause.location = 9;
    tagMessage caused = bare;
    // The message only points to its cause, so the cause must live as long as the message is
    // shown.
    caused.cause = &cause;
    const struct {
        const char* name;
        const tagMessage* message;
        // With a waiting run the OK button reads "Stop" and the go-on button appears; without one
        // it reads "Close".
        BOOL runWaits;
        const wchar_t* row;
        const wchar_t* cause;
        const wchar_t* numbers;
        const wchar_t* ok; // null: no OK button
        bool goOn, end;
        INT_PTR closed;
    } cases[] = {
        {"prefixed", &plain, TRUE, L"T12 O100 : T    ==> D", L"", L"( -5020, 7, 5 )", L"Stop", true, false, 1},
        {"bare", &bare, FALSE, L"T", L"", L"( -5020, 7, 5 )", L"Close", false, false, 1},
        {"stops the program", &stopping, TRUE, L"T", L"", L"( -5020, 7, 5 )", nullptr, false, true, 3},
        {"with a cause", &caused, TRUE, L"T", L"why\r\n==> more\r\n", L"( -5020, 7, 5 ), ( -3, 9, 0 )", L"Stop", true,
         false, 1},
    };
    for (const auto& c : cases) {
        // ShowMessage is modal, so the responder is registered beforehand and does its checks
        // while the dialog is open.
        backend.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
            auto& list = static_cast<CTxMessageDlg&>(dialog);
            EXPECT_EQ(list.List(CTxMessageDlg::kList).GetCellInfo(0, 0).strText, L"1") << c.name;
            EXPECT_EQ(list.List(CTxMessageDlg::kList).GetCellInfo(0, 1).strText, c.row) << c.name;
            EXPECT_EQ(list.Control(CTxMessageDlg::kCause).text, c.cause) << c.name;
            EXPECT_EQ(list.Control(CTxMessageDlg::kNumbers).text, c.numbers) << c.name;
            EXPECT_EQ(list.FormButtonShown(IDOK), c.ok != nullptr) << c.name;
            if (c.ok)
                EXPECT_EQ(list.FormOkText(), c.ok) << c.name;
            EXPECT_FALSE(list.FormButtonShown(IDCANCEL)) << c.name;
            EXPECT_EQ(list.IsShown(CTxMessageDlg::kGoOn), c.goOn) << c.name;
            EXPECT_EQ(list.IsShown(CTxMessageDlg::kEnd), c.end) << c.name;
            // Acts as closing the window. The responder returns the same value in each case, yet
            // the stopping message must give 3 and the others 1, so the result comes from the
            // dialog's own handling.
            list.OnCancel();
            return CTxMessageDlg::kCancel;
        });
        CTxMessageDlg dialog;
        EXPECT_EQ(dialog.ShowMessage(c.runWaits, c.message), c.closed) << c.name;
    }
    // the buttons' own answers
    for (const auto& [button, result] : {std::pair{CTxMessageDlg::kGoOn, CTxMessageDlg::kCancel},
                                         std::pair{CTxMessageDlg::kEnd, CTxMessageDlg::kEndProgram}}) {
        // The button is copied into the lambda by name because a structured binding cannot be
        // captured directly before C++20.
        backend.AddResponder(IDD_TX_MESSAGE, [button = button](CDialogEx& dialog) {
            static_cast<CTxMessageDlg&>(dialog).OnButton(button);
            // Differs from both expected results, so the answer checked below has to come from
            // OnButton.
            return CTxMessageDlg::kContinue;
        });
        CTxMessageDlg dialog;
        // The end button is offered only for the message that stops the program, so it is tried
        // with that one.
        EXPECT_EQ(dialog.ShowMessage(TRUE, button == CTxMessageDlg::kEnd ? &stopping : &plain), result) << button;
    }
    CTxMessageDlg none;
    // No responder is registered for this call, as a null message must return before a dialog
    // opens.
    EXPECT_EQ(none.ShowMessage(TRUE, nullptr), CTxMessageDlg::kContinue) << "no message: no dialog";
    AfxSetBackend(nullptr);
}

} // namespace
