// The frame's stock and drawing jobs reached through their commands on the example job:
// each holds its busy bits and shows its status text while its worker runs, leaves the
// frame free afterwards, writes what it names, and a failure shows the engine's error list
// with the engine's own words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

#include "setupcmds/dxf_commands.h"
#include "analysisdlg/model_comp.h"
#include "app/app_strings.h"
#include "jobs/job_strings.h"
#include "setupcmds/dxf_file_dialog.h"
#include "filedlg/tx_file_dialog.h"
#include "jobs/work_jobs.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "foundation/stock_savers.h"
#include "gui_dxf.h"
#include "gui_messages.h"
#include "file_dialog.h"
#include "tx_progress.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "viewtools/stl_view_dlg.h"
#include "workdlg/set_wrkjig_dlg.h"

namespace {

namespace fs = std::filesystem;

// Selector flags of the engine's start-up block.
constexpr int kTileStockEdition = 5, kGridStockEdition = 0;

struct JobCase {
    const char* what;
    UINT command;
    std::vector<const wchar_t*> files; // the file dialogs' answers, in the job's folder
    DWORD busy;                        // 0: the job runs under its progress dialog
    UINT status;
    bool fails;
    const wchar_t* written; // a file the job writes; null for none
    const wchar_t* errorWords;
    bool fromDxfDisplay = false; // the command opens the DXF display, whose Load starts the job
};

// The example project opened in an edition (the tile stock unless a test says otherwise),
// whose stock the jobs build and write.
class WorkJobs : public StartingFrame {
protected:
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[edition_] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx", "part.igs"});
        std::ofstream(platToUtf8(job_.file(L"broken.dxf"))) << "0\nSECTION\n2\nNOTHING\n";
        std::ofstream(platToUtf8(job_.file(L"broken.stl"))) << "solid broken\nfacet normal 0 0\n";
        boxes_.AddResponder(
            kTxFileDialogTemplate,
            [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        boxes_.AddResponder(
            IDD_TX_MESSAGE,
            [this](CDialogEx& dialog) {
                const auto& list = dynamic_cast<CTxMessageDlg&>(dialog);
                errorLists_++;
                for (const tagMessage* message : list.GetMessages())
                    errorTexts_ += std::wstring(message->text) + L" " + message->detail + L"\n";
                return IDOK;
            },
            TxResponderLife::Standing);
        // the STL view's job runs under its progress dialog: what it shows is seen there
        boxes_.AddResponder(
            IDD_TX_PROGRESS,
            [this](CDialogEx& dialog) {
                progressTitle_ = dialog.GetWindowText();
                return IDOK;
            },
            TxResponderLife::Standing);
        // the STL view loads its file through its load button, then closes
        boxes_.AddResponder(
            CStlViewDlg::IDD,
            [](CDialogEx& dialog) {
                auto& view = dynamic_cast<CStlViewDlg&>(dialog);
                view.FormClicked(CStlViewDlg::kLoad);
                view.OnOK();
                return IDOK;
            },
            TxResponderLife::Standing);
        // the set-up's OK with its stock changed: the works are rebuilt
        boxes_.AddResponder(
            CSetWrkJigDlg::IDD,
            [](CDialogEx& dialog) {
                auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
                setup.CurrentUnit().m_pages.at(0)->m_bModified = 1;
                setup.OnOK();
                return IDOK;
            },
            TxResponderLife::Standing);
        frame_.RestoreLastState();
        waitForJobEnd();
        answers_ = {job_.file(L"job.prjx")};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
        ASSERT_EQ(app_.m_strProjectFile, job_.file(L"job.prjx"));
        ASSERT_EQ(errorLists_, 0) << platToUtf8(errorTexts_);
    }
    void TearDown() override
    {
        StartingFrame::TearDown();
        guiInitParamFields(tagGUIPackParams{}); // the next test starts the engine as it was
    }
    // Each case's command with its files; checks the job while it runs and after.
    void runCases(std::span<const JobCase> cases);

    int edition_ = kTileStockEdition;
    const TempFolder job_{"txshell-work-jobs-"};
    std::vector<std::wstring> answers_;
    int errorLists_ = 0;
    std::wstring errorTexts_;
    std::wstring progressTitle_;
};


// In order: the stocks are built before they are written, and the written ones are read.
const JobCase kJobCases[] = {
    {"the set-up's stocks built anew", ID_WORK_BUILD, {}, kBusyStockBuild, IDS_JOB_STOCK_BUILD, false, nullptr, nullptr},
    {"the works and jigs set up and rebuilt", ID_WORK_SETUP, {}, kBusyWorksRebuild, IDS_JOB_STOCK_BUILD, false, nullptr, nullptr},
    {"the stock saved as a work file", ID_FILE_SAVE_STOCK, {L"saved.wrk"}, kBusyStockOutput, IDS_JOB_STOCK_OUTPUT, false,
     L"saved.wrk", nullptr},
    {"the stock saved as STL", ID_FILE_SAVE_STOCK_STL, {L"saved.stl"}, kBusyStockOutput, IDS_JOB_STOCK_OUTPUT, false,
     L"saved.stl", nullptr},
    {"the stock saved into a folder that does not exist", ID_FILE_SAVE_STOCK, {L"missing/saved.wrk"}, kBusyStockOutput,
     IDS_JOB_STOCK_OUTPUT, true, nullptr, L"missing/saved.wrk"},
    {"a DXF file without layers", ID_DXF_DISPLAY, {L"broken.dxf"}, kBusyDxfLoad, IDS_JOB_READ_FILE, true, nullptr,
     L"broken.dxf", true},
    {"the saved STL in the STL view", ID_STL_VIEW, {L"saved.stl"}, 0, IDS_JOB_READ_FILE, false, nullptr, nullptr},
    {"a broken STL in the STL view", ID_STL_VIEW, {L"broken.stl"}, 0, IDS_JOB_READ_FILE, true, nullptr, nullptr},
};

class GridWorkJobs : public WorkJobs {
protected:
    GridWorkJobs() { edition_ = kGridStockEdition; }
};

void WorkJobs::runCases(std::span<const JobCase> cases)
{
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.what);
        answers_.clear();
        for (const wchar_t* file : c.files)
            answers_.push_back(job_.file(file));
        errorLists_ = 0;
        errorTexts_.clear();
        progressTitle_.clear();
        guiResetMessage(0);
        frame_.SendMessage(WM_COMMAND, c.command);
        if (c.fromDxfDisplay) {
            ASSERT_NE(frame_.CommandGroup<CDxfCommands>()->DxfDisplay(), nullptr);
            frame_.CommandGroup<CDxfCommands>()->DxfDisplay()->FormClicked(CDxfDisplay::kLoad);
        }
        EXPECT_TRUE(answers_.empty()) << "every file dialog was shown";
        if (c.busy) {
            // the worker's end waits in the queue: the job holds the frame meanwhile
            ASSERT_TRUE(frame_.HasCurrentJob());
            EXPECT_EQ(app_.UiBusyFlags & c.busy, c.busy);
            EXPECT_EQ(frame_.m_strStatusString, TxJobString(c.status));
            waitForJobEnd();
            pump();
            EXPECT_EQ(app_.UiBusyFlags & c.busy, 0u) << "the busy bits go with the job";
        } else {
            EXPECT_EQ(progressTitle_, TxJobString(c.status));
        }
        EXPECT_FALSE(frame_.HasCurrentJob());
        EXPECT_EQ(errorLists_ > 0, c.fails) << platToUtf8(errorTexts_);
        if (c.fails) {
            EXPECT_FALSE(errorTexts_.empty()) << "the list says what went wrong";
        }
        if (c.errorWords) {
            EXPECT_NE(errorTexts_.find(c.errorWords), std::wstring::npos) << platToUtf8(errorTexts_);
        }
        if (c.written) {
            EXPECT_TRUE(fs::exists(platToUtf8(job_.file(c.written))));
        }
        if (c.fromDxfDisplay && frame_.CommandGroup<CDxfCommands>()->DxfDisplay()) {
            EXPECT_EQ(frame_.CommandGroup<CDxfCommands>()->DxfDisplay()->List(CDxfDisplay::kList).GetItemCount(), 0) << "nothing was loaded";
            frame_.CommandGroup<CDxfCommands>()->DxfDisplay()->OnCancel(); // the overlay's hole display goes with it
        }
    }
}

