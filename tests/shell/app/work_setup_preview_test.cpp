// The set-up's preview as the user works in it: the chosen work coordinate marked while the
// work coordinates are open, and an item moved face to face by two clicks on the preview.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "gui_pick_reference.h"
#include "gui_view.h"
#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "shell/app/setup_add.h"
#include "shell/app/work_setup_fixture.h"
#include "support/stl_box.h"
#include "workdlg/process_coord.h"

namespace {

constexpr UINT kTextFacesNotParallel = 20639;

struct Click {
    int x = -1, y = -1;
    txpos point{}, normal{};
};

// The first window point of the preview whose pick hits the facet with a normal that passes
// the test; none when no point does.
template <class NormalTest>
std::optional<Click> findFace(long preview, long facet, NormalTest wanted)
{
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            const long hit = guiPickTxView(preview, 0x10000, x, y);
            if (hit < 0)
                break; // past the window's edge
            Click c{x, y};
            long kind = 0, slot = -1;
            if (hit > 0 && guiGetPreviewPickInfo(preview, &kind, &slot, &c.point, &c.normal) == 0 && slot == facet &&
                wanted(c.normal))
                return c;
        }
    return std::nullopt;
}

bool facesUp(const txpos& n) { return n.z > 0.99; }
bool facesSideways(const txpos& n) { return std::fabs(n.z) < 0.01; }

