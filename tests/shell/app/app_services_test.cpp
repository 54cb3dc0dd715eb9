// The application object's services: numbers as every field shows them, message-box
// captions, the edition's settings section and folders, the About box's product line, the
// string and file helpers and opening a file in its desktop program.
#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "modal_host.h"
#include "shell/app/app_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exercises the application object and its free helper functions from outside, mostly with tables
// of inputs and expected results walked in one loop. Each test builds its own app object, so
// decimals, edition and flags do not carry over. Tests that show a box or dialog install a
// backend, which notes what was shown, and take it out before judging the notes. Tests that touch
// folders or start a program point XDG_DATA_HOME or PATH at temporary folders, so the helpers find
// just what the test put there.
TEST(FormatNumber, TinyNegativesPrintAsZeroAndTrimKeepsOneDecimal)
{
    // The sign goes only when the rounded text is all zeros: at four decimals -0.00004 gives
    // 0.0000, while -0.00006 rounds to -0.0001 and keeps it. Trimming drops trailing zeros but
    // leaves one decimal, so 2.0000 becomes 2.0. With no decimals there is no point to stop at,
    // and 10 must not lose its zero.
    const struct {
        long decimals;
        double value;
        BOOL trim;
        const wchar_t* text;
    } cases[] = {
        {4, -0.00004, FALSE, L"0.0000"}, {4, -0.00006, FALSE, L"-0.0001"}, {4, 2.0, TRUE, L"2.0"},
        {4, 12.5, FALSE, L"12.5000"},    {4, 12.5, TRUE, L"12.5"},         {4, 3.0, TRUE, L"3.0"},
        {4, -0.0, FALSE, L"0.0000"},     {4, 100.0, TRUE, L"100.0"},       {4, -1.25, TRUE, L"-1.25"},
        {2, -0.004, FALSE, L"0.00"},     {2, -0.006, FALSE, L"-0.01"},     {0, 10.0, TRUE, L"10"},
        {0, -0.4, FALSE, L"0"},
    };
    CTxshellApp app;
    for (const auto& c : cases) {
        // The decimals stay set in the app until changed, so each row sets its own count before
        // formatting.
        app.SetNumberDecimals(c.decimals);
        std::wstring text;
        app.FormatNumber(c.value, &text, c.trim);
        EXPECT_EQ(text, c.text) << c.value << " with " << c.decimals << " decimals, trim " << c.trim;
    }
}

TEST(FormatNumber, DefaultFormatHasFourDecimals)
{
    CTxshellApp app;
    std::wstring text;
    // No decimals are set first: the four come from the freshly built app.
    app.FormatNumber(1.0 / 3.0, &text, FALSE);
    EXPECT_EQ(text, L"0.3333");
}

TEST(FormatNumber, HugeValuesAndDecimalCountsOutOfRange)
{
    CTxshellApp app;
    std::wstring text;
    app.FormatNumber(-1e300, &text, TRUE);
    // Before trimming the text has 1 + 301 + 1 + 4 = 307 characters; dropping three zeros leaves
    // 304. A small fixed buffer could not hold it.
    EXPECT_EQ(text.size(), 304u) << "a minus sign, 301 digits, the point and one decimal";
    // Counts are clamped to 0 to 15: -3 gives no decimals and 40 gives 15, so the format string
    // stays valid.
    app.SetNumberDecimals(-3);
    EXPECT_EQ(app.m_strNumberFormat, L"%.0lf");
    app.SetNumberDecimals(40);
    EXPECT_EQ(app.m_strNumberFormat, L"%.15lf");
}

// A back-end that notes the caption each box is shown with.
class CaptionBackend : public HeadlessBackend {
public:
    int MessageBox(const std::wstring& text, UINT type, UINT stringId) override
    {
        // The caption travels in the app's name and is put back after the box, so it has to be
        // read here, while the box is being shown.
        captions.push_back(AfxGetApp()->m_appName);
        return HeadlessBackend::MessageBox(text, type, stringId);
    }
    std::vector<std::wstring> captions;
};

