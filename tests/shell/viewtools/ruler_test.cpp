// The ruler through the frame over the cut example: the scale mode pressed at opening, tick
// spacings as whole numbers, the step buttons and the menu moving and turning the ruler in the
// engine, a pick in the view placing its origin, and the window's slot, bit and pick mode
// released when it closes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/main_frame.h"
#include "framecmds/view_tool_commands.h"
#include "cut_example_frame.h"
#include "gui_measure.h"
#include "gui_view.h"
#include "viewtools/ruler_dlg.h"
#include "workdlg/wcoord_select.h"

namespace {

using R = CRuler;

std::unique_ptr<tagGUIPackParams> engineRuler()
{
    auto block = std::make_unique<tagGUIPackParams>();
    guiGetRulerInfo(block.get());
    return block;
}

class Ruler : public CutExampleFrame {
protected:
    R* open()
    {
        frame_.SendMessage(WM_COMMAND, ID_RULER);
        return frame_.CommandGroup<CViewToolCommands>()->RulerWindow();
    }
    void storeSwitches(const std::array<int32_t, 4>& switches)
    {
        auto block = engineRuler();
        std::copy(switches.begin(), switches.end(), block->ints);
        block->flags[0] = R::kGroupSwitches;
        ASSERT_EQ(guiSetRulerInfo(block.get()), 0);
    }
    static int menuIndex(UINT command)
    {
        CRulerMenuProp menu;
        for (int i = 0; i < static_cast<int>(menu.Texts().size()); ++i)
            if (menu.Command(i) == command)
                return i;
        ADD_FAILURE() << "no menu entry " << command;
        return -1;
    }
};

TEST_F(Ruler, TheModePressedAtOpeningFollowsTheEnginesSwitches)
{
    const struct {
        std::array<int32_t, 4> switches;
        UINT pressed;
    } cases[] = {
        {{1, 1, 0, 0}, R::kModeHalfPolar},
        {{0, 0, 0, 0}, R::kModeSquare},
        {{1, 1, 0, 1}, R::kModePolar},
        {{1, 1, 1, 1}, R::kModePolar},
    };
    for (const auto& c : cases) {
        storeSwitches(c.switches);
        R* w = open();
        ASSERT_NE(w, nullptr);
        for (UINT mode : {R::kModeHalfPolar, R::kModeSquare, R::kModePolar})
            EXPECT_EQ(w->Control(mode).checked, mode == c.pressed) << mode << " for " << c.switches[3];
        w->OnCancel();
    }
    // a mode button sends its pattern
    R* w = open();
    w->FormClicked(R::kModePolar);
    const auto sent = engineRuler();
    EXPECT_EQ(std::vector<int32_t>(sent->ints, sent->ints + 4), (std::vector<int32_t>{1, 1, 1, 1}));
    w->OnCancel();
}

TEST_F(Ruler, TicksAreWholeNumbersAndStepsMoveAndLengthenTheRuler)
{
    // the first opening takes its ticks from the stock; the ones set after it stay
    R* first = open();
    ASSERT_NE(first, nullptr);
    for (UINT tick = R::kTicks; tick < R::kTicks + 4; ++tick)
        EXPECT_GE(TxLeadingNumber(first->Control(tick).text), 1) << "a tick every millimetre at least";
    first->OnCancel();
    auto ticks = engineRuler();
    ticks->dbls[1] = 2.7;
    ticks->flags[0] = R::kGroupTicks;
    ASSERT_EQ(guiSetRulerInfo(ticks.get()), 0);
    R* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(app_.UiViewFlags & VIEWSTATE_RULER_OPEN);
    EXPECT_EQ(w->Control(R::kTicks).text, L"2") << "the first pair's long ticks";
    w->FormTyped(R::kTicks + 1, L"3");
    EXPECT_DOUBLE_EQ(engineRuler()->dbls[1], 2.7) << "kept while its edit shows its whole part";
    EXPECT_DOUBLE_EQ(engineRuler()->dbls[0], 3);
    w->FormTyped(R::kTicks, L"4");
    EXPECT_DOUBLE_EQ(engineRuler()->dbls[1], 4) << "sent as typed";
    EXPECT_DOUBLE_EQ(TxLeadingNumber(w->Control(R::kLength).text), 20) << "the ruler reaches five long ticks";

    // along X: the origin steps along the ruler, the length by the step
    w->OnMenu(R::kMenu, menuIndex(CRulerMenuProp::kAlongX));
    w->OnMenu(R::kMenu, menuIndex(CRulerMenuProp::kZeroPoint));
    const double length = engineRuler()->dbls[4];
    EXPECT_EQ(w->Control(R::kStep).text, L"10.0");
    w->FormClicked(R::kRight);
    w->FormClicked(R::kAhead);
    EXPECT_NEAR(engineRuler()->trailDbls[0], 10, 1e-9);
    EXPECT_NEAR(engineRuler()->trailDbls[1], 10, 1e-9);
    w->FormClicked(R::kLonger);
    EXPECT_NEAR(engineRuler()->dbls[4], length + 10, 1e-9);
    EXPECT_EQ(w->Control(R::kTicks).text, L"6") << "long ticks every fifth of the length";
    for (int i = 0; i < 3; ++i)
        w->FormClicked(R::kShorter);
    EXPECT_NEAR(engineRuler()->dbls[4], length - 10, 1e-9) << "the third step, to zero, is refused";
    EXPECT_DOUBLE_EQ(TxLeadingNumber(w->Control(R::kLength).text), length - 10) << "shows the kept length";
    // a step that is no number moves by 0
    w->FormTyped(R::kStep, L"far");
    w->FormClicked(R::kLeft);
    EXPECT_NEAR(engineRuler()->trailDbls[0], 10, 1e-9);

    // standing up, a step along the ruler goes up
    w->OnMenu(R::kMenu, menuIndex(CRulerMenuProp::kAlongZ));
    EXPECT_NEAR(engineRuler()->trailDbls[5], 1, 1e-9);
    w->FormTyped(R::kStep, L"5");
    w->FormClicked(R::kRight);
    EXPECT_NEAR(engineRuler()->trailDbls[2], 5, 1e-9);

    // a cancelled work-coordinate choice changes nothing
    boxes_.AddResponder(CWCoordSelect::IDD, [](CDialogEx&) { return IDCANCEL; });
    w->FormTyped(R::kOrigin, L"77");
    ASSERT_NEAR(engineRuler()->trailDbls[0], 77, 1e-9);
    w->OnMenu(R::kMenu, menuIndex(CRulerMenuProp::kWorkCoordinate));
    EXPECT_EQ(w->Control(R::kOrigin).text, L"77");
    EXPECT_NEAR(engineRuler()->trailDbls[0], 77, 1e-9);

    w->OnCancel();
    EXPECT_FALSE(app_.UiViewFlags & VIEWSTATE_RULER_OPEN);
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->RulerWindow(), nullptr);
}

