// The set-up of works, jigs and chucks reached from its command on the example job: the
// hub lists the project's stock with its size, a stock is set up as a bar through the
// stock and shape dialogs, Cancel writes nothing to the engine and OK writes the stock and
// rebuilds the works.
#include <gtest/gtest.h>

#include "shell/app/setup_add.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "app/main_frame.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_work.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "shell/app/bar_set_up.h"
#include "setupcmds/stock_library_path.h"
#include "shell/app/work_setup_fixture.h"
#include "list_ctrl_ex.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/stock_model_dlgs.h"
#include "workdlg/work_dlg.h"
#include "workdlg/append_sample_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

constexpr int32_t kBar = 8706;

tagWrkJigInterface engineWork()
{
    tagWrkJigInterface record{};
    EXPECT_EQ(guiGetWorkParamsWJ(0, 1, &record), 0);
    return record;
}

TEST_F(WorkSetUp, TheHubListsTheProjectsStockWithItsSizeAndCancelAfterEditsWritesNothing)
{
    const tagWrkJigInterface before = engineWork();
    std::vector<std::wstring> tabs;
    std::wstring info;
    long preview = -1;
    tagWrkJigInterface edited{};
    openSetUp([&](CSetWrkJigDlg& setup) {
        tabs = setup.Control(CSetWrkJigDlg::kTabs).items;
        info = setup.Control(CSetWrkJigDlg::kInfo).text;
        preview = setup.Preview();
        defineBar(boxes_, setup);
        setup.CurrentUnit().m_pages.at(0)->GetItem(edited);
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Stock", L"   +"}));
    EXPECT_NE(info.find(L"100.0000,    80.0000,    30.0000"), std::wstring::npos) << platToUtf8(info);
    EXPECT_GE(preview, 6) << "the engine draws the items in a preview";
    EXPECT_EQ(edited.shape, kBar);
    EXPECT_DOUBLE_EQ(edited.dims[1], 42.0);
    EXPECT_DOUBLE_EQ(edited.dims[5], 50.0);
    EXPECT_DOUBLE_EQ(edited.pos.z, -50.0);
    const tagWrkJigInterface after = engineWork();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "Cancel made no set call";
    EXPECT_FALSE(frame_.HasCurrentJob()) << "nothing to rebuild";
    EXPECT_EQ(errorLists_, 0) << platToUtf8(errorTexts_);
}

// The stock and cutting toolbar's set-up button opens the set-up, as its menu's first entry does.
TEST_F(WorkSetUp, TheToolBarsSetUpButtonOpensTheSetUp)
{
    CTxToolBarEx& bar = frame_.m_wndToolBar[10];
    int opened = 0;
    for (int press = 0; press < 2; ++press) {
        boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
            ++opened;
            dynamic_cast<CSetWrkJigDlg&>(dialog).OnCancel();
            return IDCANCEL;
        });
        if (press == 0)
            EXPECT_TRUE(bar.PressButton(ID_WORK_SETUP_BUTTON));
        else
            EXPECT_TRUE(bar.ChooseMenuItem(ID_WORK_SETUP_BUTTON, 0));
        EXPECT_EQ(opened, press + 1);
    }
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

TEST_F(WorkSetUp, OkWritesTheEditedStockAndRebuildsTheWorks)
{
    openSetUp([&](CSetWrkJigDlg& setup) {
        defineBar(boxes_, setup);
        setup.OnOK();
        EXPECT_TRUE(setup.m_applied);
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    const tagWrkJigInterface work = engineWork();
    EXPECT_EQ(work.shape, kBar);
    EXPECT_DOUBLE_EQ(work.dims[1], 42.0);
    EXPECT_DOUBLE_EQ(work.dims[5], 50.0);
    EXPECT_DOUBLE_EQ(work.pos.z, -50.0);
    EXPECT_TRUE(frame_.HasCurrentJob()) << "the works are rebuilt as a background job";
    waitForJobEnd();
    pump();
    EXPECT_EQ(errorLists_, 0) << platToUtf8(errorTexts_);
}

// The shape dialog draws the chosen shape: the stock's box at first, then each kind and
// value chosen; a shape the engine cannot build (a shape file that is not there) is not
// taken, and one that builds again is.
TEST_F(WorkSetUp, TheShapeDialogsPreviewFollowsTheChosenShapeAndAFailedOneIsNotTaken)
{
    constexpr UINT kCylinderButton = 1453, kStlButton = 1463;
    struct Box {
        txpos min, max;
    };
    std::vector<Box> boxes;
    long preview = -1;
    bool failedRefused = false, rebuiltTaken = false;
    boxes_.AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx& dialog) {
        auto& shape = dynamic_cast<CSetWrkJigShape&>(dialog);
        preview = shape.Preview();
        const auto box = [&] {
            Box b{};
            EXPECT_TRUE(shape.PreviewBox(b.min, b.max));
            boxes.push_back(b);
        };
        box();
        shape.FormClicked(kCylinderButton);
        shape.FormTyped(CSetWrkJigShape::kValue, L"42");
        shape.FormTyped(CSetWrkJigShape::kValue + 1, L"50");
        box();
        shape.FormClicked(kStlButton);
        shape.FormTyped(CSetWrkJigShape::kFile, job_.file(L"missing.stl"));
        EXPECT_TRUE(shape.PreviewFailed());
        shape.FormClicked(kCylinderButton);
        shape.FormClicked(kStlButton);
        shape.OnOK();
        failedRefused = !shape.IsEnded();
        shape.FormClicked(kCylinderButton);
        EXPECT_FALSE(shape.PreviewFailed());
        shape.OnOK();
        rebuiltTaken = shape.IsEnded() && shape.m_nModalResult == IDOK;
        return IDCANCEL;
    });
    openSetUp([&](CSetWrkJigDlg& setup) {
        ASSERT_NE(setup.ShownStockPage(), nullptr) << "the stock's page under the first tab";
        setup.ShownStockPage()->FormClicked(CWorkDlg::kShapeButton);
        EXPECT_NE(setup.Preview(), preview) << "the shape has a preview of its own";
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_GE(preview, 6);
    ASSERT_EQ(boxes.size(), 2u);
    const auto size = [](const Box& b) { return txpos{b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z}; };
    EXPECT_NEAR(size(boxes[0]).x, 100.0, 1e-6);
    EXPECT_NEAR(size(boxes[0]).y, 80.0, 1e-6);
    EXPECT_NEAR(size(boxes[0]).z, 30.0, 1e-6);
    EXPECT_NEAR(size(boxes[1]).x, 42.0, 0.5) << "the bar's diameter";
    EXPECT_NEAR(size(boxes[1]).z, 50.0, 1e-6) << "the bar's length";
    EXPECT_TRUE(failedRefused) << "the STL that is not there is not taken";
    EXPECT_TRUE(rebuiltTaken);
}

// A jig added under the example's stock: its shape from the shape dialog, its placement
// from the jig dialog, drawn in the hub's preview below the stock and written to the engine
// on OK.
TEST_F(WorkSetUp, AJigAddedUnderTheStockReachesTheEngine)
{
    answerJigUnderTheStock(boxes_);
    std::vector<std::wstring> tabs;
    double jigTop = 1e9, stockBottom = -1e9;
    openSetUp([&](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddJig);
        typeJigUnderTheStock(setup);
        tabs = setup.Control(CSetWrkJigDlg::kTabs).items;
        const auto& pages = setup.CurrentUnit().m_pages;
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_GE(pages[1]->m_nPreviewId, 0) << "the jig is drawn in the preview";
        jigTop = pages[1]->m_ptMax.z + pages[1]->m_ptPos.z;
        stockBottom = pages[0]->m_ptMin.z + pages[0]->m_ptPos.z;
        setup.OnOK();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Stock", L"Jig 1", L"   +"}));
    EXPECT_NEAR(jigTop, stockBottom, 1e-6) << "the jig's top under the stock's bottom";
    tagWrkJigInterface jig{};
    ASSERT_EQ(guiGetJigParamsWJ(0, 1, &jig), 0);
    EXPECT_EQ(jig.shape, 8451);
    EXPECT_DOUBLE_EQ(jig.dims[0], 140.0);
    EXPECT_DOUBLE_EQ(jig.dims[4], 20.0);
    EXPECT_DOUBLE_EQ(jig.pos.z, -20.0);
    EXPECT_EQ(jig.col, RGB(0, 0, 200));
    waitForJobEnd();
}

// Which items the hub adds follows the engine's mode: none on the 3-axis grid nor on the
// 5-axis grid without a machine model, no further stock where the stock is one.
TEST_F(WorkSetUp, TheAddButtonsFollowTheEnginesMode)
{
    long hasMachine = 0, lathe = 0, bufMin = 0, bufMax = 0;
    guiGetParamsWJ(&hasMachine, &lathe, &bufMin, &bufMax);
    ASSERT_EQ(hasMachine, 0) << "the example has no machine model";
    const struct {
        uint32_t modes;
        bool work, jig;
    } cases[] = {{0x30, true, true},   {0x10, true, true},  {0x01, false, false},
                 {0x02, false, false}, {0x08, false, true}, {0x34, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modes);
        TxSetupServices services;
        services.modeFlags = c.modes;
        CSetWrkJigDlg setup(std::move(services));
        bool work = !c.work, jig = !c.jig, chuck = !c.jig, fromFile = true;
        boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
            auto& hub = dynamic_cast<CSetWrkJigDlg&>(dialog);
            const int plus = hub.AddTab();
            work = jig = chuck = fromFile = false;
            if (plus < 0)
                return IDCANCEL;
            CSetWrkJigAdd& page = hub.AddPage();
            // the add page is behind the last tab and shows only while that tab is chosen
            EXPECT_EQ(hub.Control(CSetWrkJigDlg::kTabs).items.size(), static_cast<size_t>(plus) + 1);
            EXPECT_FALSE(page.IsShown(CSetWrkJigAdd::kAddJig));
            hub.FormSelected(CSetWrkJigDlg::kTabs, plus);
            EXPECT_EQ(hub.CurrentTab(), plus);
            EXPECT_EQ(hub.ShownPage(), nullptr) << "the add tab is no item";
            work = page.IsShown(CSetWrkJigAdd::kAddWork);
            jig = page.IsShown(CSetWrkJigAdd::kAddJig);
            chuck = page.IsShown(CSetWrkJigAdd::kAddChuck);
            fromFile = page.IsShown(CSetWrkJigAdd::kAddWorkFromFile);
            return IDCANCEL;
        });
        setup.DoModal();
        EXPECT_EQ(work, c.work);
        EXPECT_EQ(jig, c.jig);
        EXPECT_EQ(chuck, c.jig) << "a chuck goes where a jig goes";
        EXPECT_EQ(fromFile, c.work && !(c.modes & 0x04)) << "a display-only stock comes from no work file";
    }
}

// On the stock's page a typed position is the stock's at once and the preview's corners
// follow; Ctrl+Z and Ctrl+Y in the set-up step back and forward through the placements, a
// value typed before leaving the tab being a step of its own; the set-up's OK writes the
// placement shown.
TEST_F(WorkSetUp, TheStockPagesPlacementFollowsTheKeysAndStepsBackAndForward)
{
    std::vector<std::wstring> shown;
    double typedX = 0;
    openSetUp([&](CSetWrkJigDlg& setup) {
        ASSERT_NE(setup.ShownStockPage(), nullptr);
        CWorkDlg& stock = *setup.ShownStockPage();
        const auto place = [&] { return stock.Control(CWorkDlg::kPosX).text + L" " + stock.Control(CWorkDlg::kPosX + 1).text; };
        stock.FormTyped(CWorkDlg::kPosX, L"10");
        typedX = stock.m_ptPos.x;
        EXPECT_NE(setup.Control(CSetWrkJigDlg::kInfo).text.find(L"10.0000"), std::wstring::npos)
            << platToUtf8(setup.Control(CSetWrkJigDlg::kInfo).text);
        setup.FormShortcut(TxFormShortcut::Undo);
        shown.push_back(place());
        setup.FormShortcut(TxFormShortcut::Redo);
        shown.push_back(place());
        stock.FormTyped(CWorkDlg::kPosX + 1, L"5");
        setup.FormSelected(CSetWrkJigDlg::kTabs, setup.AddTab());
        setup.FormSelected(CSetWrkJigDlg::kTabs, 0);
        setup.FormShortcut(TxFormShortcut::Undo);
        shown.push_back(place());
        setup.OnOK();
    });
    waitForJobEnd();
    EXPECT_DOUBLE_EQ(typedX, 10.0);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"0.0 0.0", L"10.0 0.0", L"10.0 0.0"}));
    const tagWrkJigInterface work = engineWork();
    EXPECT_DOUBLE_EQ(work.pos.x, 10.0);
    EXPECT_DOUBLE_EQ(work.pos.y, 0.0) << "the step back from the typed 5 is what OK writes";
}

