// The file dialog's filters by file kind, the project commands through the dialog, the
// frame's title and the simulation option switches' rules, on the headless back-end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cwchar>
#include <fstream>

#include "setupcmds/machine_model_commands.h"
#include "app/app_strings.h"
#include "foundation/last_state.h"
#include "options/frame_switches.h"
#include "filedlg/tx_file_dialog.h"
#include "setupcmds/vm_err_check.h"
#include "settings/option_record.h"
#include "gui_attach.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "gui_vm.h"
#include "nc_data.h"
#include "file_dialog.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"

namespace {

// A D offset the loaded tool data lack, added as the tool setting's D offset button adds one:
// the tool data then differ from their file, and the changed flag tells the truth.
void changeToolData()
{
    constexpr long kDOffsets = 4, kNewOffset = 99;
    guiAddToollist(0, kDOffsets, kNewOffset, nullptr);
    tagGUIPackParams commit{};
    guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);
}

TEST(FileDialogKinds, EachKindOffersItsSlotsAndPreselectsItsDefault)
{
    const struct {
        int kind;
        bool open;
        std::vector<int> slots;
    } cases[] = {
        {1, true, {1, 28}},     {4, true, {4, 15}},  {4, false, {4, 8, 12}}, {5, false, {5, 0}},
        {7, false, {29}},       {25, true, {8, 9, 4}}, {33, true, {8, 32}},  {33, false, {33}},
        {34, true, {}},         {-1, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxFileKindSlots(c.kind, c.open), c.slots) << c.kind << (c.open ? " open" : " save");
    EXPECT_EQ(TxFilterStringId(0), 32783u);
    EXPECT_EQ(TxFilterStringId(28), 33207u);
    EXPECT_EQ(TxFilterStringId(34), 33315u);
    EXPECT_EQ(TxFilterStringId(35), 0u);
}

// The dialog lists a kind's filters from the highest slot down and preselects the kind's
// default or the caller's slot; some kinds change their row: an open dialog of a kind with
// two formats first offers a filter of both (preselected, whatever the caller named), the
// NC programs preselect all files, a comparison offers no stock files, the batch save
// dialog only the program's own form, the shapes' open dialog preselects STL.
struct KindFilters {
    int kind;
    bool open;
    int slot; // as the caller passes it
    std::vector<int> slots;
    int preselected;
    std::wstring extension;
    std::wstring first; // the first filter's patterns, when it is a filter of both formats
};

TEST(FileDialogKinds, EachKindListsItsFiltersAndPreselectsOne)
{
    constexpr bool kOpen = true, kSave = false;
    const KindFilters cases[] = {
        {1, kOpen, -1, {28, 28, 1}, 1, L"", L"*.prjx;*.prj"},
        {1, kOpen, 1, {28, 28, 1}, 1, L"", L"*.prjx;*.prj"},
        {1, kSave, -1, {28, 1}, 1, L"prjx", L""},
        {1, kSave, 1, {28, 1}, 2, L"prj", L""},
        {7, kOpen, -1, {29, 29, 7}, 1, L"", L"*.msfx;*.msf"},
        {7, kSave, -1, {29}, 1, L"msfx", L""},
        {17, kOpen, -1, {34, 34, 17}, 1, L"", L"*.txb;*"},
        {17, kSave, -1, {34}, 1, L"txb", L""},
        {5, kOpen, -1, {5, 0}, 2, L"", L""},
        {5, kSave, 5, {5, 0}, 2, L"", L""},
        {18, kOpen, -1, {18, 0}, 2, L"", L""},
        {25, kOpen, -1, {9, 8}, 2, L"stl", L""},
        {25, kOpen, 9, {9, 8}, 1, L"rvl", L""},
        {33, kOpen, -1, {32, 8}, 2, L"stl", L""},
        {33, kOpen, 32, {32, 8}, 1, L"step", L""},
        {33, kSave, -1, {33}, 1, L"stl", L""},
        {4, kOpen, 4, {15, 4}, 2, L"wrk", L""},
        {2, kOpen, 7, {2}, 1, L"mch", L""},
        {34, kOpen, -1, {}, 1, L"", L""},
    };
    const std::wstring kept = Options().ncExtensions;
    Options().ncExtensions.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.open ? " open" : " save") << ", slot " << c.slot);
        const CTxFileDialog dialog(c.open, nullptr, c.kind, 0, FALSE, c.slot);
        EXPECT_EQ(dialog.m_slots, c.slots);
        EXPECT_EQ(dialog.m_nFilterIndex, c.preselected);
        EXPECT_EQ(dialog.m_strDefExt, c.extension);
        const std::vector<CFileDialog::Filter> filters = dialog.GetFilters();
        EXPECT_EQ(filters.size(), c.slots.size());
        if (!c.first.empty() && !filters.empty())
            EXPECT_EQ(filters.front().patterns, c.first);
    }
    Options().ncExtensions = kept;
    EXPECT_FALSE(CTxFileDialog(FALSE, nullptr, 5, 0, TRUE, -1).m_bMultiSelect) << "a save dialog picks one file";
}

