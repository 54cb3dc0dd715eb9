// The pane's small dialogs over the example mill: the component chooser (one component or
// several ticked, the whole machine or one component's sub-tree), the collision lists inside
// a unit (read once, replaced through the chooser, sent back only on OK) and the machine
// coordinate system's angles.
#include <gtest/gtest.h>
#include "gui_view.h"

#include <cmath>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "gui_vm.h"
#include "motion/vm_link.h"
#include "plat_text.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "vml_machine.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_mch_coord.h"
#include "vmpane/vm_set_col_detail.h"
#include "vmpane/vm_tree_ctrl.h"
#include "vm_model_fixture.h"
#include "vm_tree_text.h"

namespace {

HTREEITEM findItem(const CTreeCtrl& tree, const std::wstring& text)
{
    std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == text)
                return item;
            if (HTREEITEM below = walk(tree.GetChildItem(item)))
                return below;
        }
        return nullptr;
    };
    return walk(tree.GetRootItem());
}

class VmDialogs : public VmModelTest {
protected:
    // The chooser played by the user: what it showed, then the action's result (IDCANCEL
    // when OK did not close it).
    void playChooser(const std::function<void(CVmCompSelect&)>& act)
    {
        boxes_.AddResponder(IDD_VM_COMP_SELECT, [this, act](CDialogEx& dialog) -> INT_PTR {
            auto& chooser = static_cast<CVmCompSelect&>(dialog);
            shown_ = vmTreeText(chooser.TreeCtrl());
            act(chooser);
            return chooser.IsEnded() ? chooser.m_nModalResult : IDCANCEL;
        });
    }
    static void select(CVmCompSelect& chooser, const wchar_t* text)
    {
        chooser.FormTreeSelected(CVmCompSelect::kTree, findItem(chooser.TreeCtrl(), text));
    }
    static void tick(CVmCompSelect& chooser, const wchar_t* text, bool on)
    {
        chooser.FormTreeChecked(CVmCompSelect::kTree, findItem(chooser.TreeCtrl(), text), on);
    }

    std::string shown_;
};

// What each kind of start shows and what OK hands back.
TEST_F(VmDialogs, TheChooserShowsTheMachineOrOneSubTreeAndHandsBackTheChoice)
{
    struct Case {
        long selectId, rootId;
        const wchar_t* pick; // null: OK on what the dialog selected at start
        std::string shown;
        INT_PTR result;
        long id;
        std::string name;
    };
    const Case cases[] = {
        // a negative id shows the whole machine (its groups at the top) and selects the first
        {-1, 3, nullptr, "base #1\ncolumn #2\nhead #5\ntable #3\n  fixture #4\n", IDOK, 1, "base"},
        {4, 0, nullptr, "base #1\ncolumn #2\nhead #5\ntable #3\n  fixture #4\n", IDOK, 4, "fixture"},
        {3, 3, L"fixture", "table #3\n  fixture #4\n", IDOK, 4, "fixture"},
        // a root whose name the model does not give: one item without a component, no OK
        {9999, 9999, nullptr, "No Component #0\n", IDCANCEL, 9999, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectId);
        playChooser([&c](CVmCompSelect& chooser) {
            if (c.pick)
                select(chooser, c.pick);
            chooser.OnOK();
        });
        CVmCompSelect chooser;
        EXPECT_EQ(chooser.DoModalSelect(c.selectId, c.rootId), c.result);
        EXPECT_EQ(shown_, c.shown);
        EXPECT_EQ(chooser.m_nSelId, c.id);
        EXPECT_EQ(platToUtf8(chooser.m_strSelName), c.name);
    }
}

TEST_F(VmDialogs, TheChooserTicksTheGivenIdsAndHandsBackEveryTickedOneInDisplayOrder)
{
    playChooser([](CVmCompSelect& chooser) {
        tick(chooser, L"table", true);
        select(chooser, L"fixture");
        chooser.OnOK();
    });
    CVmCompSelect chooser;
    chooser.m_bMultiSelect = 1;
    chooser.m_arrSelIds = {4};
    ASSERT_EQ(chooser.DoModalSelect(3, 3), IDOK);
    EXPECT_EQ(shown_, "table #3\n  [x] fixture #4\n");
    EXPECT_EQ(chooser.m_arrSelIds, (std::vector<long>{3, 4}));
}

