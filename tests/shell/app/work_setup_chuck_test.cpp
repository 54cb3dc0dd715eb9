// Chucks set up in the window: the chuck page's jaw travel, the chuck and jaw shape dialog,
// and a chuck with three jaws behind the lathe example's bar that a facing pass into the
// jaws collides with.
#include <gtest/gtest.h>

#include "shell/app/setup_add.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/cube_stl.h"
#include "shell/app/interactive_frame.h"
#include "shell/app/jig_collision_runs.h"
#include "support/example_files.h"
#include "workdlg/chuck_jaw_shape_dlg.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/set_wrkjig_dlg.h"

namespace {

namespace fs = std::filesystem;
using Jaws = CSelectChuckJawShape;
constexpr int32_t kBlockJaw = 21765, kOuterJaw = 20743, kInnerJaw = 20999, kStlJaw = 21634, kDxfJaw = 22144;

TEST(ChuckJawTravel, TheGripDiameterGivesTheJawTravelByJawKindAndGrip)
{
    const double p[kWrkShapeDims] = {10, 15, 35, 40};
    const struct {
        int32_t jaw;
        int mode;
        double travel;
    } cases[] = {
        {kBlockJaw, 0, 35 - 21},         {kBlockJaw, 1, 35 + 15 - 21}, {kOuterJaw, 0, 40 - 21},
        {kOuterJaw, 1, 40 + 15 - 21},    {kInnerJaw, 0, 40 - (21 + 35 - 15)},
        {kInnerJaw, 1, 40 - 21},         {kDxfJaw, 0, 0},              {kStlJaw, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jaw << " mode " << c.mode);
        EXPECT_DOUBLE_EQ(TxJawPositionForGrip(c.jaw, p, 42.0, c.mode), c.travel);
    }
}

TEST(ChuckJawTravel, OnlyJawKindsThatGripADiameterKeepItAndOfferTheButton)
{
    const struct {
        int32_t jaw;
        double diameter;
        bool kept;
        double travel; // the grip's travel, or the one kept without a diameter
    } cases[] = {{kBlockJaw, 42, true, 14}, {kOuterJaw, 42, true, 14}, {kInnerJaw, 42, true, -6},
                 {kDxfJaw, 42, false, 7},   {kStlJaw, 42, false, 7},   {kBlockJaw, -1, false, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jaw);
        CJigChuckDlg page;
        page.m_bChuck = 1;
        page.m_nJawShape = c.jaw;
        page.m_dJawParam[1] = 15;
        page.m_dJawParam[2] = page.m_dJawParam[3] = 35;
        page.m_dJawPos = 7;
        page.SetGripDiameter(c.diameter, 0);
        EXPECT_EQ(page.GripDiameter() > 0, c.kept);
        EXPECT_EQ(page.Control(CJigChuckDlg::kJawPosFromGrip).enabled, c.kept);
        page.JawPositionFromGrip();
        EXPECT_DOUBLE_EQ(page.m_dJawPos, c.travel);
    }
}

// The lathe example's project (a bar of 42 by 50 whose end face is at Z0) opened in the window.
class ChuckSetUp : public StartingFrame {
protected:
    static constexpr int kTileStockEdition = 5;
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[edition()] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        fs::create_directories(root_ / "examples");
        fs::create_directories(root_ / "machines");
        for (const char* name : {"lathe.mch", "lathe.tol", "lathe.nc", "lathe.prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, root_ / "examples" / name);
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "../machines/fanuc_lathe.mch", root_ / "machines/fanuc_lathe.mch");
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        frame_.RestoreLastState();
        waitForJobEnd();
        answers_ = {platFromUtf8((root_ / "examples/lathe.prjx").string())};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
    }
    virtual int edition() const { return kTileStockEdition; }
    void TearDown() override
    {
        StartingFrame::TearDown();
        guiInitParamFields(tagGUIPackParams{});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void openSetUp(std::function<void(CSetWrkJigDlg&)> answer)
    {
        boxes_.AddResponder(CSetWrkJigDlg::IDD, [answer](CDialogEx& dialog) {
            answer(dynamic_cast<CSetWrkJigDlg&>(dialog));
            return IDCANCEL;
        });
        frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    }

    const fs::path root_ = fs::temp_directory_path() / ("txshell-chuck-setup-" + std::to_string(::getpid()));
    std::vector<std::wstring> answers_;
};

TEST_F(ChuckSetUp, TheJawDialogSwitchesJawsOffFollowsTheChucksLengthAndRefusesAShapeItCannotBuild)
{
    bool seen = false;
    const auto check = [&seen](Jaws& jaws) {
        seen = true;
        ASSERT_GE(jaws.Preview(), 0);
        EXPECT_TRUE(jaws.JawsOn()) << "a new chuck has its three block jaws";
        EXPECT_EQ(jaws.Control(Jaws::kJawValue + 1).text, L"3");
        EXPECT_FALSE(jaws.ChuckPreviewFailed());
        EXPECT_FALSE(jaws.JawPreviewFailed());

        // the chuck made longer: the jaws move onto its new face
        jaws.FormTyped(Jaws::kChuckValue + 1, L"80");
        EXPECT_EQ(jaws.Control(Jaws::kPlaceValue).text, L"80.0");

        // without jaws: the jaw kinds are off and the jaws leave the preview
        jaws.FormClicked(Jaws::kJawsOn);
        EXPECT_FALSE(jaws.JawsOn());
        EXPECT_FALSE(jaws.Control(2343).enabled);
        txpos min{}, max{};
        guiGetPreviewFacetMinMax(jaws.Preview(), 1, &min, &max);
        EXPECT_EQ(max.z - min.z, 0.0) << "no jaw facet";
        auto chuck = std::make_unique<tagGUIPackParams>();
        auto jawBlock = std::make_unique<tagGUIPackParams>();
        ASSERT_EQ(jaws.GetParams(chuck.get(), jawBlock.get()), 0);
        EXPECT_EQ(jawBlock->ints[0], 0);
        EXPECT_NE(std::wstring(chuck->texts[0]).find(L"Block jaws"), std::wstring::npos) << "named even without jaws";
        EXPECT_DOUBLE_EQ(chuck->dbls[5], 80.0);

        // a length changed while the jaws are off places them when they come back
        jaws.FormTyped(Jaws::kChuckValue + 1, L"90");
        jaws.SetJawsOn(true);
        EXPECT_EQ(jaws.Control(Jaws::kPlaceValue).text, L"90.0");

        // an STL jaw without its file cannot be built and is not handed back
        jaws.SelectJawKind(4);
        EXPECT_TRUE(jaws.JawPreviewFailed());
        jawBlock->ints[0] = 12345;
        EXPECT_EQ(jaws.GetParams(chuck.get(), jawBlock.get()), -1);
        EXPECT_EQ(jawBlock->ints[0], 12345) << "left as it was";
        // with a file it builds, and its block holds the file and the placement only
        const fs::path stl = writeCubeStl(fs::temp_directory_path() / ("txshell-jaw-" + std::to_string(::getpid()) + ".stl"));
        jaws.FormTyped(Jaws::kJawFile, platFromUtf8(stl.string()));
        EXPECT_FALSE(jaws.JawPreviewFailed());
        ASSERT_EQ(jaws.GetParams(chuck.get(), jawBlock.get()), 0);
        EXPECT_EQ(jawBlock->ints[0], kStlJaw);
        for (int d : {0, 1, 2, 8})
            EXPECT_EQ(jawBlock->dbls[d], 0.0) << d;
        fs::remove(stl);
    };
    boxes_.AddResponder(Jaws::IDD, [&check](CDialogEx& dialog) {
        check(dynamic_cast<Jaws&>(dialog));
        dialog.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    openSetUp([](CSetWrkJigDlg& setup) { pressAdd(setup, CSetWrkJigAdd::kAddChuck); });
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

// A jaw drawn in a DXF file (x along the axis, y radial: a block 20 long from radius 30 to
// 45) is built from its outline: the dialog's preview shows it and hands the jaw back.
TEST_F(ChuckSetUp, AJawDrawnInADxfFileIsBuiltFromItsOutline)
{
    const fs::path dxf = root_ / "jaw.dxf";
    {
        std::ofstream out(dxf);
        out << "0\nSECTION\n2\nENTITIES\n";
        const double corners[][2] = {{0, 30}, {20, 30}, {20, 45}, {0, 45}};
        for (int i = 0; i < 4; ++i) {
            const double* a = corners[i];
            const double* b = corners[(i + 1) % 4];
            out << "0\nLINE\n8\n0\n10\n" << a[0] << "\n20\n" << a[1] << "\n30\n0\n11\n" << b[0] << "\n21\n"
                << b[1] << "\n31\n0\n";
        }
        out << "0\nENDSEC\n0\nEOF\n";
    }
    bool seen = false;
    boxes_.AddResponder(Jaws::IDD, [&](CDialogEx& dialog) {
        auto& jaws = dynamic_cast<Jaws&>(dialog);
        seen = true;
        jaws.SelectJawKind(3);
        jaws.FormTyped(Jaws::kJawFile, platFromUtf8(dxf.string()));
        EXPECT_FALSE(jaws.JawPreviewFailed());
        txpos min{}, max{};
        guiGetPreviewFacetMinMax(jaws.Preview(), 1, &min, &max);
        EXPECT_NEAR(max.z - min.z, 20, 1e-6) << "the outline's length along the axis";
        EXPECT_NEAR(std::max({max.x, -min.x, max.y, -min.y}), 45, 0.5) << "out to the outline's radius";
        auto chuck = std::make_unique<tagGUIPackParams>();
        auto jawBlock = std::make_unique<tagGUIPackParams>();
        EXPECT_EQ(jaws.GetParams(chuck.get(), jawBlock.get()), 0);
        EXPECT_EQ(jawBlock->ints[0], kDxfJaw);
        dialog.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    openSetUp([](CSetWrkJigDlg& setup) { pressAdd(setup, CSetWrkJigAdd::kAddChuck); });
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

TEST_F(ChuckSetUp, AnStlJawLeavesTheJawTravelOffAndAnotherKindTurnsItOn)
{
    const fs::path stl = writeCubeStl(root_ / "jaw.stl");
    int opened = 0;
    boxes_.AddResponder(
        Jaws::IDD,
        [&](CDialogEx& dialog) {
            auto& jaws = dynamic_cast<Jaws&>(dialog);
            if (++opened == 2) {
                jaws.SelectJawKind(4);
                jaws.FormTyped(Jaws::kJawFile, platFromUtf8(stl.string()));
            } else if (opened == 3) {
                jaws.SelectJawKind(1);
            }
            jaws.OnOK();
            return IDOK;
        },
        TxResponderLife::Standing);
    openSetUp([](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddChuck);
        ASSERT_NE(setup.ShownJigPage(), nullptr);
        CJigChuckDlg& chuck = *setup.ShownJigPage();
        chuck.FormClicked(CJigChuckDlg::kJawPosOn);
        chuck.FormClicked(CJigChuckDlg::kShapeButton); // STL jaws
        EXPECT_FALSE(chuck.Control(CJigChuckDlg::kJawPosOn).checked);
        for (UINT id : {CJigChuckDlg::kJawPosOn, CJigChuckDlg::kJawPos, CJigChuckDlg::kJawPosFromGrip})
            EXPECT_FALSE(chuck.Control(id).enabled) << id;
        chuck.FormClicked(CJigChuckDlg::kShapeButton); // stepped jaws
        EXPECT_TRUE(chuck.Control(CJigChuckDlg::kJawPosOn).enabled);
        EXPECT_EQ(chuck.m_nJawShape, kOuterJaw);
        setup.OnCancel();
    });
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

// the tool, its holder or an attachment against a jig or chuck
TEST_F(ChuckSetUp, AFacingPassIntoTheJawsOfAChuckSetUpInTheWindowIsReported)
{
    boxes_.AddResponder(Jaws::IDD, [](CDialogEx& dialog) {
        // the bar chuck with three block jaws of 25 on its face (the default placement), one
        // of them in the plane the tool moves in
        auto& jaws = dynamic_cast<Jaws&>(dialog);
        jaws.FormTyped(Jaws::kPlaceValue + 1, L"60");
        jaws.OnOK();
        return IDOK;
    });
    openSetUp([](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddChuck);
        ASSERT_NE(setup.ShownJigPage(), nullptr);
        CJigChuckDlg& chuck = *setup.ShownJigPage();
        // behind the bar, the jaws closed onto its diameter
        chuck.FormTyped(CJigChuckDlg::kPosX + 2, L"-150");
        chuck.FormClicked(CJigChuckDlg::kJawPosOn);
        EXPECT_DOUBLE_EQ(chuck.GripDiameter(), 42.0);
        chuck.FormClicked(CJigChuckDlg::kJawPosFromGrip);
        EXPECT_EQ(chuck.Control(CJigChuckDlg::kJawPos).text, L"14.0");
        // at once the jaws stand in front of the chuck's face, around the bar
        txpos min{}, max{};
        guiGetPreviewFacetMinMax(setup.Preview(), chuck.m_nJawPreviewId, &min, &max);
        EXPECT_NEAR(min.z, -50, 1e-6);
        EXPECT_NEAR(max.z, -25, 1e-6);
        EXPECT_NEAR(max.x, 36, 1e-6) << "closed onto the bar's radius of 21, 15 deep";
        setup.OnOK();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    waitForJobEnd();
    pump();
    long works = 0, jigs = 0, chucks = 0;
    guiGetAllItemCntWJ(&works, &jigs, &chucks);
    EXPECT_EQ(chucks, 1);

    const JigCollisionCase cases[] = {
        // a facing pass 30 behind the bar's end face: into the jaws that hold it
        {"into the jaws", "T0101\nG99 S500 M03\nG00 X100. Z2.\nG00 Z-30.\nG01 X0. F0.2\nG00 Z10.\nM30\n", true},
        // the end face itself
        {"end face", "T0101\nG99 S500 M03\nG00 X100. Z2.\nG00 Z-1.\nG01 X0. F0.2\nG00 Z10.\nM30\n", false},
    };
    expectJigCollisions((root_ / "examples/facing.nc").string(), cases);
}

// A chuck's page gets the grip diameter only from a bar standing on the chuck's axis (the
// same x or the same y) that is not loaded from a work file.
TEST_F(ChuckSetUp, TheChuckGripsOnlyABarThatStandsOnItsAxis)
{
    boxes_.AddResponder(Jaws::IDD, [](CDialogEx& dialog) {
        dynamic_cast<Jaws&>(dialog).OnOK();
        return IDOK;
    });
    struct Case {
        const char* what;
        double dx, dy;
        bool fromFile;
        double grip;
    };
    const Case cases[] = {{"on the axis", 0, 0, false, 42},
                          {"moved along x only", 5, 0, false, 42},
                          {"off the axis", 5, 5, false, CJigChuckDlg::kNoGripDiameter},
                          {"from a work file", 0, 0, true, CJigChuckDlg::kNoGripDiameter}};
    openSetUp([&](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddChuck);
        auto& pages = setup.CurrentUnit().m_pages;
        ASSERT_EQ(pages.size(), 2u);
        CWrkJigChuckDlg& bar = *pages[0];
        const txpos at = bar.m_ptPos;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            bar.m_ptPos = {at.x + c.dx, at.y + c.dy, at.z};
            bar.m_bFromFile = c.fromFile;
            // the chuck's tab chosen again after the stock's
            setup.FormSelected(CSetWrkJigDlg::kTabs, 0);
            setup.FormSelected(CSetWrkJigDlg::kTabs, 1);
            ASSERT_NE(setup.ShownJigPage(), nullptr);
            EXPECT_DOUBLE_EQ(setup.ShownJigPage()->GripDiameter(), c.grip);
        }
        bar.m_ptPos = at;
        bar.m_bFromFile = 0;
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

// While the spindle turns, the jaws sweep a ring: a pass through it meets them even where no
// jaw stood when the spindle started; with the spindle at rest, or outside the ring, nothing.
// (The holder reaches 25 nearer the axis than the tool's tip, the insert 13; the ring runs
// from the bar's radius of 21 out to 36.3, from 50 to 25 behind the end face.)
// The same example in the turning edition, where the program's spindle turns the bar.
class TurningChuckSetUp : public ChuckSetUp {
protected:
    static constexpr int kTurningEdition = 3;
    int edition() const override { return kTurningEdition; }
};

TEST_F(TurningChuckSetUp, APassThroughTheRingTheTurningJawsSweepIsReported)
{
    boxes_.AddResponder(Jaws::IDD, [](CDialogEx& dialog) {
        // three jaws at 60, 180 and 300 degrees: none in the plane the tool moves in
        dynamic_cast<Jaws&>(dialog).OnOK();
        return IDOK;
    });
    openSetUp([](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddChuck);
        ASSERT_NE(setup.ShownJigPage(), nullptr);
        CJigChuckDlg& chuck = *setup.ShownJigPage();
        chuck.FormTyped(CJigChuckDlg::kPosX + 2, L"-150");
        chuck.FormClicked(CJigChuckDlg::kJawPosOn);
        chuck.FormClicked(CJigChuckDlg::kJawPosFromGrip);
        setup.OnOK();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    waitForJobEnd();
    pump();

    const JigCollisionCase cases[] = {
        // between the jaws, down to 30 behind the bar's end face at a radius of 45, the
        // spindle turning: the tool and the holder enter the ring together
        {"turning", "T0101\nG99 S500 M03\nG00 X90. Z2.\nG01 Z-30. F0.2\nG00 X100.\nM30\n", true,
         {L"The holder meets a jig or chuck.", L"The tool meets a jig or chuck."}},
        // the same pass with the spindle at rest goes between the jaws
        {"at rest", "T0101\nG98\nG00 X90. Z2.\nG01 Z-30. F100.\nG00 X100.\nM30\n", false},
        // turning, but in front of the jaws
        {"in front", "T0101\nG99 S500 M03\nG00 X100. Z2.\nG00 Z-1.\nG01 X0. F0.2\nG00 Z10.\nM30\n", false},
        // turning, with the holder outside the ring
        {"outside", "T0101\nG99 S500 M03\nG00 X140. Z2.\nG00 Z-30.\nG01 X130. F0.2\nG00 X140.\nM30\n", false},
    };
    expectJigCollisions((root_ / "examples/facing.nc").string(), cases);
}

} // namespace