TEST(MessageBoxCaption, ChosenByIconKindThenByButtons)
{
    // An icon decides before the buttons do: a question icon with MB_OK gives 20136 although MB_OK
    // alone gives 302, and a warning icon with MB_YESNO gives 302 although MB_YESNO alone gives
    // 20136. Id 0 means no caption of its own. 0x50 has the button value of MB_OK, yet an unknown
    // icon does not fall back to the buttons.
    const struct {
        UINT type;
        UINT caption;
    } cases[] = {
        {MB_ICONERROR, 301},
        {MB_ICONQUESTION | MB_OK, 20136},
        {MB_ICONWARNING | MB_YESNO, 302},
        {MB_ICONINFORMATION, 20558},
        {MB_OK, 302},
        {MB_OKCANCEL, 302},
        {MB_YESNO, 20136},
        {MB_YESNOCANCEL, 20136},
        {MB_ABORTRETRYIGNORE, 0},
        {MB_RETRYCANCEL, 0},
        {0x50, 0}, // not one of the four icons
    };
    for (const auto& c : cases)
        EXPECT_EQ(txMessageBoxCaptionId(c.type), c.caption) << std::hex << c.type;
}

TEST(MessageBoxCaption, StandsInForTheProgramNameOnlyDuringTheBox)
{
    CTxshellApp app;
    CaptionBackend backend;
    backend.SetLog([](const std::wstring&) {});
    AfxSetBackend(&backend);
    const std::wstring name = app.m_appName;
    EXPECT_EQ(AfxMessageBox(L"x", MB_YESNO | MB_DEFBUTTON2), IDNO); // the type reaches the box unchanged
    AfxMessageBox(L"x", MB_ICONERROR);
    // This type has caption id 0, so the box keeps the program's own name, the third entry
    // expected below.
    AfxMessageBox(L"x", MB_RETRYCANCEL);
    AfxSetBackend(nullptr);
    EXPECT_EQ(backend.captions, (std::vector<std::wstring>{L"Question", L"Errors", name}));
    EXPECT_EQ(app.m_appName, name);
}

TEST(EditionTable, SettingsSectionAndProjectVersionText)
{
    // One batch flag is enough for the Batch level, but only some editions have it: Kestal gets it
    // from kBatchFileNamed alone, Dravik has none even with kBatchModeOn. The edition also picks
    // the version number, 14 for Qor, 7 for Rx5 and 27 in the other single-edition rows.
    const struct {
        DWORD edition;
        DWORD batchMode;
        const wchar_t* section;
        const wchar_t* version;
    } cases[] = {
        {kEditionBrenmo, kBatchModeOn | kBatchFileNamed, L"BRENMO\\Batch\\27.0\\Workspace", L"s27.0.6"},
        {kEditionBrenmo, 0, L"BRENMO\\27.0\\Workspace", L"s27.0.6"},
        {kEditionDravik, kBatchModeOn, L"DRAVIK\\27.0\\Workspace", L"u27.0.6"},
        {kEditionPelmor, kBatchFileNamed, L"PELMOR\\27.0\\Workspace", L"t27.0.6"},
        {kEditionKestal, kBatchFileNamed, L"QUENTA\\Batch\\27.0\\Workspace", L"m27.0.6"},
        {kEditionQor, kBatchModeOn, L"Qor\\Batch\\14.0\\Workspace", L"B14.0.6"},
        {kEditionRx5, 0, L"RX5\\7.0\\Workspace", L"M7.0.6"},
        {0, kBatchModeOn, L"\\27.0\\Workspace", L"X27.0.6"},
        // two bits: the folders and the version text test the editions in different orders
        {kEditionQor | kEditionDravik, 0, L"DRAVIK\\27.0\\Workspace", L"B14.0.6"},
        {kEditionBrenmo | kEditionRx5, kBatchModeOn, L"BRENMO\\Batch\\27.0\\Workspace", L"M7.0.6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txRegistrySection(c.edition, c.batchMode, L"Workspace"), c.section) << c.edition;
        EXPECT_EQ(txProjectVersionText(c.edition), c.version) << c.edition;
    }
}

using UserFolders = AppFolders;

TEST_F(UserFolders, EditionsShareOneDataFolderUnlessEachKeepsItsOwn)
{
    CTxshellApp app;
    app.m_dwEdition = kEditionBrenmo;
    app.m_dwBatchMode = kBatchModeOn | kBatchFileNamed;
    // The names and folders are worked out from the edition and batch flags during this call, so
    // both must be set before it.
    ASSERT_TRUE(app.InitUserFolders());
    const std::wstring base = platFromUtf8(data() + "/txshell/");
    EXPECT_EQ(app.m_szUserDataDir, base);
    EXPECT_EQ(app.m_strEngineDataDir, base);
    EXPECT_EQ(app.m_strEditionName, L"BRENMO");
    EXPECT_EQ(app.m_strRegSection, L"BRENMO\\Batch\\27.0\\Workspace");
    EXPECT_FALSE(app.m_szProgramDir.empty());
    EXPECT_EQ(app.m_szProgramDir.back(), L'/');

    app.m_dwEnvFlags = kEnvPerEditionFolders;
    // A second call on the same app works the folders out again. Only the engine's folder moves
    // into the edition's subfolder, which the call also creates on disk.
    ASSERT_TRUE(app.InitUserFolders());
    EXPECT_EQ(app.m_szUserDataDir, base);
    EXPECT_EQ(app.m_strEngineDataDir, base + L"BRENMO/");
    EXPECT_TRUE(fs::is_directory(data() + "/txshell/BRENMO"));
}

TEST_F(UserFolders, WithoutEditionTheOwnFolderIsTheSharedOne)
{
    CTxshellApp app;
    // The flag asks for a subfolder, but the edition name is empty; the path must stay the shared
    // one and not gain a second slash.
    app.m_dwEnvFlags = kEnvPerEditionFolders;
    ASSERT_TRUE(app.InitUserFolders());
    EXPECT_EQ(app.m_strEngineDataDir, platFromUtf8(data() + "/txshell/"));
    EXPECT_EQ(app.m_strRegSection, L"\\27.0\\Workspace");
}

TEST_F(UserFolders, NoDataFolderChangesNothing)
{
    CTxshellApp app;
    app.m_szUserDataDir = L"/kept/";
    // A plain file in the folder's place makes creating the folder fail, even for root, whom
    // missing write permission would not stop.
    writeBytes(platFromUtf8(data() + "/txshell"), "a file where the folder belongs");
    EXPECT_FALSE(app.InitUserFolders());
    EXPECT_EQ(app.m_szUserDataDir, L"/kept/");
    // The section is still empty too: a failed call leaves no half-set state.
    EXPECT_TRUE(app.m_strRegSection.empty());
}

TEST(ProductLine, EditionNameOrTheEngineText)
{
    CTxshellApp app;
    app.m_dwEdition = kEditionKestal;
    EXPECT_EQ(app.ProductLine(), L"TARVEX Kestal 2025 R0.6");
    app.m_dwEdition = 0;
    // The empty edition name leaves its two surrounding blanks in the text.
    EXPECT_EQ(app.ProductLine(), L"TARVEX  2025 R0.6");

    HeadlessBackend backend(TxModalPolicy::Strict);
    std::wstring shown;
    // The responder runs while the dialog exists, so the line is copied out here for the check
    // after the dialog is gone.
    backend.AddResponder(IDD_ABOUTBOX, [&shown](CDialogEx& dialog) {
        shown = DynamicDownCast<CTxAboutDlg>(&dialog)->m_strProductLine;
        return IDOK;
    });
    AfxSetBackend(&backend);
    app.m_dwEdition = kEditionQor;
    // the command reaches the application from its main window
    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateHandle());
    app.m_pMainWnd = &frame;
    frame.SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    // The frame is a local object, so the app must drop its pointer before the window is
    // destroyed.
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
    AfxSetBackend(nullptr);
    EXPECT_EQ(shown, L"TARVEX Qor 2025 R0.6");
}