// One component's sub-tree lists what is mounted on the component's own stations, as the
// whole machine does; the chooser, which asks for no stations, still shows none.
TEST_F(VmDialogs, ASubTreeListsWhatIsMountedOnItsRootsStation)
{
    tagfacets* block = slBoxFacets(10, 10, 10);
    ASSERT_NE(block, nullptr);
    tagSpecCompInterfaces work{};
    work.facets = block;
    work.shapeKind = 1;
    work.carrierKind = kVmTypeWork;
    work.specialId = kVmSpecWork;
    work.checkEnabled = work.show = 1;
    std::wcscpy(work.name, L"WORK");
    const long attached = vmlAttachSpecComponet(vmModelNumber(), &work);
    slDestroyFacets(block);
    ASSERT_EQ(attached, 0);
    const long id = vmlGetSpecCompID(vmModelNumber(), kVmSpecWork);

    CVmTreeCtrl tree;
    tree.FillTree(3);
    EXPECT_EQ(vmTreeText(tree), "table #3\n  WORK #" + std::to_string(id) + "\n  fixture #4\n");

    playChooser([](CVmCompSelect& chooser) { chooser.OnOK(); });
    CVmCompSelect chooser;
    chooser.DoModalSelect(3, 3);
    EXPECT_EQ(shown_, "table #3\n  fixture #4\n");
}

class ColDetail : public VmDialogs {
protected:
    // The dialog opened and played: act runs on it, then OK or Cancel.
    void play(const std::function<void(CVmSetColDetail&)>& act, bool ok)
    {
        boxes_.AddResponder(IDD_VM_SET_COL_DETAIL, [act, ok](CDialogEx& dialog) -> INT_PTR {
            auto& detail = static_cast<CVmSetColDetail&>(dialog);
            act(detail);
            if (!ok)
                return IDCANCEL;
            detail.OnOK();
            return IDOK;
        });
        CVmSetColDetail dialog;
        dialog.DoModal();
    }
    static std::vector<int32_t> engineList(int entry)
    {
        tagGUIVmSameGrpCol record{};
        guiGetVmSameCol(&record);
        return {record.entries[entry], record.entries[entry] + record.counts[entry]};
    }
    static std::vector<std::string> names(const CVmSetColDetail& detail)
    {
        std::vector<std::string> out;
        for (const std::wstring& name : detail.Names())
            out.push_back(platToUtf8(name));
        return out;
    }
};

TEST_F(ColDetail, OpensOnTheWorkListAndOffersTheToolUnitsThatExist)
{
    const long workTop = guiGetVmGroupEntryCompID(CVmSetColDetail::kWorkUnit, 0);
    const long toolTop = guiGetVmGroupEntryCompID(CVmSetColDetail::kToolUnit, 0);
    ASSERT_EQ(workTop, 3);
    ASSERT_EQ(toolTop, 5);
    play(
        [](CVmSetColDetail& detail) {
            EXPECT_EQ(detail.KindCode(), static_cast<long>(0x80000000L));
            EXPECT_FALSE(detail.Control(CVmSetColDetail::kUnit).visible) << "work units take the first unit";
            EXPECT_EQ(detail.UnitIndex(), 0);
            detail.FormSelected(CVmSetColDetail::kKind, 2);
            EXPECT_TRUE(detail.Control(CVmSetColDetail::kUnit).visible);
            EXPECT_EQ(detail.Control(CVmSetColDetail::kUnit).items, std::vector<std::wstring>{L"TUD 1"});
            EXPECT_EQ(detail.UnitIndex(), 0);
            EXPECT_EQ(CVmSetColDetail::UnitKindOf(detail.KindCode()), CVmSetColDetail::kToolUnit);
        },
        false);
}

// The work list of unit 1 replaced through the chooser: OK stores it, Cancel does not, and
// a choice with nothing ticked empties it.
TEST_F(ColDetail, TheChosenComponentsReplaceTheListAndReachTheModelOnlyOnOk)
{
    const auto chooseTicked = [this](std::vector<const wchar_t*> ticked) {
        playChooser([ticked](CVmCompSelect& chooser) {
            tick(chooser, L"table", false);
            tick(chooser, L"fixture", false);
            for (const wchar_t* text : ticked)
                tick(chooser, text, true);
            chooser.OnOK();
        });
    };
    const std::vector<int32_t> before = engineList(0);
    chooseTicked({L"fixture"});
    play(
        [](CVmSetColDetail& detail) {
            detail.OnButton(CVmSetColDetail::kChoose);
            EXPECT_EQ(names(detail), std::vector<std::string>{"fixture"});
        },
        false);
    EXPECT_EQ(engineList(0), before) << "Cancel stores nothing";
    EXPECT_EQ(shown_, "table #3\n  fixture #4\n");

    chooseTicked({L"fixture", L"table"});
    play([](CVmSetColDetail& detail) { detail.OnButton(CVmSetColDetail::kChoose); }, true);
    EXPECT_EQ(engineList(0), (std::vector<int32_t>{3, 4})) << "in the chooser's display order";

    chooseTicked({});
    play(
        [this](CVmSetColDetail& detail) {
            EXPECT_EQ(names(detail), (std::vector<std::string>{"table", "fixture"}));
            detail.OnButton(CVmSetColDetail::kChoose);
            EXPECT_EQ(shown_, "[x] table #3\n  [x] fixture #4\n") << "the list's ids ticked at start";
            EXPECT_TRUE(detail.Names().empty());
        },
        true);
    EXPECT_TRUE(engineList(0).empty());
}

