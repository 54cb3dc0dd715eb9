// The holder editor reached from the tool setting dialog on the example job: a new holder
// of each single kind with its kind's fields, holder 1 changed from its list row (and the
// tool on it measuring the new length), the refused numbers, and a combined holder built
// from the job's holders.
#include <gtest/gtest.h>

#include <vector>

#include "gui_tools.h"
#include "plat_text.h"
#include "tool_dialogs_fixture.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_mill_dlg.h"

namespace {

constexpr UINT kStraightButton = 1722, kDoubleStepButton = 1725, kCombinedButton = 2593;
constexpr UINT kTextHolderNumber = 40035;
constexpr int kHolderOneRow = 4; // T1, T2, T3, holder 0, holder 1

class ToolHolder : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx"}, L"job.prjx");
    }
    // The holder's kind and five dimensions as the engine holds them; empty without it.
    static std::vector<double> holderValues(long number)
    {
        if (guiSetNextHolderItem(0, 3, number) != 0)
            return {};
        tagGUIPackParams kind{};
        guiGetCurHolderlistData(0xB, &kind, nullptr);
        tagGUIPackParams dims{};
        dims.ints[3] = kind.ints[2];
        guiGetCurHolderlistData(0x4, &dims, nullptr);
        return {static_cast<double>(kind.ints[2]), dims.dbls[0], dims.dbls[1], dims.dbls[2], dims.dbls[3], dims.dbls[4]};
    }
    static std::vector<std::wstring> shownValues(CToolHolder& editor, std::vector<std::wstring>* labels)
    {
        std::vector<std::wstring> values;
        for (UINT i = 0; i < CToolHolderParam::kValues; ++i)
            if (editor.IsShown(CToolHolderParam::kFirstValue + i)) {
                values.push_back(editor.Control(CToolHolderParam::kFirstValue + i).text);
                labels->push_back(editor.Control(CToolHolderParam::kFirstLabel + i).text);
            }
        return values;
    }
};

// Each single kind shows the fields of its dimensions with a new holder's values; the
// straight holder saved as number 5 with a larger diameter is in the engine and the list.
TEST_F(ToolHolder, ANewHolderShowsItsKindsFieldsAndIsStored)
{
    struct Case {
        UINT button;
        std::vector<std::wstring> labels, values;
    };
    const Case cases[] = {
        {kStraightButton, {L"Diameter 1", L"Length 1"}, {L"40.0", L"100.0"}},
        {kDoubleStepButton, {L"Diameter 1", L"Length 2", L"Length 1", L"Diameter 3", L"Diameter 2"}, {L"40.0", L"50.0", L"50.0", L"60.0", L"50.0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> labels, values;
        long preview = -1;
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
                values = shownValues(editor, &labels);
                preview = editor.Preview();
                if (c.button == kStraightButton) {
                    type(editor, CToolHolder::kNumber, L"5");
                    type(editor, CToolHolder::kName, L"shrink fit");
                    type(editor, CToolHolderParam::kFirstValue, L"50");
                    editor.FormClicked(CToolHolder::kSave);
                }
            });
            dialog.FormClicked(c.button);
            if (c.button == kStraightButton) {
                EXPECT_EQ(dialog.CellText(kHolderOneRow + 1, 0), L"5");
                EXPECT_EQ(dialog.CellText(kHolderOneRow + 1, 2), L"shrink fit");
            }
        });
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(values, c.values);
        EXPECT_GE(preview, 0) << "the holder is previewed";
    }
    EXPECT_EQ(holderValues(5), (std::vector<double>{100001, 50, 100, 0, 0, 0}));
    EXPECT_EQ(frame_.m_nToolDataModified, 1);
}

// Holder 1 opened from its row shows its stored size; made longer, the tool on it (T1)
// has the longer length with holder.
TEST_F(ToolHolder, AHolderChangedFromItsRowReachesTheToolsOnIt)
{
    std::vector<std::wstring> labels, values, projection;
    openToolSetting([&](CToolSetting& dialog) {
        projection.push_back(dialog.CellText(0, 4));
        playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
            values = shownValues(editor, &labels);
            type(editor, CToolHolderParam::kFirstValue + 1, L"80");
            editor.FormClicked(CToolHolder::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(kHolderOneRow);
        projection.push_back(dialog.CellText(0, 4));
    });
    EXPECT_EQ(values, (std::vector<std::wstring>{L"40.0", L"60.0"}));
    EXPECT_EQ(holderValues(1), (std::vector<double>{100001, 40, 80, 0, 0, 0}));
    ASSERT_EQ(projection.size(), 2u);
    EXPECT_DOUBLE_EQ(TxToolNumber(projection[1]) - TxToolNumber(projection[0]), 20.0);
}

// A number outside 0 to 99999999 is refused; one that another holder has asks, and No
// keeps that holder. Holder 0 may be given.
TEST_F(ToolHolder, HolderNumbersAreCheckedBeforeSaving)
{
    struct Case {
        const wchar_t* number;
        UINT message;
        bool stored;
    };
    const Case cases[] = {
        {L"-1", kTextHolderNumber, false},
        {L"100000000", kTextHolderNumber, false},
        {L"1", kTextInUse, false},
        {L"0", kTextInUse, true},
    };
    boxes_.answers[kTextInUse] = IDNO;
    for (const Case& c : cases) {
        boxes_.shown.clear();
        boxes_.texts.clear();
        if (c.stored)
            boxes_.answers[kTextInUse] = IDYES;
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
                type(editor, CToolHolder::kNumber, c.number);
                type(editor, CToolHolderParam::kFirstValue, L"33");
                editor.FormClicked(CToolHolder::kSave);
            });
            dialog.FormClicked(kStraightButton);
        });
        const std::vector<std::wstring> shown = messageTexts(c.message);
        ASSERT_EQ(shown.size(), 1u) << platToUtf8(c.number);
        if (c.message == kTextInUse) // the question says what the number is
            EXPECT_EQ(shown[0], L"Holder " + std::wstring(c.number) + L" is in use already. Overwrite it?");
    }
    EXPECT_EQ(holderValues(1), (std::vector<double>{100001, 40, 60, 0, 0, 0})) << "No kept holder 1";
    EXPECT_EQ(holderValues(0).at(1), 33.0) << "holder 0 overwritten after Yes";
}

