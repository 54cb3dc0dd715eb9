// A lathe bar set up in the window's set-up dialogs cuts what the lathe example's batch
// cuts: the project starts with a box, the user makes it a bar of 42 by 50 with its end
// face at Z0 in the stock and shape dialogs, and the example program turns it. The turned
// stock saved as STL is a closed surface around it (checked with admesh). The lathe project
// run in the window and its stock saved as DXF is the turned profile (checked with ezdxf).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "filedlg/tx_file_dialog.h"
#include "jobs/work_jobs.h"
#include "automation/engine_batch_host.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "shell/app/error_list_answers.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "shell/app/bar_set_up.h"
#include "shell/app/setup_add.h"
#include "foundation/stock_savers.h"
#include "workdlg/set_wrkjig_add.h"
#include "tilestock/turn_slots.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTileStockEdition = 5, kTurningEdition = 3;
constexpr int kStlFormat = 8;

// What admesh says of an STL file: its disconnected facets as read, its parts and volume.
struct MeshCheck {
    int disconnected = -1, parts = -1;
    double volume = -1;
};

MeshCheck admeshCheck(const fs::path& stl)
{
    MeshCheck check;
    const fs::path report = stl.string() + ".admesh.txt";
    const std::string command = "admesh '" + stl.string() + "' > '" + report.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return check;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        const auto after = [&line](const char* label) { return line.substr(line.find(':', line.find(label)) + 1); };
        if (line.find("Total disconnected facets") != std::string::npos)
            check.disconnected = std::stoi(after("Total disconnected facets"));
        if (line.find("Number of parts") != std::string::npos) {
            check.parts = std::stoi(after("Number of parts"));
            check.volume = std::stod(after("Volume"));
        }
    }
    return check;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LatheSetUp : public StartingFrame {
protected:
    virtual int EditionFlag() const { return kTileStockEdition; }
    virtual DWORD Edition() const { return 0; } // 0: the frame's own
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[EditionFlag()] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        if (Edition())
            app_.m_dwEdition = Edition();
        // the example's files beside the machines folder its batch names
        fs::create_directories(root_ / "examples");
        fs::create_directories(root_ / "machines");
        for (const char* name : {"lathe.mch", "lathe.tol", "lathe.nc", "lathe.txb"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, root_ / "examples" / name);
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "../machines/fanuc_lathe.mch", root_ / "machines/fanuc_lathe.mch");
        // the lathe project before its stock is set up: a box as every new project has
        std::string project = readText(fs::path(TX_EXAMPLES_DIR) / "lathe.prjx");
        project = project.substr(0, project.find(".WUD0.work")) +
                  ".WUD0.work 0 8451 Stock 0\n.wrkjig.param 100.0000 80.0000 0.0000 0.0000 30.0000 0.0000 0.0000 "
                  "0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n";
        std::ofstream(root_ / "examples/lathe_box.prjx") << project;
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        frame_.RestoreLastState();
        waitForJobEnd();
        answers_ = {platFromUtf8((root_ / "examples/lathe_box.prjx").string())};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
    }
    void TearDown() override
    {
        StartingFrame::TearDown();
        guiInitParamFields(tagGUIPackParams{});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const fs::path root_ = fs::temp_directory_path() / ("txshell-lathe-setup-" + std::to_string(::getpid()));
    std::vector<std::wstring> answers_;
};

TEST_F(LatheSetUp, ABarSetUpInTheDialogsCutsWhatTheLatheBatchCuts)
{
    answerBarShape(boxes_);
    answerHubDefiningTheFirstStock(boxes_);
    frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    waitForJobEnd();
    pump();
    const double bar = jobStockVolume();
    EXPECT_NEAR(bar, 3.14159265 * 21 * 21 * 50, 0.01 * bar) << "the bar the dialogs defined";

    tagGUIPackParams cutting{};
    cutting.ints[0] = cutting.ints[1] = kSimCutting;
    ASSERT_EQ(guiSetSimSetting(1, &cutting, false), 0);
    ASSERT_EQ(jobRun(platFromUtf8((root_ / "examples/lathe.nc").string())), 0);
    const double turned = jobStockVolume();
    const double removedInDialogBar = bar - turned;

    // the turned stock as STL, written as a command-line batch writes it: a closed surface
    // around the stock's volume
    const fs::path stl = root_ / "turned.stl";
    EXPECT_EQ(TxWriteStock(kStlFormat, 0, platFromUtf8(stl.string()), true), 0);
    const MeshCheck mesh = admeshCheck(stl);
    EXPECT_EQ(mesh.disconnected, 0) << "no open edge";
    EXPECT_EQ(mesh.parts, 1);
    EXPECT_NEAR(mesh.volume, turned, 0.001 * turned);

    TXBATCH::EngineBatchHost host;
    EXPECT_EQ(TXBATCH::RunBatchFile(platFromUtf8((root_ / "examples/lathe.txb").string()), host), TXBATCH::kBatchCompleted);
    const double removedByBatch = bar - jobStockVolume();
    EXPECT_GT(removedByBatch, 20000.0) << "the batch turned its bar";
    EXPECT_NEAR(removedInDialogBar, removedByBatch, 0.01 * removedByBatch);
}

