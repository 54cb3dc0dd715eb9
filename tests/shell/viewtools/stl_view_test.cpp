// The STL view's forms over the engine's STL view: nothing to write before a load, the model's
// information, the step buttons and typed values moving the written model, a failed load
// disabling the controls again, and the divided output writing two halves and switching the
// division off when it closes.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <string>

#include "gui_engine.h"
#include "gui_view.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_files.h"
#include "support/scratch_folder.h"
#include "support/stl_box.h"
#include "viewtools/stl_view_dlg.h"
#include "work/stl_view_file.h"

namespace {

using D = CStlViewDlg;
using V = CStlViewDivOutDlg;

class StlView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&boxes_);
        boxes_.SetPolicy(TxModalPolicy::Strict);
        boxes_.SetStrictFailure([](const std::wstring& what) { ADD_FAILURE() << "unscripted: " << platToUtf8(what); });
        box_ = file(L"box.stl");
        ASSERT_EQ(writeStlBoxFile(box_, 40, 20, 10), 0);
        services_.chooseShapeFile = [this](CWnd*, int kind, const std::wstring&) {
            openKind_ = kind;
            return chosen_;
        };
        services_.chooseSavePath = [this](CWnd*, int, const std::wstring& proposal) {
            proposed_ = proposal;
            return saveTo_;
        };
    }
    void TearDown() override
    {
        guiSetDivOutParamSTLView(0, -1);
        gui_reset_showSTL();
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    std::wstring file(const wchar_t* name) const { return scratch_.file(name); }
    static long load(CWnd*, const std::wstring& path) { return guiLoadSTLView(path.c_str()); }
    // The box of a written STL file.
    static std::array<txpos, 2> boxOf(const std::wstring& path)
    {
        StlViewModel model;
        stlViewSettings().exportOn = 0;
        EXPECT_EQ(stlViewLoadFacets(model, txpos{0, 0, 0}, path.c_str()), 0) << platToUtf8(path);
        return {model.min, model.max};
    }

    const TempFolder scratch_{"stl-view-"};
    HeadlessBackend boxes_;
    TxViewToolServices services_;
    std::wstring box_, chosen_, saveTo_, proposed_;
    int openKind_ = -1;
};

TEST_F(StlView, ALoadedModelIsShownAndWrittenWhereTheStepsAndTypedValuesPutIt)
{
    D dialog(services_, load);
    dialog.OnInitDialog();
    for (const UINT id : {D::kSave, D::kDivided, D::kStepUp, D::kReset, D::kShiftX})
        EXPECT_FALSE(dialog.Control(id).enabled) << id << ": nothing to write before a load";
    EXPECT_EQ(dialog.Control(D::kStep).text, L"10");

    chosen_ = box_;
    dialog.FormClicked(D::kLoad);
    EXPECT_EQ(openKind_, 33) << "STL or STEP";
    EXPECT_EQ(dialog.Control(D::kPath).text, box_);
    EXPECT_NE(dialog.Control(D::kInfo).text.find(L"Triangles : 12"), std::wstring::npos) << platToUtf8(dialog.Control(D::kInfo).text);
    EXPECT_TRUE(dialog.Control(D::kSave).enabled);

    // X up twice by the step, Y typed, then a typed text that is no number sends nothing
    dialog.FormClicked(D::kStepUp);
    dialog.FormClicked(D::kStepUp);
    EXPECT_EQ(dialog.Control(D::kShiftX).text, L"20.0000");
    dialog.FormTyped(D::kShiftY, L"-5");
    dialog.FormTyped(D::kShiftZ, L"abc");
    EXPECT_DOUBLE_EQ(dialog.Value(1), -5);
    EXPECT_DOUBLE_EQ(dialog.Value(2), 0) << "no number: the values stay";
    dialog.FormTyped(D::kShiftZ, L"0");
    // no axis chosen: the step buttons do nothing
    dialog.Control(D::kAxis).selection = -1;
    dialog.FormClicked(D::kStepDown);
    EXPECT_EQ(dialog.Control(D::kShiftX).text, L"20.0000");

    txpos hi{}, lo{};
    long count = 0;
    ASSERT_EQ(guiGetInfoSTLView(&count, &hi, &lo), 0);
    saveTo_ = file(L"one.stl");
    dialog.FormClicked(D::kSave);
    EXPECT_EQ(proposed_, L"stlout.stl");
    const auto written = boxOf(saveTo_);
    EXPECT_NEAR(written[0].x, lo.x + 20, 1e-3);
    EXPECT_NEAR(written[0].y, lo.y - 5, 1e-3);
    EXPECT_NEAR(written[1].z, hi.z, 1e-3);

    // reset puts the model back; a save the user cancels writes nothing
    dialog.FormClicked(D::kReset);
    EXPECT_EQ(dialog.Control(D::kShiftX).text, L"0.0000");
    saveTo_.clear();
    dialog.FormClicked(D::kSave);

    // a failed load after a good one empties the path and disables the controls again
    chosen_ = file(L"missing.stl");
    boxes_.SetPolicy(TxModalPolicy::Unattended);
    dialog.FormClicked(D::kLoad);
    EXPECT_TRUE(dialog.Control(D::kPath).text.empty());
    EXPECT_FALSE(dialog.Control(D::kSave).enabled);
    EXPECT_FALSE(dialog.Control(D::kDivided).enabled);
    dialog.OnOK();
    EXPECT_LT(dialog.Preview().PreviewId(), 0) << "the preview ends with the dialog";
}

TEST_F(StlView, TheDividedOutputWritesTwoHalvesAndSwitchesTheDivisionOffWhenItCloses)
{
    ASSERT_EQ(guiLoadSTLView(box_.c_str()), 0);
    txpos hi{}, lo{};
    long count = 0;
    ASSERT_EQ(guiGetInfoSTLView(&count, &hi, &lo), 0);
    V dialog(services_);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.Control(V::kAxisX).checked);
    EXPECT_EQ(dialog.Control(V::kFirst).text, L"stlout-1.stl");
    saveTo_ = file(L"low.stl");
    dialog.FormClicked(V::kFirst);
    EXPECT_EQ(proposed_, L"stlout-1.stl");
    EXPECT_EQ(dialog.Control(V::kFirst).text, saveTo_);
    dialog.Control(V::kSecond).text = file(L"high.stl");
    const double middle = (lo.x + hi.x) / 2;
    dialog.Control(V::kPosition).text = L"x";
    EXPECT_LT(dialog.WriteDivided(), 0) << "no number: nothing written";
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(file(L"low.stl"))));
    wchar_t position[32];
    std::swprintf(position, 32, L"%.4f", middle);
    dialog.Control(V::kPosition).text = position;
    dialog.FormClicked(V::kWrite);
    const auto low = boxOf(file(L"low.stl")), high = boxOf(file(L"high.stl"));
    EXPECT_NEAR(low[1].x, middle, 1e-3);
    EXPECT_NEAR(high[0].x, middle, 1e-3);
    EXPECT_NEAR(high[1].x, hi.x, 1e-3);
    dialog.OnOK();
    EXPECT_EQ(guiSaveSTLView(0, file(L"whole.stl").c_str(), nullptr), 0) << "one file again: the division is off";
    EXPECT_NEAR(boxOf(file(L"whole.stl"))[1].x, hi.x, 1e-3);
}

} // namespace
