// The set-up's items as one list: which cells a row offers for editing by its kind and the
// engine's mode, the coupled cutting and collision switches, the placement commands, and
// edits, copies and deletions carried into the hub's items and on OK into the engine.
#include <gtest/gtest.h>

#include "shell/app/setup_add.h"

#include <cwchar>
#include <string>
#include <vector>

#include "gui_work.h"
#include "plat_text.h"
#include "shell/app/work_setup_fixture.h"
#include "support/stock_work_file.h"
#include "workdlg/set_wrkjig_list.h"
#include "workdlg/work_dlg.h"

namespace {

using Row = CSetWrkJigList::WRKJIGITEM;
constexpr int kStock = 1, kJig = 2, kChuck = 3;

Row row(int kind, const wchar_t* name)
{
    Row r;
    r.nKind = kind;
    r.strName = name;
    r.ptMax = {100, 80, 30};
    r.crColor = 0x808080;
    return r;
}

// The list on its own, opened with the rows; `answer` plays the user in it.
void runList(HeadlessBackend& boxes, CSetWrkJigList& list, std::vector<Row> rows,
             std::function<void(CSetWrkJigList&)> answer)
{
    list.SetRows(std::move(rows));
    boxes.AddResponder(CSetWrkJigList::IDD, [answer](CDialogEx& dialog) {
        answer(dynamic_cast<CSetWrkJigList&>(dialog));
        return IDCANCEL;
    });
    list.DoModal();
}

// Which of the rotation, cutting, collision and colour cells a row offers, by kind and mode.
TEST_F(WorkSetUp, TheListsCellsFollowTheItemsKindAndTheEnginesMode)
{
    const struct {
        const char* what;
        uint32_t modes;
        int lathe, machine, kind;
        bool a, c, cut, collision, colour, deletes;
    } cases[] = {
        {"milling stock", 0x30, 0, 0, kStock, true, true, true, true, false, true},
        {"lathe stock", 0x30, 1, 0, kStock, false, false, true, true, false, true},
        {"stock on the grid", 0x08, 0, 0, kStock, false, false, true, true, false, true},
        {"display-only stock", 0x34, 0, 0, kStock, true, true, true, true, true, true},
        {"jig", 0x30, 1, 0, kJig, true, true, false, true, true, true},
        {"chuck", 0x30, 1, 0, kChuck, false, true, false, true, true, true},
        {"jig, 5-axis grid without a machine", 0x02, 0, 0, kJig, true, true, false, false, true, false},
        {"jig, 5-axis grid on a machine", 0x02, 0, 1, kJig, true, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSetWrkJigList list({});
        list.m_nModeFlags = c.modes;
        list.m_bLathe = c.lathe;
        list.m_bMachineModel = c.machine;
        runList(boxes_, list, {row(c.kind, L"Item")}, [&](CSetWrkJigList& shown) {
            EXPECT_FALSE(shown.Control(CSetWrkJigList::kDelete).enabled) << "nothing chosen yet";
            shown.List().Click(0, 0);
            EXPECT_TRUE(shown.CellEditable(0, CSetWrkJigList::kColX));
            EXPECT_EQ(shown.CellEditable(0, CSetWrkJigList::kColA), c.a);
            EXPECT_EQ(shown.CellEditable(0, CSetWrkJigList::kColA + 1), c.a);
            EXPECT_EQ(shown.CellEditable(0, CSetWrkJigList::kColA + 2), c.c);
            EXPECT_EQ(shown.CellEditable(0, CSetWrkJigList::kColCut), c.cut);
            EXPECT_EQ(shown.CellText(0, CSetWrkJigList::kColCut).empty(), !c.cut);
            EXPECT_EQ(shown.CellEditable(0, CSetWrkJigList::kColCollision), c.collision);
            EXPECT_EQ(shown.CellText(0, CSetWrkJigList::kColCollision).empty(), !c.collision);
            EXPECT_EQ(shown.CellEditable(0, CSetWrkJigList::kColColor), c.colour);
            EXPECT_EQ(shown.Control(CSetWrkJigList::kDelete).enabled, c.deletes);
            EXPECT_EQ(shown.Control(CSetWrkJigList::kCopy).enabled, c.deletes);
        });
    }
}

// A stock that is not cut is left out of the collision check; checked again, it is cut again.
// Every edit reaches the owner with the row and whether the name changed.
TEST_F(WorkSetUp, TheListsCuttingAndCollisionSwitchesGoTogether)
{
    std::vector<std::pair<int, bool>> heard;
    CSetWrkJigList list({[&](int r, bool name) { heard.emplace_back(r, name); }, {}, {}});
    runList(boxes_, list, {row(kStock, L"Stock")}, [&](CSetWrkJigList& shown) {
        const auto switches = [&] {
            return std::make_pair(shown.CellText(0, CSetWrkJigList::kColCut),
                                  shown.CellText(0, CSetWrkJigList::kColCollision));
        };
        EXPECT_EQ(switches(), std::make_pair(std::wstring(L"ON"), std::wstring(L"ON")));
        shown.EditCell(0, CSetWrkJigList::kColCut, L"OFF");
        EXPECT_EQ(switches(), std::make_pair(std::wstring(L"OFF"), std::wstring(L"OFF")));
        shown.EditCell(0, CSetWrkJigList::kColCollision, L"ON");
        EXPECT_EQ(switches(), std::make_pair(std::wstring(L"ON"), std::wstring(L"ON")));
        shown.EditCell(0, CSetWrkJigList::kColCollision, L"OFF");
        EXPECT_EQ(switches(), std::make_pair(std::wstring(L"ON"), std::wstring(L"OFF"))) << "cut, not checked";
        shown.EditCell(0, CSetWrkJigList::kColName, L"Blank");
        shown.EditCell(0, CSetWrkJigList::kColX + 1, L"12.5");
        shown.EditCell(0, CSetWrkJigList::kColColor, L"255");
        Row out;
        shown.GetItemData(0, out);
        EXPECT_EQ(out.strName, L"Blank");
        EXPECT_DOUBLE_EQ(out.ptPos.y, 12.5);
        EXPECT_EQ(out.crColor, 255u);
        Row untouched = row(kJig, L"kept");
        shown.GetItemData(5, untouched);
        EXPECT_EQ(untouched.strName, L"kept") << "a row outside the list leaves the record alone";
    });
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{
                         {0, false}, {0, false}, {0, false}, {0, true}, {0, false}, {0, false}}));
}

