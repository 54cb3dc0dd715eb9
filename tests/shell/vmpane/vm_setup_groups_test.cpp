// The set-up groups of the example mill through their dialogs: the list read from the model,
// a group's dialog on a copy (component, unit, form, points), the division of a rotation set
// and the table sent back only on the list's OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plat_text.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_setup_groups.h"
#include "vm_model_fixture.h"

namespace {

// The engine's groups as (work flag, unit, component) rows.
struct GroupRow {
    int work, unit, component;
    bool operator==(const GroupRow&) const = default;
};
std::vector<GroupRow> engineGroups()
{
    std::vector<GroupRow> rows;
    for (long kind : {1L, 0L})
        for (long unit = 0; unit < (kind ? 4 : 12); ++unit) {
            tagGUIVmSetSpecInfo info{};
            if (guiGetSpecInfo(kind, unit, &info) == 0)
                rows.push_back({info.workUnit, info.unitIndex, info.componentId});
        }
    return rows;
}

class SetSpec : public VmModelTest {
protected:
    // The list opened and played: act runs on it, then OK (the result when it closed) or
    // Cancel.
    INT_PTR playList(const std::function<void(CVmSetSpecList&)>& act, bool ok)
    {
        boxes_.AddResponder(IDD_VM_SET_SPEC_LIST, [act, ok](CDialogEx& dialog) -> INT_PTR {
            auto& list = static_cast<CVmSetSpecList&>(dialog);
            act(list);
            if (!ok)
                return IDCANCEL;
            list.OnOK();
            return list.IsEnded() ? list.m_nModalResult : IDCANCEL;
        });
        CVmSetSpecList dialog;
        return dialog.DoModal();
    }
    // The next group dialog played the same way.
    void playGroup(const std::function<void(CVmSetSpec&)>& act, bool ok = true)
    {
        boxes_.AddResponder(IDD_VM_SET_SPEC, [act, ok](CDialogEx& dialog) -> INT_PTR {
            auto& group = static_cast<CVmSetSpec&>(dialog);
            act(group);
            if (!ok)
                return IDCANCEL;
            group.OnOK();
            return group.IsEnded() ? group.m_nModalResult : IDCANCEL;
        });
    }
    void playChooser(long pick)
    {
        boxes_.AddResponder(IDD_VM_COMP_SELECT, [pick](CDialogEx& dialog) -> INT_PTR {
            auto& chooser = static_cast<CVmCompSelect&>(dialog);
            chooser.m_nSelId = pick;
            chooser.m_strSelName = L"chosen";
            return IDOK;
        });
    }
};

std::vector<std::vector<std::wstring>> cells(const CVmSetSpecList& list)
{
    std::vector<std::vector<std::wstring>> rows;
    for (int row = 0; row < static_cast<int>(list.Groups().size()); ++row)
        rows.push_back({list.CellText(row, 0), list.CellText(row, 1), list.CellText(row, 2)});
    return rows;
}

void typeTriple(CVmSetSpec& dialog, UINT first, const std::vector<std::wstring>& texts)
{
    for (UINT i = 0; i < 3; ++i)
        dialog.FormTyped(first + i, texts[i]);
}

// The mill's two groups (the table's work unit, the head's tool unit); deleting one and
// cancelling leaves the model's groups as they were.
TEST_F(SetSpec, TheListShowsWorkUnitsFirstAndCancelSendsNothing)
{
    const std::vector<GroupRow> before = engineGroups();
    ASSERT_EQ(before, (std::vector<GroupRow>{{1, 0, 3}, {0, 0, 5}}));
    playList(
        [](CVmSetSpecList& list) {
            EXPECT_EQ(cells(list), (std::vector<std::vector<std::wstring>>{{L"Work", L"", L"table"},
                                                                             {L"Tool", L"TUD 1", L"head"}}));
            EXPECT_EQ(list.ShownComponent(), 3);
            EXPECT_TRUE(list.Control(CVmSetSpecList::kDelete).enabled);
            list.DeleteGroup();
            EXPECT_EQ(list.Groups().size(), 1u);
            EXPECT_EQ(list.ShownComponent(), 5) << "the row before the first is the new first";
            list.DeleteGroup();
            EXPECT_FALSE(list.Control(CVmSetSpecList::kEdit).enabled);
            EXPECT_EQ(list.ShownComponent(), 0);
        },
        false);
    EXPECT_EQ(engineGroups(), before);
}

// What keeps a dialog open on OK: a group without a component, two groups on one unit, two
// groups of one component group.
TEST_F(SetSpec, OkIsRefusedWithItsMessageWhileAGroupIsIncompleteOrClashes)
{
    struct Case {
        const char* what;
        long component; // 0: none chosen
        int toolBox;
        UINT message;
    };
    const Case cases[] = {
        {"no component", 0, 1, 40095},
        {"the head's unit again", 2, 0, 40097},
        {"the table's group on another unit", 4, 1, 40098},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.ids.clear();
        if (c.component)
            playChooser(c.component);
        playGroup([&](CVmSetSpec& group) {
            if (c.component)
                group.OnButton(CVmSetSpec::kChoose);
            group.FormSelected(CVmSetSpec::kToolBox, c.toolBox);
        });
        const INT_PTR result = playList([](CVmSetSpecList& list) { list.AddGroup(); }, true);
        EXPECT_EQ(boxes_.ids, std::vector<UINT>{c.message});
        // a refused group is not added, so the list itself closes
        EXPECT_EQ(result, c.message == 40095 ? IDOK : IDCANCEL);
    }
    EXPECT_EQ(engineGroups(), (std::vector<GroupRow>{{1, 0, 3}, {0, 0, 5}}));
}

// A new group on the column for tool unit 3 and the head's point typed anew reach the model
// on the list's OK; a text that is no number keeps the coordinate.
TEST_F(SetSpec, ChangedGroupsReachTheModelOnTheListsOk)
{
    playGroup([](CVmSetSpec& group) {
        EXPECT_EQ(group.Control(CVmSetSpec::kName).text, L"head");
        typeTriple(group, CVmSetSpecSingle::kX, {L"10", L"-20.5", L"abc"});
    });
    playChooser(2);
    playGroup([](CVmSetSpec& group) {
        group.OnButton(CVmSetSpec::kChoose);
        EXPECT_EQ(group.Control(CVmSetSpec::kName).text, L"chosen");
        EXPECT_EQ(group.ShownComponent(), 2);
        group.FormSelected(CVmSetSpec::kToolBox, 2);
    });
    tagGUIVmSetSpecInfo head{};
    ASSERT_EQ(guiGetSpecInfo(0, 0, &head), 0);
    const double oldZ = head.points[0].z;
    EXPECT_EQ(playList(
                  [](CVmSetSpecList& list) {
                      list.List(CVmSetSpecList::kList).SelectItem(1);
                      list.EditGroup();
                      list.AddGroup();
                      EXPECT_TRUE(list.Modified());
                  },
                  true),
              IDOK);
    EXPECT_EQ(engineGroups(), (std::vector<GroupRow>{{1, 0, 3}, {0, 0, 5}, {0, 2, 2}}));
    ASSERT_EQ(guiGetSpecInfo(0, 0, &head), 0);
    EXPECT_DOUBLE_EQ(head.points[0].x, 10);
    EXPECT_DOUBLE_EQ(head.points[0].y, -20.5);
    EXPECT_DOUBLE_EQ(head.points[0].z, oldZ);
}

// The work unit leaves neither the form nor the tool unit to choose.
TEST_F(SetSpec, AWorkUnitOffersNoFormAndNoToolUnit)
{
    playGroup(
        [](CVmSetSpec& group) {
            group.FormClicked(CVmSetSpec::kRotation);
            EXPECT_EQ(group.m_info.form, 1);
            group.FormClicked(CVmSetSpec::kWorkUnit);
            EXPECT_EQ(group.m_info.workUnit, 1);
            EXPECT_EQ(group.m_info.form, 0);
            EXPECT_TRUE(group.Control(CVmSetSpec::kSingle).checked);
            for (UINT id : {CVmSetSpec::kSingle, CVmSetSpec::kRotation, CVmSetSpec::kToolBox})
                EXPECT_FALSE(group.Control(id).enabled) << id;
            EXPECT_FALSE(group.IsShown(CVmSetSpec::kWorkBox));
            EXPECT_TRUE(group.IsShown(CVmSetSpecSingle::kX));
            EXPECT_FALSE(group.IsShown(CVmSetSpecRot::kStations));
        },
        false);
    playList([](CVmSetSpecList& list) { list.AddGroup(); }, false);
}

// The station count the small dialog takes: whole numbers from 2 to 64 only.
TEST_F(SetSpec, TheStationCountIsAWholeNumberFromTwoTo64)
{
    const std::pair<const wchar_t*, bool> cases[] = {{L"8", true},   {L"64", true}, {L"2", true},  {L"1", false},
                                                     {L"65", false}, {L"8.5", false}, {L"x", false}, {L"", false}};
    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(platToUtf8(text));
        CVmSetSpecRotAngle ask;
        ask.OnInitDialog();
        ask.Control(CVmSetSpecRotAngle::kCount).text = text;
        ask.OnOK();
        EXPECT_EQ(ask.IsEnded(), taken);
    }
}

