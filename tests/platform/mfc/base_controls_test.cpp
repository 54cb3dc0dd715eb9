// The dialog base, the expression evaluator behind numeric input, the edits and the combo
// boxes, played headless as a user would: typing, Enter, focus loss, enabling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tx_combo_box.h"
#include "tx_dialog.h"
#include "tx_edit.h"
#include "string_table.h"
#include "tx_expression.h"
#include "win_app.h"

namespace {

// A dialog that records the control ids each message brings.
class CRecordingDialog : public TxDynamic<CRecordingDialog, CTxDialog, "CRecordingDialog"> {
public:
    explicit CRecordingDialog(UINT templateId = 0) : TxDynamic(templateId) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_EDIT_COMMIT || message == UM_COMBO_COMMIT || message == UM_EDIT_CONTEXTMENU ||
            message == WM_COMMAND)
            seen.push_back({message, static_cast<UINT>(wParam)});
        return CTxDialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override { ++oks; }
    struct Seen {
        UINT message, id;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    int oks = 0;
};

BOOL pressKey(CControlWnd& control, WPARAM key)
{
    MSG msg{control.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
    if (control.PreTranslateMessage(&msg))
        return TRUE;
    // a key the control leaves goes to the dialog: Enter presses the default button
    if (auto* dialog = DynamicDownCast<CDialogEx>(control.GetParent()); dialog && key == VK_RETURN)
        dialog->OnOK();
    return FALSE;
}

TEST(TxExpression, EvaluatesTheFourOperatorsGroupingFromTheLeft)
{
    struct Case {
        const wchar_t* text;
        int parses;
        int calculates;
        double value;
    } cases[] = {
        {L"1+2*3", 1, 1, 7},        {L"8-3-2", 1, 1, 3},      {L"8/4/2", 1, 1, 1},     {L"(1+2)*3", 1, 1, 9},
        {L"-5", 1, 1, -5},          {L"2*-3", 1, 1, -6},      {L"((1+2))", 0, 0, 0},   {L"2*((3))", 0, 0, 0},
        {L"1/0", 1, 0, 0},          {L"1/0.00000000001", 1, 0, 0}, {L"1/0.0000001", 1, 1, 1e7},
        {L"", 1, 1, 0},             {L"1e-5", 0, 0, 0},       {L"1\t+2", 0, 0, 0},     {L" 1 + 2 ", 1, 1, 3},
        {L"2*(3", 0, 0, 0},         {L"1)+(2", 0, 0, 0},      {L"(1)+(2)", 1, 1, 3},   {L"1.2.3", 1, 1, 1.2},
        // a sign where an operand begins belongs to that operand
        {L"(1+2)*-3", 1, 1, -9},    {L"1--3", 1, 1, 4},       {L"-2*3", 1, 1, -6},     {L"-(1+2)", 1, 1, -3},
        {L"6/-2-1", 1, 1, -4},      {L"2*(-3+1)", 1, 1, -4},  {L"+4", 1, 1, 4},        {L"2*-", 1, 1, 0},
    };
    for (const Case& c : cases) {
        CTxExpression expression;
        EXPECT_EQ(expression.Parse(c.text), c.parses) << c.text;
        double value = -99;
        EXPECT_EQ(expression.Calculate(&value), c.calculates) << c.text;
        if (c.calculates)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99) << c.text << ": a failure leaves the result unwritten";
    }
}

TEST(TxExpression, OnlyTheFirstVariableGetsTheValue)
{
    CTxExpression first;
    first.m_names = {L"x", L"X"};
    ASSERT_EQ(first.Parse(L"x*2"), 1);
    double value = 0;
    EXPECT_EQ(first.CalculateWithValue(4, &value), 1);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(first.Calculate(&value), 0) << "no value without one";

    CTxExpression second;
    second.m_names = {L"X", L"x"};
    ASSERT_EQ(second.Parse(L"x*2"), 1);
    EXPECT_EQ(second.CalculateWithValue(4, &value), 0);
    EXPECT_EQ(second.Parse(L"y*2"), 0) << "an unknown name";
    EXPECT_EQ(second.CalculateWithValue(4, &value), 0) << "a failed parse leaves it unparsed";
}

class BaseControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(kTemplate, nullptr)); }
    template <class Control>
    void create(Control& control, UINT id, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        ASSERT_TRUE(control.Create(style, {10, 10, 110, 30}, &dialog, id));
    }
    static constexpr UINT kTemplate = 799;
    CRecordingDialog dialog{kTemplate};
};

