// The frame's commands that set what picks are measured against: the standard point
// through the point dialog, the relative display and its base through the
// relative-coordinate dialog; both answered as a user would, through the responder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/busy_flags.h"
#include "panes/coord_watch.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/work_pos_select.h"
#include "picks/point_dialogs.h"
#include "gui_engine.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "motion/motion_state.h"
#include "shell/app/interactive_frame.h"
#include "view/pick_list.h"

namespace {

struct Relative {
    int32_t on, kind;
    txpos base;
};

Relative engineRelative()
{
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetRelativePick(pack.get());
    return {pack->ints[0], pack->ints[1], {pack->dbls[0], pack->dbls[1], pack->dbls[2]}};
}

void setEngineRelative(const Relative& r)
{
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->ints[0] = r.on, pack->ints[1] = r.kind;
    pack->dbls[0] = r.base.x, pack->dbls[1] = r.base.y, pack->dbls[2] = r.base.z;
    guiSetRelativePick(pack.get());
}

class PickReferenceCommands : public InteractiveFrame {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiSetStdPoint({0, 0, 0});
        setEngineRelative({0, 0, {0, 0, 0}});
        InteractiveFrame::SetUp();
        boxes_.SetPolicy(TxModalPolicy::Strict);
        boxes_.SetStrictFailure([](const std::wstring& line) { ADD_FAILURE() << platToUtf8(line); });
    }
    void TearDown() override
    {
        InteractiveFrame::TearDown();
        guiTermDll();
    }
    // Runs the command with the dialog of the template answered by the responder.
    template <class Dialog>
    void command(UINT id, UINT templateId, std::function<INT_PTR(Dialog&)> answer)
    {
        bool shown = false;
        boxes_.AddResponder(templateId, [&](CDialogEx& dialog) {
            shown = true;
            auto* typed = DynamicDownCast<Dialog>(&dialog);
            EXPECT_NE(typed, nullptr);
            return typed ? answer(*typed) : IDCANCEL;
        });
        frame_.SendMessage(WM_COMMAND, id);
        EXPECT_TRUE(shown);
    }
    std::wstring baseRow(const wchar_t* name) const
    {
        for (const TxPropertyRow& r : frame_.m_wndPick.Grid().Rows())
            if (r.name == name)
                return r.value;
        return L"(none)";
    }

    const TempFolder scratch_{"pick-reference-"};
    const ExampleJob job_{};
};

