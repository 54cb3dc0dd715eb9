// The settings pages' colour button and bar: a button's own list keeps one entry per colour,
// it takes only what it offers, and a bar takes any real colour and marks it.
#include <gtest/gtest.h>

#include <vector>

#include "options/colour_button.h"
#include "cmd_target.h"

namespace {

constexpr COLORREF A = RGB(10, 20, 30), B = RGB(200, 100, 0), C = RGB(0, 0, 255);

TEST(ColourButton, TheOwnListKeepsOneEntryPerColourInTheOrderAdded)
{
    CTxColorButton button;
    for (COLORREF colour : {A, B, A, C, B})
        button.AddColor(colour);
    EXPECT_EQ(button.Colors(), (std::vector<COLORREF>{A, B, C}));
    TxFormControl control;
    button.SetColor(B);
    button.Show(control);
    EXPECT_EQ(control.palette, button.Colors());
    EXPECT_EQ(control.color, B);
    EXPECT_TRUE(control.otherText.empty()) << "no entry for other colours unless enabled";
    button.EnableOtherButton(L"Other colours...");
    button.SetColumnsNumber(5);
    button.Show(control);
    EXPECT_EQ(control.otherText, L"Other colours...");
    EXPECT_EQ(control.columns, 5);
}

TEST(ColourButton, AChoiceIsTakenOnlyWhenTheButtonOffersIt)
{
    const struct {
        const char* what;
        std::vector<COLORREF> list;
        bool automatic;
        bool other;
        COLORREF chosen;
        BOOL taken;
    } cases[] = {
        {"from its list", {A, B}, false, false, B, TRUE},
        {"not in its list", {A, B}, false, false, C, FALSE},
        {"not in its list, from the other-colours entry", {A, B}, false, true, C, TRUE},
        {"the colour shown already", {A, B}, false, false, A, FALSE},
        {"automatic without the entry", {A, B}, false, false, kTxAutomaticColour, FALSE},
        {"automatic with the entry", {A, B}, true, false, kTxAutomaticColour, TRUE},
        {"any colour without a list", {}, false, false, C, TRUE},
    };
    for (const auto& c : cases) {
        CTxColorButton button;
        for (COLORREF colour : c.list)
            button.AddColor(colour);
        if (c.automatic)
            button.EnableAutomaticButton(L"Automatic", RGB(255, 0, 0));
        if (c.other)
            button.EnableOtherButton(L"Other colours...");
        button.SetColor(A);
        EXPECT_EQ(button.TakeChoice(c.chosen), c.taken) << c.what;
        EXPECT_EQ(button.GetColor(), c.taken ? c.chosen : A) << c.what;
    }
}

// The popup is a popup menu hosting a bar of the button's offer: the colours of its first
// opening from then on, a second opening closes it, and a choice goes through its bar, which
// closes it whether the button took the colour or not.
TEST(ColourButton, ThePopupHostsABarOfTheOfferAndClosesOnAnyChoice)
{
    CTxColorButton button;
    button.AddColor(A);
    button.AddColor(B);
    button.SetColor(A);
    ASSERT_TRUE(button.OnShowColorPopup());
    ASSERT_NE(button.Popup(), nullptr);
    CTxColorBar& bar = *button.Popup()->GetMenuBar();
    EXPECT_EQ(bar.m_pParentButton, &button);
    EXPECT_EQ(bar.Content().colours, (std::vector<COLORREF>{A, B}));
    EXPECT_EQ(bar.GetColor(), A) << "the button's colour is marked";
    button.AddColor(C);
    TxFormControl control;
    button.Show(control);
    EXPECT_EQ(control.palette, (std::vector<COLORREF>{A, B})) << "added after the first opening: not offered";

    EXPECT_FALSE(button.OnShowColorPopup()) << "a second click closes it";
    EXPECT_EQ(button.Popup(), nullptr);

    const struct {
        const char* what;
        COLORREF chosen;
        BOOL changed;
        COLORREF after;
    } cases[] = {
        {"a colour it offers", B, TRUE, B},
        {"the colour shown", B, FALSE, B},
        {"a colour added too late", C, FALSE, B},
        {"automatic without the entry", kTxAutomaticColour, FALSE, B},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(button.OnShowColorPopup()) << c.what;
        EXPECT_EQ(button.TakeChoice(c.chosen), c.changed) << c.what;
        EXPECT_EQ(button.GetColor(), c.after) << c.what;
        EXPECT_EQ(button.Popup(), nullptr) << c.what << ": the popup closes";
    }
    button.FollowPopup(true);
    button.FollowPopup(false);
    EXPECT_EQ(button.Popup(), nullptr) << "closed without a choice";
    EXPECT_EQ(button.GetColor(), B);
}

TEST(ColourButton, APopupWithoutColoursOffersTheDefaultSetAndTheButtonsEntries)
{
    CTxColorButton button;
    button.EnableAutomaticButton(L"Automatic", RGB(255, 0, 0));
    button.SetColumnsNumber(4);
    button.m_bPopupTooltips = TRUE;
    ASSERT_TRUE(button.OnShowColorPopup());
    const TxColourGridContent& content = button.Popup()->GetMenuBar()->Content();
    EXPECT_EQ(content.colours, TxDefaultGridColours());
    EXPECT_EQ(content.automaticText, L"Automatic");
    EXPECT_EQ(content.automaticColour, RGB(255, 0, 0));
    EXPECT_EQ(content.columns, 4);
    EXPECT_TRUE(button.Popup()->GetMenuBar()->m_bCellTooltips);
    EXPECT_TRUE(button.TakeChoice(kTxAutomaticColour) == FALSE) << "automatic is shown already";
    ASSERT_TRUE(button.OnShowColorPopup());
    EXPECT_TRUE(button.TakeChoice(C)) << "without a list any colour";
}

TEST(ColourBar, AChosenColourIsMarkedAndAutomaticIsNotAColour)
{
    CTxColorBar bar;
    EXPECT_FALSE(bar.Create(0, 5, L"Other colours...")) << "a bar needs an id";
    ASSERT_TRUE(bar.Create(1180, 5, L"Other colours..."));
    EXPECT_EQ(bar.GetDlgCtrlID(), 1180u);
    EXPECT_EQ(bar.GetColumnsNumber(), 5);
    EXPECT_TRUE(bar.TakeChoice(C));
    EXPECT_EQ(bar.GetColor(), C);
    EXPECT_FALSE(bar.TakeChoice(kTxAutomaticColour));
    EXPECT_EQ(bar.GetColor(), C);
    TxFormControl control;
    control.palette = {A};
    control.text = L"Automatic";
    bar.Show(control);
    EXPECT_EQ(control.palette, TxDefaultGridColours()) << "the toolkit's cells";
    EXPECT_EQ(control.otherText, L"Other colours...");
    EXPECT_EQ(control.columns, 5);
    EXPECT_TRUE(control.text.empty()) << "no automatic entry";
    EXPECT_EQ(control.color, C);
}

TEST(ColourBar, AColourFromOutsideTheCellsIsShownBesideTheOtherColoursEntry)
{
    CTxColorBar bar;
    ASSERT_TRUE(bar.Create(1180, 5, L"Other colours..."));
    const COLORREF red = TxDefaultGridColours()[5];
    const COLORREF odd = A; // none of the grid's own
    bar.SetColor(red);
    int marked = 0;
    for (const CTxToolBarColorButton& cell : bar.Cells())
        marked += cell.m_bHighlight ? 1 : 0;
    EXPECT_EQ(marked, 1) << "the grid's own red cell";
    ASSERT_TRUE(bar.TakeChoice(odd));
    const CTxToolBarColorButton& outside = bar.Cells().back();
    EXPECT_TRUE(outside.m_bIsOtherColor && outside.m_bHighlight);
    EXPECT_EQ(outside.m_Color, odd);

    CTxColorBar grid;
    ASSERT_TRUE(grid.Create(1181, 5, L""));
    EXPECT_FALSE(grid.TakeChoice(odd)) << "without the other-colours entry only its own cells";
    EXPECT_TRUE(grid.TakeChoice(red));
}

// Answers the enable request of command 1180 as told, and takes command 1181.
class BarOwner : public TxDynamic<BarOwner, CCmdTarget, "BarOwner"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnUpdate<&BarOwner::OnUpdateFirst>(1180),
            msgmap::OnCommand<&BarOwner::OnSecond>(1181),
        };
        static constexpr TxMessageMap map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    void OnUpdateFirst(CCmdUI* ui) { ui->Enable(enableFirst); }
    void OnSecond() {}
    BOOL enableFirst = TRUE;
};

