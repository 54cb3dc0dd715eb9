// The format editor played headless: the layout group follows the choice of delimited or
// fixed columns, the fields are added, retyped, moved and given formulas, a change of kind
// drops the fields, and OK reads every control back without validating.
#include <gtest/gtest.h>

#include <functional>

#include "modal_host.h"
#include "textinput/calculator_dlg.h"
#include "textinput/text_input_format_dlg.h"

namespace {

using D = CTextInputSettingDlg;

// Each test plays the editor through run and then compares the format read from editor_. Steps act
// on the controls as a user would, and fields are added or retyped by menu position, which entryOf
// looks up from the kind.
class FormatEditor : public ::testing::Test {
protected:
    void SetUp() override { AfxSetBackend(&backend_); }
    void TearDown() override { AfxSetBackend(nullptr); }
    // The editor on the format, played by steps; true when it ended with OK.
    bool run(int32_t kind, const TextInputFormat& format, const std::function<void(D&)>& steps, D** out = nullptr)
    {
        // Unlike the calculator's responder this one has no refusal path: OnOK and IDOK follow
        // whatever the steps typed.
        backend_.AddResponder(D::IDD, [&](CDialogEx& dialog) {
            auto& editor = dynamic_cast<D&>(dialog);
            steps(editor);
            editor.OnOK();
            return IDOK;
        });
        // Kept in a member so that Format() and Kind() can be read after the dialog has ended. A
        // second run replaces the editor, so results of the first must be checked before it.
        editor_ = std::make_unique<D>(kind, format, vocabulary_);
        if (out)
            *out = editor_.get();
        return editor_->DoModal() == IDOK;
    }
    static int entryOf(D& editor, int32_t kind)
    {
        // Held in a local so that begin and end belong to the same list. A kind that is not in the
        // menu yields the list's size, one past the last entry; for offsets, kItemOffsetLength
        // yields 2.
        const auto kinds = editor.MenuKinds();
        return static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
    }
    HeadlessBackend backend_;
    // Declared before editor_ and so destroyed after it, since the editor is constructed with it.
    CTextInputManager vocabulary_;
    std::unique_ptr<D> editor_;
};

// Both runs start from the same format: the first switches to fixed columns, the second stays
// delimited and changes the delimiter and quotation.
TEST_F(FormatEditor, OkReadsTheLayoutBackAndTheQuotationChoiceSurvives)
{
    TextInputFormat format;
    format.name = L"Presetter";
    format.quotation = 0;
    format.delimiter = 1;
    ASSERT_TRUE(run(kTextInputOffset, format, [](D& editor) {
        EXPECT_EQ(editor.Control(D::kQuotation).selection, D::kNoQuote);
        EXPECT_TRUE(editor.Control(D::kComma).checked);
        EXPECT_EQ(editor.Control(D::kHeaderLine).text, L"1");
        EXPECT_FALSE(editor.Control(D::kUseHeader).enabled) << "delimited: no header line";
        // Swaps the groups: the delimiter and quotation controls go grey and the header tick box
        // becomes available.
        editor.FormClicked(D::kFixedWidth);
        EXPECT_FALSE(editor.Control(D::kTab).enabled);
        EXPECT_FALSE(editor.Control(D::kQuotation).enabled);
        EXPECT_TRUE(editor.Control(D::kUseHeader).enabled);
        EXPECT_FALSE(editor.Control(D::kHeaderLine).enabled) << "until the header line is ticked";
        editor.FormClicked(D::kUseHeader);
        EXPECT_TRUE(editor.Control(D::kHeaderLine).enabled);
        editor.FormTyped(D::kHeaderLine, L"3");
        // The leading number is what counts, so this is read back as 4.
        editor.FormTyped(D::kStartLine, L"4 lines");
        editor.FormTyped(D::kName, L"");
    }));
    // Starting from a copy also checks that the quotation and delimiter are kept, although their
    // controls were disabled when OK was pressed.
    TextInputFormat expected = format;
    expected.name = L"";
    expected.fixedWidth = 1;
    expected.headerLine = 3;
    expected.startLine = 4;
    EXPECT_EQ(editor_->Format(), expected) << "an empty name is taken as it is";

    ASSERT_TRUE(run(kTextInputOffset, format, [](D& editor) {
        // Choosing the blank replaces the comma, delimiter 1 becoming 2, and ticks the merge box
        // without a separate click.
        editor.FormClicked(D::kBlank);
        EXPECT_TRUE(editor.Control(D::kMerge).checked) << "blanks count as one run";
        editor.FormSelected(D::kQuotation, D::kApostrophe);
        editor.FormTyped(D::kStartLine, L"x");
    }));
    EXPECT_EQ(editor_->Format().delimiter, 2);
    EXPECT_EQ(editor_->Format().mergeDelimiters, 1);
    EXPECT_EQ(editor_->Format().quotation, L'\'');
    EXPECT_EQ(editor_->Format().startLine, 0) << "no number: 0, accepted";
    EXPECT_EQ(editor_->Format().headerLine, 0) << "delimited text keeps no header line";
}

TEST_F(FormatEditor, FieldsAreAddedRetypedMovedAndGivenFormulas)
{
    // Registered before the editor runs, because EditFormula opens the calculator from within the
    // editor's own steps.
    backend_.AddResponder(CCalculator::IDD, [](CDialogEx& dialog) {
        auto& calc = dynamic_cast<CCalculator&>(dialog);
        // The formula is still empty here, so the result shown is the test value, without
        // decimals.
        EXPECT_EQ(calc.Control(CCalculator::kResult).text, L"100") << "an integer field's formula in whole numbers";
        for (wchar_t key : std::wstring(L"X/2"))
            calc.Enter(key);
        calc.OnOK();
        return IDOK;
    });
    ASSERT_TRUE(run(kTextInputOffset, TextInputFormat{}, [this](D& editor) {
        EXPECT_EQ(editor.MenuKinds(), (std::vector<int32_t>{kItemDummy, kItemOffsetNumber, kItemOffsetLength, kItemOffsetDia}));
        // The three additions give length, skipped, diameter in rows 0 to 2.
        editor.OnMenu(D::kAdd, entryOf(editor, kItemOffsetLength));
        editor.OnMenu(D::kAdd, entryOf(editor, kItemDummy));
        editor.OnMenu(D::kAdd, entryOf(editor, kItemOffsetDia));
        EXPECT_EQ(editor.CurrentItem(), 2) << "the new field is chosen";
        // The selection travels with the field: two moves down give skipped, diameter, length with
        // row 2 chosen, and the third changes nothing.
        editor.List(D::kItems).SelectItem(0);
        editor.FormClicked(D::kMoveDown);
        editor.FormClicked(D::kMoveDown);
        EXPECT_EQ(editor.CurrentItem(), 2);
        editor.FormClicked(D::kMoveDown);
        EXPECT_EQ(editor.CurrentItem(), 2) << "the last field stays last";
        editor.List(D::kItems).SelectItem(0);
        // Row 0 is already at the top, so the skipped field stays there and is the one retyped
        // next.
        editor.FormClicked(D::kMoveUp);
        editor.OnMenu(D::kRetype, entryOf(editor, kItemOffsetNumber)); // the skipped field becomes the number
        editor.EditFormula(0);
        // Column 1 of the list holds the formula.
        EXPECT_EQ(editor.List(D::kItems).GetCellInfo(0, 1).strText, L"X/2");
        editor.EditFormula(1); // the diameter's formula: the calculator is not scripted again
    }));
    // The order confirms the moves, and the empty formula of the diameter shows that the
    // unanswered calculator left it as it was.
    EXPECT_EQ(editor_->Format().items,
              (std::vector<TextInputItem>{{kItemOffsetNumber, L"X/2"}, {kItemOffsetDia, L""}, {kItemOffsetLength, L""}}));
}

TEST_F(FormatEditor, RetypingToASkippedFieldDropsItsFormulaAndAChangeOfKindDropsTheFields)
{
    TextInputFormat format;
    format.items = {{kItemOffsetNumber, L"X+1"}, {kItemOffsetLength, L"X*2"}};
    ASSERT_TRUE(run(kTextInputOffset, format, [this](D& editor) {
        editor.List(D::kItems).SelectItem(1);
        // Row 1 loses X*2 along with its kind.
        editor.OnMenu(D::kRetype, entryOf(editor, kItemDummy));
        EXPECT_EQ(editor.List(D::kItems).GetCellInfo(1, 1).strText, L"");
        // Deleting the last row moves the choice to the one before it, row 0.
        editor.FormClicked(D::kDelete);
        EXPECT_EQ(editor.CurrentItem(), 0);
    }));
    EXPECT_EQ(editor_->Format().items, (std::vector<TextInputItem>{{kItemOffsetNumber, L"X+1"}}));

    // Starts again from the two-field format, so the empty list at the end comes from the change
    // of kind and not from the deletion above.
    ASSERT_TRUE(run(kTextInputOffset, format, [](D& editor) {
        editor.FormSelected(D::kKind, 1);
        EXPECT_EQ(editor.MenuKinds().size(), 11u) << "the skip, the number and nine axes";
    }));
    EXPECT_EQ(editor_->Kind(), kTextInputCoord);
    EXPECT_TRUE(editor_->Format().items.empty());
}

// No dialog is opened, so this needs neither the fixture nor a backend.
TEST(TextInputSummary, NamesTheFieldsTheLayoutAndTheFirstLine)
{
    CTextInputManager vocabulary;
    TextInputFormat format;
    format.items = {{kItemOffsetNumber, L""}, {kItemDummy, L""}, {kItemOffsetLength, L""}};
    format.delimiter = 1;
    format.startLine = 2;
    EXPECT_EQ(TxTextInputSummary(format, vocabulary), L"Number (skip) Length offset (comma-separated) / First data line : 2");
    // The delimiter is still 1, yet the summary names fixed columns: fixedWidth takes precedence.
    format.fixedWidth = 1;
    format.items.clear();
    // With no fields the space before the layout remains, so the text begins with a blank.
    EXPECT_EQ(TxTextInputSummary(format, vocabulary), L" (fixed columns) / First data line : 2");
}

} // namespace
