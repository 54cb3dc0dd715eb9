// The coordinate watch pane over the engine's watch-point set: what it reads at creation,
// how its cells show the points, what the user's edits, clicks and commands write back, and
// what it refuses while a run is under way or the set is full.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "tx_edit.h"
#include "panes/coord_watch.h"
#include "support/scratch_folder.h"

namespace {

// One watch point as a test spells it out; setEngineSet spreads its fields over the arrays of the
// engine's pack.
struct Point {
    std::wstring name;
    int16_t shown;
    txpos at;
};

// Stands in for the message boxes: it notes the string id of each one and gives the default answer
// for its type, so a test can check which boxes came up without anyone to press a button.
class RecordingBoxes : public HeadlessBackend {
public:
    int MessageBox(const std::wstring&, UINT type, UINT stringId) override
    {
        shown.push_back(stringId);
        return TxDefaultBoxAnswer(type);
    }
    std::vector<UINT> shown;
};

// Reads the set afresh from the engine on each call. The result is a snapshot, so a test that
// holds one must call again after a command to see its effect.
std::unique_ptr<tagGUIPackParams> engineSet()
{
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(9, pack.get());
    return pack;
}

// Replaces the whole set. The count goes to leadInts[0], the show switch to ints[0], and the
// coordinates lie in threes in trailDbls: X of point 1 is at index 3 and its Z at index 5, which
// is how the tests below address them.
void setEngineSet(const std::vector<Point>& points, int showPoints)
{
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->leadInts[0] = static_cast<int32_t>(points.size());
    pack->ints[0] = showPoints;
    for (size_t i = 0; i < points.size(); ++i) {
        pack->flags[i] = points[i].shown;
        pack->trailDbls[3 * i] = points[i].at.x, pack->trailDbls[3 * i + 1] = points[i].at.y;
        pack->trailDbls[3 * i + 2] = points[i].at.z;
        // copy writes no terminating null; the name ends at the zero already in the new pack, so
        // it must be shorter than its slot.
        points[i].name.copy(pack->texts[i], points[i].name.size());
    }
    ASSERT_EQ(guiSetSimSetting(9, pack.get(), false), 0);
}

class CoordWatchPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the engine must run before it can take a set, and the set must be in
        // place before Create, because the pane reads it then. The second point is unnamed and
        // hidden to exercise the default name and the empty box.
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&boxes_);
        setEngineSet({{L"Corner", 1, {1, 2, 3}}, {L"", 0, {-4, 0, 0.5}}}, 0);
        ASSERT_TRUE(main_.CreateHandle());
        pane_.m_services.redrawViews = [this] { ++redraws_; };
        // The services look at the fixture's members when called, so a test can change idle_ or
        // running_ after the pane exists.
        pane_.m_services.idle = [this] { return idle_; };
        pane_.m_services.running = [this] { return running_; };
        ASSERT_TRUE(pane_.Create(L"", &main_, ID_VIEW_COORD_WATCH_PANE));
    }
    void TearDown() override
    {
        // The backend is a member of the fixture, so it is taken out before the fixture is
        // destroyed.
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    CTxListCtrlEx& list() { return pane_.List(); }
    std::wstring cell(int row, int column) { return list().GetCellInfo(row, column).strText; }
    CCmdUIProbe state(UINT id) { return CCmdUIProbe::Query(pane_, id); }
    // Sends the command without asking first whether it is enabled, so a test can also see what
    // the handler does when there is nothing to act on.
    void command(UINT id) { pane_.OnCmdMsg(id, CN_COMMAND, nullptr); }
    // Types text into a cell's editor and commits it, as the user does.
    bool type(int row, int column, const std::wstring& text)
    {
        // A refused edit comes back as false and leaves the editor untouched.
        if (!list().BeginEditCell(row, column))
            return false;
        list().OpenEditor(TxListEditor::Text)->text = text;
        list().EndEdit(TxListEditor::Text, false, 13);
        return true;
    }

    const TempFolder scratch_{"coord-watch-"};
    RecordingBoxes boxes_;
    CWnd main_;
    // Declared after main_, so it is destroyed before its parent window.
    CCoordWatch pane_;
    int redraws_ = 0;
    bool idle_ = true, running_ = false;
};

