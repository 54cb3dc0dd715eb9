// The stock page's stock-model settings and its machine-model settings: the grid's buffer
// size is held within the engine's range, the tile stock's density is chosen on a slider
// whose result text follows it, and what the user sets is the item's at once.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "gui_work.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "shell/app/work_setup_fixture.h"
#include "workdlg/set_vm_work_dlg.h"
#include "workdlg/setup_format.h"
#include "workdlg/stock_model_dlgs.h"
#include "workdlg/work_dlg.h"

namespace {

// Makes the page show the precision and buffer size settings; the tests below rely on
// PrecisionPage being there and DensityPage being null.
constexpr uint32_t kGridMode = 0x01;
// Text id of the box that reports a buffer size outside the range, as the recorder lists it.
constexpr UINT kBufferSizeText = 1440;

TEST(DensityText, RoundsUpToHalfTenthsBetweenATenthAndOne)
{
    // A value on a step still moves up at the top, 1.0 to 1.05, while 0.32 goes to 0.35 and 0.37
    // to 0.40. Outside the range nothing is rounded up: 2.34 is shown with one decimal as 2.3, and
    // 0.05 stays.
    const struct {
        double value;
        const wchar_t* shown;
    } cases[] = {{2.34, L"2.3"}, {1.0, L"1.05"}, {0.32, L"0.35"}, {0.37, L"0.40"}, {0.05, L"0.05"}};
    for (const auto& c : cases)
        EXPECT_EQ(TxDensityShown(c.value), c.shown) << c.value;
}

// A stock page standing on its own as the set-up makes it, played by `answer`; the boxes it
// shows are recorded.
class StockPage : public ::testing::Test {
protected:
    // The backend is a global pointer to a member of this fixture, so TearDown has to clear it
    // before the member goes.
    void SetUp() override { AfxSetBackend(&boxes_); }
    void TearDown() override { AfxSetBackend(nullptr); }
    void run(CWorkDlg& page, const std::function<void(CWorkDlg&)>& answer)
    {
        // The controls exist once the page is created. A failed ASSERT leaves this function alone,
        // so the answer is not played and the caller's results keep their starting values.
        ASSERT_TRUE(page.Create(CWorkDlg::IDD, nullptr));
        answer(page);
    }
    // The stock each case starts from: precision 0.5 and buffer size 200, the values that count as
    // unchanged.
    static tagWrkJigInterface gridStock()
    {
        tagWrkJigInterface record{};
        record.shape = 8451;
        record.prec = 0.5;
        record.modelmemory = 200;
        return record;
    }
    RecordingBoxes boxes_;
};

TEST_F(StockPage, GridBufferSizeOutsideTheRangeIsReportedAndReplacedByTheNearerLimit)
{
    const struct {
        const wchar_t* typed;
        bool accepted;
        const wchar_t* after;
    } cases[] = {{L"10", true, L"10"}, {L"2000", true, L"2000"}, {L"5", false, L"10"}, {L"5000", false, L"2000"}};
    for (const auto& c : cases) {
        // The recorder is shared by the cases, so the boxes of the case before are dropped first.
        boxes_.shown.clear();
        CWorkDlg page(kGridMode);
        page.SetItem(gridStock(), FALSE);
        // The limits are put on the page by hand, 10 to 2000, before it is created and checked.
        page.m_dBufferRange[0] = 10;
        page.m_dBufferRange[1] = 2000;
        std::wstring shown;
        std::wstring after;
        bool accepted = false;
        tagWrkJigInterface record{};
        run(page, [&](CWorkDlg& work) {
            ASSERT_NE(work.PrecisionPage(), nullptr);
            EXPECT_EQ(work.DensityPage(), nullptr) << "one stock model's settings at a time";
            shown = work.Control(CSetPrecBufsizeDlg::kBufferSize).text;
            work.FormTyped(CSetPrecBufsizeDlg::kBufferSize, c.typed);
            // The typed text is judged here. For 5000 the check shows the box, writes 2000 into
            // the control and still returns false, so a corrected size is not an accepted one.
            accepted = work.CheckModelSettings();
            after = work.Control(CSetPrecBufsizeDlg::kBufferSize).text;
            // Taken after the check, so the record has to carry the replaced size and not the
            // typed one.
            work.GetItem(record);
        });
        EXPECT_EQ(shown, L"200") << "the buffer size is shown as a whole number";
        EXPECT_EQ(accepted, c.accepted) << platToUtf8(c.typed);
        EXPECT_EQ(after, c.after) << platToUtf8(c.typed);
        EXPECT_DOUBLE_EQ(record.modelmemory, TxSetupNumber(c.after)) << "the item has the size shown";
        EXPECT_EQ(boxes_.shown, c.accepted ? std::vector<UINT>{} : std::vector<UINT>{kBufferSizeText});
        if (!c.accepted) {
            // The message names both limits, so the user can see what would be accepted.
            EXPECT_NE(boxes_.texts.back().find(L"10 - 2000"), std::wstring::npos) << platToUtf8(boxes_.texts.back());
        }
    }
}

// A buffer size the stock came with goes to the engine as it came (a new stock of a machine
// without a stock has none): only a size the user gives is held to the range.
TEST_F(StockPage, ABufferSizeTheStockCameWithGoesOnUnchecked)
{
    CWorkDlg page(kGridMode);
    tagWrkJigInterface record = gridStock();
    // Zero lies below the lower limit of 10, so holding this size to the range would refuse it and
    // show a box.
    record.modelmemory = 0;
    page.SetItem(record, FALSE);
    page.m_dBufferRange[0] = 10;
    page.m_dBufferRange[1] = 2000;
    run(page, [&](CWorkDlg& work) { EXPECT_TRUE(work.CheckModelSettings()); });
    // The item stays with the page object after the answer has been played, so it can be read
    // here.
    page.GetItem(record);
    EXPECT_DOUBLE_EQ(record.modelmemory, 0);
    EXPECT_TRUE(boxes_.shown.empty());
}

// Typed settings are the item's at once; typed back to what the stock had, the stock is
// unchanged again.
TEST_F(StockPage, GridSettingsTypedAreTheItemsAtOnce)
{
    const struct {
        const wchar_t *precision, *buffer;
        double prec, memory;
        bool modified;
    } cases[] = {{L"0.25", L"400", 0.25, 400, true}, {L"0.5", L"200", 0.5, 200, false}};
    for (const auto& c : cases) {
        CWorkDlg page(kGridMode);
        page.SetItem(gridStock(), FALSE);
        page.m_dBufferRange[0] = 10;
        page.m_dBufferRange[1] = 2000;
        run(page, [&](CWorkDlg& work) {
            // A first change to 0.3 makes the second case a real return: going from 0.3 back to
            // 0.5 must clear the modified state, which typing 0.5 over 0.5 would not prove.
            work.FormTyped(CSetPrecBufsizeDlg::kPrecision, L"0.3");
            work.FormTyped(CSetPrecBufsizeDlg::kPrecision, c.precision);
            work.FormTyped(CSetPrecBufsizeDlg::kBufferSize, c.buffer);
        });
        tagWrkJigInterface record{};
        page.GetItem(record);
        EXPECT_DOUBLE_EQ(record.prec, c.prec);
        EXPECT_DOUBLE_EQ(record.modelmemory, c.memory);
        EXPECT_EQ(page.IsModified(), c.modified) << platToUtf8(c.precision);
    }
}

TEST_F(StockPage, MachineModelSettingsKeepThePathWhileTheStockItselfStandsThere)
{
    CWorkDlg page(kGridMode);
    tagWrkJigInterface record = gridStock();
    // The path is in the record before SetItem, so the page starts with a file although the stock
    // itself is chosen for the machine model.
    std::wcscpy(record.vmstlpath, L"/old/fixture.stl");
    page.SetItem(record, FALSE);
    page.m_dBufferRange[1] = 2000;
    page.m_bMachineModel = 1;
    std::wstring startedAt;
    // Stands in for the file browser and notes the path it was opened with; startedAt stays empty
    // until it is called.
    page.m_chooseStlFile = [&](const std::wstring& path) {
        startedAt = path;
        return std::wstring(L"/new/fixture.stl");
    };
    bool pathEnabled = true, browseIgnored = false;
    boxes_.AddResponder(CSetVmWorkDlg::IDD, [&](CDialogEx& dialog) {
        auto& machine = dynamic_cast<CSetVmWorkDlg&>(dialog);
        pathEnabled = machine.Control(CSetVmWorkDlg::kPath).enabled;
        // With the stock itself chosen a browse must do nothing: the chooser is not called and the
        // old path stays in the control.
        machine.OnBrowse(CSetVmWorkDlg::kPath);
        browseIgnored = startedAt.empty() && machine.Control(CSetVmWorkDlg::kPath).text == L"/old/fixture.stl";
        // Switching to the file comes before the browse, since the browse is ignored until then.
        machine.FormClicked(CSetVmWorkDlg::kStlFile);
        machine.FormClicked(CSetVmWorkDlg::kPath); // the browse button beside the path
        // The position fields follow one another from X, so an offset of 2 is Z, which the test
        // reads back as vmdiff.z.
        machine.FormTyped(CSetVmWorkDlg::kPosX + 2, L"12.5");
        machine.FormColored(CSetVmWorkDlg::kColor, RGB(10, 20, 30));
        machine.OnOK();
        return IDOK;
    });
    bool buttonShown = false;
    int rebuilt = 0;
    // Counts the notices that ask for a rebuild. One is expected for the whole dialog, although
    // choice, path, position and colour all changed in it.
    page.m_changed = [&](bool rebuild, bool) { rebuilt += rebuild ? 1 : 0; };
    run(page, [&](CWorkDlg& work) {
        buttonShown = work.IsShown(CWorkDlg::kMachineWork);
        work.FormClicked(CWorkDlg::kMachineWork);
    });
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(rebuilt, 1) << "the stock's solid is built again at once";
    EXPECT_FALSE(pathEnabled) << "the stock itself: no file to choose";
    EXPECT_TRUE(browseIgnored);
    // The browse starts from the path the record came with, and that path had survived the ignored
    // browse.
    EXPECT_EQ(startedAt, L"/old/fixture.stl");
    page.GetItem(record);
    EXPECT_EQ(record.vmstl, 1);
    EXPECT_EQ(std::wstring(record.vmstlpath), L"/new/fixture.stl");
    EXPECT_DOUBLE_EQ(record.vmdiff.z, 12.5);
    EXPECT_EQ(record.col, RGB(10, 20, 30));
    EXPECT_TRUE(page.IsModified());
}

// The example job's stock on the tile stock: its density is set on the stock page's slider
// and reaches the engine with the set-up's OK.
TEST_F(WorkSetUp, TheTileStockDensityChosenOnTheSliderReachesTheEngine)
{
    // The engine's own record is the reference: the slider must start at its fineness, and the
    // same item is read again after OK.
    tagWrkJigInterface before{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &before), 0);
    int chosen = -1;
    std::wstring resultBefore, resultAfter;
    // Filled inside the dialog and checked after it, because a failed ASSERT in the lambda would
    // leave just the lambda.
    bool standardMarked = false;
    openSetUp([&](CSetWrkJigDlg& setup) {
        ASSERT_NE(setup.ShownStockPage(), nullptr);
        CWorkDlg& work = *setup.ShownStockPage();
        CDensitySliderDlg* density = work.DensityPage();
        EXPECT_EQ(work.PrecisionPage(), nullptr);
        ASSERT_NE(density, nullptr);
        for (const auto& mark : density->Marks())
            standardMarked = standardMarked || mark.label == L"Standard";
        const TxFormControl& slider = work.Control(CDensitySliderDlg::kSlider);
        EXPECT_EQ(slider.position, before.fineness);
        // One step up, or one step down when the slider already stands at its upper end, so the
        // new position differs from the old and stays within the slider.
        chosen = slider.position < slider.upper ? slider.position + 1 : slider.position - 1;
        // The text is copied before the move, to be compared with the one the control shows
        // afterwards.
        resultBefore = work.Control(CDensitySliderDlg::kResult).text;
        work.FormMoved(CDensitySliderDlg::kSlider, chosen);
        resultAfter = work.Control(CDensitySliderDlg::kResult).text;
        setup.OnOK();
    });
    EXPECT_TRUE(standardMarked);
    EXPECT_NE(resultBefore.find(L" : "), std::wstring::npos) << platToUtf8(resultBefore);
    EXPECT_NE(resultBefore, resultAfter) << "the result text follows the slider";
    // A fresh zeroed record, so the fineness compared can come from the engine alone.
    tagWrkJigInterface after{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &after), 0);
    EXPECT_EQ(after.fineness, chosen);
    waitForJobEnd();
}

} // namespace