TEST(ProjectPath, FolderOfTheProjectFile)
{
    CTxshellApp app;
    app.SetProjectPath(L"/jobs/part 7/part.prjx");
    EXPECT_EQ(app.m_strProjectFile, L"/jobs/part 7/part.prjx");
    EXPECT_EQ(app.m_strProjectFolder, L"/jobs/part 7/");
    // An empty path gives an empty folder, not a lone slash.
    app.SetProjectPath(L"");
    EXPECT_EQ(app.m_strProjectFolder, L"");
}

TEST(ExtractSubString, FieldByIndex)
{
    // Two separators make three fields, so index 2 of 20:20:8 is found and index 3 is not. An
    // empty field counts as found, and an empty text has one such field; a null text has none.
    // Only the return value tells an empty field from a missing one.
    const struct {
        const wchar_t* text;
        int index;
        bool found;
        const wchar_t* field;
    } cases[] = {
        {L"20:20:8", 0, true, L"20"}, {L"20:20:8", 2, true, L"8"}, {L"20:20:8", 3, false, L""},
        {L"a::b", 1, true, L""},      {L":a", 0, true, L""},       {L"a:", 1, true, L""},
        {L"", 0, true, L""},          {L"", 1, false, L""},        {nullptr, 0, false, L""},
        {L"a:b", -1, false, L""},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so a call that finds nothing must clear the output to pass.
        std::wstring out = L"left over";
        EXPECT_EQ(ExtractSubString(&out, c.text, c.index, L':'), c.found) << (c.text ? c.text : L"null") << c.index;
        EXPECT_EQ(out, c.field);
    }
}

