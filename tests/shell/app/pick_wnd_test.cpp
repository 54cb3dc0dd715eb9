// The pick pane over the engine's pick list: what a pick shows in the coordinates the user
// works in, two points' distance, the detail of the moves under the picks and how they
// relate, a lathe's diameters, and a pick without a move. The list is filled as the views'
// picks fill it, so every case is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picks/pick_wnd.h"
#include "core/axis_table.h"
#include "gui_engine.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "mchdef/mch_definition.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "view/pick_list.h"
#include "core/engine_state.h"
#include "sl_bass_pick.h"
#include "tx_format.h"
#include "tilestock/tile_stock.h"
#include "work/work_units.h"
#include "gui_work.h"

namespace {

constexpr long kPickOne = 0x10000, kPickTwo = 0x40000;

using Rows = std::vector<TxPropertyRow>;

TxPropertyRow item(int depth, const wchar_t* name, const wchar_t* value) { return {depth, name, value, false}; }
TxPropertyRow group(const wchar_t* name) { return {0, name, L"", true}; }

PickElement stockPoint(const txpos& point, int32_t work = 0)
{
    PickElement e;
    e.kind = kPickKindStockPoint;
    e.ref = work;
    e.point = point;
    return e;
}

// A point whose move the detail build already found.
PickElement detailedPoint(const txpos& point, int32_t tool, const txpos& direction)
{
    PickElement e = stockPoint(point);
    e.hasDetail = true;
    e.detail.toolNumber = tool;
    e.detail.feed = 1200;
    e.detail.spindleSpeed = 3000;
    e.detail.point = point;
    e.detail.moveDirection = direction;
    return e;
}

// A profile's move picked at its start, with its detail found.
PickElement profileMove(const txpos& start, const txpos& end)
{
    PickElement e = stockPoint(start);
    e.kind = kPickKindProfileForm;
    e.hasDetail = true;
    e.detail.moveStart = start;
    e.detail.moveEnd = end;
    return e;
}

std::string shown(const Rows& rows)
{
    std::string text;
    for (const TxPropertyRow& r : rows)
        text += std::string(static_cast<size_t>(2 * r.depth), ' ') + platToUtf8(r.name) + " = " + platToUtf8(r.value) + "\n";
    return text;
}

class PickPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiSetStdPoint({0, 0, 0});
        relativePick(false, {0, 0, 0});
        ncProcessSettings().settingOrigin = {0, 0, 0};
    }
    void TearDown() override
    {
        ncLatheMachine() = 0;
        guiTermDll();
    }
    static void relativePick(bool on, const txpos& origin)
    {
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->ints[0] = on ? 1 : 0;
        pack->dbls[0] = origin.x, pack->dbls[1] = origin.y, pack->dbls[2] = origin.z;
        guiSetRelativePick(pack.get());
    }
    void create() { ASSERT_TRUE(pane_.Create(L"Pick", nullptr, kPickPaneId)); }
    // A view's pick appended to the engine's list, then shown by the pane.
    long pick(PickElement e)
    {
        pickList().elements.push_back(std::move(e));
        return pane_.AddPick();
    }
    Rows rows() const { return pane_.Grid().Rows(); }
    // The shown rows from the group with the name to the next group.
    Rows groupRows(const wchar_t* name) const
    {
        Rows all = rows(), part;
        bool in = false;
        for (const TxPropertyRow& r : all) {
            if (r.group && r.depth == 0)
                in = r.name == name;
            if (in)
                part.push_back(r);
        }
        return part;
    }

    const TempFolder scratch_{"pick-pane-"};
    const ExampleJob job_{};
    CPickWnd pane_;
};