// What the back-end is handed for each file the program opens or saves: the filters must
// show the files the reader or writer takes, the preselected one among them, and a name typed
// without an extension gets the one the file is written with (none under "All files").
TEST(FileDialogKinds, EveryDialogOffersTheFilesItsCallerReadsOrWrites)
{
    constexpr bool kOpen = true, kSave = false;
    const struct {
        int kind;
        bool open;
        int slot; // as the caller passes it
        std::vector<std::wstring> offered;
        std::wstring preselected; // among the preselected filter's patterns
        std::wstring extension;
    } cases[] = {
        {1, kOpen, 1, {L"*.prj", L"*.prjx"}, L"*.prj", L""},
        {1, kSave, -1, {L"*.prjx"}, L"*.prjx", L"prjx"},
        {2, kOpen, -1, {L"*.mch"}, L"*.mch", L"mch"},
        {3, kSave, 3, {L"*.tol"}, L"*.tol", L"tol"},
        {4, kOpen, 4, {L"*.wrk", L"*.cmp"}, L"*.wrk", L"wrk"},
        {4, kSave, 8, {L"*.wrk", L"*.stl", L"*.dxf"}, L"*.stl", L"stl"},
        {4, kSave, 12, {L"*.dxf"}, L"*.dxf", L"dxf"},
        {5, kOpen, -1, {L"*.nc", L"*"}, L"*", L""},
        {5, kSave, -1, {L"*.nc", L"*"}, L"*", L""},
        {6, kSave, -1, {L"*.idx"}, L"*.idx", L"idx"},
        {7, kOpen, -1, {L"*.msf", L"*.msfx"}, L"*.msf", L""},
        {7, kSave, -1, {L"*.msfx"}, L"*.msfx", L"msfx"},
        {8, kSave, -1, {L"*.stl"}, L"*.stl", L"stl"},
        {9, kOpen, -1, {L"*.rvl"}, L"*.rvl", L"rvl"},
        {10, kOpen, -1, {L"*.igs"}, L"*.igs", L"igs"},
        {10, kSave, -1, {L"*.igs"}, L"*.igs", L"igs"},
        {11, kOpen, -1, {L"*.swp"}, L"*.swp", L"swp"},
        {12, kOpen, -1, {L"*.dxf"}, L"*.dxf", L"dxf"},
        {13, kSave, -1, {L"*.csv"}, L"*.csv", L"csv"},
        {14, kOpen, -1, {L"*.hop"}, L"*.hop", L"hop"},
        {15, kSave, -1, {L"*.cmp"}, L"*.cmp", L"cmp"},
        {16, kOpen, -1, {L"*.zfm"}, L"*.zfm", L"zfm"},
        {17, kOpen, -1, {L"*.txb", L"*"}, L"*.txb", L""},
        {18, kOpen, -1, {L"*.txt", L"*"}, L"*", L""},
        {18, kSave, 0, {L"*.txt"}, L"*", L""},
        {19, kOpen, -1, {L"*.lib"}, L"*.lib", L"lib"},
        {19, kSave, 0, {L"*.lib"}, L"*.lib", L"lib"},
        {20, kSave, 0, {L"*.lib"}, L"*.lib", L"lib"},
        {21, kOpen, -1, {L"*.lib"}, L"*.lib", L"lib"},
        {23, kSave, -1, {L"*.txt"}, L"*.txt", L"txt"},
        {24, kOpen, -1, {L"*"}, L"*", L""},
        {25, kOpen, -1, {L"*.stl", L"*.rvl"}, L"*.stl", L"stl"},
        {26, kSave, -1, {L"*.zip"}, L"*.zip", L"zip"},
        {28, kSave, -1, {L"*.xml"}, L"*.xml", L"xml"},
        {29, kOpen, -1, {L"*.xml"}, L"*.xml", L"xml"},
        {30, kSave, -1, {L"*.wlib"}, L"*.wlib", L"wlib"},
        {32, kOpen, -1, {L"*.step"}, L"*.step", L"step"},
        {33, kOpen, -1, {L"*.stl", L"*.step"}, L"*.stl", L"stl"},
    };
    HeadlessBackend backend(TxModalPolicy::Strict);
    AfxSetBackend(&backend);
    const auto patternsOf = [](const CFileDialog::Filter& filter) {
        std::vector<std::wstring> patterns;
        for (size_t from = 0; from <= filter.patterns.size();) {
            const size_t to = std::min(filter.patterns.find(L';', from), filter.patterns.size());
            patterns.push_back(filter.patterns.substr(from, to - from));
            from = to + 1;
        }
        return patterns;
    };
    // a row whose dialog offers no filter stops there, the other rows go on
    const auto check = [&](const auto& c) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.open ? " open" : " save") << ", slot " << c.slot);
        std::vector<CFileDialog::Filter> filters;
        int shown = 0;
        std::wstring extension;
        backend.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
            const auto& files = static_cast<CFileDialog&>(dialog);
            filters = files.GetFilters();
            shown = files.m_nFilterIndex;
            extension = files.m_strDefExt;
            return IDCANCEL;
        });
        CTxFileDialog(c.open, nullptr, c.kind, 0, FALSE, c.slot).DoModal();
        std::vector<std::wstring> offered;
        for (const CFileDialog::Filter& filter : filters) {
            EXPECT_NE(filter.description.find(L'('), std::wstring::npos) << "a description names its patterns";
            for (const std::wstring& pattern : patternsOf(filter))
                offered.push_back(pattern);
        }
        for (const std::wstring& pattern : c.offered)
            EXPECT_NE(std::find(offered.begin(), offered.end(), pattern), offered.end()) << platToUtf8(pattern);
        ASSERT_GE(shown, 1);
        ASSERT_LE(shown, static_cast<int>(filters.size()));
        const std::vector<std::wstring> preselected = patternsOf(filters[static_cast<size_t>(shown - 1)]);
        EXPECT_NE(std::find(preselected.begin(), preselected.end(), c.preselected), preselected.end())
            << platToUtf8(filters[static_cast<size_t>(shown - 1)].patterns);
        EXPECT_EQ(extension, c.extension);
    };
    for (const auto& c : cases)
        check(c);
    AfxSetBackend(nullptr);
}

// The NC program extensions set in the settings make the NC dialogs' first filter, the one
// preselected, and the first of them the extension a typed name gets.
TEST(FileDialogKinds, TheNcDialogsOfferTheUsersExtensionsFirst)
{
    const std::wstring kept = Options().ncExtensions;
    Options().ncExtensions = L" tap:nc::min ";
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "save");
        CTxFileDialog dialog(open, nullptr, 5, 0, FALSE, 0);
        const std::vector<CFileDialog::Filter> filters = dialog.GetFilters();
        ASSERT_EQ(filters.size(), 3u) << "the user's, the NC programs' and all files";
        EXPECT_EQ(filters[0].patterns, L"*.tap;*.nc;*.min");
        EXPECT_EQ(filters[0].description, L"NC programs (*.tap;*.nc;*.min)");
        EXPECT_EQ(dialog.m_nFilterIndex, 1) << "preselected over the slot the caller named";
        EXPECT_EQ(dialog.m_strDefExt, L"tap");
        EXPECT_EQ(dialog.m_slots, (std::vector<int>{5, 5, 0}));
    }
    Options().ncExtensions.clear();
    EXPECT_EQ(CTxFileDialog(TRUE, nullptr, 5, 0, FALSE, -1).GetFilters().size(), 2u) << "none set: the slots alone";
    Options().ncExtensions = kept;
}