TEST_F(VmDialogs, TheMachineCoordinateAnglesReachTheModelOnOkAndAFieldThatIsNoNumberIsRefused)
{
    txpos before{};
    ASSERT_EQ(guiGetVmMchAxisAngle(&before), 0);
    const auto play = [this](std::wstring x, std::wstring y, std::wstring z, bool ok) {
        boxes_.AddResponder(IDD_VM_MCH_COORD, [=](CDialogEx& dialog) -> INT_PTR {
            auto& coord = static_cast<CVmMchCoord&>(dialog);
            coord.FormTyped(CVmMchCoord::kAngleX, x);
            coord.FormTyped(CVmMchCoord::kAngleY, y);
            coord.FormTyped(CVmMchCoord::kAngleZ, z);
            if (!ok)
                return IDCANCEL;
            coord.OnOK();
            return coord.IsEnded() ? coord.m_nModalResult : IDCANCEL;
        });
        CVmMchCoord dialog;
        return dialog.DoModal();
    };
    const auto angles = [] {
        txpos read{};
        EXPECT_EQ(guiGetVmMchAxisAngle(&read), 0);
        return std::vector<double>{read.x, read.y, read.z};
    };
    EXPECT_EQ(play(L"10", L"20", L"30", false), IDCANCEL);
    EXPECT_EQ(angles(), (std::vector<double>{before.x, before.y, before.z}));
    EXPECT_EQ(play(L"10", L"12,5", L"30", true), IDCANCEL);
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_NE(boxes_.texts[0].find("\"12,5\" is not a number"), std::string::npos);
    EXPECT_EQ(angles(), (std::vector<double>{before.x, before.y, before.z}));
    EXPECT_EQ(play(L"10", L"-12.5", L"30", true), IDOK);
    EXPECT_EQ(angles(), (std::vector<double>{10, -12.5, 30}));
    // the dialog opens on the model's angles
    boxes_.AddResponder(IDD_VM_MCH_COORD, [](CDialogEx& dialog) -> INT_PTR {
        EXPECT_EQ(static_cast<CVmMchCoord&>(dialog).Control(CVmMchCoord::kAngleY).text, L"-12.5");
        return IDCANCEL;
    });
    CVmMchCoord reopened;
    reopened.DoModal();
}

// The preview's axes follow each typed angle as the model turns its machine coordinate
// system (the way its X axis then moves the components): a quarter turn about Z takes X to
// -Y; one about X besides takes Z on to X; a text that is no number leaves them.
TEST_F(VmDialogs, TheMachineCoordinatePreviewTurnsTheAxesAsTheAnglesAreTyped)
{
    const auto near = [](const txpos& a, std::vector<double> b) {
        return std::abs(a.x - b[0]) < 1e-9 && std::abs(a.y - b[1]) < 1e-9 && std::abs(a.z - b[2]) < 1e-9;
    };
    boxes_.AddResponder(IDD_VM_MCH_COORD, [&near](CDialogEx& dialog) -> INT_PTR {
        auto& coord = static_cast<CVmMchCoord&>(dialog);
        EXPECT_GE(coord.Preview().PreviewId(), 0) << "the preview is open";
        const struct {
            UINT field;
            const wchar_t* text;
            std::vector<double> x, z;
        } steps[] = {{CVmMchCoord::kAngleZ, L"0", {1, 0, 0}, {0, 0, 1}},
                     {CVmMchCoord::kAngleZ, L"90", {0, -1, 0}, {0, 0, 1}},
                     {CVmMchCoord::kAngleX, L"90", {0, -1, 0}, {1, 0, 0}},
                     {CVmMchCoord::kAngleX, L"9o", {0, -1, 0}, {1, 0, 0}}};
        for (const auto& step : steps) {
            coord.FormTyped(step.field, step.text);
            EXPECT_TRUE(near(coord.TurnedAxes()[0], step.x)) << step.text;
            EXPECT_TRUE(near(coord.TurnedAxes()[2], step.z)) << step.text;
        }
        return IDCANCEL;
    });
    CVmMchCoord dialog;
    dialog.DoModal();
}

} // namespace
