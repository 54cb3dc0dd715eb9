// The simulation page on its own: which bits each edition lets the user change, the rules
// that tie the boxes together, and the values exchanged with the engine's block.
#include "options/options_sim_page.h"
#include "app/txshell_app.h"
#include "plat_text.h"

#include <gtest/gtest.h>

namespace {

// The page as the sheet opens it: loaded, then initialised.
struct OpenedPage {
    OpenedPage(DWORD edition, bool model, DWORD options, double first = 1.0) : page(edition, model)
    {
        tagGUIPackParams block{};
        block.ints[0] = static_cast<int32_t>(options);
        block.dbls[0] = first;
        page.LoadParams(block);
        page.OnInitDialog();
    }
    CSimSetting page;
};

TEST(SimulationPage, EachEditionOffersItsOwnBits)
{
    const struct {
        const char* name;
        DWORD edition;
        bool model;
        DWORD removed;
        bool resolutionButton;
    } cases[] = {
        {"Pelmor", kEditionPelmor, true, 0x10002CE, false},
        {"Dravik", kEditionDravik, true, 0x11000008, false},
        {"Kestal with a model", kEditionKestal, true, 0x11000200, false},
        {"Kestal without a model", kEditionKestal, false, 0x17800200, false},
        {"Brenmo", kEditionBrenmo, true, 0x17800200, false},
        {"Qor", kEditionQor, true, 0x208, true},
        {"RX5 without a model", kEditionRx5, false, 0x800208, true},
    };
    for (const auto& c : cases) {
        OpenedPage opened(c.edition, c.model, 0xFFFFFFFF);
        CSimSetting& page = opened.page;
        EXPECT_EQ(page.ValidMask(), ~c.removed) << c.name;
        EXPECT_EQ(page.Control(CSimSetting::kToleranceButton).enabled, c.resolutionButton) << c.name;
        EXPECT_EQ(page.Control(2205).enabled, (c.removed & 0x800000) == 0) << c.name;
        tagGUIPackParams block{};
        page.SaveParams(block);
        EXPECT_EQ(static_cast<DWORD>(block.ints[1]), ~c.removed) << c.name << ": the engine applies only these";
    }
}

TEST(SimulationPage, KestalWithoutAModelKeepsTheMachineChecksOff)
{
    OpenedPage opened(kEditionKestal, false, 0x2000000 | 0x4000000);
    for (UINT id : {2394u, 2395u, static_cast<UINT>(CSimSetting::kFirstValue)})
        EXPECT_FALSE(opened.page.Control(id).enabled) << id;
}

TEST(SimulationPage, UntickingCuttingClearsWhatDependsOnIt)
{
    constexpr DWORD cutting = 0x2, dependent = 0x4 | 0x8 | 0x40 | 0x80 | 0x1000000 | 0x10000000;
    OpenedPage opened(kEditionQor, true, cutting | dependent | 0x1);
    CSimSetting& page = opened.page;
    page.FormClicked(1122);
    for (UINT id : {1123u, 1124u, 1127u, 1128u, 2312u, 2457u})
        EXPECT_FALSE(page.Control(id).checked) << id;
    EXPECT_FALSE(page.Control(1123).enabled);
    EXPECT_TRUE(page.Control(1121).checked) << "an independent box stays";

    // the stock check needs cutting: ticking it ticks cutting again
    page.FormClicked(1127);
    EXPECT_TRUE(page.Control(1122).checked);
    EXPECT_TRUE(page.Control(1128).enabled);
}

TEST(SimulationPage, CompensationGovernsItsOwnBoxes)
{
    OpenedPage opened(kEditionQor, true, 0x10 | 0x20);
    CSimSetting& page = opened.page;
    EXPECT_TRUE(page.Control(1126).enabled);
    page.FormClicked(1125);
    EXPECT_FALSE(page.Control(1126).checked);
    for (UINT id : {1126u, 1948u, 1949u})
        EXPECT_FALSE(page.Control(id).enabled) << id;
}

TEST(SimulationPage, AFirstValueBelowTheLeastIsRaisedAndTheToleranceIsKept)
{
    CSimSetting page(kEditionQor, true);
    tagGUIPackParams block{};
    block.ints[0] = static_cast<int32_t>(CSimSetting::kToleranceBit);
    block.dbls[0] = 0.0;
    block.dbls[1] = 0.5;
    block.dbls[2] = 0.2;
    page.LoadParams(block);
    tagGUIPackParams saved{};
    page.SaveParams(saved);
    EXPECT_DOUBLE_EQ(saved.dbls[0], CSimSetting::kLeastValue);
    EXPECT_DOUBLE_EQ(saved.dbls[1], 0.5);
    EXPECT_DOUBLE_EQ(saved.dbls[2], 0.2);
    EXPECT_EQ(static_cast<DWORD>(saved.ints[0]), CSimSetting::kToleranceBit);
}

TEST(SimulationPage, OnlyANumberOfAtLeastTheLeastValueIsTaken)
{
    const struct {
        const wchar_t* text;
        bool taken;
        double value;
    } cases[] = {
        {L"0.01", true, 0.01}, {L" 2.5 ", true, 2.5}, {L"0.001", false, 0}, {L"-1", false, 0},
        {L"", false, 0},       {L"abc", false, 0},    {L"1.5mm", false, 0}, {L"nan", false, 0},
    };
    for (const auto& c : cases) {
        double value = -7;
        EXPECT_EQ(TxParseLeastValue(c.text, value), c.taken) << platToUtf8(c.text);
        EXPECT_DOUBLE_EQ(value, c.taken ? c.value : -7) << platToUtf8(c.text);
    }
}

} // namespace