TEST_F(WorkJobs, EachCommandRunsItsJobWithItsBusyStateAndAFailureShowsTheEngineErrors) { runCases(kJobCases); }

// View > DXF drawing, Load: the DXF files' dialog offers its check box ticked; loaded with it
// unticked, the layer the drawing switches off (a negative colour in its LAYER table) starts
// hidden in the overlay's layer table, ticked every layer is shown.
TEST_F(WorkJobs, TheDxfDialogsCheckBoxDecidesWhetherTheDrawingsSwitchedOffLayersAreShown)
{
    const std::wstring drawing = job_.file(L"switched.dxf");
    std::ofstream(platToUtf8(drawing)) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                                          "0\nLAYER\n2\nSHOWN\n70\n0\n62\n1\n0\nLAYER\n2\nOFF\n70\n0\n62\n-3\n"
                                          "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                          "0\nPOINT\n8\nSHOWN\n10\n0\n20\n0\n0\nPOINT\n8\nOFF\n10\n1\n20\n0\n"
                                          "0\nENDSEC\n0\nEOF\n";
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all layers" : "the drawing's own");
        bool offered = false;
        boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
            auto& files = static_cast<CFileDialog&>(dialog);
            offered = files.IsChecked(CTxDxfFileDialog::kLoadAllLayers);
            files.SetCheck(CTxDxfFileDialog::kLoadAllLayers, all);
            files.m_paths = {drawing};
            return IDOK;
        });
        frame_.SendMessage(WM_COMMAND, ID_DXF_DISPLAY);
        ASSERT_NE(frame_.CommandGroup<CDxfCommands>()->DxfDisplay(), nullptr);
        frame_.CommandGroup<CDxfCommands>()->DxfDisplay()->FormClicked(CDxfDisplay::kLoad);
        waitForJobEnd();
        pump();
        EXPECT_TRUE(offered) << "the box starts ticked";
        const std::vector<txDxfLayerDraw>& layers = *guiGetDxfLayerDraw();
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_EQ(layers[0].name, L"SHOWN");
        EXPECT_EQ(layers[0].visible, 1);
        EXPECT_EQ(layers[1].name, L"OFF");
        EXPECT_EQ(layers[1].visible, all ? 1 : 0);
        guiAllUnloadDxfDisplay();
        frame_.CommandGroup<CDxfCommands>()->DxfDisplay()->OnCancel();
    }
}

