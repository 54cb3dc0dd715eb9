// The shape parts of the milling tool editor on the example job: a drill's point angle and
// edge length follow each other as either is edited, and the other dimensions leave them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui_tools.h"
#include "tool_dialogs_fixture.h"
#include "tooldlg/tool_mill_dlg.h"
#include "tx_math.h"

namespace {

class MillParam : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx"}, L"job.prjx");
    }
};

// a drill's point: its height from the diameter and the point angle
double pointHeight(double diameter, double angle) { return diameter / 2 / std::tan(angle / 2 * kPi / 180); }

// T3 (drill D8, length 70, its point 2.4 long: about 118 degrees) edited one field at a time: the field's value typed
// after it took the focus, then the angle and edge length the editor shows.
TEST_F(MillParam, ADrillsAngleAndEdgeLengthFollowEachOther)
{
    using P = CToolMillParam;
    constexpr UINT kDiameter = P::kFirstValue, kLength = P::kFirstValue + 1, kAngle = P::kFirstValue + 2,
                   kEdge = P::kFirstValue + 4;
    struct Case {
        UINT field;
        const wchar_t* typed;
        double angle, edge;
    };
    const double fileAngle = 2 * std::atan(4 / 2.4) * 180 / kPi;
    const Case cases[] = {
        {kDiameter, L"10", fileAngle, pointHeight(10, fileAngle)},
        {kAngle, L"90", 90, 4},
        {kEdge, L"4", 90, 4},
        {kLength, L"80", fileAngle, 2.4},
    };
    for (const Case& c : cases) {
        double angle = 0, edge = 0;
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
                editor.FormFocused(c.field);
                type(editor, c.field, c.typed);
                angle = TxToolNumber(editor.Control(kAngle).text);
                edge = TxToolNumber(editor.Control(kEdge).text);
                editor.OnCancel();
            });
            dialog.List(CToolSetting::kList).DoubleClick(2);
        });
        EXPECT_NEAR(angle, c.angle, 0.01) << c.typed;
        EXPECT_NEAR(edge, c.edge, 0.01) << c.typed;
    }
}

// T1's diameter list: its parameter's presets once each, built at the first drop-down only,
// built anew once its presets were reset; the focused field enables the preset button.
TEST_F(MillParam, AValueFieldListsItsParametersPresets)
{
    using P = CToolMillParam;
    std::vector<std::wstring> first, unchanged, rebuilt, length;
    bool presetsEnabled = false;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            const double presets[20] = {10, 10, 12};
            ASSERT_EQ(guiSetToolDefineParams(1, presets), 0);
            editor.FormFocused(P::kFirstValue);
            presetsEnabled = editor.Control(CToolMill::kPresets).enabled;
            editor.FormDroppedDown(P::kFirstValue);
            first = editor.Control(P::kFirstValue).items;
            const double changed[20] = {16};
            ASSERT_EQ(guiSetToolDefineParams(1, changed), 0);
            editor.FormDroppedDown(P::kFirstValue);
            unchanged = editor.Control(P::kFirstValue).items;
            EXPECT_EQ(editor.ParamDlg()->ResetPresetList(1), 0);
            editor.FormDroppedDown(P::kFirstValue);
            rebuilt = editor.Control(P::kFirstValue).items;
            editor.FormDroppedDown(P::kFirstValue + 1);
            length = editor.Control(P::kFirstValue + 1).items;
            editor.OnCancel();
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    EXPECT_TRUE(presetsEnabled);
    EXPECT_EQ(first, (std::vector<std::wstring>{TxToolNumberText(10), TxToolNumberText(12), TxToolNumberText(0)}));
    EXPECT_EQ(unchanged, first) << "filled once";
    EXPECT_EQ(rebuilt, (std::vector<std::wstring>{TxToolNumberText(16), TxToolNumberText(0)}));
    EXPECT_TRUE(length.empty()) << "the length's parameter has no presets";
}

} // namespace