TEST_F(WorkSetUp, TheChosenWorkCoordinateIsMarkedInThePreviewWhileTheCoordinatesAreOpen)
{
    bool markedWhileOpen = false, markedAfter = true;
    txpos marked{}, expected{};
    openSetUp([&](CSetWrkJigDlg& setup) {
        const long preview = setup.Preview();
        boxes_.AddResponder(CProcessCoord::IDD, [&](CDialogEx& dialog) -> INT_PTR {
            auto& coords = dynamic_cast<CProcessCoord&>(dialog);
            EXPECT_GE(coords.RowCount(), 2);
            if (coords.RowCount() < 2)
                return IDCANCEL;
            // the user types an offset into the second row and chooses it
            const double values[3] = {12.5, 7, -3};
            for (int axis = 0; axis < coords.AxisCount(); ++axis) {
                const wchar_t letter = coords.AxisLetter(axis);
                if (letter >= L'X' && letter <= L'Z')
                    coords.EditCell(1, axis, std::to_wstring(values[letter - L'X']));
            }
            coords.List().Click(1, 0);
            markedWhileOpen = setup.HasCoordMarker();
            EXPECT_EQ(guiGetPreviewAxisOrigin(preview, 1, &marked), 0) << "the marker's axis figure";
            const txpos origin = guiGetSettingOrigin();
            expected = {12.5 + origin.x, 7 + origin.y, -3 + origin.z};
            coords.OnCancel();
            return IDCANCEL;
        });
        setup.OnButton(CSetWrkJigDlg::kWorkCoords);
        markedAfter = setup.HasCoordMarker();
        txpos gone{};
        EXPECT_EQ(guiGetPreviewAxisOrigin(preview, 1, &gone), -1) << "the marker's figure went with it";
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_TRUE(markedWhileOpen);
    EXPECT_FALSE(markedAfter);
    EXPECT_NEAR(marked.x, expected.x, 1e-9);
    EXPECT_NEAR(marked.y, expected.y, 1e-9);
    EXPECT_NEAR(marked.z, expected.z, 1e-9);
}

// A jig added under the stock, seen from above: its top clicked, then the stock's top, the
// jig rises until its top is level with the stock's; a top and a side face are not parallel:
// the jig stays, the user is told, and the next click starts again.
TEST_F(WorkSetUp, TwoClicksOnParallelFacesMoveTheFirstItemFaceToFace)
{
    struct Case {
        const char* what;
        bool parallel;
    };
    for (const Case c : {Case{"top to top", true}, Case{"top to side", false}}) {
        SCOPED_TRACE(c.what);
        boxes_.shown.clear();
        answerJigUnderTheStock(boxes_);
        openSetUp([&](CSetWrkJigDlg& setup) {
            pressAdd(setup, CSetWrkJigAdd::kAddJig);
            typeJigUnderTheStock(setup);
            auto& pages = setup.CurrentUnit().m_pages;
            ASSERT_EQ(pages.size(), 2u);
            CWrkJigChuckDlg& stock = *pages[0];
            CWrkJigChuckDlg& jig = *pages[1];
            const long preview = setup.Preview();
            ASSERT_EQ(guiSetPlaneTxView(preview, c.parallel ? 0 : 3), 0);
            ASSERT_EQ(guiSetMinMaxPreview(preview, 0, 16, 1), 0);
            const auto first = findFace(preview, jig.m_nPreviewId, facesUp);
            const auto second = findFace(preview, stock.m_nPreviewId, c.parallel ? facesUp : facesSideways);
            ASSERT_TRUE(first && second);
            const txpos before = jig.m_ptPos;

            setup.FormPreviewClicked(CSetWrkJigDlg::kPreview, first->x, first->y);
            EXPECT_EQ(setup.PickState(), 0) << "no pick while the check box is off";
            setup.FormClicked(CSetWrkJigDlg::kFaceToFace);
            ASSERT_TRUE(setup.Control(CSetWrkJigDlg::kFaceToFace).checked);
            setup.FormPreviewClicked(CSetWrkJigDlg::kPreview, first->x, first->y);
            EXPECT_EQ(setup.PickState(), 1);
            EXPECT_EQ(setup.CurrentTab(), 1) << "the picked item's tab is shown";
            setup.FormPreviewClicked(CSetWrkJigDlg::kPreview, second->x, second->y);
            EXPECT_EQ(setup.PickState(), 0);
            if (c.parallel) {
                EXPECT_NEAR(jig.m_ptPos.z, before.z + (second->point.z - first->point.z), 1e-6);
                EXPECT_NEAR(jig.m_ptPos.x, before.x, 1e-9);
                EXPECT_TRUE(jig.IsModified());
            } else {
                EXPECT_DOUBLE_EQ(jig.m_ptPos.z, before.z) << "not moved";
            }
            EXPECT_EQ(boxes_.shown, c.parallel ? std::vector<UINT>{} : std::vector<UINT>{kTextFacesNotParallel});
            // a first pick taken back by switching the check box off
            setup.FormPreviewClicked(CSetWrkJigDlg::kPreview, first->x, first->y);
            setup.FormClicked(CSetWrkJigDlg::kFaceToFace);
            EXPECT_EQ(setup.PickState(), 0);
            setup.OnCancel();
        });
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    }
}

// On the 5-axis grid the stocks may be drawn by the shape the machine model gives them: the
// model's STL moved by the stock's model offset; switched off, the
// stock's own shape again.
TEST_F(WorkSetUp, TheStocksAreDrawnByTheirMachineModelShapeWhileTheCheckBoxIsOn)
{
    const std::wstring stl = job_.file(L"model_stock.stl");
    ASSERT_EQ(writeStlBoxFile(stl, 20, 10, 5), 0);
    TxSetupServices services;
    services.modeFlags = 0x02; // the 5-axis grid
    CSetWrkJigDlg setup(services);
    boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) -> INT_PTR {
        EXPECT_TRUE(setup.Control(CSetWrkJigDlg::kShowWorkModels).visible);
        CWrkJigChuckDlg& stock = *setup.CurrentUnit().m_pages.at(0);
        stock.m_bVmFlag = 1;
        stock.m_strVmText = stl;
        stock.m_dVmValue[0] = 300;
        const long preview = setup.Preview();
        const auto extent = [&] {
            txpos lo{}, hi{};
            EXPECT_EQ(guiGetPreviewFacetMinMax(preview, stock.m_nPreviewId, &lo, &hi), 0);
            return std::array<double, 4>{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, lo.x - stock.m_ptPos.x};
        };
        const auto own = extent();
        EXPECT_NEAR(own[0], 100, 1e-6) << "the example's box";
        for (bool on : {true, false}) {
            SCOPED_TRACE(on);
            setup.Control(CSetWrkJigDlg::kShowWorkModels).checked = on;
            setup.OnShowWorkModels();
            const auto shown = extent();
            EXPECT_NEAR(shown[0], on ? 20 : 100, 1e-6);
            EXPECT_NEAR(shown[1], on ? 10 : 80, 1e-6);
            EXPECT_NEAR(shown[3], on ? own[3] + 300 : own[3], 1e-6) << "moved by the model offset";
        }
        setup.OnCancel();
        return IDCANCEL;
    });
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

} // namespace