TEST_F(PickPane, APickShowsItsPointInTheUsersCoordinatesAndTheFirstOfASequenceStartsAfresh)
{
    guiSetStdPoint({1, 2, 3});
    relativePick(true, {10, 0, 0});
    ncProcessSettings().settingOrigin = {100, 0, 0};
    create();
    EXPECT_EQ(rows(), (Rows{group(L"Reference"), item(1, L"Standard point", L"1.0000, 2.0000, 3.0000"),
                            item(1, L"Relative origin", L"10.0000, 0.0000, 0.0000")}));

    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    EXPECT_EQ(pick(stockPoint({150, 20, 30})), static_cast<long>(kPickKindStockPoint));
    // the point less the standard point and the set-up's origin; the relative one less its
    // origin too; the detail and relation groups stay hidden until asked for
    const Rows first{group(L"Pick 1"), item(1, L"Kind", L"Stock"), item(1, L"Type", L"Surface"),
                     item(1, L"Point", L"49.0000, 18.0000, 27.0000"),
                     item(1, L"Point (relative)", L"39.0000, 18.0000, 27.0000")};
    EXPECT_EQ(groupRows(L"Pick 1"), first) << shown(rows());
    EXPECT_EQ(rows().size(), 3 + first.size()) << shown(rows());

    pick(stockPoint({101, 2, 3}));
    EXPECT_EQ(groupRows(L"Pick 2")[3], item(1, L"Point", L"0.0000, 0.0000, 0.0000"));

    // a new sequence: the pane keeps the base group and the new first pick only
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    relativePick(false, {0, 0, 0});
    pane_.ResetPicks();
    pick(stockPoint({150, 20, 30}));
    EXPECT_TRUE(groupRows(L"Pick 2").empty()) << shown(rows());
    EXPECT_EQ(groupRows(L"Pick 1").size(), first.size() - 1) << "no relative point while it is off";
}

TEST_F(PickPane, TwoPointsShowTheirDistanceAndTheirDetailRelatesTheMoves)
{
    create();
    ASSERT_EQ(guiInitPickTxView(kPickTwo), 0);
    pick(detailedPoint({0, 0, 0}, 1, {1, 0, 0}));
    EXPECT_TRUE(groupRows(L"Two points").empty()) << "one point has no distance";
    pick(detailedPoint({3, 4, 0}, 3, {0, 1, 0}));
    EXPECT_EQ(groupRows(L"Two points"), (Rows{group(L"Two points"), item(1, L"Distance", L"5.0000"),
                                              item(1, L"Difference", L"-3.0000, -4.0000, 0.0000")}));

    pane_.ShowPickDetail();
    const Rows detail = groupRows(L"Detail 2");
    ASSERT_GE(detail.size(), 5u) << shown(rows());
    EXPECT_EQ(detail[1], item(1, L"Tool", L"3"));
    EXPECT_EQ(detail[3], item(1, L"Feed", L"1200.0000"));
    EXPECT_EQ(detail[4], item(1, L"Spindle speed", L"3000.0000"));
    // the relation takes the distance group's place in two-point mode
    EXPECT_TRUE(groupRows(L"Two points").empty()) << shown(rows());
    EXPECT_EQ(groupRows(L"Two pointsDetail "),
              (Rows{group(L"Two pointsDetail "), item(1, L"Distance", L"5.0000"),
                    item(1, L"Difference", L"3.0000, 4.0000, 0.0000"), item(1, L"Angle", L"90.0000")}))
        << shown(rows());
    EXPECT_TRUE(groupRows(L"Relation 2").empty());

    const Rows once = rows();
    pane_.ShowPickDetail();
    EXPECT_EQ(rows(), once) << "a group already filled is not filled again";
}

TEST_F(PickPane, OnALatheAProfileMovesEndsAreShownAsDiametersAndThePointAsPicked)
{
    ncLatheMachine() = 1;
    guiSetStdPoint({1, 0, 0});
    create();
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    pick(profileMove({10, 0, -5}, {12, 0, -8}));
    EXPECT_EQ(groupRows(L"Pick 1")[3], item(1, L"Point", L"9.0000, 0.0000, -5.0000")) << "no doubling";
    pane_.ShowPickDetail();
    const Rows detail = groupRows(L"Detail 1");
    const auto row = [&](const wchar_t* name) {
        for (const TxPropertyRow& r : detail)
            if (r.name == name)
                return r.value;
        return std::wstring(L"(none)");
    };
    EXPECT_EQ(row(L"Start point"), L"19.0000, 0.0000, -5.0000") << shown(detail);
    EXPECT_EQ(row(L"End point"), L"23.0000, 0.0000, -8.0000");
    EXPECT_EQ(row(L"Tool axis"), L"1.0000") << "the tool axis's z alone";
}

