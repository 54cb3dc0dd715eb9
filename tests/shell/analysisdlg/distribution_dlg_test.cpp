// The feed and load band dialogs: thresholds not yet given are proposed in equal steps over
// the range, given ones are kept, and what the user types comes back as typed.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "analysisdlg/distribution_dlg.h"
#include "gui_view.h"
#include "tx_static.h"

namespace {

// One dialog opening: the range, the thresholds handed in and those the controls must show. A
// threshold of 0 means not given, and minimum is used for the feed dialog only.
struct Proposal {
    const char* name;
    bool feed;
    double minimum, maximum;
    std::array<double, 4> given, shown;
};

// Four thresholds cut the range into five steps: (600 - 100) / 5 = 100 gives 200 to 500. One given
// threshold is enough to stop the proposal, and the others then stay 0.
const Proposal kProposals[] = {
    {"feed range in five steps", true, 100, 600, {}, {200, 300, 400, 500}},
    {"load from nought in five steps", false, 0, 50, {}, {10, 20, 30, 40}},
    {"feed with some thresholds kept as given", true, 100, 600, {0, 250, 0, 0}, {0, 250, 0, 0}},
    {"load with some thresholds kept as given", false, 0, 50, {0, 0, 0, 45}, {0, 0, 0, 45}},
};

// Reads four controls whose ids follow each other from first. A text that does not start with a
// number makes stod throw, which fails the test.
std::array<double, 4> shownThresholds(CTxFormDialog& dialog, UINT first)
{
    std::array<double, 4> shown{};
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = std::stod(dialog.Control(first + static_cast<UINT>(i)).text);
    return shown;
}

TEST(DistributionDialogs, ThresholdsNotGivenAreProposedOverTheRange)
{
    for (const Proposal& p : kProposals) {
        SCOPED_TRACE(p.name);
        if (p.feed) {
            CDistributionF dialog(L"%.2lf");
            // The values must be in place before OnInitDialog, which fills the controls from them.
            dialog.m_dMinimum = p.minimum, dialog.m_dMaximum = p.maximum, dialog.m_dThreshold = p.given;
            dialog.OnInitDialog();
            // The cast drops the fraction, so the rows need whole numbers as range ends: 100
            // becomes "100.00".
            EXPECT_EQ(dialog.Control(CDistributionF::kMinimum).text, std::to_wstring(int(p.minimum)) + L".00");
            EXPECT_EQ(dialog.Control(CDistributionF::kMaximum).text, std::to_wstring(int(p.maximum)) + L".00");
            EXPECT_EQ(shownThresholds(dialog, CDistributionF::kFirstThreshold), p.shown);
        } else {
            CDistributionL dialog(L"%.2lf");
            dialog.m_dMaximum = p.maximum, dialog.m_dThreshold = p.given;
            dialog.OnInitDialog();
            EXPECT_EQ(dialog.Control(CDistributionL::kMaximum).text, std::to_wstring(int(p.maximum)) + L".00");
            EXPECT_EQ(shownThresholds(dialog, CDistributionL::kFirstThreshold), p.shown);
        }
    }
}

// Falling order and letters: the thresholds come back as typed, letters as 0.
TEST(DistributionDialogs, OkTakesTheThresholdsAsTyped)
{
    // The values neither rise nor stay within the maximum of 1000 and nought, so any sorting or
    // clamping would show.
    const std::array<std::wstring, 4> typed = {L"900", L"abc", L"300.5", L"-2"};
    const std::array<double, 4> taken = {900, 0, 300.5, -2};
    CDistributionF feed;
    feed.m_dMaximum = 1000;
    feed.OnInitDialog();
    CDistributionL load;
    load.m_dMaximum = 1000;
    load.OnInitDialog();
    for (size_t i = 0; i < typed.size(); ++i) {
        feed.FormTyped(CDistributionF::kFirstThreshold + static_cast<UINT>(i), typed[i]);
        load.FormTyped(CDistributionL::kFirstThreshold + static_cast<UINT>(i), typed[i]);
    }
    // OnOK takes the typed texts over into m_dThreshold.
    feed.OnOK();
    load.OnOK();
    EXPECT_EQ(feed.m_dThreshold, taken);
    EXPECT_EQ(load.m_dThreshold, taken);
}

// The swatches show the engine's band colours, one per slot, inside a grey edge.
TEST(DistributionDialogs, TheSwatchesShowTheBandColours)
{
    std::array<uint32_t, 7> colours{};
    // Returns 0 when the array has enough slots. The feed call at the end offers too few and gets
    // -1.
    ASSERT_EQ(guiGetDistributionColorL(colours.data(), 7), 0);
    CDistributionL load;
    load.OnInitDialog();
    for (int i = 0; i < CDistributionL::kColours; ++i) {
        const TxFormControl& swatch = load.Control(CDistributionL::kFirstSwatch + i);
        EXPECT_EQ(swatch.color, colours[i]) << i;
        ASSERT_TRUE(swatch.image) << i;
        // Pixels are stored row by row, so this is column 20 of row 8, inside the swatch. Index 0
        // is a corner and belongs to the edge.
        EXPECT_EQ(swatch.image->colour[static_cast<size_t>(swatch.image->width * 8 + 20)], colours[i]) << i;
        EXPECT_EQ(swatch.image->colour[0], RGB(128, 128, 128)) << i;
    }
    EXPECT_EQ(guiGetDistributionColorF(colours.data(), 5), -1) << "fewer slots than bands";
}

} // namespace