// The placement menu on the chosen row: the paste is offered once a position was copied and
// keeps it across another selection; the centre commands use the row's model box.
TEST_F(WorkSetUp, TheListsPlacementCommandsMoveTheChosenRow)
{
    int deletes = 0;
    CSetWrkJigList list({[](int, bool) {}, [&](int) { ++deletes; }, {}});
    Row first = row(kStock, L"Stock");
    first.ptPos = {5, 6, 7};
    runList(boxes_, list, {first, row(kJig, L"Jig 1")}, [&](CSetWrkJigList& shown) {
        const auto offers = [&](UINT command) {
            const auto& commands = shown.PlacementCommands();
            return std::find(commands.begin(), commands.end(), command) != commands.end();
        };
        const auto pos = [&](int r) { return shown.Items()[static_cast<size_t>(r)].ptPos; };
        shown.FormClicked(CSetWrkJigList::kDelete);
        shown.RunPlacement(CSetWrkJigList::kZero);
        EXPECT_EQ(deletes, 0) << "nothing chosen: nothing deleted";
        EXPECT_DOUBLE_EQ(pos(0).x, 5.0) << "nothing chosen: nothing moved";

        EXPECT_FALSE(offers(CSetWrkJigList::kPastePos));
        shown.List().Click(0, 0);
        shown.RunPlacement(CSetWrkJigList::kCopyPos);
        EXPECT_TRUE(offers(CSetWrkJigList::kPastePos));
        shown.List().Click(1, 0);
        shown.RunPlacement(CSetWrkJigList::kPastePos);
        EXPECT_DOUBLE_EQ(pos(1).x, 5.0);
        EXPECT_DOUBLE_EQ(pos(1).z, 7.0);

        // the box 100 x 80 x 30 from the origin: its top centre is (50, 40, 30)
        shown.RunPlacement(CSetWrkJigList::kTopToOrigin);
        EXPECT_DOUBLE_EQ(pos(1).x, -50.0);
        EXPECT_DOUBLE_EQ(pos(1).y, -40.0);
        EXPECT_DOUBLE_EQ(pos(1).z, -30.0);
        shown.RunPlacement(CSetWrkJigList::kBottomFromPos);
        EXPECT_DOUBLE_EQ(pos(1).x, -100.0);
        EXPECT_DOUBLE_EQ(pos(1).z, -30.0) << "the bottom centre lies at z 0";
        shown.RunPlacement(CSetWrkJigList::kZero);
        EXPECT_DOUBLE_EQ(pos(1).x, 0.0);
        shown.FormClicked(CSetWrkJigList::kDelete);
        EXPECT_EQ(deletes, 1);
    });
}