TEST_F(CoordWatchPane, ItShowsTheEnginesPointsAsRowsWithTheirShownBoxes)
{
    ASSERT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(list().GetColumnHeading(0), L"Name");
    EXPECT_EQ(list().GetColumnHeading(3), L"Z");
    EXPECT_EQ(cell(0, 0), L"Corner");
    EXPECT_EQ(cell(1, 0), L"Point") << "an empty name reads as the default one";
    EXPECT_EQ(list().GetCellInfo(0, 0).nButtonState, DFCS_CHECKED);
    EXPECT_EQ(list().GetCellInfo(1, 0).nButtonState, 0u);
    // With no formatNumber service set, numbers show four decimals.
    EXPECT_EQ(cell(1, 1), L"-4.0000");
    EXPECT_EQ(list().GetCellInfo(1, 3).nFormat, 2) << "numbers right-aligned";
    EXPECT_EQ(cell(1, 3), L"0.5000");
    EXPECT_EQ(state(ID_WATCH_SHOW_POINTS).checked, 0) << "the switch as the engine had it";
    EXPECT_EQ(std::wstring(engineSet()->texts[1]), L"Point") << "the set was written back as shown";
}

TEST_F(CoordWatchPane, AnEditedCellIsStoredInTheEngineRoundedToTheNumberFormat)
{
    // Three decimals instead of four, to show that the stored value follows the displayed text:
    // 1.23456 typed becomes 1.235 in the engine.
    pane_.m_services.formatNumber = [](double v) {
        wchar_t text[64];
        std::swprintf(text, 64, L"%.3lf", v);
        return std::wstring(text);
    };
    const struct {
        int column;
        const wchar_t* typed;
        const wchar_t* name;
        txpos at;
    } cases[] = {
        {0, L"Hole 1", L"Hole 1", {1, 2, 3}},
        {0, L"", L"Point", {1, 2, 3}},
        {1, L"1.23456", L"Corner", {1.235, 2, 3}},
        {2, L"-7", L"Corner", {1, -7, 3}},
        {3, L"abc", L"Corner", {1, 2, 0}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same single point, and the pane is refilled so that its row
        // matches. Text that is no number is stored as 0 and does not keep the old value: "abc"
        // turns Z from 3 into 0.
        setEngineSet({{L"Corner", 1, {1, 2, 3}}}, 1);
        pane_.CoordWatchFillList(false);
        ASSERT_TRUE(type(0, c.column, c.typed)) << platToUtf8(c.typed);
        const auto set = engineSet();
        EXPECT_EQ(std::wstring(set->texts[0]), c.name) << platToUtf8(c.typed);
        EXPECT_DOUBLE_EQ(set->trailDbls[0], c.at.x) << platToUtf8(c.typed);
        EXPECT_DOUBLE_EQ(set->trailDbls[1], c.at.y) << platToUtf8(c.typed);
        EXPECT_DOUBLE_EQ(set->trailDbls[2], c.at.z) << platToUtf8(c.typed);
    }
    // Counted after the loop, so the later check shows that the cancelled edit alone asks for a
    // redraw.
    const int before = redraws_;
    ASSERT_TRUE(list().BeginEditCell(0, 1));
    list().EndEdit(TxListEditor::Text, true, 27);
    EXPECT_DOUBLE_EQ(engineSet()->trailDbls[0], 1) << "a cancelled edit changes nothing";
    EXPECT_GT(redraws_, before);
}

TEST_F(CoordWatchPane, ABoxClickedTogglesThePointAndTheSwitchShowsOrHidesThemAll)
{
    // Point 1 starts hidden, so two clicks on its box take the flag from 0 to 1 and back.
    list().Click(1, 0, true);
    EXPECT_EQ(engineSet()->flags[1], 1);
    list().Click(1, 0, true);
    EXPECT_EQ(engineSet()->flags[1], 0);
    list().Click(1, 2, false);
    EXPECT_EQ(engineSet()->flags[1], 0) << "a click beside the box only selects";

    command(ID_WATCH_SHOW_POINTS);
    EXPECT_EQ(engineSet()->ints[0], 1);
    EXPECT_EQ(state(ID_WATCH_SHOW_POINTS).checked, 1);
    command(ID_WATCH_SHOW_POINTS);
    EXPECT_EQ(engineSet()->ints[0], 0);
    EXPECT_EQ(engineSet()->leadInts[0], 2) << "the switch leaves the points alone";
}

TEST_F(CoordWatchPane, TheCommandsAddDeleteAndClearTheSelectedPoint)
{
    EXPECT_FALSE(state(ID_WATCH_DELETE_POINT).enabled) << "nothing selected";
    // Without a selection both commands leave the set alone, even when sent directly.
    command(ID_WATCH_DELETE_POINT);
    command(ID_WATCH_CLEAR_POINTS);
    EXPECT_EQ(engineSet()->leadInts[0], 2);
    EXPECT_EQ(std::wstring(engineSet()->texts[0]), L"Corner");

    // A new point goes to the end, under the default name and already shown.
    command(ID_WATCH_ADD_POINT);
    ASSERT_EQ(list().GetItemCount(), 3);
    auto set = engineSet();
    EXPECT_EQ(std::wstring(set->texts[2]), L"Point");
    EXPECT_EQ(set->flags[2], 1);

    // Clearing resets the selected point in place: the name returns to the default and Z goes from
    // 3 to 0, while the row stays.
    list().SelectItem(0);
    command(ID_WATCH_CLEAR_POINTS);
    set = engineSet();
    EXPECT_EQ(std::wstring(set->texts[0]), L"Point");
    EXPECT_DOUBLE_EQ(set->trailDbls[2], 0);

    EXPECT_TRUE(state(ID_WATCH_DELETE_POINT).enabled);
    // Removing row 1 shifts the added point from slot 2 into slot 1, so index 3 changes from -4 to
    // 0.
    list().SelectItem(1);
    list().OnDeleteKey();
    set = engineSet();
    ASSERT_EQ(set->leadInts[0], 2);
    EXPECT_DOUBLE_EQ(set->trailDbls[3], 0) << "the added point moved up";
    // No row is selected again here: a selection survives the deletion, so a second delete takes
    // another point.
    command(ID_WATCH_DELETE_POINT);
    EXPECT_EQ(engineSet()->leadInts[0], 1);
    EXPECT_EQ(list().GetItemCount(), 1);
}

TEST_F(CoordWatchPane, AFullSetTakesNoMorePointsFromThePaneOrFromElsewhere)
{
    // Starts at 2 because SetUp has already put two points in.
    for (int n = 2; n < kMostWatchPoints; ++n)
        command(ID_WATCH_ADD_POINT);
    ASSERT_EQ(engineSet()->leadInts[0], kMostWatchPoints);
    // Filling the last place is no error; only the attempt after it brings up a box.
    EXPECT_TRUE(boxes_.shown.empty());
    command(ID_WATCH_ADD_POINT);
    EXPECT_EQ(engineSet()->leadInts[0], kMostWatchPoints);
    EXPECT_EQ(list().GetItemCount(), kMostWatchPoints);
    CCoordWatch scratch;
    EXPECT_EQ(CoordWatchEditPoint(L"StartPos", 1, 1, 1, scratch), -1);
    EXPECT_EQ(engineSet()->leadInts[0], kMostWatchPoints);
    // One box for the pane's command and one for CoordWatchEditPoint.
    EXPECT_EQ(boxes_.shown, (std::vector<UINT>{IDS_WATCH_POINTS_FULL, IDS_WATCH_POINTS_FULL}));
}

TEST_F(CoordWatchPane, APointAddedElsewhereJoinsTheListShownWithTheMarksSwitchedOn)
{
    // The point is added through another CCoordWatch object, then pane_ is refilled from the
    // engine's set.
    CCoordWatch scratch;
    ASSERT_EQ(CoordWatchEditPoint(L"EndPos", 5, 6, 7, scratch), 0);
    pane_.CoordWatchFillList(true);
    ASSERT_EQ(list().GetItemCount(), 3);
    EXPECT_EQ(cell(2, 0), L"EndPos");
    EXPECT_EQ(list().GetCellInfo(2, 0).nButtonState, DFCS_CHECKED);
    EXPECT_EQ(state(ID_WATCH_SHOW_POINTS).checked, 1) << "the switch was off before";
}

TEST_F(CoordWatchPane, WhileARunGoesOnTheCellsStayAsTheyAreAndTheCommandsWait)
{
    running_ = true;
    idle_ = false;
    // A row is selected so that the lack of a selection cannot be why deleting is refused.
    list().SelectItem(0);
    EXPECT_FALSE(list().BeginEditCell(0, 1));
    list().OnDeleteKey();
    list().Click(1, 0, true);
    EXPECT_EQ(engineSet()->leadInts[0], 2);
    EXPECT_EQ(engineSet()->flags[1], 0);
    // Clearing is not in this list, since it stays available during a run, as the right-click test
    // shows.
    for (UINT id : {ID_WATCH_ADD_POINT, ID_WATCH_DELETE_POINT, ID_WATCH_SHOW_POINTS})
        EXPECT_FALSE(state(id).enabled) << id;
}

TEST_F(CoordWatchPane, AChosenWorkCoordinateGivesTheSelectedPointItsOriginAndName)
{
    bool answer = false;
    // The chooser fills in both results even when it returns false, so the cancelled case proves
    // that the pane goes by the return value.
    pane_.m_services.chooseWorkCoord = [&](txpos* origin, std::wstring* name) {
        *origin = {100, 50, -20};
        *name = L"G54";
        return answer;
    };
    // Looks the button up in the toolbar's commands on each call, so it follows the service being
    // set or removed.
    const auto offered = [&] {
        for (const auto& [id, label] : pane_.ToolBarCommands())
            if (id == ID_WATCH_FROM_WORK_COORD)
                return true;
        return false;
    };
    EXPECT_TRUE(offered());
    list().SelectItem(1);
    command(ID_WATCH_FROM_WORK_COORD);
    EXPECT_DOUBLE_EQ(engineSet()->trailDbls[3], -4) << "cancelled";
    answer = true;
    command(ID_WATCH_FROM_WORK_COORD);
    const auto set = engineSet();
    EXPECT_EQ(std::wstring(set->texts[1]), L"G54");
    EXPECT_DOUBLE_EQ(set->trailDbls[3], 100);
    EXPECT_DOUBLE_EQ(set->trailDbls[5], -20);
    EXPECT_EQ(std::wstring(set->texts[0]), L"Corner") << "only the selected row";
    pane_.m_services.chooseWorkCoord = nullptr;
    EXPECT_FALSE(offered()) << "no button without a chooser";
}

// A right click on a row offers the pane's commands that can be given now; the one chosen
// is the pane's. A click beside the rows offers nothing.
TEST_F(CoordWatchPane, ARightClickedRowPopsUpThePanesCommands)
{
    std::vector<std::vector<UINT>> offered;
    UINT choice = ID_WATCH_ADD_POINT;
    // Takes the place of the popup menu: each menu adds one list of ids to offered, and choice is
    // returned as the command picked.
    TxSetMenuTracker([&](const TxPopupMenu& menu, int, int) {
        offered.emplace_back();
        for (const auto& [id, label] : menu.commands)
            offered.back().push_back(id);
        return choice;
    });
    list().RightClick(0, 1);
    ASSERT_EQ(offered.size(), 1u);
    // Deleting needs a selection and none was made before, so the right click itself selects the
    // row. The work coordinate command is missing because no chooser is set.
    EXPECT_EQ(offered[0], (std::vector<UINT>{ID_WATCH_ADD_POINT, ID_WATCH_DELETE_POINT, ID_WATCH_CLEAR_POINTS,
                                             ID_WATCH_SHOW_POINTS}));
    EXPECT_EQ(engineSet()->leadInts[0], 3) << "the chosen command added a point";

    list().RightClick(-1, -1);
    EXPECT_EQ(offered.size(), 1u) << "no menu beside the rows";

    idle_ = false;
    running_ = true;
    // Zero means that nothing was picked, so the count stays at 3.
    choice = 0;
    list().RightClick(0, 0);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], (std::vector<UINT>{ID_WATCH_CLEAR_POINTS})) << "what waits for the run is left out";
    EXPECT_EQ(engineSet()->leadInts[0], 3);
    // The tracker refers to locals of this test and must not outlive them.
    TxSetMenuTracker(nullptr);
}

} // namespace