// The turning edition, whose File menu saves the turned stock as DXF.
class LatheProject : public LatheSetUp {
protected:
    int EditionFlag() const override { return kTurningEdition; }
    DWORD Edition() const override { return kEditionDravik; }
    // File > Open project of the lathe example's own project, with its bar.
    void openLatheProject()
    {
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "lathe.prjx", root_ / "examples/lathe.prjx");
        answers_ = {platFromUtf8((root_ / "examples/lathe.prjx").string())};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
    }
};

// File > Save stock as DXF after Run on the lathe project: read back by ezdxf, the drawing
// is the turned profile and its mirror image, of the stock's volume when revolved. The 0.8
// nose of the finishing pass leaves a fillet where it stops at the shoulder (X20 Z-20) and
// at the end of the pass (X40 Z-40): each is drawn about the nose's centre, 0.8 past the
// programmed point in Z and in the radius (the drawing's x measured from the bar's far end
// at Z-50), and rounds the corner of material towards the programmed point.
TEST_F(LatheProject, TheTurnedStockSavedAsDxfIsItsProfileWithTheNosesFillets)
{
    openLatheProject();
    tagGUIPackParams cutting{};
    cutting.ints[0] = cutting.ints[1] = kSimCutting;
    ASSERT_EQ(guiSetSimSetting(1, &cutting, false), 0);
    frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
    waitForJobEnd();
    pump();
    double turned = 0;
    ASSERT_EQ(wrkTurnStockVolume(&turned, nullptr, nullptr), 0);

    const fs::path dxf = root_ / "turned.dxf";
    answers_ = {platFromUtf8(dxf.string())};
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_STOCK_DXF);
    waitForJobEnd();
    pump();
    ASSERT_TRUE(fs::exists(dxf)) << platToUtf8(frame_.MessagePaneText()) << " volume " << turned;
    constexpr double kNose = 0.8, kFarEnd = -50;
    const auto fillet = [](double radius, double z) {
        return " " + std::to_string(z - kFarEnd + kNose) + "," + std::to_string(radius + kNose) + ",-1,-1";
    };
    const std::string command = std::string(TX_SYSTEM_PYTHON3) + " " + TX_DXF_CHECK_SCRIPT + " '" + dxf.string() +
                                "' " + std::to_string(turned) + fillet(10, -20) + fillet(20, -40);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

// After Run on the lathe project the stock dialog offers "Bar around the last run" (the box
// command is hidden): the bar reaches the largest radius the cutting moves reach, 20 (the
// finished D40; the roughing passes below it), and spans their Z, from the shoulder's end at
// Z-40 to the cycle's start at Z2.
TEST_F(LatheProject, TheStockDialogSizesTheBarAroundTheLastRun)
{
    openLatheProject();
    frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
    waitForJobEnd();
    pump();
    bool onlyTheBar = false;
    tagWrkJigInterface sized{};
    boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        if (CWorkDlg* work = setup.ShownStockPage()) {
            onlyTheBar = work->Control(CWorkDlg::kAutoBar).visible && !work->Control(CWorkDlg::kAutoBox).visible;
            work->FormClicked(CWorkDlg::kAutoBar);
            work->GetItem(sized);
        }
        setup.OnCancel();
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_TRUE(onlyTheBar);
    constexpr int32_t kBar = 8706;
    EXPECT_EQ(sized.shape, kBar);
    EXPECT_NEAR(sized.dims[1], 40, 1e-6) << "diameter";
    EXPECT_NEAR(sized.dims[5], 42, 1e-6) << "length";
    EXPECT_NEAR(sized.pos.x, 0, 1e-6);
    EXPECT_NEAR(sized.pos.z, -40, 1e-6);
}

} // namespace

// On a lathe a stock from a work file must be a bar: a file of a box is reported in words,
// and the stock keeps the file the user chose.
TEST_F(LatheSetUp, AWorkFileThatIsNoBarIsReportedAndStaysChosen)
{
    const std::wstring box = platFromUtf8((root_ / "box.wrk").string());
    ASSERT_EQ(CSaveWrk().Save(0, box), 0);
    std::wstring errors;
    keepErrorLists(boxes_, errors);
    std::vector<std::wstring> files;
    boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        answers_ = {box};
        pressAdd(setup, CSetWrkJigAdd::kAddWorkFromFile);
        for (const auto& page : setup.CurrentUnit().m_pages)
            files.push_back(page->m_strWorkFile);
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_NE(errors.find(L"not a revolved stock"), std::wstring::npos) << platToUtf8(errors);
    EXPECT_EQ(files, (std::vector<std::wstring>{L"", box}));
}