TEST(FileDialogKinds, OkFillsTheNamesAndTheEngineBlock)
{
    HeadlessBackend backend(TxModalPolicy::Strict);
    AfxSetBackend(&backend);
    backend.AddResponder(kTxFileDialogTemplate, [](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {L"/jobs/a.nc", L"/jobs/noext"};
        return IDOK;
    });
    CTxFileDialog dialog(TRUE, nullptr, 5, 1, TRUE, -1);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_names, (std::vector<std::wstring>{L"a.nc", L"noext"}));
    EXPECT_EQ(dialog.m_extensions, (std::vector<std::wstring>{L"nc", L""}));
    EXPECT_EQ(dialog.m_params.leadInts[0], 3);
    EXPECT_EQ(dialog.m_params.leadInts[4], 1);
    EXPECT_EQ(dialog.m_params.ints[0], 5);
    EXPECT_EQ(dialog.m_params.ints[1], 1);
    EXPECT_EQ(dialog.m_params.ints[2], 2);
    EXPECT_EQ(std::wstring(dialog.m_params.paths[0]), L"/jobs/a.nc");

    backend.AddResponder(kTxFileDialogTemplate, [](CDialogEx&) { return IDCANCEL; });
    CTxFileDialog cancelled(TRUE, nullptr, 5, 0, FALSE, -1);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.StorePathToEngine(), 0) << "nothing chosen, nothing stored";
    AfxSetBackend(nullptr);
}

TEST(SimOptionSwitches, EachSwitchKeepsItsDependentBits)
{
    const struct {
        UINT id;
        DWORD before, after;
    } cases[] = {
        {ID_SIM_CUTTING, 0x0, 0x2},          {ID_SIM_CUTTING, 0x42, 0x0},
        {ID_SIM_CUTTING, 0x46, 0x46},        {ID_SIM_OPTION_10, 0x0, 0x10},
        {ID_SIM_OPTION_10, 0x10, 0x0},       {ID_SIM_OPTION_10, 0x30, 0x30},
        {ID_SIM_OPTION_40, 0x0, 0x42},       {ID_SIM_OPTION_40, 0x42, 0x2},
        {ID_SIM_OPTION_40, 0xC2, 0xC2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txToggledSimOptions(c.id, c.before), c.after) << c.id << " from " << c.before;
}

class OpenProjectCommand : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
        frame_.RestoreLastState();
        waitForJobEnd();
    }
    const TempFolder job_{"txshell-open-"};
};

TEST_F(OpenProjectCommand, TheChosenProjectLoadsAndCancelKeepsTheOpenOne)
{
    const std::wstring project = job_.file(L"job.prjx");
    boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        auto& files = static_cast<CTxFileDialog&>(dialog);
        EXPECT_EQ(files.m_nKind, 1);
        files.m_paths = {project};
        return IDOK;
    });
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    ASSERT_TRUE(frame_.HasCurrentJob()) << "the load runs as a job";
    waitForJobEnd();
    EXPECT_EQ(app_.m_strProjectFile, project);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_FILE_OPEN_PROJECT).enabled);

    boxes_.AddResponder(kTxFileDialogTemplate, [](CDialogEx&) { return IDCANCEL; });
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    EXPECT_FALSE(frame_.HasCurrentJob());
    EXPECT_EQ(app_.m_strProjectFile, project);
}

TEST(ProjectPaths, TheFormsExtensionReplacesOrFollowsTheName)
{
    const struct {
        const wchar_t* path;
        bool append;
        const wchar_t* result;
    } cases[] = {
        {L"/jobs/a.prjx", false, L"/jobs/a.prjx"}, {L"/jobs/a.PRJX", false, L"/jobs/a.PRJX"},
        {L"/jobs/a.prj", false, L"/jobs/a.prjx"},  {L"/jobs/a", false, L"/jobs/a.prjx"},
        {L"/jobs.d/a", false, L"/jobs.d/a.prjx"},  {L"/jobs/a.prj", true, L"/jobs/a.prj.prjx"},
        {L"/jobs/a", true, L"/jobs/a.prjx"},       {L"/jobs/a.Prjx", true, L"/jobs/a.Prjx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txPathWithExtension(c.path, L"prjx", c.append), c.result) << platToUtf8(c.path) << c.append;
}

TEST_F(InteractiveFrame, TitleNamesTheProductTheEditionAndTheYear)
{
    EXPECT_EQ(frame_.GetWindowText(), L"TARVEX 2025 ") << "set when the window is made";
    const struct {
        DWORD edition;
        BOOL hideVersion;
        const wchar_t* title;
    } cases[] = {
        {kEditionQor, FALSE, L"TARVEX Qor 2025"},       {kEditionQor, TRUE, L"TARVEX Qor"},
        {kEditionRx5, FALSE, L"TARVEX RX5 2025"},       {kEditionDravik, FALSE, L"TARVEX 2025 Dravik"},
        {kEditionDravik, TRUE, L"TARVEX Dravik"},       {kEditionBrenmo, FALSE, L"TARVEX 2025 Brenmo"},
    };
    for (const auto& c : cases) {
        app_.m_dwEdition = c.edition;
        app_.m_bHideVersion = c.hideVersion;
        frame_.OnUpdateFrameTitle();
        EXPECT_EQ(frame_.GetWindowText(), c.title) << c.edition << " " << c.hideVersion;
    }
}

// The example job open as the project, from a folder of the test's own.
class ProjectFileCommands : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
        app_.m_dwEnvFlags = kEnvPerEditionFolders;
        openProject(job_.file(L"job.prjx"));
    }
    void openProject(const std::wstring& path)
    {
        ASSERT_TRUE(frame_.StartLoadProject(kBusyReset, path, true));
        waitForJobEnd();
        ASSERT_EQ(app_.m_strProjectFile, path);
    }
    // The next file dialog picks the path with the filter of the slot.
    void answerDialog(const std::wstring& path, int slot = 0)
    {
        boxes_.AddResponder(kTxFileDialogTemplate, [path, slot](CDialogEx& dialog) {
            auto& files = static_cast<CTxFileDialog&>(dialog);
            for (size_t i = 0; i < files.m_slots.size(); ++i)
                if (files.m_slots[i] == slot)
                    files.m_nFilterIndex = static_cast<int>(i) + 1;
            files.m_paths = {path};
            return IDOK;
        });
    }
    bool exists(const wchar_t* name) const { return std::filesystem::exists(platToUtf8(job_.file(name))); }
    const TempFolder job_{"txshell-prj-"};
};

