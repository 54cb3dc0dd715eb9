// The settings pages' colour button and bar: a button's own list keeps one entry per colour,
// it takes only what it offers, and a bar takes any real colour and marks it.
#include <gtest/gtest.h>

#include <vector>

#include "app/colour_button.h"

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
    EXPECT_EQ(control.palette, button.Colors()) << "the popup offers the list alone";
    EXPECT_EQ(control.color, B);
}

TEST(ColourButton, AChoiceIsTakenOnlyWhenTheButtonOffersIt)
{
    const struct {
        const char* what;
        std::vector<COLORREF> list;
        bool automatic;
        COLORREF chosen;
        BOOL taken;
    } cases[] = {
        {"from its list", {A, B}, false, B, TRUE},
        {"not in its list", {A, B}, false, C, FALSE},
        {"the colour shown already", {A, B}, false, A, FALSE},
        {"automatic without the entry", {A, B}, false, kTxAutomaticColour, FALSE},
        {"automatic with the entry", {A, B}, true, kTxAutomaticColour, TRUE},
        {"any colour without a list", {}, false, C, TRUE},
    };
    for (const auto& c : cases) {
        CTxColorButton button;
        for (COLORREF colour : c.list)
            button.AddColor(colour);
        if (c.automatic)
            button.EnableAutomaticButton(L"Automatic", RGB(255, 0, 0));
        button.SetColor(A);
        EXPECT_EQ(button.TakeChoice(c.chosen), c.taken) << c.what;
        EXPECT_EQ(button.GetColor(), c.taken ? c.chosen : A) << c.what;
    }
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
    EXPECT_TRUE(control.palette.empty()) << "the toolkit's cells and its entry for other colours";
    EXPECT_TRUE(control.text.empty()) << "no automatic entry";
    EXPECT_EQ(control.color, C);
}

} // namespace