TEST_F(PickPane, AMovesEndButtonHandsThePointAsShownToTheWatchedPointsUnderItsEndsName)
{
    std::vector<std::pair<std::wstring, std::vector<double>>> watched;
    pane_.m_services.watchPoint = [&](const std::wstring& name, const txpos& p) {
        watched.emplace_back(name, std::vector<double>{p.x, p.y, p.z});
    };
    guiSetStdPoint({1, 0, 0});
    create();
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    pick(profileMove({10, 0, -5}, {12, 2, -8}));
    pane_.ShowPickDetail();
    const Rows all = rows();
    const auto clickRow = [&](const wchar_t* name) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name)
                return pane_.ClickButtonOfRow(i);
        ADD_FAILURE() << "no row " << platToUtf8(name) << "\n" << shown(all);
        return false;
    };
    EXPECT_TRUE(clickRow(L"Start point"));
    EXPECT_TRUE(clickRow(L"End point"));
    EXPECT_FALSE(clickRow(L"Kind")) << "a text item has no button";
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(watched[0].first, L"StartPos");
    EXPECT_EQ(watched[0].second, (std::vector<double>{9, 0, -5})) << "less the standard point, as the row shows it";
    EXPECT_EQ(watched[1].first, L"EndPos");
    EXPECT_EQ(watched[1].second, (std::vector<double>{11, 2, -8}));
}

TEST_F(PickPane, APickWithoutAMoveSaysSoAndThePaneNeverNarrows)
{
    create();
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    const int start = pane_.GetClientWidth();
    pick(stockPoint({123456789, 0, 0}, -1));
    const int wide = pane_.GetClientWidth();
    EXPECT_GT(wide, start) << "the long value widens the pane";
    pane_.ShowPickDetail();
    EXPECT_EQ(groupRows(L"Detail 1"), (Rows{group(L"Detail 1"), item(1, L"Detail", L"No move found")}));
    pane_.ResetPicks();
    EXPECT_EQ(pane_.GetClientWidth(), wide) << "shorter values never narrow it";
}

// A picked machine component is named by its number and the model's name for it (none
// without a model); a picked element of another kind by the name the pick carries.
TEST_F(PickPane, APickedComponentOrOtherElementIsNamed)
{
    create();
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    const struct {
        uint32_t kind;
        int32_t ref;
        const wchar_t* name;
        const wchar_t* shown;
    } cases[] = {
        {0x40, 0, L"", L"0 : "},
        {0x40, 7, L"", L"7 : "},
        {0x400, 0, L"Clamp", L"Clamp"},
    };
    for (const auto& c : cases) {
        PickElement e;
        e.kind = c.kind;
        e.ref = c.ref;
        e.name = c.name;
        pane_.ResetPicks();
        pickList().elements.clear();
        pick(e);
        const Rows element = groupRows(L"Pick 1");
        const auto name = std::find_if(element.begin(), element.end(), [](const auto& r) { return r.name == L"Name"; });
        ASSERT_NE(name, element.end()) << shown(element);
        EXPECT_EQ(name->value, c.shown) << shown(element);
    }
}