TEST_F(ProjectFileCommands, SaveAsWritesTheFormOfTheChosenFilter)
{
    // the current form gets its extension and becomes the open project
    answerDialog(job_.file(L"copy"), 28);
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    ASSERT_TRUE(exists(L"copy.prjx"));
    waitForJobEnd();
    EXPECT_EQ(app_.m_strProjectFile, job_.file(L"copy.prjx"));

    // the old form is a copy: the open project stays
    answerDialog(job_.file(L"old"), 1);
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    EXPECT_TRUE(exists(L"old.prj"));
    EXPECT_FALSE(frame_.HasCurrentJob());
    EXPECT_EQ(app_.m_strProjectFile, job_.file(L"copy.prjx"));

    boxes_.AddResponder(kTxFileDialogTemplate, [](CDialogEx&) { return IDCANCEL; });
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(app_.m_strProjectFile, job_.file(L"copy.prjx"));
    EXPECT_TRUE(boxes_.shown.empty());
}

// A project's machine model is the one it names, or none: a model the last job loaded does
// not stay behind for a project that has none.
TEST_F(ProjectFileCommands, AProjectLoadsTheMachineModelItNamesAndOneThatNamesNoneLeavesNone)
{
    copyExampleFiles(job_, {"mill3.mch", "mill3.msf"});
    boxes_.answers[IDS_VM_SAVE_CURRENT_FORMAT] = IDNO;
    frame_.OpenMachineFile(job_.file(L"mill3.mch"));
    frame_.CommandGroup<CMachineModelCommands>()->OpenModel(job_.file(L"mill3.msf"));
    ASSERT_TRUE(frame_.m_bVmLoaded);

    openProject(job_.file(L"job.prjx"));
    EXPECT_FALSE(frame_.m_bVmLoaded) << "job.prjx names no machine model";

    // a project naming its master model brings it
    frame_.OpenMachineFile(job_.file(L"mill3.mch"));
    tagGUIPackParams files{};
    ASSERT_EQ(guiGetSimSetting(17, &files), 0);
    files.ints[0] = 0x20;
    files.ints[1] = 0x20;
    const std::wstring model = job_.file(L"mill3.msf");
    std::wcsncpy(files.paths[8], model.c_str(), 259);
    ASSERT_EQ(guiSetSimSetting(17, &files, true), 0);
    answerDialog(job_.file(L"with_model"), 28);
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    waitForJobEnd();
    ASSERT_TRUE(exists(L"with_model.prjx"));
    openProject(job_.file(L"with_model.prjx"));
    EXPECT_TRUE(frame_.m_bVmLoaded);

    openProject(job_.file(L"job.prjx"));
    EXPECT_FALSE(frame_.m_bVmLoaded);
}

// The index heads belong to the job: a project starts with those its machine names, and a
// project whose machine names none mounts none of the last job's.
TEST_F(ProjectFileCommands, AProjectKeepsNoIndexHeadsOfTheLastJob)
{
    const auto hasHead = [] { return guiExistAttachlist(0, 0) != 0; };
    writeBytes(job_.file(L"heads.idx"), "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    writeBytes(job_.file(L"with_heads.mch"), readBytes(job_.file(L"job.mch")) + "INDEXHEAD_LIB heads.idx\n");
    std::string project = readBytes(job_.file(L"job.prjx"));
    project.replace(project.find(".mchfile job.mch"), 16, ".mchfile with_heads.mch");
    writeBytes(job_.file(L"with_heads.prjx"), project);

    answerDialog(job_.file(L"heads.idx"));
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_INDEX_HEADS);
    ASSERT_TRUE(hasHead());
    openProject(job_.file(L"job.prjx"));
    EXPECT_FALSE(hasHead()) << "the heads opened for the last job stayed";

    openProject(job_.file(L"with_heads.prjx"));
    EXPECT_TRUE(hasHead()) << "its machine's library";
    openProject(job_.file(L"job.prjx"));
    EXPECT_FALSE(hasHead()) << "the last project's machine's heads stayed";
}

// The colouring the user picks is the project's: a save keeps it and a load brings it back
// into the views and the menu's check mark.
TEST_F(ProjectFileCommands, TheLineColourModeChosenInTheMenuComesBackWithTheProject)
{
    frame_.SendMessage(WM_COMMAND, ID_LINE_COLOR_TOOL);
    answerDialog(job_.file(L"by_tool"), 28);
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    waitForJobEnd();
    frame_.SendMessage(WM_COMMAND, ID_LINE_COLOR_KIND);
    ASSERT_EQ(guiGetLineColorModePrj(), 1);

    openProject(job_.file(L"by_tool.prjx"));
    EXPECT_EQ(guiGetLineColorModePrj(), 2) << "the views draw by tool";
    EXPECT_EQ(guiGetLineColorMode(), 2);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_TOOL).checked, 1);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_KIND).checked, 0);
}

TEST_F(ProjectFileCommands, SaveAsStartsFromTheProjectInTheCurrentForm)
{
    openProject(job_.file(L"job.prjx"));
    std::wstring initial;
    boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        initial = static_cast<CTxFileDialog&>(dialog).m_strInitialPath;
        EXPECT_FALSE(static_cast<CTxFileDialog&>(dialog).m_bOpen);
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(initial, job_.file(L"job.prjx"));
}