// With the grid stock, a buffer size typed out of the engine's range on the stock's page
// stops the set-up's OK: the user is told the range, the page shows the nearer limit and the
// stock has it, and the next OK writes the set-up.
TEST_F(WorkSetUp, AGridBufferSizeOutOfRangeStopsTheSetUpsOkUntilTheUserSawTheLimit)
{
    constexpr uint32_t kGridMode = 0x01;
    constexpr UINT kBufferSizeText = 1440;
    long hasMachine = 0, lathe = 0, bufMin = 0, bufMax = 0;
    guiGetParamsWJ(&hasMachine, &lathe, &bufMin, &bufMax);
    TxSetupServices services;
    services.modeFlags = kGridMode;
    CSetWrkJigDlg setup(std::move(services));
    bool stayed = false;
    std::wstring replaced;
    tagWrkJigInterface record{};
    boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto& hub = dynamic_cast<CSetWrkJigDlg&>(dialog);
        CWorkDlg* stock = hub.ShownStockPage();
        if (!stock || !stock->PrecisionPage())
            return IDCANCEL;
        stock->FormTyped(CSetPrecBufsizeDlg::kBufferSize, L"5");
        hub.OnOK();
        stayed = !hub.IsEnded();
        replaced = stock->Control(CSetPrecBufsizeDlg::kBufferSize).text;
        stock->GetItem(record);
        hub.OnOK();
        return IDCANCEL;
    });
    boxes_.shown.clear();
    setup.DoModal();
    EXPECT_TRUE(stayed) << "OK refused the size";
    EXPECT_EQ(replaced, std::to_wstring(bufMin));
    EXPECT_EQ(boxes_.shown, std::vector<UINT>{kBufferSizeText});
    EXPECT_DOUBLE_EQ(record.modelmemory, static_cast<double>(bufMin));
    EXPECT_TRUE(setup.m_applied);
}

