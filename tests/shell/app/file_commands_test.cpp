// The file dialog's filters by file kind, the open-project command through the dialog,
// and the simulation option switches' rules, on the headless back-end.
#include <gtest/gtest.h>

#include "app/tx_file_dialog.h"
#include "gui_engine.h"
#include "mfc/file_dialog.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"

namespace {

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

TEST(FileDialogKinds, FiltersComeFromTheSlotTextsAndTheChosenSlotIsPreselected)
{
    CTxFileDialog byDefault(TRUE, nullptr, 1, 0, FALSE, -1);
    ASSERT_EQ(byDefault.m_slots, (std::vector<int>{1, 28}));
    EXPECT_EQ(byDefault.m_nFilterIndex, 2) << "the kind's last slot";
    EXPECT_EQ(byDefault.m_strDefExt, L"prjx");
    const std::vector<CFileDialog::Filter> filters = byDefault.GetFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].patterns, L"*.prjx");

    CTxFileDialog slotOne(TRUE, nullptr, 1, 0, FALSE, 1);
    EXPECT_EQ(slotOne.m_nFilterIndex, 1);
    EXPECT_EQ(slotOne.m_strDefExt, L"prj");
    EXPECT_FALSE(CTxFileDialog(FALSE, nullptr, 5, 0, TRUE, -1).m_bMultiSelect) << "a save dialog picks one file";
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

} // namespace