// A combined holder lists the job's holders; without pieces it is refused before the
// question whether to overwrite the holder of its number; with holders 1 and 0 as its
// pieces it is stored as number 7, and the list shows at once the sizes of its stack: the
// file holds no holder 0, so that one is the default holder D40 L100.
TEST_F(ToolHolder, ACombinedHolderIsBuiltFromTheChannelsHolders)
{
    int candidates = 0, piecesAfterAdd = 0;
    std::wstring length, diameter, firstPiece, listed, defaultListed;
    bool refusedEmpty = false;
    openToolSetting([&](CToolSetting& dialog) {
        defaultListed = dialog.CellText(kHolderOneRow - 1, 3);
        playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
            EXPECT_FALSE(editor.IsShown(CToolHolderParam::kFirstValue));
            candidates = editor.List(CToolHolderCombParam::kCandidates).GetItemCount();
            editor.FormClicked(CToolHolder::kSave); // under the number it starts with, 0
            refusedEmpty = holderValues(0).at(0) == 100001.0;
            type(editor, CToolHolder::kNumber, L"7");
            editor.List(CToolHolderCombParam::kCandidates).SelectItem(1);
            editor.FormClicked(CToolHolderCombParam::kAdd);
            piecesAfterAdd = editor.List(CToolHolderCombParam::kPieces).GetItemCount();
            firstPiece = editor.List(CToolHolderCombParam::kPieces).GetCellInfo(0, 0).strText;
            editor.List(CToolHolderCombParam::kCandidates).SelectItem(0);
            editor.FormClicked(CToolHolderCombParam::kAdd);
            length = editor.Control(CToolHolderCombParam::kTotalLength).text;
            diameter = editor.Control(CToolHolderCombParam::kLargestDiameter).text;
            editor.FormClicked(CToolHolder::kSave);
        });
        dialog.FormClicked(kCombinedButton);
        listed = dialog.CellText(kHolderOneRow + 1, 0) + L" " + dialog.CellText(kHolderOneRow + 1, 3);
    });
    EXPECT_EQ(candidates, 2) << "holders 0 and 1";
    EXPECT_TRUE(refusedEmpty) << "holder 0 is still the straight holder";
    EXPECT_TRUE(messageTexts(kTextInUse).empty()) << "a refused holder asks nothing";
    EXPECT_EQ(piecesAfterAdd, 1);
    EXPECT_EQ(firstPiece, L"1");
    EXPECT_EQ(length, L"160.0");
    EXPECT_EQ(diameter, L"40.0");
    EXPECT_EQ(defaultListed, L"D:40.0000  L:100.0000");
    EXPECT_EQ(listed, L"7 D:40.0000  L:160.0000") << "the diameter at the tool end, the length of the stack";
    ASSERT_EQ(holderValues(7).at(0), 100006.0);
    CHolderCombine& combine = CHolderCombine::GetInstance();
    combine.Init(0);
    EXPECT_EQ(combine.Set(7), 1);
    EXPECT_EQ(combine.GetParamCount(), 2);
    combine.Term();
}

} // namespace

// Edit holder in T1's editor opens the holder editor on holder 1, the holder of T1's holder
// field: its length changed there is the holder length T1's editor shows. With a number
// no holder has, it says so and opens nothing.
TEST_F(ToolHolder, TheMillingToolEditorEditsItsHolder)
{
    long edited = -1;
    std::wstring holderLength;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& holder) {
                edited = TxToolInteger(holder.Control(CToolHolder::kNumber).text);
                type(holder, CToolHolderParam::kFirstValue + 1, L"80");
                holder.FormClicked(CToolHolder::kSave);
            });
            editor.FormClicked(CToolMill::kEditHolder);
            holderLength = editor.Control(CToolMill::kHolderLength).text;
            type(editor, CToolMill::kHolder, L"7");
            editor.FormClicked(CToolMill::kEditHolder);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(holderLength, L"80.0");
    EXPECT_EQ(holderValues(1), (std::vector<double>{100001, 40, 80, 0, 0, 0}));
    EXPECT_EQ(messageTexts(40036), (std::vector<std::wstring>{L"The channel has no holder of that number to edit."}));
}
