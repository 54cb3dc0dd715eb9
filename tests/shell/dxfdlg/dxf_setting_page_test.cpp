// The options sheet's DXF page: what it shows of the engine's standard settings, the white
// or automatic colour kept as automatic (and left out of the settings file), the defaults,
// and OK handing the values to the engine and the settings file.
#include <gtest/gtest.h>

#include <string>

#include "options/options_dxf_page.h"
#include "app/txshell_app.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/app_env.h"

namespace {

using P = CDxfDispSetting;

class DxfSettingPage : public AppFolders {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(platFromUtf8(data()), false), 0);
        app_.m_szUserDataDir = platFromUtf8(data()) + L"/txshell/";
        // The file's colour differs from the engine's 0, 128, 255 set below, so a page showing the
        // engine's values cannot have read them from the file. The entry also gives the white
        // colour test something to remove.
        writeSettings("<config><Common><DxfStdColor>1:2:3</DxfStdColor></Common></config>");
        txDxfStdSettingParam start;
        start.red = 0, start.green = 128, start.blue = 255, start.lineWidth = 3;
        guiSetDxfStdSetting(start);
        guiSetDxfGravityCoord(0);
    }
    void TearDown() override { guiTermDll(); }
    std::string settings() const { return readBytes(platFromUtf8(settingsFile())); }

    CTxshellApp app_{L"/"};
};

TEST_F(DxfSettingPage, ThePageShowsTheEnginesSettingsAndOkHandsTheChangesOn)
{
    P page;
    page.OnInitDialog();
    EXPECT_EQ(page.Control(P::kColour).color, RGB(0, 128, 255));
    // Entries start at width 1, so the engine's width 3 is entry 2, and choosing entry 0 below
    // hands on width 1.
    EXPECT_EQ(page.Control(P::kLineWidth).selection, 2);
    EXPECT_FALSE(page.Control(P::kGravity).checked);

    // Every change differs from the start values, so none of the checks below can pass on a
    // setting that was left alone.
    page.FormColored(P::kColour, RGB(255, 0, 255));
    page.FormSelected(P::kLineWidth, 0);
    page.FormClicked(P::kGravity);
    ASSERT_TRUE(page.WriteValues());
    txDxfStdSettingParam now;
    guiGetDxfStdSetting(now);
    EXPECT_EQ(now.red, 255);
    EXPECT_EQ(now.green, 0);
    EXPECT_EQ(now.blue, 255);
    EXPECT_EQ(now.lineWidth, 1);
    EXPECT_EQ(guiGetDxfGravityCoord(), 1);
    const std::string file = settings();
    EXPECT_NE(file.find("<DxfStdColor>255:0:255</DxfStdColor>"), std::string::npos) << file;
    EXPECT_NE(file.find("<DxfStdLineWidth>1</DxfStdLineWidth>"), std::string::npos) << file;
    EXPECT_NE(file.find("<DxfGravityCoord>1</DxfGravityCoord>"), std::string::npos) << file;
    guiSetDxfGravityCoord(0);
}

TEST_F(DxfSettingPage, WhiteIsTheAutomaticColourAndLeavesTheFile)
{
    // Plain white and the automatic value -1 must end alike: the page shows -1, the engine gets
    // 255 in all three channels, and the colour entry written by SetUp disappears from the file.
    for (COLORREF chosen : {RGB(255, 255, 255), static_cast<COLORREF>(-1)}) {
        P page;
        page.OnInitDialog();
        page.FormColored(P::kColour, chosen);
        EXPECT_EQ(page.Control(P::kColour).color, static_cast<COLORREF>(-1));
        ASSERT_TRUE(page.WriteValues());
        txDxfStdSettingParam now;
        guiGetDxfStdSetting(now);
        EXPECT_EQ(now.red + now.green + now.blue, 3 * 255);
        EXPECT_EQ(settings().find("DxfStdColor"), std::string::npos) << settings();
    }
}

TEST_F(DxfSettingPage, TheDefaultsAreTheAutomaticColourAndWidthTwo)
{
    // Starts on either side of the default width 2, so the button has to change the width both
    // times; red 9 does the same for the colour.
    for (int32_t width : {1, 3}) {
        txDxfStdSettingParam start;
        start.red = 9, start.lineWidth = width;
        guiSetDxfStdSetting(start);
        P page;
        page.OnInitDialog();
        page.OnButton(P::kDefaults);
        EXPECT_EQ(page.Settings().lineWidth, 2);
        EXPECT_EQ(page.Control(P::kLineWidth).selection, 1);
        EXPECT_EQ(page.Control(P::kColour).color, static_cast<COLORREF>(-1));
    }
}

} // namespace