TEST_F(ProjectFileCommands, OpeningAnotherProjectSavesTheOpenOneFirst)
{
    std::filesystem::copy_file(platToUtf8(job_.file(L"job.prjx")), platToUtf8(job_.file(L"other.prjx")));
    const struct {
        const char* what;
        DWORD envFlags;
        const wchar_t* chosen;
        bool oldFormWritten;
    } cases[] = {
        {"another project", kEnvSaveOldProjectForm, L"other.prjx", true},
        {"the open project again", kEnvSaveOldProjectForm, L"job.prjx", false},
        {"no project updates", kEnvSaveOldProjectForm | kEnvNoProjectUpdate, L"other.prjx", false},
    };
    for (const auto& c : cases) {
        openProject(job_.file(L"job.prjx"));
        std::filesystem::remove(platToUtf8(job_.file(L"job.prj")));
        app_.m_dwEnvFlags = kEnvPerEditionFolders | c.envFlags;
        answerDialog(job_.file(c.chosen));
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        EXPECT_EQ(app_.m_strProjectFile, job_.file(c.chosen)) << c.what;
        EXPECT_EQ(exists(L"job.prj"), c.oldFormWritten) << c.what;
    }
}

TEST_F(ProjectFileCommands, ClosingSavesTheProjectInTheCurrentForm)
{
    std::filesystem::copy_file(platToUtf8(job_.file(L"job.prjx")), platToUtf8(job_.file(L"legacy.prj")));
    openProject(job_.file(L"legacy.prj"));
    // Cancel in the question about changed tool data keeps the window and writes nothing
    changeToolData();
    frame_.m_nToolDataModified = 1;
    boxes_.answers[IDS_SAVE_CHANGED_TOOLS] = IDCANCEL;
    frame_.SendMessage(WM_CLOSE);
    EXPECT_NE(frame_.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(exists(L"legacy.prjx"));
    boxes_.answers[IDS_SAVE_CHANGED_TOOLS] = IDNO;
    frame_.SendMessage(WM_CLOSE);
    EXPECT_EQ(frame_.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(exists(L"legacy.prjx"));
    EXPECT_EQ(app_.m_strProjectFile, job_.file(L"legacy.prjx"));
    EXPECT_EQ(txReadLastState(keepFile()), job_.file(L"legacy.prjx"));
}

} // namespace

namespace {

// What each file dialog was: open or save, its kind and its selection.
struct ShownDialog {
    bool open;
    int kind;
    int selection;
    std::wstring initialPath;
};

// The machine definition, tool, NC, stock and index-head commands through their dialogs,
// on the example job's files; the dialogs answered with the next path in line.
class DocumentCommands : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc"});
        frame_.RestoreLastState();
        waitForJobEnd();
        boxes_.AddResponder(
            kTxFileDialogTemplate,
            [this](CDialogEx& dialog) {
                auto& files = static_cast<CTxFileDialog&>(dialog);
                shown_.push_back({files.m_bOpen, files.m_nKind, files.m_nSelection, files.m_strInitialPath});
                return answerWithNextPath(dialog, answers_);
            },
            TxResponderLife::Standing);
    }
    void command(UINT id, std::vector<std::wstring> paths)
    {
        answers_ = std::move(paths);
        shown_.clear();
        frame_.SendMessage(WM_COMMAND, id);
        waitForJobEnd();
    }
    std::wstring watched(int kind) const
    {
        const TxWatchedFile* file = frame_.m_watchedFiles.Find(kind);
        return file ? file->path : std::wstring();
    }
    const TempFolder job_{"txshell-docs-"};
    std::vector<std::wstring> answers_;
    std::vector<ShownDialog> shown_;
};

TEST_F(DocumentCommands, EachDocumentLoadsAndSavesThroughTheEngine)
{
    frame_.m_bRevolvedAvailable = TRUE;
    command(ID_FILE_OPEN_MACHINE, {job_.file(L"job.mch")});
    EXPECT_FALSE(frame_.m_bRevolvedAvailable) << "the engine has no revolved stock to show";
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].open);
    EXPECT_EQ(shown_[0].kind, 2);
    EXPECT_EQ(watched(kWatchedMachine), job_.file(L"job.mch"));
    EXPECT_TRUE(frame_.m_bMachineLoaded);

    command(ID_FILE_OPEN_TOOLS, {job_.file(L"job.tol")});
    EXPECT_EQ(watched(kWatchedToolFile), job_.file(L"job.tol"));
    command(ID_FILE_SAVE_TOOLS, {job_.file(L"copy.tol")});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(shown_[0].open);
    EXPECT_EQ(shown_[0].kind, 3);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(job_.file(L"copy.tol"))));
    EXPECT_EQ(watched(kWatchedToolFile), job_.file(L"copy.tol")) << "the saved file is loaded again";

    command(ID_FILE_OPEN_NC, {job_.file(L"job.nc")});
    EXPECT_EQ(shown_.at(0).kind, 5);
    EXPECT_EQ(watched(kWatchedNcProgram), job_.file(L"job.nc"));

    // no stock is built here: the save reaches the engine, which names the file it could
    // not write in the messages
    command(ID_FILE_SAVE_STOCK, {job_.file(L"stock.wrk")});
    EXPECT_EQ(shown_.at(0).kind, 4);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(job_.file(L"stock.wrk"))));
    EXPECT_NE(frame_.MessagePaneText().find(job_.file(L"stock.wrk")), std::wstring::npos);

    command(ID_FILE_SAVE_INDEX_HEADS, {job_.file(L"heads.idx")});
    EXPECT_EQ(shown_.at(0).kind, 6);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(job_.file(L"heads.idx"))));
    command(ID_FILE_OPEN_INDEX_HEADS, {job_.file(L"heads.idx")});
    EXPECT_EQ(shown_.size(), 1u);

    command(ID_FILE_OPEN_TOOLS, {}); // cancelled: the tool file stays
    EXPECT_EQ(watched(kWatchedToolFile), job_.file(L"copy.tol"));
}