TEST_F(PickReferenceCommands, TheStandardPointDialogShowsThePanesPointAndOnOkTheEngineTakesTheTypedOne)
{
    ASSERT_EQ(frame_.ShowPickPane(), 1);
    guiSetStdPoint({1, 2, 3});
    frame_.m_wndPick.ResetPicks();
    command<CSetPoint>(ID_PICK_STANDARD_POINT, IDD_SET_POINT, [](CSetPoint& d) {
        EXPECT_EQ(d.m_strCaption, L"Standard point");
        EXPECT_EQ(d.EditText(IDC_POINT_X), L"1.0000");
        EXPECT_EQ(d.EditText(IDC_POINT_Z), L"3.0000");
        d.EditText(IDC_POINT_X) = L"12.345678";
        d.EditText(IDC_POINT_Y) = L"";  // empty reads 0
        d.EditText(IDC_POINT_Z) = L"x"; // not a number reads 0
        d.OnOK();
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(guiGetStdPoint().x, 12.345678);
    EXPECT_EQ(guiGetStdPoint().y, 0);
    EXPECT_EQ(guiGetStdPoint().z, 0);
    EXPECT_EQ(baseRow(L"Standard point"), L"12.3457, 0.0000, 0.0000");

    // OK untouched: the point as shown, rounded to the shown decimals
    command<CSetPoint>(ID_PICK_STANDARD_POINT, IDD_SET_POINT, [](CSetPoint& d) {
        d.OnOK();
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(guiGetStdPoint().x, 12.3457);

    command<CSetPoint>(ID_PICK_STANDARD_POINT, IDD_SET_POINT, [](CSetPoint& d) {
        d.EditText(IDC_POINT_X) = L"99";
        return IDCANCEL;
    });
    EXPECT_DOUBLE_EQ(guiGetStdPoint().x, 12.3457) << "Cancel keeps the point";
}

// The point-source button: the point taken from a stock's top face, the origin, back to the
// point before; a chooser cancelled changes nothing and the steps not there are refused.
TEST_F(PickReferenceCommands, ThePointSourceButtonTakesTheStandardPointFromAStockOrTheOrigin)
{
    guiSetStdPoint({1, 2, 3});
    const auto entry = [](CSetPoint& d, int command) {
        const std::vector<int>& commands = d.m_btnPoint.MenuCommands();
        const auto at = std::find(commands.begin(), commands.end(), command);
        return at == commands.end() ? -1 : static_cast<int>(at - commands.begin());
    };
    txpos top{};
    boxes_.AddResponder(CWorkPosSelect::IDD, [&](CDialogEx& dialog) {
        auto& select = dynamic_cast<CWorkPosSelect&>(dialog);
        select.FormSelected(CWorkPosSelect::kKind, CWorkPosSelect::kTop);
        top = select.Point(0);
        select.OnOK();
        return IDOK;
    });
    boxes_.AddResponder(CWCoordSelect::IDD, [](CDialogEx&) { return IDCANCEL; });
    std::vector<std::wstring> shown;
    bool undoAtStart = true, redoAtEnd = true;
    command<CSetPoint>(ID_PICK_STANDARD_POINT, IDD_SET_POINT, [&](CSetPoint& d) {
        EXPECT_EQ(d.FormState(IDC_POINT_SOURCE).items, d.m_btnPoint.MenuTexts());
        undoAtStart = d.m_btnPoint.Choose(entry(d, CTxPointMenuButton::kUndo));
        d.FormSelected(IDC_POINT_SOURCE, entry(d, CTxPointMenuButton::kStockPoint));
        shown.push_back(d.EditText(IDC_POINT_Z));
        d.FormSelected(IDC_POINT_SOURCE, entry(d, CTxPointMenuButton::kWorkCoordinate)); // cancelled
        shown.push_back(d.EditText(IDC_POINT_Z));
        d.FormSelected(IDC_POINT_SOURCE, entry(d, CTxPointMenuButton::kZeroPoint));
        shown.push_back(d.EditText(IDC_POINT_Z));
        d.FormSelected(IDC_POINT_SOURCE, entry(d, CTxPointMenuButton::kUndo));
        shown.push_back(d.EditText(IDC_POINT_Z));
        d.FormSelected(IDC_POINT_SOURCE, entry(d, CTxPointMenuButton::kRedo));
        redoAtEnd = d.m_btnPoint.Choose(entry(d, CTxPointMenuButton::kRedo));
        d.FormSelected(IDC_POINT_SOURCE, entry(d, CTxPointMenuButton::kUndo));
        d.OnOK();
        return IDOK;
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_FALSE(undoAtStart) << "nothing to go back to yet";
    EXPECT_FALSE(redoAtEnd) << "nothing to go forward to after the last point";
    const std::wstring topZ = txPointNumberText(top.z);
    EXPECT_NE(top.z, 3.0);
    EXPECT_EQ(shown, (std::vector<std::wstring>{topZ, topZ, L"0.0000", topZ}));
    EXPECT_NEAR(guiGetStdPoint().x, top.x, 1e-4);
    EXPECT_NEAR(guiGetStdPoint().z, top.z, 1e-4);
}

// The pick pane's toolbar holds the frame's three pick commands: its buttons take their state
// from the frame's handlers (taking the picks needs picks; a run turns all three off), and a
// button pressed runs the frame's command.
TEST_F(PickReferenceCommands, ThePickPanesToolBarRunsTheFramesCommandsInTheFramesState)
{
    ASSERT_EQ(frame_.ShowPickPane(), 1);
    CTxDockableToolBar& bar = frame_.m_wndPick.ToolBar();
    const UINT order[] = {ID_PICK_STANDARD_POINT, ID_PICK_RELATIVE_COORD, ID_PICK_TAKE};
    ASSERT_EQ(bar.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.GetItemID(i), order[i]);
        EXPECT_EQ(bar.GetButtonText(i), FrameCommandText(order[i]));
    }
    const auto enabled = [&] {
        bar.OnUpdateCmdUI();
        std::vector<bool> states;
        for (int i = 0; i < 3; ++i)
            states.push_back(bar.IsButtonEnabled(i));
        return states;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false})) << "nothing picked to take";
    app_.UiBusyFlags = 0x10000;
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false})) << "a run is going";
    app_.UiBusyFlags = 0;

    bool shown = false;
    boxes_.AddResponder(IDD_SET_POINT, [&](CDialogEx& dialog) {
        shown = true;
        auto* point = DynamicDownCast<CSetPoint>(&dialog);
        EXPECT_NE(point, nullptr);
        if (!point)
            return IDCANCEL;
        point->EditText(IDC_POINT_X) = L"2.5";
        point->OnOK();
        return IDOK;
    });
    EXPECT_TRUE(bar.PressButton(ID_PICK_STANDARD_POINT));
    EXPECT_TRUE(shown);
    EXPECT_DOUBLE_EQ(guiGetStdPoint().x, 2.5);
    EXPECT_EQ(baseRow(L"Standard point").rfind(L"2.5000, ", 0), 0u);
}