// Only the height grid reads IGES models: elsewhere the command is off and starts nothing,
// since the stock would stay as it was and be saved as if it were the model.
const JobCase kIgesCases[] = {
    {"a stock from an IGES model, saved as a work file", ID_WORK_FROM_IGES, {L"part.igs", L"iges.wrk"},
     kBusyStockBuild, IDS_JOB_STOCK_BUILD, false, L"iges.wrk", nullptr},
    {"a stock from a file that is no IGES model", ID_WORK_FROM_IGES, {L"broken.dxf", L"not_built.wrk"},
     kBusyStockBuild, IDS_JOB_STOCK_BUILD, true, nullptr, nullptr},
};

TEST_F(GridWorkJobs, AStockFromAnIgesModelIsBuiltAndSavedAndAFailedBuildSavesNothing)
{
    runCases(kIgesCases);
    EXPECT_FALSE(fs::exists(platToUtf8(job_.file(L"not_built.wrk"))));
}

// A closed 10 mm cube as an ASCII STL: two triangles a face, outward normals.
void writeCube(const std::wstring& path)
{
    std::ofstream out(platToUtf8(path));
    out << "solid cube\n";
    const int faces[6][4][3] = {
        {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}},     {{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},     {{0, 10, 0}, {0, 10, 10}, {10, 10, 10}, {10, 10, 0}},
        {{0, 0, 0}, {0, 0, 10}, {0, 10, 10}, {0, 10, 0}},     {{10, 0, 0}, {10, 10, 0}, {10, 10, 10}, {10, 0, 10}},
    };
    const auto vertex = [&out](const int* v) { out << "vertex " << v[0] << " " << v[1] << " " << v[2] << "\n"; };
    for (const auto& face : faces)
        for (const int* third : {face[2], face[3]}) {
            out << "facet normal 0 0 0\nouter loop\n";
            vertex(face[0]);
            vertex(third == face[2] ? face[1] : face[2]);
            vertex(third);
            out << "endloop\nendfacet\n";
        }
    out << "endsolid cube\n";
}