// Reached from the hub: a position typed into the list moves the stock at once, a jig copied
// there is a new item, and the hub's OK writes both to the engine; Cancel of the hub after
// edits in the list writes nothing.
TEST_F(WorkSetUp, EditsInTheListReachTheItemsAndOnOkTheEngine)
{
    answerJigUnderTheStock(boxes_);
    std::vector<std::wstring> tabs;
    boxes_.AddResponder(CSetWrkJigList::IDD, [](CDialogEx& dialog) {
        auto& list = dynamic_cast<CSetWrkJigList&>(dialog);
        EXPECT_EQ(list.Items().size(), 2u);
        list.List().Click(0, 0);
        list.EditCell(0, CSetWrkJigList::kColX, L"-40");
        list.List().Click(1, 0);
        list.FormClicked(CSetWrkJigList::kCopy);
        EXPECT_EQ(list.Items().size(), 3u) << "the copy is listed";
        return IDCANCEL;
    });
    openSetUp([&](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddJig);
        typeJigUnderTheStock(setup);
        setup.FormClicked(CSetWrkJigDlg::kItemList);
        tabs = setup.Control(CSetWrkJigDlg::kTabs).items;
        EXPECT_DOUBLE_EQ(setup.CurrentUnit().m_pages.at(0)->m_ptPos.x, -40.0);
        setup.OnOK();
    });
    waitForJobEnd();
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Stock", L"Jig 1", L"Jig 2", L"   +"}));
    tagWrkJigInterface work{}, copy{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &work), 0);
    EXPECT_DOUBLE_EQ(work.pos.x, -40.0);
    tagWrkJigInterface jigs[2]{};
    ASSERT_EQ(guiGetJigParamsWJ(0, 2, jigs), 0);
    copy = jigs[1];
    EXPECT_DOUBLE_EQ(copy.dims[0], 140.0) << "the copy has the jig's shape";
    EXPECT_DOUBLE_EQ(copy.pos.z, -20.0);
}

TEST_F(WorkSetUp, CancelOfTheHubAfterEditsInTheListWritesNothing)
{
    tagWrkJigInterface before{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &before), 0);
    boxes_.AddResponder(CSetWrkJigList::IDD, [](CDialogEx& dialog) {
        auto& list = dynamic_cast<CSetWrkJigList&>(dialog);
        list.List().Click(0, 0);
        list.EditCell(0, CSetWrkJigList::kColX, L"-40");
        list.EditCell(0, CSetWrkJigList::kColName, L"Blank");
        return IDCANCEL;
    });
    openSetUp([&](CSetWrkJigDlg& setup) {
        setup.FormClicked(CSetWrkJigDlg::kItemList);
        EXPECT_EQ(setup.Control(CSetWrkJigDlg::kTabs).items, (std::vector<std::wstring>{L"Blank", L"   +"}));
        setup.OnCancel();
    });
    tagWrkJigInterface after{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &after), 0);
    EXPECT_DOUBLE_EQ(after.pos.x, before.pos.x);
    EXPECT_EQ(std::wstring(after.name), std::wstring(before.name));
    EXPECT_FALSE(frame_.HasCurrentJob());
}