// A bar asks its owner for its state: the update handler's answer, else (when so asked)
// whether the owner takes the command, else disabled; a disabled bar is shown so and takes
// no colour.
TEST(ColourBar, ItsOwnersUpdateHandlerEnablesIt)
{
    const struct {
        UINT id;
        BOOL answer;
        BOOL disableIfNoHandler;
        bool enabled;
    } cases[] = {
        {1180, TRUE, FALSE, true},  {1180, FALSE, FALSE, false}, {1180, FALSE, TRUE, false},
        {1181, TRUE, TRUE, true},   // no update handler, but the command is taken
        {1181, TRUE, FALSE, false}, {1182, TRUE, TRUE, false}, // nothing takes it
    };
    for (const auto& c : cases) {
        BarOwner owner;
        owner.enableFirst = c.answer;
        CTxColorBar bar;
        ASSERT_TRUE(bar.Create(c.id, 5, L"Other colours..."));
        EXPECT_EQ(bar.OnUpdateCmdUI(owner, c.disableIfNoHandler) != FALSE, !c.enabled) << c.id << " changed";
        EXPECT_EQ(bar.IsEnabled() != FALSE, c.enabled) << c.id << " " << c.answer << " " << c.disableIfNoHandler;
        TxFormControl control;
        bar.Show(control);
        EXPECT_EQ(control.enabled, c.enabled) << c.id;
        EXPECT_EQ(bar.TakeChoice(C) != FALSE, c.enabled) << c.id;
    }
    BarOwner owner;
    CTxColorBar none;
    EXPECT_FALSE(none.OnUpdateCmdUI(owner, TRUE)) << "a bar without a command never changes";
    EXPECT_TRUE(none.IsEnabled());
}

} // namespace