TEST_F(WorkSetUp, OkWithoutChangesWritesNothingAndStartsNoRebuild)
{
    bool applied = true;
    openSetUp([&](CSetWrkJigDlg& setup) {
        setup.OnOK();
        applied = setup.m_applied;
    });
    EXPECT_FALSE(applied);
    EXPECT_FALSE(frame_.HasCurrentJob());
}

// The stock dialog's "Box around the last run" (a mill's: the lathe's bar command is hidden)
// answered with OK: before any run it changes nothing; after Run > Run it makes the stock
// the box around the example job's cutting moves, X -10..110 (the facing passes), Y 0..80
// and Z 19..31 (the drill's bottom to where the pocket's plunge and the drilling start), 3 %
// deeper below, and OK writes it.
TEST_F(WorkSetUp, TheStockBecomesTheBoxAroundTheLastRunsMoves)
{
    bool onlyTheBox = false;
    const auto sizeFromTheRun = [&] {
        openSetUp([&](CSetWrkJigDlg& setup) {
            ASSERT_NE(setup.ShownStockPage(), nullptr);
            CWorkDlg& work = *setup.ShownStockPage();
            onlyTheBox = work.Control(CWorkDlg::kAutoBox).visible && !work.Control(CWorkDlg::kAutoBar).visible;
            work.FormClicked(CWorkDlg::kAutoBox);
            setup.OnOK();
        });
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
        waitForJobEnd();
        pump();
    };
    const tagWrkJigInterface before = engineWork();
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    sizeFromTheRun();
    EXPECT_TRUE(onlyTheBox);
    const tagWrkJigInterface unrun = engineWork();
    EXPECT_EQ(std::memcmp(&before, &unrun, sizeof before), 0) << "no moves, no size";

    frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
    waitForJobEnd();
    pump();
    sizeFromTheRun();
    const tagWrkJigInterface work = engineWork();
    constexpr int32_t kBox = 8451;
    EXPECT_EQ(work.shape, kBox);
    const struct {
        const char* name;
        double value, expected;
    } figures[] = {
        {"x length", work.dims[0], 120}, {"y length", work.dims[1], 80}, {"z length", work.dims[4], 12 * 1.03},
        {"x", work.pos.x, -10},          {"y", work.pos.y, 0},           {"z", work.pos.z, 19 - 12 * 0.03},
    };
    for (const auto& f : figures)
        EXPECT_NEAR(f.value, f.expected, 1e-6) << f.name;
    EXPECT_EQ(errorLists_, 0) << platToUtf8(errorTexts_);
}

} // namespace