// A line or an arc of a revolved profile picked as a form: its ends, centre and point as the
// user works with them (X doubled on a lathe, less the standard point), its length or
// radius, and with the work-origin switch the same points in the work's coordinates.
TEST_F(PickPane, APickedFormShowsItsEndsCentreAndSizeAsTheUserWorksWithThem)
{
    ncLatheMachine() = 1;
    guiSetStdPoint({1, 0, 0});
    engStartup().flags[41] = 1; // the work-origin items
    CPickWnd pane;
    ASSERT_TRUE(pane.Create(L"Pick", nullptr, kPickPaneId));
    engStartup().flags[41] = 0;
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    ASSERT_EQ(wrkCreateUnit(2), 0);
    ASSERT_EQ(guiSetWUDParamsWJ(2, 1, txpos{5, 6, 7}, 0), 0);
    PickElement arc;
    arc.kind = kPickKindArcForm;
    arc.ref = 2;
    arc.start = {10, 0, -5}, arc.end = {12, 0, -8}, arc.centre = {10, 0, -8}, arc.point = {11, 0, -6};
    arc.values[0] = 3.6056, arc.values[1] = 3;
    pickList().elements.push_back(arc);
    EXPECT_EQ(pane.AddPick(), kPickKindArcForm);
    const Rows first = [&] {
        Rows all = pane.Grid().Rows(), part;
        bool in = false;
        for (const TxPropertyRow& r : all) {
            if (r.group && r.depth == 0)
                in = r.name == L"Pick 1";
            if (in)
                part.push_back(r);
        }
        return part;
    }();
    const Rows expected{group(L"Pick 1"),
                        item(1, L"Kind", L"Work"),
                        item(1, L"Type", L"Arc"),
                        item(1, L"Start point", L"19.0000, 0.0000, -5.0000"),
                        item(1, L"End point", L"23.0000, 0.0000, -8.0000"),
                        item(1, L"Centre", L"19.0000, 0.0000, -8.0000"),
                        item(1, L"Point", L"21.0000, 0.0000, -6.0000"),
                        item(1, L"Radius", L"3.0000"),
                        item(1, L"Centre less start", L"0.0000, 0.0000, -3.0000"),
                        item(1, L"Start point (work)", L"14.0000, -6.0000, -12.0000"),
                        item(1, L"End point (work)", L"18.0000, -6.0000, -15.0000"),
                        item(1, L"Centre (work)", L"14.0000, -6.0000, -15.0000"),
                        item(1, L"Point (work)", L"16.0000, -6.0000, -13.0000")};
    EXPECT_EQ(first, expected) << shown(first);

    // a line: its length and the ends' difference instead of a centre
    PickElement line = arc;
    line.kind = kPickKindLineForm;
    line.values[0] = 2.5;
    pickList().elements.push_back(line);
    pane.AddPick();
    Rows second;
    bool in = false;
    for (const TxPropertyRow& r : pane.Grid().Rows()) {
        if (r.group && r.depth == 0)
            in = r.name == L"Pick 2";
        if (in)
            second.push_back(r);
    }
    ASSERT_GE(second.size(), 8u) << shown(second);
    EXPECT_EQ(second[2], item(1, L"Type", L"Line"));
    EXPECT_EQ(second[5], item(1, L"Point", L"21.0000, 0.0000, -6.0000"));
    EXPECT_EQ(second[6], item(1, L"Length", L"2.5000"));
    EXPECT_EQ(second[7], item(1, L"Difference", L"2.0000, 0.0000, -3.0000"));
}

// The diagnostic switches add what lies under a stock pick: the tile of the work's tile
// stock, and the grid cell and its span list (empty here: the job's stock is a tile stock).
TEST_F(PickPane, TheDiagnosticSwitchesAddTheTileUnderAStockPick)
{
    SLbass* stock = wrkTileBassOf(0);
    ASSERT_NE(stock, nullptr);
    long column = 0, row = 0, tile = 0;
    slBassDebugPickedTile(stock, column, row, tile);
    for (int flag : {32, 33, 55})
        engStartup().flags[flag] = 1;
    CPickWnd pane;
    ASSERT_TRUE(pane.Create(L"Pick", nullptr, kPickPaneId));
    for (int flag : {32, 33, 55})
        engStartup().flags[flag] = 0;
    ASSERT_EQ(guiInitPickTxView(kPickOne), 0);
    pickList().elements.push_back(stockPoint({10, 20, 30}, 0));
    pane.AddPick();
    Rows diagnosis;
    for (const TxPropertyRow& r : pane.Grid().Rows())
        if (r.depth == 1 && (r.name == L"z" || r.name == L"xy" || r.name == L"ccolor" || r.name == L"wcolor" ||
                             r.name.rfind(L"Tile", 0) == 0 || r.name == L"Count"))
            diagnosis.push_back(r);
    const Rows expected{item(1, L"z", L"0"),
                        item(1, L"z", L"0(0)"),
                        item(1, L"ccolor", L"0"),
                        item(1, L"wcolor", L"0"),
                        item(1, L"xy", L"0, 0"),
                        item(1, L"TileX", TxFormatString(L"%ld", column).c_str()),
                        item(1, L"TileY", TxFormatString(L"%ld", row).c_str()),
                        item(1, L"TileNo", TxFormatString(L"%ld [%lx]", tile, tile).c_str())};
    EXPECT_EQ(diagnosis, expected) << shown(pane.Grid().Rows());
}

} // namespace
