// The project file list pane over the example job: its rows by role in the engine's order,
// the check boxes only some rows have, and what a double click or the pane's commands open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_files.h"
#include "integration/job_session.h"
#include "panes/file_view.h"
#include "support/scratch_folder.h"

namespace {

// Stands in for the main frame: keeps the commands the pane sent it.
class CommandListener : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

void setEnginePath(int kind, int index, const std::wstring& path)
{
    tagGUIPackParams params{};
    params.ints[0] = kind, params.ints[1] = index;
    path.copy(params.paths[0], path.size());
    guiSetPathName(params);
}

class FileViewPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        ASSERT_EQ(guiFileOpenNc(0, 0, jobExampleFiles().nc.c_str()), 0);
        ASSERT_TRUE(main_.CreateHandle());
        pane_.m_services.projectPath = [this] { return project_; };
        pane_.m_services.idle = [this] { return idle_; };
        pane_.m_services.running = [this] { return running_; };
        pane_.m_services.runNumber = [] { return 3L; };
        pane_.m_services.openInEditor = [this](int kind, int index, bool plain) {
            edited_.push_back({kind, index, plain ? 1 : 0});
        };
        pane_.m_services.openFolder = [this](const std::wstring& folder) { folders_.push_back(folder); };
        ASSERT_TRUE(pane_.Create(L"", &main_, ID_VIEW_FILE_PANE));
        pane_.RebuildList();
    }
    void TearDown() override { guiTermDll(); }
    std::vector<std::wstring> tags() const
    {
        std::vector<std::wstring> shown;
        for (const auto& row : pane_.Rows())
            shown.push_back(row.tag);
        return shown;
    }
    int rowOf(const wchar_t* tag) const
    {
        for (size_t i = 0; i < pane_.Rows().size(); ++i)
            if (pane_.Rows()[i].tag == tag)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << platToUtf8(tag);
        return -1;
    }
    CCmdUIProbe state(UINT id) { return CCmdUIProbe::Query(pane_, id); }

    const TempFolder scratch_{"file-view-"};
    const ExampleJob job_{};
    CommandListener main_;
    CFileView pane_;
    std::wstring project_;
    bool idle_ = true, running_ = false;
    std::vector<std::vector<int>> edited_;
    std::vector<std::wstring> folders_;
};

TEST_F(FileViewPane, TheRowsFollowTheRolesOrderAndARoleWithoutAPathHasNone)
{
    const std::vector<std::wstring> loaded = tags();
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_EQ(loaded[0], L"CH1") << "no project file yet: no PRJ row";
    const JobFiles files = jobExampleFiles();
    const auto& nc = pane_.Rows()[0];
    EXPECT_EQ(nc.folder + L"/" + nc.name, files.nc);
    EXPECT_EQ(pane_.List().GetItemCount(), static_cast<int>(loaded.size()));
    EXPECT_EQ(pane_.List().GetCellInfo(0, 1).strText, nc.name);
    EXPECT_EQ(pane_.List().GetCellInfo(0, 2).strText, L"CH1");

    project_ = L"/jobs/part/job.prjx";
    pane_.UpdateFileEntry(0, 1, 0);
    pane_.RefreshList();
    EXPECT_EQ(tags()[0], L"PRJ") << "a project saved later goes to the top";
    EXPECT_EQ(pane_.Rows()[0].folder, L"/jobs/part");
    EXPECT_EQ(pane_.Rows()[0].name, L"job.prjx");

    setEnginePath(101, 0, L"/jobs/part/run.log");
    setEnginePath(4, 1, L"/jobs/part/_tx$stdstock__31");
    setEnginePath(4, 0, L"/jobs/part/blank.wrk");
    pane_.UpdateFileEntry(7, 101, 0);
    pane_.UpdateFileEntry(6, 4, 1);
    pane_.UpdateFileEntry(6, 4, 0);
    pane_.RefreshList();
    const std::vector<std::wstring> all = tags();
    const auto at = [&](const wchar_t* tag) { return std::find(all.begin(), all.end(), tag) - all.begin(); };
    EXPECT_LT(at(L"MCH"), at(L"WRK1"));
    EXPECT_EQ(at(L"WRK1") + 1, at(L"WRK2"));
    EXPECT_EQ(at(L"WRK2") + 1, at(L"LOG"));
    const auto& generated = pane_.Rows()[static_cast<size_t>(at(L"WRK2"))];
    EXPECT_EQ(generated.name, L"A shape") << "the run's standard stock";
    EXPECT_TRUE(generated.folder.empty());

    project_.clear();
    pane_.UpdateFileEntry(0, 1, 0);
    EXPECT_NE(tags()[0], L"PRJ") << "a role whose path went loses its row";
}