namespace {

// The stock's shape dialog opened from the hub's first tab; `answer` plays the user in it.
void editStockShape(HeadlessBackend& boxes, CSetWrkJigDlg& setup, std::function<void(CSetWrkJigShape&)> answer)
{
    boxes.AddResponder(CSetWrkJigShape::IDD, [answer](CDialogEx& dialog) {
        answer(dynamic_cast<CSetWrkJigShape&>(dialog));
        dialog.OnCancel();
        return IDCANCEL;
    });
    ASSERT_NE(setup.ShownStockPage(), nullptr);
    setup.ShownStockPage()->FormClicked(CWorkDlg::kShapeButton);
}

TEST_F(WorkSetUp, AShapeAddedToTheLibraryIsKeptAfterCancelAndTakenBackByADoubleClick)
{
    const std::wstring library = TxStockLibraryPath(app_);
    ASSERT_EQ(library.substr(library.size() - 9), L"/job.wlib") << platToUtf8(library);
    constexpr UINT kCylinderButton = 1453;
    openSetUp([&](CSetWrkJigDlg& setup) {
        editStockShape(boxes_, setup, [this](CSetWrkJigShape& shape) {
            shape.FormClicked(kCylinderButton);
            shape.FormTyped(CSetWrkJigShape::kValue, L"42");
            std::wstring offered, description;
            const auto answerAppend = [&](const wchar_t* name, INT_PTR result) {
                boxes_.AddResponder(CAppendSample::IDD, [&offered, &description, name, result](CDialogEx& dialog) {
                    auto& ask = dynamic_cast<CAppendSample&>(dialog);
                    offered = ask.Control(CAppendSample::kNumber).text;
                    description = ask.Control(CAppendSample::kDescription).text;
                    ask.FormTyped(CAppendSample::kComment, name);
                    if (result == IDOK)
                        ask.OnOK();
                    return result;
                });
            };
            answerAppend(L"Not kept", IDCANCEL);
            shape.OnButton(CSetWrkJigShape::kAddToLibrary);
            EXPECT_TRUE(shape.LibraryRows().empty()) << "cancelled: nothing added";
            answerAppend(L"Bar 42", IDOK);
            shape.OnButton(CSetWrkJigShape::kAddToLibrary);
            EXPECT_EQ(offered, L"1") << "the lowest free number";
            EXPECT_EQ(description, shape.Chooser().Kind().name);
            EXPECT_EQ(shape.LibraryRows().size(), 1u);
        });
        editStockShape(boxes_, setup, [](CSetWrkJigShape& shape) {
            EXPECT_TRUE(shape.LibraryRows().empty()) << "the box kind has no entries";
            shape.FormClicked(kCylinderButton);
            ASSERT_EQ(shape.LibraryRows().size(), 1u);
            shape.FormTyped(CSetWrkJigShape::kValue, L"10");
            shape.List(CSetWrkJigShape::kLibrary).DoubleClick(0);
            EXPECT_EQ(shape.Control(CSetWrkJigShape::kValue).text, L"42.0");
        });
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    std::ifstream in(platToUtf8(library), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("<COMMENT>Bar 42</COMMENT>\r\n    <FORM>8706</FORM>"), std::string::npos) << text;
}

TEST_F(WorkSetUp, ADamagedLibraryIsReportedAndLeftAsItIs)
{
    const std::wstring library = TxStockLibraryPath(app_);
    const std::string damaged = "<WRKJIG><WORK><ID>-1</ID></WORK></WRKJIG>";
    std::ofstream(platToUtf8(library), std::ios::binary) << damaged;
    openSetUp([&](CSetWrkJigDlg& setup) {
        editStockShape(boxes_, setup, [this](CSetWrkJigShape& shape) {
            ASSERT_NE(shape.Library(), nullptr);
            EXPECT_TRUE(shape.Library()->Damaged());

            boxes_.AddResponder(CAppendSample::IDD, [](CDialogEx& dialog) {
                dialog.OnOK();
                return INT_PTR(IDOK);
            });
            shape.OnButton(CSetWrkJigShape::kAddToLibrary);
        });
        setup.OnCancel();
    });
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_NE(boxes_.texts.front().find(library), std::wstring::npos) << "the damage was reported with the file";
    std::ifstream in(platToUtf8(library), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), damaged);
}

} // namespace
