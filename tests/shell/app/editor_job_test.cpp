// The external text editor: started without a shell on exactly one file argument, the file
// read-only while the frame waits for the editor, and reached from the frame's offer to
// open a machine definition's error line and from the machine model's commands.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "setupcmds/machine_model_commands.h"
#include "app/app_strings.h"
#include "jobs/job_strings.h"
#include "jobs/editor_job.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/user_messages.h"
#include "ncpanes/tx_message_dlg.h"
#include "panes/file_view.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"

namespace {

namespace fs = std::filesystem;

// An editor that writes its arguments, one a line, and whether its file's owner may write
// it (the mode, not access: tests may run as root), into args.txt beside itself.
std::wstring writeRecordingEditor(const TempFolder& folder)
{
    const std::wstring editor = folder.file(L"record editor.sh");
    std::ofstream(platToUtf8(editor)) << "#!/bin/sh\n"
                                         "out=\"$(dirname \"$0\")/args.txt\"\n"
                                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                                         "case \"$(stat -c %A \"$1\")\" in ??w*) echo writable;; *) echo read-only;; esac"
                                         " >> \"$out.part\"\n"
                                         "mv \"$out.part\" \"$out\"\n";
    fs::permissions(platToUtf8(editor), fs::perms::owner_all);
    return editor;
}

std::string readWhenWritten(const std::wstring& path)
{
    for (int i = 0; i < 500 && !fs::exists(platToUtf8(path)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(platToUtf8(path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file reaches the editor as one argument, whatever it holds; waiting, it is read-only
// for the editor and writable again afterwards; an editor or file that is not there fails.
TEST(EditorJob, TheEditorGetsTheFileAsOneArgumentAndNoShellRunsIt)
{
    const TempFolder folder("tx-editor-");
    const std::wstring editor = writeRecordingEditor(folder);
    const std::wstring file = folder.file(L"part $(touch hacked); rm -f x `id`.nc");
    std::ofstream(platToUtf8(file)) << "G0 X0\n";
    const struct {
        const char* what;
        bool wait;
        std::string recorded;
    } cases[] = {
        {"not waiting", false, platToUtf8(file) + "\nwritable\n"},
        {"waiting: read-only meanwhile", true, platToUtf8(file) + "\nread-only\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(platToUtf8(folder.file(L"args.txt")));
        pid_t pid = 0;
        EXPECT_EQ(TxRunEditor(editor, file, c.wait, &pid), 0);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(readWhenWritten(folder.file(L"args.txt")), c.recorded);
        EXPECT_FALSE(fs::exists(platToUtf8(folder.file(L"hacked")))) << "no shell read the name";
        EXPECT_EQ(fs::status(platToUtf8(file)).permissions() & fs::perms::owner_write, fs::perms::owner_write)
            << "writable again";
    }
    EXPECT_EQ(TxRunEditor(folder.file(L"no such editor"), file, false, nullptr), -1);
    EXPECT_EQ(TxRunEditor(editor, folder.file(L"missing.nc"), true, nullptr), -1) << "nothing to make read-only";
    EXPECT_EQ(TxRunEditor(L"", file, false, nullptr), -1);
}

// A machine definition with an error: after its load the frame offers its line in the
// editor; Yes runs the editor job with the view bit held, and an editor that cannot start
// says so in words. Without an editor in the settings nothing is offered.
class EditorOffer : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
        std::ofstream(platToUtf8(job_.file(L"job.mch")), std::ios::app) << "NO_SUCH_KEYWORD = 1\n";
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        boxes_.AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
        boxes_.answers[IDS_EDIT_MACHINE_ERROR] = IDYES;
        frame_.RestoreLastState();
        waitForJobEnd();
    }
    void openMachine()
    {
        answers_ = {job_.file(L"job.mch")};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_MACHINE);
        pump();
    }
    bool offered() const
    {
        return std::find(boxes_.shown.begin(), boxes_.shown.end(), IDS_EDIT_MACHINE_ERROR) != boxes_.shown.end();
    }
    const TempFolder job_{"txshell-editor-"};
    std::vector<std::wstring> answers_;
};

TEST_F(EditorOffer, TheErrorLineIsOfferedInTheEditorWhichRunsAsAJob)
{
    app_.m_strTextEditor = writeRecordingEditor(job_);
    openMachine();
    ASSERT_TRUE(offered());
    EXPECT_NE(boxes_.texts.back().find(job_.file(L"job.mch")), std::wstring::npos) << "the box names the file";
    EXPECT_NE(boxes_.texts.back().find(L"  ("), std::wstring::npos) << "and the line";
    EXPECT_TRUE(frame_.HasCurrentJob());
    EXPECT_EQ(app_.UiViewFlags & kViewEditorRunning, kViewEditorRunning) << "held while the editor job runs";
    waitForJobEnd();
    pump();
    EXPECT_EQ(app_.UiViewFlags & kViewEditorRunning, 0u);
    EXPECT_EQ(readWhenWritten(job_.file(L"args.txt")), platToUtf8(job_.file(L"job.mch")) + "\nwritable\n");
}

// A project whose machine definition has an error: the offer comes after its load too.
TEST_F(EditorOffer, AProjectsMachineDefinitionIsOfferedAfterTheProjectLoad)
{
    app_.m_strTextEditor = writeRecordingEditor(job_);
    boxes_.answers[IDS_EDIT_MACHINE_ERROR] = IDNO;
    answers_ = {job_.file(L"job.prjx")};
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    waitForJobEnd();
    pump();
    EXPECT_TRUE(offered());
    EXPECT_FALSE(frame_.HasCurrentJob()) << "No starts nothing";
    boxes_.shown.clear();
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    EXPECT_FALSE(offered()) << "a reset loads no machine definition: nothing to offer again";
}

TEST_F(EditorOffer, AnEditorThatCannotStartSaysSoAndNoEditorOffersNothing)
{
    app_.m_strTextEditor = job_.file(L"no-such-editor");
    openMachine();
    ASSERT_TRUE(offered());
    waitForJobEnd();
    pump();
    EXPECT_EQ(boxes_.shown.back(), IDS_EDITOR_NOT_STARTED);
    EXPECT_NE(boxes_.texts.back().find(L"no-such-editor"), std::wstring::npos);
    EXPECT_EQ(app_.UiViewFlags & kViewEditorRunning, 0u);

    boxes_.shown.clear();
    app_.m_strTextEditor.clear();
    openMachine();
    EXPECT_FALSE(offered()) << "nothing to open it with";
    EXPECT_FALSE(frame_.HasCurrentJob());
}

// The loaded machine model's file goes to the editor from the model's own command and from
// the project files pane's model row; without an editor the command is not offered, and a
// double click on the row still opens the model's pane.
class MachineModelInEditor : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        app_.m_dwEdition = kEditionQor; // an edition with the machine model
        copyExampleFiles(job_, {"mill3.mch", "mill3.msf"});
        boxes_.answers[IDS_VM_SAVE_CURRENT_FORMAT] = IDNO;
        frame_.RestoreLastState();
        waitForJobEnd();
        frame_.OpenMachineFile(job_.file(L"mill3.mch"));
        frame_.CommandGroup<CMachineModelCommands>()->OpenModel(job_.file(L"mill3.msf"));
        ASSERT_TRUE(frame_.m_bVmLoaded);
    }
    std::string edited()
    {
        waitForJobEnd();
        pump();
        return readWhenWritten(job_.file(L"args.txt"));
    }
    // The files pane's row of the machine model, clicked; -1 when it has none.
    int clickModelRow(CFileView& pane)
    {
        pane.RebuildList();
        for (size_t i = 0; i < pane.Rows().size(); ++i)
            if (pane.Rows()[i].tag == L"MSF") {
                pane.List().Click(static_cast<int>(i), 1);
                return static_cast<int>(i);
            }
        return -1;
    }
    const TempFolder job_{"txshell-vm-editor-"};
};

TEST_F(MachineModelInEditor, TheModelCommandAndTheFilesPaneRowOpenTheModelsFile)
{
    const std::string model = platToUtf8(job_.file(L"mill3.msf")) + "\nwritable\n";
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_VM_EDIT_FILE).enabled) << "no editor in the settings";
    app_.m_strTextEditor = writeRecordingEditor(job_);
    ASSERT_TRUE(CCmdUIProbe::Query(frame_, ID_VM_EDIT_FILE).enabled);
    frame_.SendMessage(WM_COMMAND, ID_VM_EDIT_FILE);
    EXPECT_EQ(edited(), model);