TEST(FileModifiedTime, SecondsOrZero)
{
    const TempFolder folder;
    const std::wstring file = folder.file(L"stamp.txt");
    writeBytes(file, "x");
    const auto stamp = std::chrono::system_clock::now() - std::chrono::hours(30);
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(stamp.time_since_epoch()).count();
    // The file clock and the system clock may count from different epochs, so each takes its own
    // now minus 30 hours. The age also keeps the file's creation time from passing for the stamp.
    fs::last_write_time(platToUtf8(file),
                        fs::file_time_type::clock::now() - std::chrono::hours(30));
    // Five seconds cover the two separate clock readings and the cut to whole seconds.
    EXPECT_NEAR(static_cast<double>(GetFileModifiedTime(file.c_str())), static_cast<double>(seconds), 5.0);
    EXPECT_EQ(GetFileModifiedTime(folder.file(L"missing").c_str()), 0);
    EXPECT_EQ(GetFileModifiedTime(nullptr), 0);
}

// An opener on PATH that writes each argument it gets on a line of its own.
class OpenerOnPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arguments go to a .tmp file that is then renamed, so opened.txt appears only when
        // complete. mv needs its full path because PATH holds nothing but the test folder.
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                   platToUtf8(folder_.file(L"opened.txt")) + ".tmp\"\n/bin/mv \"" +
                                   platToUtf8(folder_.file(L"opened.txt")) + ".tmp\" \"" +
                                   platToUtf8(folder_.file(L"opened.txt")) + "\"\n";
        writeBytes(folder_.file(L"xdg-open"), script);
        ::chmod(platToUtf8(folder_.file(L"xdg-open")).c_str(), 0700);
    }
    // The arguments the opener received; empty when it did not run within 10 s.
    std::string opened()
    {
        // The opener may still be running when ShellOpenFile returns, so the file is polled for:
        // 1000 waits of 10 ms make the 10 s.
        for (int i = 0; i < 1000 && !fs::exists(platToUtf8(folder_.file(L"opened.txt"))); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readBytes(folder_.file(L"opened.txt"));
    }

    const TempFolder folder_{"txshell-open-"};
    // Must be declared after folder_, whose path it uses; being destroyed first, it also ends the
    // changed PATH before the folder goes.
    const ScopedEnv path_{"PATH", platToUtf8(folder_.folder())};
};

TEST_F(OpenerOnPath, PathIsOneArgumentNeverACommand)
{
    // A shell would split this at the blanks, end the command at the semicolon and run the parts
    // in backquotes and $( ). One unchanged output line proves one unchanged argument.
    const std::wstring tricky = L"/tmp/a b; touch \"$HOME\"/x `id` $(id).txt";
    EXPECT_TRUE(ShellOpenFile(tricky.c_str()));
    EXPECT_EQ(opened(), platToUtf8(tricky) + "\n");
}

TEST_F(OpenerOnPath, LeadingDashIsNotAnOption)
{
    EXPECT_TRUE(ShellOpenFile(L"-help.txt"));
    // The ./ prefix names the same file but no longer starts with a dash.
    EXPECT_EQ(opened(), "./-help.txt\n");
}

// xdg-open ends at once with status 3 when no program opens the file's kind: the caller must
// hear of it, or a "could not be opened" message is never shown.
TEST(ShellOpen, AnOpenerThatFindsNoProgramIsAFailure)
{
    const TempFolder folder{"txshell-open-"};
    const ScopedEnv path("PATH", platToUtf8(folder.folder()));
    // The opener is rewritten for each status, so the result can differ only through its exit
    // code, which ShellOpenFile has to see before it returns.
    for (const auto& [exitStatus, opened] : {std::pair{"0", true}, std::pair{"3", false}}) {
        writeBytes(folder.file(L"xdg-open"), std::string("#!/bin/sh\nexit ") + exitStatus + "\n");
        ::chmod(platToUtf8(folder.file(L"xdg-open")).c_str(), 0700);
        EXPECT_EQ(ShellOpenFile(L"/tmp/report.csv") != FALSE, opened) << "exit " << exitStatus;
    }
}

TEST(ShellOpen, NothingStartedWithoutPathOrOpener)
{
    EXPECT_FALSE(ShellOpenFile(L""));
    EXPECT_FALSE(ShellOpenFile(nullptr));
    const TempFolder empty;
    // An empty folder as PATH hides any xdg-open installed on the machine.
    const ScopedEnv path("PATH", platToUtf8(empty.folder()));
    EXPECT_FALSE(ShellOpenFile(L"/tmp/file.txt"));
}

} // namespace