// A machine definition that names an index-head library brings those index heads with it;
// one whose library cannot be read says so with the path.
TEST_F(DocumentCommands, OpeningAMachineLoadsTheIndexHeadsItsDefinitionNames)
{
    const std::string head = "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n";
    std::filesystem::create_directory(platToUtf8(job_.file(L"heads")));
    writeBytes(job_.file(L"heads/machine heads.idx"), head);
    const std::string machine = readBytes(job_.file(L"job.mch"));
    writeBytes(job_.file(L"with_heads.mch"), machine + "INDEXHEAD_LIB heads/machine heads.idx\n");
    writeBytes(job_.file(L"lost_heads.mch"), machine + "INDEXHEAD_LIB heads/missing.idx\n");

    frame_.m_bIndexHeadsModified = TRUE;
    boxes_.answers[IDS_SAVE_CHANGED_INDEX_HEADS] = IDNO;
    command(ID_FILE_OPEN_MACHINE, {job_.file(L"with_heads.mch")});
    EXPECT_EQ(guiGetIdxheadLibName(), job_.file(L"heads/machine heads.idx"));
    EXPECT_FALSE(frame_.m_bIndexHeadsModified) << "the heads are the library's as it is";
    ASSERT_EQ(guiSaveIdxFile(job_.file(L"now.idx").c_str()), 0);
    EXPECT_NE(readBytes(job_.file(L"now.idx")).find("IDX_STDTYPE_1"), std::string::npos) << readBytes(job_.file(L"now.idx"));

    command(ID_FILE_OPEN_MACHINE, {job_.file(L"lost_heads.mch")});
    EXPECT_NE(frame_.MessagePaneText().find(job_.file(L"heads/missing.idx")), std::wstring::npos) << platToUtf8(frame_.MessagePaneText());

    command(ID_FILE_OPEN_MACHINE, {job_.file(L"job.mch")});
    EXPECT_EQ(guiGetIdxheadLibName(), L"");
}

// Changed tool or index-head data are offered for saving before a command replaces them:
// Cancel ends the command, No goes on, Yes saves through the save dialog first; a load
// clears the mark.
TEST_F(DocumentCommands, ChangedToolAndIndexHeadDataAreOfferedForSavingFirst)
{
    command(ID_FILE_OPEN_TOOLS, {job_.file(L"job.tol")});
    const struct {
        bool tools; // else the index heads
        UINT command;
        int answer;
        std::vector<const wchar_t*> chosen; // the file each dialog shown is answered with
        std::vector<bool> dialogsOpen;      // the dialogs shown, in order
        bool cleared;
    } cases[] = {
        {true, ID_FILE_OPEN_TOOLS, IDCANCEL, {}, {}, false},
        {true, ID_FILE_OPEN_TOOLS, IDNO, {L"job.tol"}, {true}, true},
        {true, ID_FILE_OPEN_TOOLS, IDYES, {L"saved.tol", L"job.tol"}, {false, true}, true},
        {true, ID_FILE_OPEN_PROJECT, IDCANCEL, {}, {}, false},
        {false, ID_FILE_OPEN_INDEX_HEADS, IDCANCEL, {}, {}, false},
        {false, ID_FILE_OPEN_INDEX_HEADS, IDYES, {L"saved.idx", L"saved.idx"}, {false, true}, true},
        {false, ID_FILE_OPEN_MACHINE, IDCANCEL, {}, {}, false},
        {false, ID_FILE_OPEN_MACHINE, IDNO, {L"job.mch"}, {true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.tools ? " tools " : " heads ") << c.answer);
        if (c.tools)
            changeToolData();
        frame_.m_nToolDataModified = c.tools ? 1 : 0;
        frame_.m_bIndexHeadsModified = !c.tools;
        const UINT question = c.tools ? IDS_SAVE_CHANGED_TOOLS : IDS_SAVE_CHANGED_INDEX_HEADS;
        boxes_.answers[question] = c.answer;
        boxes_.shown.clear();
        std::vector<std::wstring> paths;
        for (const wchar_t* name : c.chosen)
            paths.push_back(job_.file(name));
        command(c.command, paths);
        ASSERT_FALSE(boxes_.shown.empty());
        EXPECT_EQ(boxes_.shown.front(), question);
        std::vector<bool> opened;
        for (const ShownDialog& dialog : shown_)
            opened.push_back(dialog.open);
        EXPECT_EQ(opened, c.dialogsOpen);
        EXPECT_EQ(c.tools ? frame_.m_nToolDataModified == 0 : !frame_.m_bIndexHeadsModified, c.cleared);
        if (c.answer == IDYES) {
            EXPECT_TRUE(std::filesystem::exists(platToUtf8(job_.file(c.chosen.front()))));
        }
    }
}

// The machine model through its commands: opened from its file dialog, then, once changed,
// offered for saving before another replaces it or the program closes; Yes saves it through
// the save dialog, which starts from the model's file in the current form.
TEST_F(DocumentCommands, AChangedMachineModelIsOfferedForSavingBeforeItIsReplaced)
{
    copyExampleFiles(job_, {"mill3.msf"});
    int checksShown = 0;
    boxes_.AddResponder(
        IDD_VM_ERR_CHECK, [&](CDialogEx&) { return ++checksShown, IDOK; }, TxResponderLife::Standing);
    boxes_.answers[IDS_VM_SAVE_CURRENT_FORMAT] = IDNO;
    command(ID_FILE_OPEN_MACHINE_MODEL, {job_.file(L"mill3.msf")});
    EXPECT_EQ(checksShown, 0) << "the example model passes its check";
    EXPECT_TRUE(boxes_.shown.empty()) << "a model of the current form is not offered for converting";
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].open);
    EXPECT_EQ(shown_[0].kind, 7);
    ASSERT_TRUE(frame_.m_bVmLoaded);
    EXPECT_NE(frame_.m_dwSimOptions & 0x800000, 0u) << "the run moves the model";
    EXPECT_EQ(guiGetVmErrListCount(0), 0) << "the check's list is emptied once shown";
    EXPECT_EQ(std::count(boxes_.shown.begin(), boxes_.shown.end(), IDS_SAVE_CHANGED_VM), 0)
        << "an unchanged model is not offered";

    const struct {
        UINT command; // 0: closing the program
        int answer;
        std::vector<const wchar_t*> chosen;
        std::vector<bool> dialogsOpen;
        int result; // what closing the program is told
    } cases[] = {
        {ID_FILE_OPEN_MACHINE_MODEL, IDCANCEL, {}, {}, IDCANCEL},
        {0, IDCANCEL, {}, {}, IDCANCEL},
        {ID_FILE_OPEN_MACHINE_MODEL, IDYES, {L"saved.msfx", L"mill3.msf"}, {false, true}, IDYES},
        // Yes and then no file: the changed model stays, nothing opens and closing stops
        {ID_FILE_OPEN_MACHINE_MODEL, IDYES, {}, {false}, IDCANCEL},
        {0, IDYES, {}, {false}, IDCANCEL},
        {0, IDNO, {}, {}, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " answered " << c.answer);
        ASSERT_GT(guiAddVmComp(2), 0); // a change
        ASSERT_EQ(guiCheckVmModified(), 1);
        boxes_.answers[IDS_SAVE_CHANGED_VM] = c.answer;
        boxes_.shown.clear();
        std::vector<std::wstring> paths;
        for (const wchar_t* name : c.chosen)
            paths.push_back(job_.file(name));
        if (c.command) {
            command(c.command, paths);
        } else {
            shown_.clear();
            EXPECT_EQ(frame_.QuerySaveAll(), c.result);
        }
        EXPECT_EQ(std::count(boxes_.shown.begin(), boxes_.shown.end(), IDS_SAVE_CHANGED_VM), 1);
        std::vector<bool> opened;
        for (const ShownDialog& dialog : shown_)
            opened.push_back(dialog.open);
        EXPECT_EQ(opened, c.dialogsOpen);
        if (c.answer == IDYES && !c.chosen.empty()) {
            EXPECT_TRUE(std::filesystem::exists(platToUtf8(job_.file(L"saved.msfx"))));
            EXPECT_EQ(shown_.at(0).initialPath, job_.file(L"mill3.msfx")) << "the model's file in the current form";
        }
        if (c.result == IDCANCEL) {
            EXPECT_EQ(guiCheckVmModified(), 1) << "the changed model is kept";
        }
        EXPECT_TRUE(frame_.m_bVmLoaded);
    }

    // a model whose axis moves nothing, saved and opened again: its check is shown
    tagGUIVmMoveAxisComp member{};
    ASSERT_EQ(guiGetMoveAxisComp(0, &member, 0), 1);
    ASSERT_EQ(guiDeleteMoveAxisComp(0, member.component), 0);
    command(ID_FILE_SAVE_MACHINE_MODEL, {job_.file(L"broken.msfx")});
    boxes_.answers[IDS_SAVE_CHANGED_VM] = IDNO;
    command(ID_FILE_OPEN_MACHINE_MODEL, {job_.file(L"broken.msfx")});
    EXPECT_EQ(checksShown, 1);
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
}