    fs::remove(platToUtf8(job_.file(L"args.txt")));
    CFileView* pane = frame_.FilePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_GE(clickModelRow(*pane), 0) << "the model has its row";
    ASSERT_TRUE(CCmdUIProbe::Query(*pane, ID_FILE_VIEW_OPEN_IN_EDITOR).enabled);
    pane->OnCmdMsg(ID_FILE_VIEW_OPEN_IN_EDITOR, CN_COMMAND, nullptr);
    EXPECT_EQ(edited(), model);
}

// With the standard choice no editor starts: opening the row in the editor says where to
// choose one, and no job runs.
TEST_F(MachineModelInEditor, WithoutAnEditorTheFilesPaneSaysWhereToChooseOne)
{
    ASSERT_TRUE(app_.m_strTextEditor.empty());
    CFileView* pane = frame_.FilePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_GE(clickModelRow(*pane), 0);
    boxes_.shown.clear();
    pane->OnCmdMsg(ID_FILE_VIEW_OPEN_IN_EDITOR, CN_COMMAND, nullptr);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back(), IDS_NO_TEXT_EDITOR);
    EXPECT_NE(boxes_.texts.back().find(L"Environment"), std::wstring::npos) << "it names the page";
    EXPECT_FALSE(frame_.HasCurrentJob());
}

} // namespace