// Dividing a rotation set about +C into 8: the angles step by 45 degrees from the base
// station, which is the coloured first row; the engine turns the base point onto each
// station; back to one point, OK keeps the base point.
TEST_F(SetSpec, DividingARotationSetSpreadsTheStationsAroundTheCircle)
{
    boxes_.AddResponder(IDD_VM_SET_SPEC_ROT_ANGLE, [](CDialogEx& dialog) -> INT_PTR {
        auto& ask = static_cast<CVmSetSpecRotAngle&>(dialog);
        ask.Control(CVmSetSpecRotAngle::kCount).text = L"8";
        ask.OnOK();
        return ask.IsEnded() ? IDOK : IDCANCEL;
    });
    tagGUIVmSetSpecInfo result{};
    playChooser(2);
    playGroup([&result](CVmSetSpec& group) {
        group.OnButton(CVmSetSpec::kChoose);
        group.FormClicked(CVmSetSpec::kRotation);
        ASSERT_TRUE(group.IsShown(CVmSetSpecRot::kStations));
        const auto& axes = group.Control(CVmSetSpecRot::kAxis).items;
        const auto plusC = std::find(axes.begin(), axes.end(), L"+C_AXIS");
        ASSERT_NE(plusC, axes.end());
        group.FormSelected(CVmSetSpecRot::kAxis, static_cast<int>(plusC - axes.begin()));
        EXPECT_FALSE(group.Control(CVmSetSpecRot::kBase).enabled) << "one station: nothing to turn";
        group.OnButton(CVmSetSpecRot::kDivide);
        typeTriple(group, CVmSetSpecRot::kCentre, {L"0", L"0", L"0"});
        typeTriple(group, CVmSetSpecRot::kBase, {L"100", L"0", L"5"});
        CVmSetSpecRot& rot = group.Rotation();
        ASSERT_EQ(rot.RowMap(), (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7}));
        CTxListCtrlEx& list = group.List(CVmSetSpecRot::kStations);
        std::vector<std::wstring> angles;
        for (int row = 0; row < 8; ++row)
            angles.push_back(list.GetCellInfo(row, 1).strText);
        EXPECT_EQ(angles, (std::vector<std::wstring>{L"0.0", L"45.0", L"90.0", L"135.0", L"180.0", L"225.0", L"270.0", L"315.0"}));
        EXPECT_EQ(list.GetCellInfo(0, 0).strText, L"1");
        EXPECT_EQ(list.GetCellInfo(0, 0).clrBack, CVmSetSpecRot::kBaseBack);
        EXPECT_NE(list.GetCellInfo(1, 0).clrBack, CVmSetSpecRot::kBaseBack);
        EXPECT_TRUE(list.IsWindowEnabled());
        for (int i = 1; i < 8; ++i) {
            const txpos& p = group.m_info.points[i];
            EXPECT_NEAR(std::hypot(p.x, p.y), 100, 1e-6) << i;
            EXPECT_NEAR(p.z, 5, 1e-6) << i;
        }
        EXPECT_NEAR(group.m_info.points[2].x, 0, 1e-6) << "a quarter turn";
        list.Click(3, 0);
        EXPECT_EQ(group.HighlightedStation(), 3);
        group.FormClicked(CVmSetSpec::kSingle);
        group.OnOK();
        result = group.m_info;
    });
    playList([](CVmSetSpecList& list) { list.AddGroup(); }, false);
    EXPECT_EQ(result.pointCount, 1);
    EXPECT_EQ(result.used[0], 1);
    EXPECT_EQ(result.used[1], 0);
    EXPECT_DOUBLE_EQ(result.points[0].x, 100);
    EXPECT_DOUBLE_EQ(result.points[0].z, 5);
}

} // namespace
