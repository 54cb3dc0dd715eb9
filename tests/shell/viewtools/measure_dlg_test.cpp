// The measuring window in the frame's measuring pick mode over the cut example: picks made
// in an engine view are measured at once (two planes, a thickness through the floor), the
// command and another tool's mode close the window, and the two-element page's presets,
// menus and attributes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "framecmds/view_tool_commands.h"
#include "gui_engine.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "gui_view.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_draw_surface.h"
#include "plat_text.h"
#include "cut_example_frame.h"
#include "viewtools/measure_dlg.h"

namespace {

using E = CMeasureTwoElm;
using T = CMeasureThick;

// The number after " : " of a result text; NaN without one.
double resultValue(const std::wstring& text)
{
    const size_t at = text.find(L" : ");
    return at == std::wstring::npos ? std::nan("") : TxLeadingNumber(text.substr(at + 3));
}

class MeasureWindow : public CutExampleFrame {
protected:
    CMeasureMain* open()
    {
        frame_.SendMessage(WM_COMMAND, ID_MEASURE);
        return frame_.CommandGroup<CViewToolCommands>()->MeasureWindow();
    }
    // A click in the view on the world point, handed to the frame as the view hands it.
    void pickAt(const txpos& world)
    {
        double window[3] = {};
        ASSERT_EQ(viewProjectPoint(view_, world, window), 0);
        const long hit = guiPickTxView(view_, PICKMODE_MEASURE, static_cast<int>(window[0]),
                                       kHeight - 1 - static_cast<int>(window[1]));
        ASSERT_EQ(hit, 1) << "nothing picked at " << world.x << ", " << world.y << ", " << world.z;
        frame_.SendMessage(UM_VIEW_PICKED, 0, hit);
    }
    double shownZ(CMeasureMain& w, UINT firstId) { return TxLeadingNumber(w.Control(firstId + 2).text); }
};

// The pocket's floor lies at Z 24, the faced top at Z 29: two planes picked one after the
// other are 5 apart, to within the stock's resolution.
TEST_F(MeasureWindow, TwoPlanesPickedOnThePocketFloorAndTheTopAreTheDepthApart)
{
    CMeasureMain* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(app_.UiViewFlags & VIEWSTATE_MEASURE_OPEN);
    w->FormSelected(CMeasureMain::kTabs, 1);
    w->FormClicked(E::kActive[1]);
    w->FormSelected(E::kKind[1], E::kPlaneKind);
    w->FormClicked(E::kActive[0]);
    w->FormSelected(E::kKind[0], E::kPlaneKind);
    const double originZ = guiGetSettingOrigin().z;

    pickAt({45, 40, 24});
    EXPECT_EQ(w->Control(CMeasureMain::kResult).text, L"") << "the first element alone measures nothing";
    EXPECT_EQ(w->TwoElm().Active(), 1) << "the second element is next";
    EXPECT_NEAR(shownZ(*w, E::kPoint[0]), 24 - originZ, 0.05);
    EXPECT_NEAR(shownZ(*w, E::kDirection[0]), 1, 1e-6) << "the floor's normal";

    pickAt({15, 40, 29});
    const std::wstring result = w->Control(CMeasureMain::kResult).text;
    EXPECT_EQ(result.rfind(L"Distance : ", 0), 0u) << platToUtf8(result);
    EXPECT_NEAR(resultValue(result), 5, 0.05) << platToUtf8(result);
    ASSERT_EQ(w->Rows().size(), 3u);
    EXPECT_NEAR(w->Rows()[2].point.z, 5, 0.05) << "the difference of the nearest points";
    EXPECT_EQ(w->TwoElm().Active(), 0) << "picks go back to the first element";

    // Measure again from the typed values: the second plane lowered by 1
    w->FormTyped(E::kPoint[0] + 2, L"25");
    w->OnButton(CMeasureMain::kMeasure);
    EXPECT_NEAR(resultValue(w->Control(CMeasureMain::kResult).text), 4, 0.05);
}

TEST_F(MeasureWindow, AThicknessPickShowsBothPointsAndAMissShowsTheFirstAlone)
{
    CMeasureMain* w = open();
    ASSERT_NE(w, nullptr);
    pickAt({45, 40, 24});
    std::wstring result = w->Control(CMeasureMain::kResult).text;
    EXPECT_EQ(result.rfind(L"Thickness : ", 0), 0u) << platToUtf8(result);
    EXPECT_NEAR(resultValue(result), 24, 0.05);
    ASSERT_EQ(w->Rows().size(), 2u);
    EXPECT_NEAR(shownZ(*w, T::kDirection), -1, 1e-6) << "the direction used, into the material";

    // through the air above the open pocket nothing is met
    w->FormClicked(T::kGapMode);
    pickAt({45, 40, 24});
    EXPECT_EQ(w->Control(CMeasureMain::kResult).text, L"No result: nothing found there, or a direction is 0");
    EXPECT_EQ(w->Rows().size(), 1u);

    // a failed pick shows the engine's messages and leaves the window as it was
    frame_.SendMessage(UM_VIEW_PICKED, 0, -1);
    EXPECT_EQ(w->Rows().size(), 1u);
}

TEST_F(MeasureWindow, TheCommandAgainOrAnotherToolsModeClosesTheWindow)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(frame_.m_lPickMode, PICKMODE_MEASURE);
    frame_.SendMessage(WM_COMMAND, ID_MEASURE);
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->MeasureWindow(), nullptr);
    EXPECT_EQ(frame_.m_lPickMode, 0);
    EXPECT_FALSE(app_.UiViewFlags & VIEWSTATE_MEASURE_OPEN);

    CMeasureMain* again = open();
    ASSERT_NE(again, nullptr);
    frame_.SendMessage(WM_COMMAND, ID_PICK_POINT);
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->MeasureWindow(), nullptr) << "the point pick took the pick mode over";
    EXPECT_FALSE(app_.UiViewFlags & VIEWSTATE_MEASURE_OPEN);

    // its own Close leaves the pick mode
    frame_.SendMessage(WM_COMMAND, ID_PICK_POINT);
    CMeasureMain* third = open();
    ASSERT_NE(third, nullptr);
    third->OnCancel();
    EXPECT_TRUE(third->IsEnded());
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->MeasureWindow(), nullptr);
    EXPECT_EQ(frame_.m_lPickMode, 0);
}