// The jig page's position menu: the top centre comes onto the origin, and Back and Forward
// step through the placements, a typed one included, without running off either end; Ctrl+Z
// and Ctrl+Y step the same way.
TEST_F(WorkSetUp, TheJigPagesPositionMenuPlacesTheJigAndStepsBackAndForward)
{
    boxes_.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx& dialog) {
        dialog.OnOK();
        return IDOK;
    });
    std::vector<std::wstring> shownX, keyedX;
    double kept = 0;
    openSetUp([&](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddJig);
        ASSERT_NE(setup.ShownJigPage(), nullptr);
        CJigChuckDlg& jig = *setup.ShownJigPage();
        const auto x = [&] { return jig.Control(CJigChuckDlg::kPosX).text; };
        const txpos start = jig.m_ptPos;
        jig.FormTyped(CJigChuckDlg::kPosX, L"10");
        jig.RunPositionCommand(CSetWrkJigList::kTopToOrigin);
        EXPECT_NEAR(jig.m_ptPos.x + (jig.m_ptMin.x + jig.m_ptMax.x) / 2, 0.0, 1e-9);
        EXPECT_NEAR(jig.m_ptPos.y + (jig.m_ptMin.y + jig.m_ptMax.y) / 2, 0.0, 1e-9);
        EXPECT_NEAR(jig.m_ptPos.z + jig.m_ptMax.z, 0.0, 1e-9) << "the top on the origin";
        shownX.push_back(x());
        for (UINT step : {CJigChuckDlg::kBack, CJigChuckDlg::kBack, CJigChuckDlg::kBack, CJigChuckDlg::kForward}) {
            jig.RunPositionCommand(step);
            shownX.push_back(x());
        }
        EXPECT_DOUBLE_EQ(jig.m_ptPos.y, start.y);
        // Ctrl+Z and Ctrl+Y in the set-up's window do what Back and Forward do, the value
        // being typed taken first
        jig.FormTyped(CJigChuckDlg::kPosX, L"25");
        EXPECT_TRUE(setup.FormShortcut(TxFormShortcut::Undo));
        keyedX.push_back(x());
        EXPECT_TRUE(setup.FormShortcut(TxFormShortcut::Redo));
        keyedX.push_back(x());
        setup.FormShortcut(TxFormShortcut::Undo);
        kept = setup.CurrentUnit().m_pages.at(1)->m_ptPos.x;
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    ASSERT_EQ(shownX.size(), 5u);
    EXPECT_NE(shownX[0], L"10.0");
    EXPECT_EQ(shownX[1], L"10.0") << "back to the typed placement";
    EXPECT_EQ(shownX[2], shownX[3]) << "the first placement is as far back as it goes";
    EXPECT_EQ(shownX[4], L"10.0");
    EXPECT_EQ(keyedX, (std::vector<std::wstring>{L"10.0", L"25.0"})) << "the typed 25 became a step of its own";
    EXPECT_DOUBLE_EQ(kept, 10.0) << "the item has the placement shown";
}

// A stock added from a work file: the file is chosen in the open dialog at once, and the
// stock takes the file's box (drawn in the preview, its size beside it) and its density; a
// file the engine cannot read adds no stock and says why, a cancelled dialog adds none;
// the hub's OK writes a second stock that names its file.
TEST_F(WorkSetUp, AStockAddedFromAWorkFileTakesTheFilesBoxAndDensity)
{
    const std::wstring saved = saveStockAsWorkFile(job_.file(L"saved.wrk"), -1);
    tagWrkJigInterface example{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &example), 0);
    answers_ = {job_.file(L"job.nc"), saved}; // then the dialog is cancelled
    std::vector<size_t> stocks;
    std::wstring info;
    txpos min{}, max{};
    int32_t density = 0;
    openSetUp([&](CSetWrkJigDlg& setup) {
        for (int add = 0; add < 3; ++add) {
            pressAdd(setup, CSetWrkJigAdd::kAddWorkFromFile);
            stocks.push_back(setup.CurrentUnit().m_pages.size());
            if (stocks.back() != 2 || info != L"")
                continue;
            CWrkJigChuckDlg& page = *setup.CurrentUnit().m_pages[1];
            info = setup.Control(CSetWrkJigDlg::kInfo).text;
            min = page.m_ptMin, max = page.m_ptMax;
            tagWrkJigInterface record{};
            page.GetItem(record);
            density = record.fineness;
        }
        setup.OnOK();
    });
    waitForJobEnd();
    EXPECT_EQ(stocks, (std::vector<size_t>{1, 2, 2})) << "a stock only from the readable file";
    EXPECT_EQ(errorLists_, 1);
    EXPECT_NE(errorTexts_.find(L"cannot be loaded"), std::wstring::npos) << platToUtf8(errorTexts_);
    // the example's stock is a box of 100 x 80 x 30
    EXPECT_NEAR(max.x - min.x, 100.0, 0.01);
    EXPECT_NEAR(max.y - min.y, 80.0, 0.01);
    EXPECT_NEAR(max.z - min.z, 30.0, 0.01);
    EXPECT_NE(info.find(L"100.0000,    80.0000,    30.0000"), std::wstring::npos) << platToUtf8(info);
    EXPECT_EQ(density, example.fineness - 1) << "the file's density";
    tagWrkJigInterface works[2]{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 2, works), 0);
    EXPECT_EQ(works[1].has_wrkfile, 1);
    EXPECT_EQ(std::wstring(works[1].wrkfile), saved);
    EXPECT_EQ(works[1].fineness, example.fineness - 1);
}

