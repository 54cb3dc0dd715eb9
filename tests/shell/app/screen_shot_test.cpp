// Screenshots without a window: the file name from its template, the free name beside an
// earlier capture, the sizes the percentages and the size dialog give, the built-in
// encoders' files, and what happens with nothing to capture or no clipboard.
#include "settings/option_record.h"
#include "capture/screen_shot.h"
#include "options/options_screenshot_page.h"
#include "capture/screen_shot_ratio.h"
#include "image_encoders.h"
#include "plat_image.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Takes a fixed moment and a generated RGBA picture through CScreenShot into a scratch folder and
// reads the written files back. shotInto fills the shared Options() record and then calls
// LoadOptions; a test that wants another percentage or the clipboard changes the shot's own
// members afterwards, ahead of SetCapture and SaveCapture. The scaler, the encoders, the size
// dialog and the options page are driven directly. The options are not put back, so a test that
// depends on them sets its own values first.
std::tm march3()
{
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 mean March 2025.
    when.tm_year = 125;
    when.tm_mon = 2;
    when.tm_mday = 3;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    return when;
}

// Red holds the column and green the row, so a pixel tells where it came from; both wrap after 255
// in wider pictures. Blue and alpha are constant. The bottom left pixel of a 5 by 3 picture is 0,
// 2, 128, 255.
std::vector<uint8_t> gradient(int width, int height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 128, p[3] = 255;
        }
    return rgba;
}

