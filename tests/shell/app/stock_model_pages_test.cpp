// The stock dialog's stock-model settings and its machine-model settings: the grid's buffer
// size is held within the engine's range, the tile stock's density is chosen on a slider
// whose result text follows it, and what the user sets reaches the item only on OK.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "gui_work.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "shell/app/work_setup_fixture.h"
#include "workdlg/set_vm_work_dlg.h"
#include "workdlg/stock_model_dlgs.h"
#include "workdlg/work_dlg.h"

namespace {

constexpr uint32_t kGridMode = 0x01;
constexpr UINT kBufferSizeText = 1440;

TEST(DensityText, RoundsUpToHalfTenthsBetweenATenthAndOne)
{
    const struct {
        double value;
        const wchar_t* shown;
    } cases[] = {{2.34, L"2.3"}, {1.0, L"1.05"}, {0.32, L"0.35"}, {0.37, L"0.40"}, {0.05, L"0.05"}};
    for (const auto& c : cases)
        EXPECT_EQ(TxDensityShown(c.value), c.shown) << c.value;
}

// A stock dialog run on its own, answered by `answer`; the boxes it shows are recorded.
class StockPage : public ::testing::Test {
protected:
    void SetUp() override { AfxSetBackend(&boxes_); }
    void TearDown() override { AfxSetBackend(nullptr); }
    INT_PTR run(CWorkDlg& page, std::function<void(CWorkDlg&)> answer)
    {
        boxes_.AddResponder(CWorkDlg::IDD, [answer](CDialogEx& dialog) {
            auto& work = dynamic_cast<CWorkDlg&>(dialog);
            answer(work);
            return IDCANCEL; // a page still open was left by the user
        });
        return page.DoModal();
    }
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
        bool closes;
        const wchar_t* after;
    } cases[] = {{L"10", true, L"10"}, {L"2000", true, L"2000"}, {L"5", false, L"10"}, {L"5000", false, L"2000"}};
    for (const auto& c : cases) {
        boxes_.shown.clear();
        CWorkDlg page(kGridMode);
        page.SetItem(gridStock(), FALSE);
        page.m_dBufferRange[0] = 10;
        page.m_dBufferRange[1] = 2000;
        std::wstring shown;
        std::wstring after;
        bool ended = false;
        run(page, [&](CWorkDlg& work) {
            ASSERT_NE(work.PrecisionPage(), nullptr);
            EXPECT_EQ(work.DensityPage(), nullptr) << "one stock model's settings at a time";
            shown = work.Control(CSetPrecBufsizeDlg::kBufferSize).text;
            work.FormTyped(CSetPrecBufsizeDlg::kBufferSize, c.typed);
            work.OnOK();
            after = work.Control(CSetPrecBufsizeDlg::kBufferSize).text;
            ended = work.m_nModalResult == IDOK;
        });
        EXPECT_EQ(shown, L"200") << "the buffer size is shown as a whole number";
        EXPECT_EQ(ended, c.closes) << platToUtf8(c.typed);
        EXPECT_EQ(after, c.after) << platToUtf8(c.typed);
        EXPECT_EQ(boxes_.shown, c.closes ? std::vector<UINT>{} : std::vector<UINT>{kBufferSizeText});
        if (!c.closes) {
            EXPECT_NE(boxes_.texts.back().find(L"10 - 2000"), std::wstring::npos) << platToUtf8(boxes_.texts.back());
        }
    }
}

TEST_F(StockPage, GridSettingsReachTheItemOnOkAndCancelKeepsThem)
{
    for (const bool ok : {true, false}) {
        CWorkDlg page(kGridMode);
        page.SetItem(gridStock(), FALSE);
        page.m_dBufferRange[0] = 10;
        page.m_dBufferRange[1] = 2000;
        run(page, [&](CWorkDlg& work) {
            work.FormTyped(CSetPrecBufsizeDlg::kPrecision, L"0.25");
            work.FormTyped(CSetPrecBufsizeDlg::kBufferSize, L"400");
            ok ? work.OnOK() : work.OnCancel();
        });
        tagWrkJigInterface record{};
        page.GetItem(record);
        EXPECT_DOUBLE_EQ(record.prec, ok ? 0.25 : 0.5);
        EXPECT_DOUBLE_EQ(record.modelmemory, ok ? 400 : 200);
        EXPECT_EQ(page.IsModified(), ok);
    }
}