// The grid stock's settings from a work file: the file's precision, and a buffer size
// raised to the memory the file needs but never lowered.
class GridWorkSetUp : public WorkSetUp {
protected:
    int EditionFlag() const override { return kGridStockEdition; }
};

TEST_F(GridWorkSetUp, AStockFromAWorkFileTakesItsPrecisionAndTheMemoryItNeeds)
{
    const std::wstring saved = saveStockAsWorkFile(job_.file(L"saved.wrk"), 0);
    tagWrkJigInterface example{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &example), 0);
    tagGUIPackParams info{};
    ASSERT_EQ(guiLoadModelInfo(saved.c_str(), &info), 0);
    const double need = info.dbls[1];
    ASSERT_GT(need, 0.0);
    const struct {
        double buffer;
        double kept;
    } cases[] = {{need - 1, need}, {need + 100, need + 100}};
    for (const auto& c : cases) {
        CWorkDlg page(0x01);
        tagWrkJigInterface record = example;
        record.prec = example.prec * 2;
        record.modelmemory = c.buffer;
        record.has_wrkfile = 1;
        page.SetItem(record, FALSE);
        page.m_openWorkFile = [&](const std::wstring&) { return saved; };
        EXPECT_EQ(page.SelectWorkFile(), IDOK);
        page.GetItem(record);
        EXPECT_DOUBLE_EQ(record.prec, example.prec) << "the file's precision";
        EXPECT_DOUBLE_EQ(record.modelmemory, c.kept) << c.buffer;
        EXPECT_EQ(std::wstring(record.wrkfile), saved);
        EXPECT_TRUE(page.IsModified());
    }
}

// The page of a stock from a work file shows the grid's texts the file gives as it opens;
// a file from the browse button that the engine cannot read is reported and leaves the
// file and the texts as they were.
TEST_F(GridWorkSetUp, ThePageOfAStockFromAWorkFileShowsTheFilesGridTexts)
{
    const std::wstring saved = saveStockAsWorkFile(job_.file(L"saved.wrk"), 0);
    tagGUIPackParams info{};
    ASSERT_EQ(guiLoadModelInfo(saved.c_str(), &info), 0);
    CWorkDlg page(0x01);
    tagWrkJigInterface record{};
    record.shape = 8451;
    record.prec = 0.5;
    record.modelmemory = 1;
    record.has_wrkfile = 1;
    saved.copy(record.wrkfile, kWrkPathChars - 1);
    page.SetItem(record, FALSE);
    page.m_dBufferRange[0] = 1;
    page.m_dBufferRange[1] = 2000;
    page.m_showErrors = [this] { app_.ShowErrorList(); };
    page.m_openWorkFile = [this](const std::wstring&) { return job_.file(L"job.nc"); };
    std::wstring precision, buffer, afterRefused, fileAfterRefused;
    boxes_.AddResponder(CWorkDlg::IDD, [&](CDialogEx& dialog) {
        auto& work = dynamic_cast<CWorkDlg&>(dialog);
        precision = work.Control(CSetPrecBufsizeDlg::kPrecision).text;
        buffer = work.Control(CSetPrecBufsizeDlg::kBufferSize).text;
        work.FormClicked(CWorkDlg::kWorkFile); // the browse button beside the file
        afterRefused = work.Control(CSetPrecBufsizeDlg::kPrecision).text;
        fileAfterRefused = work.Control(CWorkDlg::kWorkFile).text;
        return IDCANCEL;
    });
    page.DoModal();
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    wchar_t expected[32];
    std::swprintf(expected, 32, L"%.4f", info.dbls[0]);
    ASSERT_STRNE(expected, L"0.5000") << "the file's precision is not the stock's";
    EXPECT_EQ(precision, expected) << "the file's precision";
    EXPECT_EQ(buffer, std::to_wstring(static_cast<long>(info.dbls[1]))) << "the memory the file needs";
    EXPECT_EQ(afterRefused, precision);
    EXPECT_EQ(fileAfterRefused, saved);
    EXPECT_NE(errorTexts_.find(L"cannot be loaded"), std::wstring::npos) << platToUtf8(errorTexts_);
}

} // namespace