bool pngSize(const std::wstring& path, int* width, int* height)
{
    std::ifstream file(platToUtf8(path), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as the declaration
    // of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    return platReadPng(bytes.data(), bytes.size(), width, height, &rgba);
}

// A shot into the folder as the options name it, PNG unless told.
CScreenShot shotInto(const TempFolder& folder, long format = 1)
{
    Options().screenShotFolder = folder.folder();
    Options().screenShotFileName = L"Shot_&[Date]_&[Time]";
    Options().screenShotFormat = format;
    Options().screenShotSwitches = 0x1;
    Options().screenShotWidth = Options().screenShotHeight = 100;
    CScreenShot shot(ID_CAPTURE_WINDOW);
    // Reads the options filled in above, so it has to follow them; m_when is set after it to pin
    // the file name to the fixed moment.
    shot.LoadOptions();
    // mktime wants a pointer it may write through, because it normalises the fields. The casts
    // give the temporary an address, and it lives until the end of this statement.
    shot.m_when = std::mktime(&const_cast<std::tm&>(static_cast<const std::tm&>(march3())));
    return shot;
}

TEST(ScreenShot, FileNamesFromTheTemplate)
{
    const struct {
        const wchar_t* pattern;
        const wchar_t* name;
    } cases[] = {
        {L"Shot_&[Date]_&[Time]", L"Shot_20250303_140509"},
        {L"A&[Foo]B", L"AFoo]B"},
        {L"X&[Date", L"XDate"},
        {L"", L""},
    };
    // A field that is unknown or never closed loses only its opening two characters: "A&[Foo]B"
    // becomes "AFoo]B", and "X&[Date" becomes "XDate".
    for (const auto& c : cases)
        EXPECT_EQ(CScreenShot::ExpandFileName(c.pattern, march3()), c.name) << platToUtf8(c.pattern);
    EXPECT_EQ(TxCleanFileName(L"a:b/c*d?.png"), L"abcd.png");
}

TEST(ScreenShot, CapturesInOneSecondTakeFreeNames)
{
    const TempFolder folder("shot-");
    std::vector<std::wstring> saved;
    for (int i = 0; i < 3; ++i) {
        // A new shot each round has the same pinned second, so only the files already in the
        // folder can lead to the endings _1 and _2.
        CScreenShot shot = shotInto(folder);
        EXPECT_EQ(shot.m_strExtension, L".png");
        shot.SetCapture(8, 6, gradient(8, 6));
        ASSERT_EQ(shot.SaveCapture(), CScreenShot::kSaved);
        saved.push_back(shot.m_strSavedPath);
    }
    EXPECT_EQ(saved[0], folder.file(L"Shot_20250303_140509.png"));
    EXPECT_EQ(saved[1], folder.file(L"Shot_20250303_140509_1.png"));
    EXPECT_EQ(saved[2], folder.file(L"Shot_20250303_140509_2.png"));
}

TEST(ScreenShot, PercentagesScaleTheCapture)
{
    const TempFolder folder("shot-");
    CScreenShot shot = shotInto(folder);
    // Set after shotInto, whose options say 100 for both. Half of 400 gives 200 and twice 300
    // gives 600, so each direction scales by its own percentage.
    shot.m_nWidthPercent = 50;
    shot.m_nHeightPercent = 200;
    shot.SetCapture(400, 300, gradient(400, 300));
    ASSERT_EQ(shot.SaveCapture(), CScreenShot::kSaved);
    int width = 0, height = 0;
    ASSERT_TRUE(pngSize(shot.m_strSavedPath, &width, &height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 600);
}

TEST(ScreenShot, NothingToSaveLeavesNothingBehind)
{
    const TempFolder folder("shot-");
    CScreenShot empty = shotInto(folder);
    empty.SetCapture(0, 10, {});
    EXPECT_EQ(empty.SaveCapture(), CScreenShot::kNothing) << "a drag of zero width";
    CScreenShot clipboard = shotInto(folder);
    clipboard.m_bClipboard = true;
    clipboard.SetCapture(4, 4, gradient(4, 4));
    EXPECT_EQ(clipboard.SaveCapture(), CScreenShot::kNothing) << "no clipboard without a window";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the clipboard option writes no file";
}

TEST(ScreenShot, BuiltInEncoders)
{
    const TempFolder folder("shot-");
    const std::vector<uint8_t> pixels = gradient(5, 3);
    ASSERT_TRUE(AfxEncodeImageFile(L"IMAGE/BMP", folder.file(L"a.bmp"), 5, 3, pixels.data(), 100));
    std::ifstream file(platToUtf8(folder.file(L"a.bmp")), std::ios::binary);
    const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The two headers take 14 and 40 bytes. Five pixels of three bytes make 15, padded to 16, and
    // there are three rows: 102 bytes in all.
    ASSERT_EQ(bmp.size(), 54u + 16u * 3u) << "rows padded to four bytes";
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // the bottom row comes first, blue green red
    EXPECT_EQ(bmp[54], 128);
    // Green is the row number, so a 2 here shows that the last of the three rows was written
    // first.
    EXPECT_EQ(bmp[55], 2);
    EXPECT_EQ(bmp[56], 0);
    EXPECT_TRUE(AfxEncodeImageFile(L"image/png", folder.file(L"a.png"), 5, 3, pixels.data(), 100));
    EXPECT_FALSE(AfxEncodeImageFile(L"image/x-unknown", folder.file(L"a.xyz"), 5, 3, pixels.data(), 100));
}

TEST(ScreenShot, ScalingKeepsAPlainColourAndTheSameSizeExactly)
{
    const std::vector<uint8_t> pixels = gradient(16, 16);
    EXPECT_EQ(TxScaleBicubic(pixels, 16, 16, 16, 16), pixels);
    const std::vector<uint8_t> plain(8 * 8 * 4, 77);
    // One size shrinks and one enlarges, both by uneven factors; the weights must add up to one at
    // the borders too, or 77 would drift.
    for (const auto& [w, h] : {std::pair{3, 5}, std::pair{20, 11}}) {
        const std::vector<uint8_t> scaled = TxScaleBicubic(plain, 8, 8, w, h);
        ASSERT_EQ(scaled.size(), static_cast<size_t>(w) * h * 4);
        for (uint8_t value : scaled)
            ASSERT_EQ(value, 77);
    }
}

TEST(ScreenShotRatio, PercentagesAreHeldAndFollowEachOther)
{
    Options().screenShotWidth = Options().screenShotHeight = 100;
    Options().screenShotSwitches = 0x1;
    // The dialog remembers its last values for the whole run, and these would win over the 100 set
    // in the options above.
    CScreenShotRatio::ForgetRemembered();
    CScreenShotRatio dialog(400, 300);
    dialog.OnInitDialog();
    // The height is written first: the capture is 400 wide and 300 high.
    EXPECT_EQ(dialog.Control(CScreenShotRatio::kResult).text, L"300 x 400");
    const struct {
        UINT id;
        const wchar_t* typed;
        const wchar_t* width;
        const wchar_t* height;
    } cases[] = {
        {CScreenShotRatio::kWidth, L"250", L"200", L"200"},
        {CScreenShotRatio::kHeight, L"0", L"1", L"1"},
        {CScreenShotRatio::kWidth, L"", L"1", L"1"},
        {CScreenShotRatio::kWidth, L"50", L"50", L"50"},
    };
    // The rows build on each other in one dialog. With the aspect kept, the other field takes the
    // corrected value: 250 is held to 200, while 0 and an empty field become 1.
    for (const auto& c : cases) {
        dialog.FormTyped(c.id, c.typed);
        EXPECT_EQ(dialog.Control(CScreenShotRatio::kWidth).text, c.width) << platToUtf8(c.typed);
        EXPECT_EQ(dialog.Control(CScreenShotRatio::kHeight).text, c.height) << platToUtf8(c.typed);
    }
    dialog.FormClicked(CScreenShotRatio::kKeepAspect); // off: each its own
    dialog.FormTyped(CScreenShotRatio::kHeight, L"200");
    dialog.OnOK();
    // The width is still 50 percent from the last row, so 400 gives 200; the height typed alone
    // gives twice 300.
    EXPECT_EQ(dialog.m_nOutputWidth, 200);
    EXPECT_EQ(dialog.m_nOutputHeight, 600);
    EXPECT_EQ(dialog.Control(CScreenShotRatio::kResult).text, L"600 x 200");
    CScreenShotRatio again(10, 10);
    again.OnInitDialog();
    EXPECT_EQ(again.Control(CScreenShotRatio::kHeight).text, L"200") << "the run keeps the last values";
    EXPECT_FALSE(again.Control(CScreenShotRatio::kKeepAspect).checked);
}

} // namespace

namespace {

TEST(ScreenShotPage, ChoicesLeaveTheirControlsAndOkStoresThePage)
{
    TxOptionRecord& o = Options();
    o.screenShotFolder = L"/tmp";
    o.screenShotFileName = L"Shot";
    o.screenShotFormat = 0;
    o.screenShotSwitches = 0x1;
    o.screenShotWidth = o.screenShotHeight = 100;
    CScreenShotSetting page;
    page.OnInitDialog();
    EXPECT_TRUE(page.Control(CScreenShotSetting::kJpeg).checked);
    EXPECT_FALSE(page.Control(CScreenShotSetting::kBackground).enabled);
    // The clipboard needs no folder, name or format, so their controls go grey; choosing the file
    // again below must bring them back before they are used.
    page.FormClicked(CScreenShotSetting::kToClipboard);
    for (UINT id : {CScreenShotSetting::kFolder, CScreenShotSetting::kTemplate, CScreenShotSetting::kPng})
        EXPECT_FALSE(page.Control(id).enabled) << id;
    page.FormClicked(CScreenShotSetting::kAskSize);
    EXPECT_FALSE(page.Control(CScreenShotSetting::kWidth).enabled);
    page.FormClicked(CScreenShotSetting::kToFile);
    page.FormClicked(CScreenShotSetting::kFixedSize);
    page.FormClicked(CScreenShotSetting::kPng);
    page.FormTyped(CScreenShotSetting::kTemplate, L"Sh:ot");
    EXPECT_EQ(page.Control(CScreenShotSetting::kTemplate).text, L"Shot") << "the colon goes at once";
    // The menu's first entry adds the date field to the name, which is stored unexpanded.
    page.OnMenu(CScreenShotSetting::kTemplateMenu, 0);
    page.FormTyped(CScreenShotSetting::kWidth, L"0");
    EXPECT_EQ(page.Control(CScreenShotSetting::kHeight).text, L"1") << "kept in proportion";
    page.FormClicked(CScreenShotSetting::kUseBackground);
    EXPECT_TRUE(page.Control(CScreenShotSetting::kBackground).enabled);
    page.FormColored(CScreenShotSetting::kBackground, RGB(10, 20, 30));
    EXPECT_EQ(page.Control(CScreenShotSetting::kColourText).text, L"10, 20, 30");
    ASSERT_TRUE(page.WriteValues());
    EXPECT_EQ(o.screenShotFormat, 1);
    EXPECT_EQ(o.screenShotFolder, L"/tmp/") << "with its trailing slash";
    EXPECT_EQ(o.screenShotFileName, L"Shot&[Date]");
    EXPECT_EQ(o.screenShotWidth, 1);
    // The detours over the clipboard and the asked size leave no bit behind; 0x8 comes from the
    // background box.
    EXPECT_EQ(o.screenShotSwitches, 0x1 | 0x8);
    EXPECT_EQ(o.screenShotBackground, RGB(10, 20, 30));
}

} // namespace