TEST_F(BaseControls, ANumericEditShowsTheValueOfWhatWasTypedWhenCommitted)
{
    struct Case {
        int mode, decimals, trim;
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {1, 4, 0, L"2*(3+4)", L"14.0000"}, {1, 4, 1, L"2*(3+4)", L"14.0"}, {1, 4, 1, L"2.5", L"2.5"},
        {1, 4, 1, L"3", L"3.0"},           {1, 4, 0, L"-0.00001", L"0.0000"}, {1, 4, 0, L"-0.0001", L"-0.0001"},
        {2, 4, 0, L"2.5", L"3"},           {2, 4, 0, L"-2.5", L"-3"},       {1, 2, 0, L"1/3", L"0.33"},
        {1, 4, 0, L"2*(3", L"2*(3"},       {1, 4, 0, L"1/0", L"1/0"},       {0, 4, 0, L"2*(3+4)", L"2*(3+4)"},
        {1, 4, 0, L"abc", L"abc"},
    };
    for (const Case& c : cases) {
        CTxEdit edit;
        create(edit, 1500);
        edit.m_nNumericMode = c.mode;
        edit.m_nDecimals = c.decimals;
        edit.m_bTrimZeros = c.trim;
        dialog.seen.clear();
        edit.TypeText(c.typed);
        EXPECT_TRUE(pressKey(edit, VK_RETURN)) << c.typed << ": Enter is taken";
        EXPECT_EQ(edit.GetWindowText(), c.shown) << c.typed;
        EXPECT_FALSE(edit.GetModify());
        const std::vector<CRecordingDialog::Seen> once{{UM_EDIT_COMMIT, 1500}};
        EXPECT_EQ(dialog.seen, once) << c.typed << ": the owner hears of it, evaluated or not";
        EXPECT_EQ(dialog.oks, 0);
    }
}

TEST_F(BaseControls, AnEditCommitsOnceAChangeOnEnterOrFocusLoss)
{
    CTxEdit edit;
    create(edit, 1501);
    edit.m_nNumericMode = 1;
    edit.TypeText(L"1+1");
    pressKey(edit, VK_RETURN);
    pressKey(edit, VK_RETURN); // nothing typed since
    EXPECT_EQ(dialog.seen.size(), 1u);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6) << "the caret after 2.0000";
    EXPECT_EQ(edit.CaretInView(), 6);

    edit.TypeText(L"3*3");
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(edit.GetWindowText(), L"9.0000") << "focus loss commits like Enter";
    EXPECT_EQ(dialog.seen.size(), 2u);

    // the owner, when there is one, hears of it instead of the parent
    CRecordingDialog owner;
    edit.SetOwner(&owner);
    edit.TypeText(L"4");
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(dialog.seen.size(), 2u);

    // the format is made once: later decimals do not change it until it is emptied
    edit.m_nDecimals = 2;
    std::wstring shown;
    edit.FormatValue(1.0, shown);
    EXPECT_EQ(shown, L"1.0000");
    edit.m_strFormat.clear();
    edit.FormatValue(1.0, shown);
    EXPECT_EQ(shown, L"1.00");
}

TEST_F(BaseControls, AnEditThatLeavesEnterToTheDialogCommitsOnlyOnFocusLoss)
{
    CTxEdit edit;
    create(edit, 1502);
    edit.m_bNoEnterCommit = 1;
    edit.TypeText(L"text");
    EXPECT_FALSE(pressKey(edit, VK_RETURN));
    EXPECT_EQ(dialog.oks, 1) << "the default button fired";
    EXPECT_TRUE(dialog.seen.empty());
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(dialog.seen.size(), 1u);
}

TEST_F(BaseControls, APathEditKeepsTheEndOfThePathInView)
{
    const std::wstring path = L"/home/user/projects/deep/folder/job.prjx";
    struct Case {
        int noScroll, caretToEnd, caret, inView;
    } cases[] = {{0, 1, 40, 40}, {1, 1, 40, -1}, {0, 0, 0, -1}};
    for (const Case& c : cases) {
        CTxFilePathEdit edit;
        create(edit, 1503);
        edit.m_bNoScroll = c.noScroll;
        edit.m_bCaretToEnd = c.caretToEnd;
        edit.SetText(path.c_str());
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(edit.GetWindowText(), path);
        EXPECT_EQ(start, c.caret);
        EXPECT_EQ(end, c.caret);
        EXPECT_EQ(edit.CaretInView(), c.inView);
    }
}