TEST_F(Ruler, APickInTheViewPlacesTheOriginAndEndsThePick)
{
    R* w = open();
    ASSERT_NE(w, nullptr);
    w->FormClicked(R::kPick);
    ASSERT_TRUE(frame_.m_lPickMode & PICKMODE_RULER);
    const auto click = shownAt({10, 10, 29}); // the faced top beside the pocket
    const long hit = guiPickTxView(view_, PICKMODE_RULER, click[0], click[1]);
    ASSERT_EQ(hit, 1);
    frame_.SendMessage(UM_VIEW_PICKED, 0, hit);
    EXPECT_NEAR(TxLeadingNumber(w->Control(R::kOrigin).text), 10, 1);
    EXPECT_NEAR(TxLeadingNumber(w->Control(R::kOrigin + 1).text), 10, 1);
    EXPECT_NEAR(TxLeadingNumber(w->Control(R::kOrigin + 2).text), 29, 0.01);
    EXPECT_FALSE(frame_.m_lPickMode & PICKMODE_RULER) << "one pick ends the mode";
    EXPECT_FALSE(w->Control(R::kPick).checked);
    // the picked origin reaches the engine with the next send of its group
    w->FormClicked(R::kLonger);
    EXPECT_NEAR(engineRuler()->trailDbls[2], 29, 0.01);

    // closing while picking leaves the pick mode
    w->FormClicked(R::kPick);
    ASSERT_TRUE(frame_.m_lPickMode & PICKMODE_RULER);
    w->OnCancel();
    EXPECT_FALSE(frame_.m_lPickMode & PICKMODE_RULER);
}

} // namespace