// Without the pick pane the dialog shows the engine's point and OK sets it there; the pane
// opened later shows it. A run refuses both dialogs.
TEST_F(PickReferenceCommands, TheStandardPointWorksWithoutThePickPaneAndARunRefusesBoth)
{
    ASSERT_FALSE(frame_.m_wndPick.IsCreated());
    guiSetStdPoint({4, 5, 6});
    command<CSetPoint>(ID_PICK_STANDARD_POINT, IDD_SET_POINT, [](CSetPoint& d) {
        EXPECT_EQ(d.EditText(IDC_POINT_Y), L"5.0000");
        d.EditText(IDC_POINT_X) = L"7.5";
        d.OnOK();
        return IDOK;
    });
    EXPECT_DOUBLE_EQ(guiGetStdPoint().x, 7.5);
    ASSERT_EQ(frame_.ShowPickPane(), 1);
    EXPECT_EQ(baseRow(L"Standard point"), L"7.5000, 5.0000, 6.0000");
    app_.UiBusyFlags = kBusyOneBlock;
    frame_.SendMessage(WM_COMMAND, ID_PICK_STANDARD_POINT);
    frame_.SendMessage(WM_COMMAND, ID_PICK_RELATIVE_COORD);
    app_.UiBusyFlags = 0;
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

// The relative-coordinate dialog over the engine's settings: what it shows on opening, what
// each fill takes, and what OK sends.
TEST_F(PickReferenceCommands, TheRelativeDialogFillsMarkedAxesAndSendsTheSwitchTheKindAndTheBase)
{
    guiSetStdPoint({1, 1, 1});
    motPathMotion().lastPosition = {7, 8, 9};
    constexpr UINT on = CRelativeCoord::kOn, zero = CRelativeCoord::kKindZero, other = CRelativeCoord::kKindOther,
                   two = CRelativeCoord::kKindTwo, markX = CRelativeCoord::kMarkX, markZ = markX + 2,
                   fromPick = CRelativeCoord::kFillFromPick, fromCurrent = CRelativeCoord::kFillFromCurrent,
                   fillZero = CRelativeCoord::kFillZero;
    const struct {
        const char* what;
        Relative before;
        bool picked;
        std::vector<UINT> clicks;
        Relative sent;
    } cases[] = {
        {"no mark: every fill changes nothing", {1, 2, {1, 2, 3}}, true, {fromPick, fromCurrent, fillZero},
         {1, 2, {1, 2, 3}}},
        {"the pick less the standard point, x only", {1, 0, {1, 2, 3}}, true, {markX, fromPick}, {1, 0, {9, 2, 3}}},
        {"a fill clears its marks", {1, 0, {1, 2, 3}}, true, {markX, fillZero, fromPick}, {1, 0, {0, 2, 3}}},
        {"nothing picked: nothing taken", {1, 0, {1, 2, 3}}, false, {markX, fromPick}, {1, 0, {1, 2, 3}}},
        {"the current position, z", {1, 0, {1, 2, 3}}, true, {markZ, fromCurrent}, {1, 0, {1, 2, 9}}},
        {"switched off: the base as shown", {1, 2, {1, 2, 3}}, true, {on}, {0, 2, {1, 2, 3}}},
        {"off: the base controls refuse clicks", {0, 0, {1, 2, 3}}, true, {markX, fillZero}, {0, 0, {1, 2, 3}}},
        {"kind 2 needs the second kind", {1, 0, {0, 0, 0}}, true, {two, other, two}, {1, 2, {0, 0, 0}}},
        {"the third kind's box alone sends 0", {1, 2, {0, 0, 0}}, true, {zero}, {1, 0, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setEngineRelative(c.before);
        pickClearInfo();
        if (c.picked)
            pickAddStockPoint(0, {10, 20, 30}, {0, 0, 1});
        command<CRelativeCoord>(ID_PICK_RELATIVE_COORD, IDD_RELATIVE_COORD, [&](CRelativeCoord& d) {
            for (UINT id : c.clicks)
                d.Click(id);
            d.OnOK();
            return IDOK;
        });
        const Relative sent = engineRelative();
        EXPECT_EQ(sent.on, c.sent.on);
        EXPECT_EQ(sent.kind, c.sent.kind);
        EXPECT_DOUBLE_EQ(sent.base.x, c.sent.base.x);
        EXPECT_DOUBLE_EQ(sent.base.y, c.sent.base.y);
        EXPECT_DOUBLE_EQ(sent.base.z, c.sent.base.z);
    }
}

TEST_F(PickReferenceCommands, TheRelativeDialogOpensOnTheEnginesSettingsAndOkRefreshesThePickPane)
{
    setEngineRelative({1, 2, {1.5, -2, 3}});
    ASSERT_EQ(frame_.ShowPickPane(), 1);
    frame_.m_wndPick.ResetPicks();
    command<CRelativeCoord>(ID_PICK_RELATIVE_COORD, IDD_RELATIVE_COORD, [](CRelativeCoord& d) {
        EXPECT_TRUE(d.Item(CRelativeCoord::kOn).checked);
        EXPECT_FALSE(d.Item(CRelativeCoord::kKindZero).checked);
        EXPECT_TRUE(d.Item(CRelativeCoord::kKindOther).checked);
        EXPECT_TRUE(d.Item(CRelativeCoord::kKindTwo).checked);
        EXPECT_TRUE(d.Item(CRelativeCoord::kKindTwo).enabled);
        EXPECT_EQ(d.Item(IDC_POINT_X).text, L"1.5000");
        EXPECT_EQ(d.Item(IDC_POINT_Y).text, L"-2.0000");
        EXPECT_TRUE(d.Item(IDC_POINT_X).readOnly) << "writable only while its mark is set";
        d.Click(CRelativeCoord::kMarkX + 1);
        EXPECT_FALSE(d.Item(IDC_POINT_Y).readOnly);
        d.Item(IDC_POINT_Y).text = L"4.25"; // typed
        d.Click(CRelativeCoord::kOn);
        for (UINT id : {CRelativeCoord::kKindZero, CRelativeCoord::kFillZero, UINT{IDC_POINT_Z}})
            EXPECT_FALSE(d.Item(id).enabled) << id;
        d.Click(CRelativeCoord::kOn);
        d.OnOK();
        return IDOK;
    });
    EXPECT_EQ(engineRelative().base.y, 4.25);
    EXPECT_EQ(baseRow(L"Relative origin"), L"1.5000, 4.2500, 3.0000") << "the pane read the picks again";

    command<CRelativeCoord>(ID_PICK_RELATIVE_COORD, IDD_RELATIVE_COORD, [](CRelativeCoord& d) {
        d.Click(CRelativeCoord::kOn);
        return IDCANCEL;
    });
    EXPECT_EQ(engineRelative().on, 1) << "Cancel sends nothing";
}

// The ids a dialog's form lists, sorted, after checking that no two controls share a cell
// (a label takes the cell left of its control; a group box frames cells of others).
std::vector<UINT> formIds(const TxDialogForm& form)
{
    std::vector<UINT> ids;
    std::set<std::pair<int, int>> cells;
    for (const TxFormEntry& entry : form.FormEntries()) {
        ids.push_back(entry.id);
        if (entry.kind == TxFormKind::GroupBox)
            continue;
        const bool labelled = TxFormHasLabel(entry);
        for (int column = entry.column; column <= entry.column + (labelled ? 1 : 0); ++column)
            EXPECT_TRUE(cells.insert({entry.row, column}).second) << "cell of " << entry.id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// What the window's form of each dialog is made from: its caption, each control once, typing
// into an edit that lands in the dialog's text (not a read-only one's), clicks that are the
// dialog's clicks.
TEST_F(PickReferenceCommands, BothDialogsListTheirControlsForTheWindowsForm)
{
    ASSERT_EQ(frame_.ShowPickPane(), 1);
    command<CSetPoint>(ID_PICK_STANDARD_POINT, IDD_SET_POINT, [](CSetPoint& d) {
        EXPECT_EQ(d.GetWindowText(), L"Standard point");
        EXPECT_EQ(formIds(d), (std::vector<UINT>{IDC_POINT_X, IDC_POINT_Y, IDC_POINT_Z, IDC_POINT_SOURCE}));
        d.FormTyped(IDC_POINT_Y, L"7.5");
        EXPECT_EQ(d.EditText(IDC_POINT_Y), L"7.5");
        EXPECT_EQ(d.FormState(IDC_POINT_Y).text, L"7.5");
        d.OnOK();
        return IDOK;
    });
    EXPECT_EQ(guiGetStdPoint().y, 7.5);

    using R = CRelativeCoord;
    command<R>(ID_PICK_RELATIVE_COORD, IDD_RELATIVE_COORD, [](R& d) {
        EXPECT_EQ(d.GetWindowText(), L"Relative coordinates");
        EXPECT_EQ(formIds(d), (std::vector<UINT>{IDC_POINT_X, IDC_POINT_Y, IDC_POINT_Z, R::kOn, R::kMarkX,
                                                 R::kMarkX + 1, R::kMarkX + 2, R::kGroup, R::kKindZero, R::kKindOther,
                                                 R::kFillFromPick, R::kFillFromCurrent, R::kFillZero, R::kKindTwo}));
        EXPECT_FALSE(d.FormState(R::kGroup).enabled) << "the base's box is off with the display";
        d.FormClicked(R::kOn);
        EXPECT_TRUE(d.FormState(R::kOn).checked);
        EXPECT_TRUE(d.FormState(R::kGroup).enabled);
        d.FormTyped(IDC_POINT_X, L"5");
        EXPECT_EQ(d.Item(IDC_POINT_X).text, L"0.0000") << "read-only while unmarked";
        d.FormClicked(R::kMarkX);
        d.FormTyped(IDC_POINT_X, L"5");
        EXPECT_EQ(d.FormState(IDC_POINT_X).text, L"5");
        d.OnOK();
        return IDOK;
    });
    EXPECT_EQ(engineRelative().on, 1);
    EXPECT_EQ(engineRelative().base.x, 5);
}

// The button of a picked form's start or end point adds the point as shown to the watched
// points (named for its end, shown, the marks switched on); a full set of 15 takes no more.
TEST_F(PickReferenceCommands, APointItemsButtonAddsThePointToTheWatchedPoints)
{
    guiSetStdPoint({1, 0, 0});
    ASSERT_EQ(frame_.ShowPickPane(), 1);
    ASSERT_EQ(guiInitPickTxView(0x10000), 0);
    PickElement line;
    line.kind = kPickKindLineForm;
    line.ref = 0;
    line.start = {10, 2, -5}, line.end = {12, 2, -8};
    pickList().elements.push_back(line);
    frame_.m_wndPick.AddPick();
    const auto rowOf = [&](const wchar_t* name) {
        const std::vector<TxPropertyRow> rows = frame_.m_wndPick.Grid().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        ADD_FAILURE() << "no row " << platToUtf8(name);
        return rows.size();
    };
    const auto watched = [] {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetSimSetting(9, pack.get());
        return pack;
    };
    const int before = watched()->leadInts[0];
    EXPECT_FALSE(frame_.m_wndPick.ClickButtonOfRow(rowOf(L"Kind"))) << "a plain item has no button";
    app_.UiBusyFlags = kBusyOneBlock;
    EXPECT_TRUE(frame_.m_wndPick.ClickButtonOfRow(rowOf(L"End point")));
    app_.UiBusyFlags = 0;
    EXPECT_EQ(watched()->leadInts[0], before) << "ignored while a run goes on";

    ASSERT_TRUE(frame_.m_wndPick.ClickButtonOfRow(rowOf(L"End point")));
    const auto set = watched();
    ASSERT_EQ(set->leadInts[0], before + 1);
    const int k = before;
    EXPECT_EQ(std::wstring(set->texts[k]), L"EndPos");
    EXPECT_EQ(set->flags[k], 1);
    EXPECT_EQ(set->ints[0], 1) << "the views mark the points";
    EXPECT_DOUBLE_EQ(set->trailDbls[3 * k], 11) << "as shown: less the standard point";
    EXPECT_DOUBLE_EQ(set->trailDbls[3 * k + 2], -8);
    CCoordWatch* pane = frame_.CoordWatchPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsVisible()) << "the watch pane comes up with the new point";
    EXPECT_EQ(pane->List().GetItemCount(), before + 1);
    EXPECT_EQ(pane->names.back(), L"EndPos");

    for (int n = before + 1; n < kMostWatchPoints; ++n)
        ASSERT_TRUE(frame_.m_wndPick.ClickButtonOfRow(rowOf(L"Start point")));
    EXPECT_EQ(std::wstring(watched()->texts[kMostWatchPoints - 1]), L"StartPos");
    boxes_.shown.clear();
    frame_.m_wndPick.ClickButtonOfRow(rowOf(L"Start point"));
    EXPECT_EQ(watched()->leadInts[0], kMostWatchPoints);
    EXPECT_EQ(boxes_.shown, std::vector<UINT>{IDS_WATCH_POINTS_FULL});
}

} // namespace