// An NC program edited in the engine's program store (as the NC panes edit it) differs from
// its file: closing asks whether to save it, Yes writes it over its file, and the NC
// commands save it under another name or close it.
TEST_F(DocumentCommands, AnEditedNcProgramIsOfferedForSavingAndTheNcCommandsSaveAndCloseIt)
{
    command(ID_FILE_OPEN_NC, {job_.file(L"job.nc")});
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.Initialize();
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.Load(0, 0, job_.file(L"job.nc").c_str(), 0, 0), 0);
    store.SetBreakPoint(0, 0, 1, 1);
    EXPECT_EQ(guiIsFileModifyNc(0), 0) << "a stop mark is no change of the text";
    const auto fileText = [&](const wchar_t* name) {
        std::ifstream in(platToUtf8(job_.file(name)), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string original = fileText(L"job.nc");

    const struct {
        int answer, result;
        bool written;
    } cases[] = {{IDCANCEL, IDCANCEL, false}, {IDNO, IDYES, false}, {IDYES, IDYES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(store.SetLineText(0, 0, 0, L"(EDITED)"), 1);
        ASSERT_EQ(guiIsFileModifyNc(0), 1);
        boxes_.answers[IDS_SAVE_CHANGED_NC] = c.answer;
        boxes_.shown.clear();
        boxes_.texts.clear();
        shown_.clear();
        EXPECT_EQ(frame_.QuerySaveAll(), c.result);
        ASSERT_EQ(boxes_.shown, std::vector<UINT>{IDS_SAVE_CHANGED_NC});
        EXPECT_EQ(boxes_.texts[0], TxshellString(IDS_SAVE_CHANGED_NC) + L"(CH : 1)");
        EXPECT_TRUE(shown_.empty()) << "the program's own file needs no dialog";
        EXPECT_EQ(fileText(L"job.nc") != original, c.written);
        EXPECT_EQ(guiIsFileModifyNc(0), c.written ? 0 : 1);
    }
    EXPECT_EQ(fileText(L"job.nc").rfind("(EDITED)", 0), 0u) << fileText(L"job.nc");

    // the save command with its save-as switch: the dialog names the file
    frame_.m_nNcSaveArg = 1;
    command(ID_FILE_SAVE_NC, {job_.file(L"renamed.nc")});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(shown_[0].open);
    EXPECT_EQ(shown_[0].kind, 5);
    EXPECT_EQ(fileText(L"renamed.nc"), fileText(L"job.nc"));
    EXPECT_EQ(watched(kWatchedNcProgram), job_.file(L"renamed.nc"));

    // closing a changed program asks first; No closes it unsaved
    ASSERT_EQ(store.SetLineText(0, 0, 0, L"(AGAIN)"), 1);
    boxes_.answers[IDS_SAVE_CHANGED_NC] = IDCANCEL;
    command(ID_FILE_CLOSE_NC, {});
    EXPECT_EQ(guiIsFileModifyNc(0), 1) << "Cancel keeps the program";
    EXPECT_EQ(watched(kWatchedNcProgram), job_.file(L"renamed.nc"));
    boxes_.answers[IDS_SAVE_CHANGED_NC] = IDNO;
    command(ID_FILE_CLOSE_NC, {});
    EXPECT_EQ(guiIsFileModifyNc(0), 0);
    EXPECT_EQ(watched(kWatchedNcProgram), L"");
    EXPECT_EQ(fileText(L"renamed.nc").find("(AGAIN)"), std::string::npos);
    store.Initialize();
}

} // namespace

namespace {

TEST(ShowElementSwitches, AChoiceReplacesTheOtherTwoAndAToggleFlipsItsBit)
{
    const struct {
        UINT id;
        DWORD before, after;
    } cases[] = {
        {ID_SHOW_CHOICE_10, 0x21, 0x11},   {ID_SHOW_CHOICE_40, 0x91, 0xC1},  {ID_SHOW_CHOICE_10, 0x10, 0x10},
        {ID_SHOW_ELEMENT_1, 0x81, 0x80},   {ID_SHOW_ELEMENT_2, 0x81, 0x83},  {ID_SHOW_ELEMENT_10000, 0, 0x10000},
        {ID_SHOW_ELEMENT_400, 0x400, 0x0}, {ID_SIM_CUTTING, 0x81, 0x81},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txToggledShowElements(c.id, c.before), c.after) << c.id << " from " << c.before;
}

class OptionCommands : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        frame_.RestoreLastState();
        waitForJobEnd();
    }
    void command(UINT id) { frame_.SendMessage(WM_COMMAND, id); }
    DWORD engineShowElements()
    {
        tagGUIPackParams params{};
        guiGetSimSetting(5, &params);
        return static_cast<DWORD>(params.ints[0]);
    }
};

