// The face mill in the milling tool editor: the face mill of the example tool file shown
// with its tip, shank and values, a value changed and stored, and the tip and shank
// dialogs with their kinds, sizes and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "tool_dialogs_fixture.h"
#include "toolparts/tool_facemill_prim.h"
#include "tooldlg/tool_mill_dlg.h"

namespace {

using P = CToolFacemillPrim;
constexpr UINT kTextSizesRefused = 40113;

class FaceMill : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx", "facemill.tol"}, L"job.prjx");
    }
    // The rows of a primitive dialog's table: name and size.
    static std::vector<std::wstring> rows(CToolFacemillPrim& dialog, UINT list)
    {
        std::vector<std::wstring> cells;
        CTxListCtrlEx& table = dialog.List(list);
        for (int row = 0; row < table.GetItemCount(); ++row) {
            const std::wstring name = table.GetCellInfo(row, 0).strText; // the list answers in one cell
            cells.push_back(name + L"=" + table.GetCellInfo(row, 1).strText);
        }
        return cells;
    }
    static void typeSize(CToolFacemillPrim& dialog, UINT list, int row, const wchar_t* text)
    {
        CTxListCtrlEx& table = dialog.List(list);
        ASSERT_TRUE(table.BeginEditCell(row, 1));
        table.OpenEditor(TxListEditor::Text)->text = text;
        table.EndEdit(TxListEditor::Text, false, 13);
    }
    // The channel's face mill as the engine holds it: shank kind, its sizes, shank Z.
    static std::vector<double> faceMillOf(long number)
    {
        if (guiSetNextToolItem(0, 3, number, nullptr) != 0)
            return {};
        tagGUIPackParams block{};
        std::vector<double> tip, shank;
        guiGetCurToollistData(0x70000000, &block, nullptr, &tip, &shank);
        std::vector<double> values{static_cast<double>(block.ints[20])};
        values.insert(values.end(), shank.begin(), shank.end());
        values.push_back(block.dbls[54]);
        return values;
    }
};

// T7 of the face-milling tool file in its editor: the tip, shank and values of the file; a
// shank above the tip's centre is refused by the engine; a wider shank and a lower one are
// stored and read back, and the length with holder follows the shank.
TEST_F(FaceMill, TheExampleFaceMillIsShownChangedAndStored)
{
    std::vector<std::wstring> fields, tipRows, shankRows;
    bool rampOn = false;
    int tooHigh = 0;
    std::wstring length;
    openToolSetting([&](CToolSetting& dialog) {
        answers_ = {job_.file(L"facemill.tol")};
        dialog.FormClicked(CToolSetting::kOpenFile);
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            for (UINT id : {CToolMillParamUdefEx::kShankZ, CToolMillParamUdefEx::kTipX, CToolMillParamUdefEx::kRamp})
                fields.push_back(editor.IsShown(id) ? editor.Control(id).text : L"hidden");
            rampOn = editor.Control(CToolMillParamUdefEx::kCheckRamp).checked && editor.Control(CToolMillParamUdefEx::kRamp).enabled;
            for (UINT i = 0; i < CToolMillParam::kValues; ++i)
                EXPECT_FALSE(editor.IsShown(CToolMillParam::kFirstValue + i)) << "no dimension field of its own";
            playEditor<CToolFacemillPrim>(P::kTipIDD, [&](CToolFacemillPrim& tip) { tipRows = rows(tip, P::kTipSizes); });
            editor.FormClicked(CToolMillParamUdefEx::kTip);
            type(editor, CToolMillParamUdefEx::kShankZ, L"6");
            tooHigh = editor.Save();
            playEditor<CToolFacemillPrim>(P::kShankIDD, [&](CToolFacemillPrim& shank) {
                shankRows = rows(shank, P::kShankSizes);
                typeSize(shank, P::kShankSizes, 0, L"42");
                shank.OnOK();
            });
            editor.FormClicked(CToolMillParamUdefEx::kShank);
            type(editor, CToolMillParamUdefEx::kShankZ, L"4");
            length = editor.Control(CToolMill::kTotalLength).text;
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    EXPECT_EQ(fields, (std::vector<std::wstring>{TxToolNumberText(5), TxToolNumberText(24), TxToolNumberText(10)}));
    EXPECT_TRUE(rampOn);
    EXPECT_EQ(tipRows, (std::vector<std::wstring>{L"D=" + TxToolNumberText(10)}));
    EXPECT_EQ(shankRows, (std::vector<std::wstring>{L"D1=" + TxToolNumberText(40), L"L1=" + TxToolNumberText(50)}));
    EXPECT_NE(tooHigh, 0) << "a shank 6 above the tip, whose radius is 5";
    EXPECT_EQ(faceMillOf(7), (std::vector<double>{5, 42, 50, 4}));
    EXPECT_DOUBLE_EQ(TxToolNumber(length), 4 + 50 + 40) << "shank Z, shank length and holder 1";
}

// A size of 0 is refused with its text and the dialog stays open; a tip hands back its one
// size; a kind button starts from its usual sizes.
TEST_F(FaceMill, ThePrimitiveDialogsCheckTheirSizes)
{
    std::vector<std::wstring> twoRows;
    int refusedOpen = 0;
    CToolMillFacemillShankPrim shank(P::kShankTwoCylinders, {20, 18, 15, 25});
    boxes_.AddResponder(P::kShankIDD, [&](CDialogEx& dialog) {
        auto& prim = dynamic_cast<CToolFacemillPrim&>(dialog);
        EXPECT_EQ(rows(prim, P::kShankSizes).size(), 4u);
        prim.FormClicked(P::kOneCylinder);
        twoRows = rows(prim, P::kShankSizes);
        typeSize(prim, P::kShankSizes, 1, L"0");
        prim.OnOK();
        refusedOpen = prim.IsEnded() ? 0 : 1;
        typeSize(prim, P::kShankSizes, 1, L"12.5");
        prim.OnOK();
        return IDOK;
    });
    EXPECT_EQ(shank.DoModal(), IDOK);
    EXPECT_EQ(twoRows, (std::vector<std::wstring>{L"D1=" + TxToolNumberText(20), L"L1=" + TxToolNumberText(18)}));
    EXPECT_EQ(messageTexts(kTextSizesRefused).size(), 1u);
    EXPECT_EQ(refusedOpen, 1) << "the refused sizes keep the dialog open";
    EXPECT_EQ(shank.m_nKind, P::kShankOneCylinder);
    EXPECT_EQ(shank.m_sizes, (std::vector<double>{20, 12.5}));

    CToolMillFacemillTipPrim tip(P::kTipRound, {10});
    boxes_.AddResponder(P::kTipIDD, [&](CDialogEx& dialog) {
        auto& prim = dynamic_cast<CToolFacemillPrim&>(dialog);
        typeSize(prim, P::kTipSizes, 0, L"12");
        prim.OnOK();
        return IDOK;
    });
    EXPECT_EQ(tip.DoModal(), IDOK);
    EXPECT_EQ(tip.m_sizes, (std::vector<double>{12}));
}

} // namespace