// The design's work file from a shape file, in the grid edition: the comparison dialog's
// build button runs the job, whose work file becomes the design; a broken shape builds
// nothing, the error list says why and the design stays as it was.
TEST_F(GridWorkJobs, TheComparisonsDesignIsBuiltFromAShapeFileAndABrokenOneShowsTheErrors)
{
    writeCube(job_.file(L"cube.stl"));
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_MODEL_COMPARISON).enabled);
    const struct {
        const char* what;
        const wchar_t* shape;
        const wchar_t* work;
        bool fails;
    } cases[] = {
        {"a cube built into a work file", L"cube.stl", L"cube.wrk", false},
        {"a broken shape file", L"broken.stl", L"broken.wrk", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers_ = {job_.file(c.shape), job_.file(c.work)};
        errorLists_ = 0;
        errorTexts_.clear();
        guiResetMessage(0);
        std::wstring design = L"?";
        DWORD busyWhileBuilding = 0;
        bool grid = false;
        boxes_.AddResponder(CModelComp::IDD, [&](CDialogEx& dialog) {
            auto& comparison = dynamic_cast<CModelComp&>(dialog);
            grid = comparison.ForGrid();
            EXPECT_FALSE(comparison.IsShown(CModelComp::kPointZ)) << "no reference point for the grid";
            comparison.FormClicked(CModelComp::kBuildWork);
            busyWhileBuilding = app_.UiBusyFlags;
            EXPECT_TRUE(comparison.Running());
            EXPECT_FALSE(comparison.Control(CModelComp::kBuildWork).enabled) << "locked while it builds";
            waitForJobEnd();
            pump();
            EXPECT_FALSE(comparison.Running());
            design = comparison.Control(CModelComp::kDesign).text;
            return IDCANCEL;
        });
        frame_.SendMessage(WM_COMMAND, ID_MODEL_COMPARISON);
        EXPECT_TRUE(grid);
        EXPECT_TRUE(answers_.empty()) << "both file dialogs were shown";
        EXPECT_EQ(busyWhileBuilding & kBusyWorkCompare, kBusyWorkCompare);
        EXPECT_FALSE(frame_.HasCurrentJob());
        EXPECT_EQ(errorLists_ > 0, c.fails) << platToUtf8(errorTexts_);
        EXPECT_EQ(fs::exists(platToUtf8(job_.file(c.work))), !c.fails);
        EXPECT_EQ(design, c.fails ? std::wstring() : job_.file(c.work));
    }
}

TEST_F(WorkJobs, OutsideTheGridTheIgesCommandIsOffAndStartsNothing)
{
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_WORK_FROM_IGES).enabled);
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_MODEL_COMPARISON).enabled) << "the tile stock builds no comparison stock";
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_WORK_BUILD).enabled);
    answers_ = {job_.file(L"part.igs"), job_.file(L"iges.wrk")};
    frame_.SendMessage(WM_COMMAND, ID_WORK_FROM_IGES);
    EXPECT_FALSE(frame_.HasCurrentJob());
    EXPECT_EQ(answers_.size(), 2u) << "no file dialog was shown";
}

// A batch's stock output writes what it names as the window's does; the milling stock has
// no DXF form (the turning stock's outline), which the engine writes only when turning.
TEST_F(WorkJobs, InABatchTheStockIsWrittenInTheFormatsOfItsEdition)
{
    for (const int format : {4, 8, 12}) {
        const std::wstring path = job_.file(L"batch." + std::to_wstring(format));
        EXPECT_EQ(TxWriteStock(format, 0, path, true), 0) << format;
        EXPECT_EQ(fs::exists(platToUtf8(path)), format != 12) << format;
    }
}

// A saver made to report shows the engine's error list once for a failed save and never for
// a written one; one made without the switch only returns the failure.
TEST_F(WorkJobs, AFailedSaveShowsTheErrorListOnlyFromAReportingSaver)
{
    const std::wstring nowhere = job_.file(L"no-such-folder/stock.out");
    for (const int kind : {CSaveWrk::kKindWorkFile, CSaveWrk::kKindStl}) {
        for (const int report : {0, 1}) {
            const int before = errorLists_;
            EXPECT_LT(TxStockSaver(kind, report)->Save(0, nowhere), 0) << kind;
            EXPECT_EQ(errorLists_ - before, report) << kind << " report " << report;
        }
        const int before = errorLists_;
        const std::wstring written = job_.file(L"saved." + std::to_wstring(kind));
        EXPECT_EQ(TxStockSaver(kind, 1)->Save(0, written), 0) << kind;
        EXPECT_TRUE(fs::exists(platToUtf8(written))) << kind;
        EXPECT_EQ(errorLists_, before) << kind;
    }
    EXPECT_EQ(TxStockSaver(3, 1), nullptr) << "a kind that saves nothing has no saver";
}

} // namespace