TEST_F(StockPage, MachineModelSettingsKeepThePathWhileTheStockItselfStandsThere)
{
    CWorkDlg page(kGridMode);
    tagWrkJigInterface record = gridStock();
    std::wcscpy(record.vmstlpath, L"/old/fixture.stl");
    page.SetItem(record, FALSE);
    page.m_dBufferRange[1] = 2000;
    page.m_bMachineModel = 1;
    std::wstring startedAt;
    page.m_chooseStlFile = [&](const std::wstring& path) {
        startedAt = path;
        return std::wstring(L"/new/fixture.stl");
    };
    bool pathEnabled = true, browseIgnored = false;
    boxes_.AddResponder(CSetVmWorkDlg::IDD, [&](CDialogEx& dialog) {
        auto& machine = dynamic_cast<CSetVmWorkDlg&>(dialog);
        pathEnabled = machine.Control(CSetVmWorkDlg::kPath).enabled;
        machine.OnBrowse(CSetVmWorkDlg::kPath);
        browseIgnored = startedAt.empty() && machine.Control(CSetVmWorkDlg::kPath).text == L"/old/fixture.stl";
        machine.FormClicked(CSetVmWorkDlg::kStlFile);
        machine.FormClicked(CSetVmWorkDlg::kPath); // the browse button beside the path
        machine.FormTyped(CSetVmWorkDlg::kPosX + 2, L"12.5");
        machine.FormColored(CSetVmWorkDlg::kColor, RGB(10, 20, 30));
        machine.OnOK();
        return IDOK;
    });
    bool buttonShown = false;
    run(page, [&](CWorkDlg& work) {
        buttonShown = work.IsShown(CWorkDlg::kMachineWork);
        work.FormClicked(CWorkDlg::kMachineWork);
        work.OnOK();
    });
    EXPECT_TRUE(buttonShown);
    EXPECT_FALSE(pathEnabled) << "the stock itself: no file to choose";
    EXPECT_TRUE(browseIgnored);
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
    tagWrkJigInterface before{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &before), 0);
    int chosen = -1;
    std::wstring resultBefore, resultAfter;
    bool standardMarked = false;
    boxes_.AddResponder(CWorkDlg::IDD, [&](CDialogEx& dialog) {
        auto& work = dynamic_cast<CWorkDlg&>(dialog);
        CDensitySliderDlg* density = work.DensityPage();
        EXPECT_EQ(work.PrecisionPage(), nullptr);
        if (!density)
            return IDCANCEL;
        for (const auto& mark : density->Marks())
            standardMarked = standardMarked || mark.label == L"Standard";
        const TxFormControl& slider = work.Control(CDensitySliderDlg::kSlider);
        EXPECT_EQ(slider.position, before.fineness);
        chosen = slider.position < slider.upper ? slider.position + 1 : slider.position - 1;
        resultBefore = work.Control(CDensitySliderDlg::kResult).text;
        work.FormMoved(CDensitySliderDlg::kSlider, chosen);
        resultAfter = work.Control(CDensitySliderDlg::kResult).text;
        work.OnOK();
        return IDOK;
    });
    openSetUp([&](CSetWrkJigDlg& setup) {
        setup.FormClicked(CSetWrkJigDlg::kEditItem);
        setup.OnOK();
    });
    EXPECT_TRUE(standardMarked);
    EXPECT_NE(resultBefore.find(L" : "), std::wstring::npos) << platToUtf8(resultBefore);
    EXPECT_NE(resultBefore, resultAfter) << "the result text follows the slider";
    tagWrkJigInterface after{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &after), 0);
    EXPECT_EQ(after.fineness, chosen);
    waitForJobEnd();
}

} // namespace