// Each switch reaches the engine's own setting, and a guarded one waits while one block runs.
TEST_F(OptionCommands, StopsSkipsBreakPointsAndShowElementsReachTheEngine)
{
    command(ID_OPTIONAL_STOP);
    EXPECT_EQ(guiGetOpStop(), 1);
    command(ID_OPTIONAL_SKIP_FIRST + 3);
    EXPECT_EQ(guiGetOpSkip(3), 1);
    EXPECT_EQ(guiGetOpSkip(0), 0);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_OPTIONAL_SKIP_FIRST + 3).checked);
    command(ID_OPTIONAL_SKIP_FIRST + 3);
    EXPECT_EQ(guiGetOpSkip(3), 0);

    command(ID_BREAK_POINT_FIRST + 2);
    int16_t selection = 0;
    ASSERT_EQ(guiGetStdBreakPoint(&selection), 0);
    EXPECT_EQ(selection, 4);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_BREAK_POINT_FIRST + 2).checked);
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_BREAK_POINT_FIRST).checked);

    const DWORD works = frame_.m_dwShowElements & 0x1;
    command(ID_SHOW_ELEMENT_1);
    EXPECT_EQ(frame_.m_dwShowElements & 0x1, works ^ 0x1);
    EXPECT_EQ(engineShowElements() & 0x1, works ^ 0x1);

    app_.UiBusyFlags |= kBusyOneBlock;
    command(ID_OPTIONAL_STOP);
    command(ID_SHOW_ELEMENT_100);
    EXPECT_EQ(guiGetOpStop(), 1) << "guarded while one block runs";
    EXPECT_EQ(engineShowElements() & 0x100, 0u);
    command(ID_SHOW_ELEMENT_1); // not guarded
    EXPECT_EQ(engineShowElements() & 0x1, works);
    app_.UiBusyFlags &= ~kBusyOneBlock;

    command(ID_ROTATE_STEP_FIRST + 7);
    EXPECT_EQ(frame_.m_lRotateStep, 180);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_ROTATE_STEP_FIRST + 7).checked);
}

// Headless there is no slider window: the slider's own command finds no position and falls
// back to speed 2, and one step faster starts from 0 without telling the engine.
TEST_F(OptionCommands, WithoutASliderTheSpeedFallsBackToTwo)
{
    const auto engineSpeed = [] {
        tagGUIPackParams params{};
        guiGetSimSetting(6, &params);
        return params.ints[0];
    };
    ASSERT_EQ(guiSetAnimSlider(4), 0);
    command(ID_ANIM_SPEED);
    EXPECT_EQ(frame_.m_nAnimSpeed, 2);
    EXPECT_EQ(engineSpeed(), 2);
    command(ID_ANIM_FASTER);
    EXPECT_EQ(frame_.m_nAnimSpeed, 0);
    EXPECT_EQ(engineSpeed(), 2);
    command(ID_ANIM_SLOWER); // -1 - 1: nothing
    EXPECT_EQ(frame_.m_nAnimSpeed, 0);
}

// Show the holder carries the 3-axis grid's holder buffer: in that edition Shift shows or
// hides it and Ctrl steps its outline; elsewhere, or with the buffer disabled, the keys
// change nothing but the holder switch, which every click flips.
TEST_F(OptionCommands, ShowTheHolderWithShiftOrCtrlSwitchesTheHolderBufferInTheGridEdition)
{
    txHolderDdabuf3Setting saved;
    guiGetHolderDdabuf3Setting(saved);
    const DWORD edition = app_.m_dwEdition;
    struct Case {
        DWORD edition;
        bool disabled, shift, control;
        int32_t shown, type; // after the click, from hidden with type 0
    };
    const Case cases[] = {
        {kEditionBrenmo, false, true, false, 1, 0}, {kEditionBrenmo, false, false, true, 0, 1},
        {kEditionBrenmo, false, true, true, 1, 0},  {kEditionBrenmo, false, false, false, 0, 0},
        {kEditionKestal, false, true, false, 0, 0}, {kEditionKestal, false, false, true, 0, 0},
        {kEditionBrenmo, true, true, false, 0, 0},  {kEditionBrenmo, true, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        app_.m_dwEdition = c.edition;
        guiDisableHolderDdabuf3(0);
        guiEnableShowHolderDdabuf3(0);
        txHolderDdabuf3Setting display;
        guiGetHolderDdabuf3Setting(display);
        while (display.type != 0) { // back to the first outline
            guiShowHolderDdaType3();
            guiGetHolderDdabuf3Setting(display);
        }
        guiDisableHolderDdabuf3(c.disabled ? 1 : 0);
        const DWORD holder = frame_.m_dwShowElements & kDrawShowHolder;
        TxSetKeyModifiers(c.shift, c.control);
        command(ID_SHOW_ELEMENT_4);
        TxSetKeyModifiers(false, false);
        guiGetHolderDdabuf3Setting(display);
        const std::string which = std::to_string(&c - cases);
        EXPECT_EQ(display.shown, c.shown) << which;
        EXPECT_EQ(display.type, c.type) << which;
        EXPECT_EQ(frame_.m_dwShowElements & kDrawShowHolder, holder ^ kDrawShowHolder) << which;
        EXPECT_EQ(engineShowElements() & kDrawShowHolder, holder ^ kDrawShowHolder) << which;
    }
    app_.m_dwEdition = edition;
    guiDisableHolderDdabuf3(saved.enabled ? 0 : 1);
    guiEnableShowHolderDdabuf3(saved.shown);
}

} // namespace