TEST_F(MeasureWindow, TheSecondPickOperationSwapsTheElementOrTheThicknessMode)
{
    CMeasureMain* w = open();
    ASSERT_NE(w, nullptr);
    int32_t attribute = 0;
    guiGetPickInfo(&attribute, nullptr);
    EXPECT_EQ(attribute & 0xFF, T::kAttrThick);
    frame_.SendMessage(UM_VIEW_PICK_OTHER, 0, 0);
    EXPECT_TRUE(w->Thick().GapMode());
    guiGetPickInfo(&attribute, nullptr);
    EXPECT_EQ(attribute & 0xFF, T::kAttrGap);

    w->FormSelected(CMeasureMain::kTabs, 1);
    EXPECT_EQ(w->TwoElm().Active(), 0);
    frame_.SendMessage(UM_VIEW_PICK_OTHER, 0, 0);
    EXPECT_EQ(w->TwoElm().Active(), 1);
    EXPECT_FALSE(w->Control(E::kKind[0]).enabled);
    EXPECT_TRUE(w->Control(E::kKind[1]).enabled);
}

TEST_F(MeasureWindow, TheElementsKindSetsItsMenuItsDirectionAndItsAttribute)
{
    CMeasureMain* w = open();
    ASSERT_NE(w, nullptr);
    w->FormSelected(CMeasureMain::kTabs, 1);
    struct Case {
        int kind;
        size_t menuItems;
        bool direction;
        long attribute;
    };
    for (const Case c : {Case{E::kPointKind, 2, false, E::kAttrPoint}, Case{E::kLineKind, 3, true, E::kAttrLine},
                         Case{E::kPlaneKind, 3, true, E::kAttrPoint}}) {
        w->FormSelected(E::kKind[0], c.kind);
        EXPECT_EQ(w->Control(E::kPointMenu[0]).items.size(), c.menuItems) << c.kind;
        EXPECT_EQ(w->Control(E::kDirection[0]).enabled, c.direction) << c.kind;
        EXPECT_EQ(w->TwoElm().Attribute(), c.attribute) << c.kind;
        EXPECT_FALSE(w->Control(E::kPoint[1]).enabled) << "the other element is not active";
    }
    // a line picks its edge first, then (once the page has sent its values) the element
    w->FormSelected(E::kKind[0], E::kLineKind);
    tagGUIPackParams p{};
    w->TwoElm().FillParams(p);
    EXPECT_EQ(w->TwoElm().Attribute(), E::kAttrLineTaken);

    // the XY plane preset: the point at 0 and the normal along Z
    w->FormSelected(E::kKind[0], E::kPlaneKind);
    w->FormTyped(E::kPoint[0], L"12");
    w->OnMenu(E::kPointMenu[0], 0);
    const txpos point = w->ReadPoint(E::kPoint[0]), normal = w->ReadPoint(E::kDirection[0]);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(normal.z, 1);
    EXPECT_EQ(normal.x, 0);
}

TEST(MeasurePresets, EachPresetGivesTheOriginAndItsAxis)
{
    struct Case {
        UINT command;
        txpos direction;
    };
    for (const Case c : {Case{E::kAxisX, {1, 0, 0}}, Case{E::kAxisY, {0, 1, 0}}, Case{E::kAxisZ, {0, 0, 1}},
                         Case{E::kPlaneXY, {0, 0, 1}}, Case{E::kPlaneZX, {0, 1, 0}}, Case{E::kPlaneYZ, {1, 0, 0}}}) {
        txpos point{5, 6, 7}, direction{};
        ASSERT_TRUE(E::PresetDirection(c.command, point, direction)) << c.command;
        EXPECT_TRUE(point.x == 0 && point.y == 0 && point.z == 0) << c.command;
        EXPECT_TRUE(direction.x == c.direction.x && direction.y == c.direction.y && direction.z == c.direction.z)
            << c.command;
    }
    txpos point{5, 6, 7}, direction{1, 2, 3};
    EXPECT_FALSE(E::PresetDirection(E::kFromStandardPoint, point, direction));
    EXPECT_EQ(point.x, 5);
}

TEST(TypedNumbers, ALeadingNumberIsReadAndAnythingElseIsZero)
{
    struct Case {
        const wchar_t* text;
        double value;
    };
    for (const Case c : {Case{L"12.5", 12.5}, Case{L"  -3", -3}, Case{L"+4.25mm", 4.25}, Case{L"1e2", 100},
                         Case{L"abc", 0}, Case{L"", 0}, Case{L"inf", 0}, Case{L"-", 0}})
        EXPECT_EQ(TxLeadingNumber(c.text), c.value) << platToUtf8(c.text);
    EXPECT_EQ(TxLeadingWholeNumber(L"3rd"), 3);
    EXPECT_EQ(TxLeadingWholeNumber(L"x"), 0);
}

} // namespace