TEST_F(BaseControls, APopupEditShowsItsOwnMenuToItsParentOrTheStandardOne)
{
    TxSetMenuResources([](UINT id, std::vector<TxPopupMenu>* submenus) {
        if (id == 606)
            submenus->push_back({L"Point", {{33100, L"Origin"}, {33101, L"Pick"}}});
        return id == 606 || id == 607; // 607 is there but has no submenu
    });
    TxSetMenuTracker([](const TxPopupMenu& menu, int, int) { return menu.commands.back().first; });
    struct Case {
        uint16_t menuId;
        int standard;
        std::vector<CRecordingDialog::Seen> seen;
    } cases[] = {
        {0, 1, {}},
        {605, 1, {}},
        {607, 1, {}},
        {606, 0, {{UM_EDIT_CONTEXTMENU, 1504}, {WM_COMMAND, 33101}}},
    };
    for (const Case& c : cases) {
        CTxPopupEdit edit;
        create(edit, 1504);
        edit.m_nMenuId = c.menuId;
        dialog.seen.clear();
        edit.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(200, 300));
        EXPECT_EQ(edit.StandardMenus(), c.standard) << c.menuId;
        EXPECT_EQ(dialog.seen, c.seen) << c.menuId;
    }
    TxSetMenuResources(nullptr);
    TxSetMenuTracker(nullptr);
}

// A menu the program entered: each sub-menu with its title and entries in the texts of the
// string table; the test hook still answers first for the ids it knows; a command taken out.
TEST(MenuResources, AnEnteredMenuGivesItsSubMenusInTheStringTablesTexts)
{
    static constexpr TxStringEntry strings[] = {{64001, L"Pairs"}, {64002, L"One"}, {64003, L"Two"}};
    static constexpr TxMenuEntry first[] = {{33175, 64002}, {33176, 64003}};
    static constexpr TxMenuEntry second[] = {{33180, 64002}};
    static constexpr TxSubMenu subs[] = {{64001, first}, {0, second}};
    static constexpr TxMenuResource menus[] = {{64000, subs}};
    AfxAddStrings(strings);
    AfxAddMenus(menus);

    TxPopupMenu menu;
    ASSERT_TRUE(TxLoadSubMenu(64000, 0, &menu));
    EXPECT_EQ(menu.title, L"Pairs");
    EXPECT_EQ(menu.commands, (std::vector<std::pair<UINT, std::wstring>>{{33175, L"One"}, {33176, L"Two"}}));
    EXPECT_TRUE(TxRemoveMenuCommand(menu, 33175));
    EXPECT_FALSE(TxRemoveMenuCommand(menu, 33175)) << "already out";
    EXPECT_EQ(menu.commands, (std::vector<std::pair<UINT, std::wstring>>{{33176, L"Two"}}));
    ASSERT_TRUE(TxLoadSubMenu(64000, 1, &menu));
    EXPECT_EQ(menu.title, L"");
    EXPECT_FALSE(TxLoadSubMenu(64000, 2, &menu)) << "past the sub-menus";
    EXPECT_FALSE(TxLoadSubMenu(64000, -1, &menu));
    EXPECT_FALSE(TxLoadMenu(64009, nullptr)) << "never entered";

    TxSetMenuResources([](UINT id, std::vector<TxPopupMenu>* submenus) {
        if (id != 64000)
            return false;
        submenus->push_back({L"Hook", {}});
        return true;
    });
    ASSERT_TRUE(TxLoadSubMenu(64000, 0, &menu));
    EXPECT_EQ(menu.title, L"Hook");
    TxSetMenuResources(nullptr);
}

TEST_F(BaseControls, AComboBoxCommitsOnEnterAndFocusLossAsItsStyleSays)
{
    struct Case {
        DWORD style;
        bool dropped;
        BOOL taken;
    } cases[] = {
        {CBS_DROPDOWN, false, TRUE}, {CBS_DROPDOWN, true, FALSE},    {CBS_DROPDOWNLIST, true, TRUE},
        {CBS_SIMPLE, true, TRUE},    {CBS_DROPDOWNLIST, false, TRUE},
    };
    for (const Case& c : cases) {
        CTxComboBox combo;
        create(combo, 2189, WS_CHILD | WS_VISIBLE | c.style);
        combo.ShowDropDown(c.dropped);
        dialog.seen.clear();
        EXPECT_EQ(pressKey(combo, VK_RETURN), c.taken) << c.style << " " << c.dropped;
        combo.SendMessage(WM_KILLFOCUS);
        const std::vector<CRecordingDialog::Seen> twice{{UM_COMBO_COMMIT, 2189}, {UM_COMBO_COMMIT, 2189}};
        EXPECT_EQ(dialog.seen, twice);
    }
}