TEST_F(FileViewPane, OnlyRowsWithABoxCanBeCheckedAndARefreshedRowIsUnchecked)
{
    setEnginePath(101, 0, L"/jobs/part/run.log");
    pane_.RebuildList();
    const int nc = rowOf(L"CH1"), log = rowOf(L"LOG");
    EXPECT_TRUE(pane_.List().GetCellInfo(nc, 0).bButton);
    EXPECT_FALSE(pane_.List().GetCellInfo(log, 0).bButton);
    pane_.List().Click(log, 0, true);
    EXPECT_EQ(pane_.CheckedCount(), 0) << "a log row never becomes checked";
    pane_.List().Click(nc, 0, true);
    EXPECT_EQ(pane_.CheckedCount(), 1);
    EXPECT_EQ(pane_.List().GetCellInfo(nc, 0).nButtonState, DFCS_CHECKED);
    pane_.List().Click(nc, 0, true);
    EXPECT_EQ(pane_.CheckedCount(), 0);
    pane_.List().Click(nc, 0, true);
    pane_.UpdateFileEntry(1, 5, 0);
    pane_.RefreshList();
    EXPECT_EQ(pane_.CheckedCount(), 0);
}

TEST_F(FileViewPane, ADoubleClickOpensTheRowsFileWhereTheProgramWorksWithIt)
{
    setEnginePath(101, 0, L"/jobs/part/run.log");
    setEnginePath(7, 0, L"/jobs/part/mill3.msf");
    pane_.RebuildList();
    const struct {
        const wchar_t* tag;
        UINT command; // 0: none sent
        int editedKind;  // 0: no editor
    } cases[] = {
        {L"CH1", 32773, 0},
        {L"TUD1", 32827, 0},
        {L"MSF", 32824, 0},
        {L"MCH", 0, 2},
        {L"LOG", 0, 101},
    };
    for (const auto& c : cases) {
        main_.commands.clear(), edited_.clear();
        pane_.List().DoubleClick(rowOf(c.tag));
        EXPECT_EQ(main_.commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{}) << platToUtf8(c.tag);
        EXPECT_EQ(edited_.size(), c.editedKind ? 1u : 0u) << platToUtf8(c.tag);
        if (c.editedKind && !edited_.empty())
            EXPECT_EQ(edited_[0][0], c.editedKind);
    }
    running_ = true;
    main_.commands.clear();
    pane_.List().DoubleClick(rowOf(L"CH1"));
    EXPECT_TRUE(main_.commands.empty()) << "nothing opens while a run goes on";
}

TEST_F(FileViewPane, TheCommandsFollowTheClickedRow)
{
    EXPECT_FALSE(state(ID_FILE_VIEW_OPEN_IN_EDITOR).enabled);
    EXPECT_FALSE(state(ID_FILE_VIEW_OPEN_FOLDER).enabled);
    EXPECT_TRUE(state(ID_FILE_VIEW_REFRESH).enabled);
    const int mch = rowOf(L"MCH");
    pane_.List().Click(mch, 1);
    EXPECT_TRUE(state(ID_FILE_VIEW_OPEN_IN_EDITOR).enabled);
    EXPECT_TRUE(state(ID_FILE_VIEW_OPEN_FOLDER).enabled);
    pane_.OnCmdMsg(ID_FILE_VIEW_OPEN_FOLDER, CN_COMMAND, nullptr);
    ASSERT_EQ(folders_.size(), 1u);
    EXPECT_EQ(folders_[0], pane_.Rows()[static_cast<size_t>(mch)].folder);
    pane_.OnCmdMsg(ID_FILE_VIEW_OPEN_IN_EDITOR, CN_COMMAND, nullptr);
    EXPECT_EQ(edited_.size(), 1u);
    pane_.List().Click(rowOf(L"CH1"), 1);
    EXPECT_FALSE(state(ID_FILE_VIEW_OPEN_IN_EDITOR).enabled) << "a program opens in its own pane";
    idle_ = false;
    EXPECT_FALSE(state(ID_FILE_VIEW_REFRESH).enabled);
}

// Pack for support hands the kinds of the checked rows, in row order, to the package; the
// rows stay checked when no package job started and are cleared once one did.
TEST_F(FileViewPane, PackForSupportTakesTheCheckedRowsKindsAndClearsThemOnceItStarted)
{
    std::vector<std::vector<int>> packed;
    bool started = false;
    pane_.m_services.pack = [&](const std::vector<int>& kinds) {
        packed.push_back(kinds);
        return started;
    };
    EXPECT_FALSE(state(ID_FILE_VIEW_PACK).enabled) << "nothing checked";
    const int nc = rowOf(L"CH1"), machine = rowOf(L"MCH");
    pane_.List().Click(nc, 0, true);
    pane_.List().Click(machine, 0, true);
    ASSERT_EQ(pane_.CheckedCount(), 2);
    EXPECT_TRUE(state(ID_FILE_VIEW_PACK).enabled);
    ASSERT_LT(nc, machine) << "the programs' rows come before the machine's";
    const std::vector<int> kinds{5, 2}; // NC programs, machine definition

    pane_.OnCmdMsg(ID_FILE_VIEW_PACK, CN_COMMAND, nullptr);
    EXPECT_EQ(pane_.CheckedCount(), 2) << "no job started: the choice is kept";
    started = true;
    pane_.OnCmdMsg(ID_FILE_VIEW_PACK, CN_COMMAND, nullptr);
    EXPECT_EQ(packed, (std::vector<std::vector<int>>{kinds, kinds}));
    EXPECT_EQ(pane_.CheckedCount(), 0);
}

} // namespace