TEST_F(BaseControls, ADisabledComboBoxKeepsItsTextReadable)
{
    CTxReadOnlyComboBox plain;
    create(plain, 2190, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN);
    plain.AddString(L"mm");
    plain.SetCurSel(0);
    plain.EnableWindow(FALSE);
    ASSERT_NE(plain.EditPart(), nullptr);
    EXPECT_TRUE(plain.EditPart()->IsWindowEnabled());
    EXPECT_TRUE(plain.EditPart()->IsReadOnly());
    EXPECT_EQ(plain.EditPart()->GetWindowText(), L"mm");
    plain.EnableWindow(TRUE);
    EXPECT_FALSE(plain.EditPart()->IsReadOnly());

    CTxComboBox program; // the program's combo box follows the same rule
    create(program, 2191, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN);
    program.EnableWindow(FALSE);
    EXPECT_TRUE(program.EditPart()->IsWindowEnabled());
    EXPECT_TRUE(program.EditPart()->IsReadOnly());
}

TEST_F(BaseControls, AReadOnlyCopyShowsTheSelectionInPlaceOfTheList)
{
    struct Case {
        std::vector<const wchar_t*> items;
        int selected;
        const wchar_t* shown;
    } cases[] = {{{L"2"}, 0, L""}, {{L"2", L"3", L"4"}, 2, L"4"}, {{L"2", L"3"}, -1, L""}};
    for (const Case& c : cases) {
        CTxComboBox combo;
        create(combo, 2189, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST);
        for (const wchar_t* item : c.items)
            combo.AddString(item);
        combo.SetCurSel(c.selected);
        combo.SetFont(7);
        combo.MakeReadOnly();
        combo.MakeReadOnly(); // again: the earlier copy goes
        const CTxReadOnlyComboBox* copy = combo.ReadOnlyCopy();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetDlgCtrlID(), 12189u);
        EXPECT_EQ(copy->GetStyle() & CBS_DROPDOWNLIST, CBS_DROPDOWN);
        EXPECT_EQ(copy->GetCount(), 1);
        ASSERT_NE(copy->EditPart(), nullptr);
        EXPECT_EQ(copy->EditPart()->GetWindowText(), c.shown);
        EXPECT_TRUE(copy->EditPart()->IsReadOnly());
        EXPECT_FALSE(copy->IsWindowEnabled());
        EXPECT_EQ(copy->GetFont(), 7);
        EXPECT_EQ(copy->GetRect(), (CRect{10, 10, 110, 10 + combo.GetItemHeight(-1)}));
        EXPECT_EQ(copy->GetParent(), &dialog);
        EXPECT_FALSE(combo.IsWindowVisible());
        EXPECT_FALSE(combo.IsWindowEnabled());
    }
    // other styles are only disabled
    CTxComboBox writable;
    create(writable, 2192, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN);
    writable.MakeReadOnly();
    EXPECT_EQ(writable.ReadOnlyCopy(), nullptr);
    EXPECT_TRUE(writable.IsWindowVisible());
    EXPECT_FALSE(writable.IsWindowEnabled());
}

TEST(TxDialog, TheContextHelpButtonAsksForTheTemplatesTopic)
{
    CWinApp app(L"txshell");
    struct Case {
        UINT templateId;
        UINT_PTR context;
    } cases[] = {{799, 0x2031F}, {0, 0}};
    for (const Case& c : cases) {
        CTxDialog dialog(c.templateId);
        CRecordingDialog parent;
        ASSERT_TRUE(dialog.Create(c.templateId, &parent));
        EXPECT_EQ(dialog.m_pParentWnd, &parent);
        EXPECT_EQ(dialog.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP, 0), 1);
        ASSERT_FALSE(app.HelpRequests().empty());
        EXPECT_EQ(app.HelpRequests().back().data, c.context);
        EXPECT_EQ(app.HelpRequests().back().command, HH_HELP_CONTEXT);
    }
    const size_t asked = app.HelpRequests().size();
    CTxDialog named;
    ASSERT_TRUE(named.Create(L"IDD_SELECT_ITEM", nullptr));
    EXPECT_EQ(named.GetTemplateName(), L"IDD_SELECT_ITEM");
    EXPECT_FALSE(named.Create(L"IDD_SELECT_ITEM", nullptr)) << "it has its window already";
    named.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP + 1, 0);
    EXPECT_EQ(app.HelpRequests().size(), asked) << "other system commands are not help";
}

} // namespace
