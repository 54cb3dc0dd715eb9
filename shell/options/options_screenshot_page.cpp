// The screenshot page: the options shown and taken back, the template kept to characters a
// file name can hold, the percentages held within 1 to 200, and the controls each choice
// leaves to the user.
#include "options/options_screenshot_page.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "settings/env_file.h"
#include "settings/option_record.h"
#include "capture/screen_shot.h"
#include "app/txshell_app.h"
#include "folder_dialog.h"
#include "string_table.h"

namespace {

constexpr UINT kTextPage = 754, kTextFolder = 2467, kTextTemplate = 2468, kTextFormat = 2466, kTextWidth = 20285,
               kTextHeight = 20291, kTextBackground = 26519, kTextColour = 1166, kTextFolderTitle = 26520,
               kTextInsert = 26513, kTextDateToken = 26514, kTextTimeToken = 26515, kTextJpeg = 26516,
               kTextPng = 26517, kTextBmp = 26518;

using P = CScreenShotSetting;
#include "options/options_screenshot_page.txres.inc"

long percentOf(const std::wstring& text) { return std::clamp(std::wcstol(text.c_str(), nullptr, 10), 1L, 200L); }

const CTxshellApp* app() { return DynamicDownCast<CTxshellApp>(AfxGetApp()); }

} // namespace

CScreenShotSetting::CScreenShotSetting(long language)
    : TxDynamic(IDD_OPTIONS_SCREEN_SHOT), m_nLanguage(language), m_colour(Options().screenShotBackground)
{
}

BOOL CScreenShotSetting::OnInitDialog()
{
    CTxPropertyPage::OnInitDialog();
    const TxOptionRecord& o = Options();
    const int format = o.screenShotFormat == 1 ? 1 : o.screenShotFormat == 2 ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        Control(kJpeg + static_cast<UINT>(i)).checked = i == format;
    Control(kFolder).text =
        o.screenShotFolder.empty() ? CScreenShot::DefaultFolder(app() ? app()->m_szUserDataDir : L"") : o.screenShotFolder;
    Control(kTemplate).correctsTyping = true; // a character no file name holds goes as it is typed
    Control(kTemplate).text =
        (o.screenShotFileName.empty() ? std::wstring(L"Image") : TxCleanFileName(o.screenShotFileName))
            .substr(0, kTemplateChars);
    std::wstring date, time;
    AfxLoadString(kTextDateToken, date);
    AfxLoadString(kTextTimeToken, time);
    SetItems(kTemplateMenu, {date, time});
    SetRange(kWidthSpin, 1, 200);
    SetRange(kHeightSpin, 1, 200);
    Control(kWidth).text = std::to_wstring(o.screenShotWidth >= 1 && o.screenShotWidth <= 200 ? o.screenShotWidth : 100);
    Control(kHeight).text = std::to_wstring(o.screenShotHeight >= 1 && o.screenShotHeight <= 200 ? o.screenShotHeight : 100);
    Control(kWidthSpin).position = static_cast<int>(percentOf(Control(kWidth).text));
    Control(kHeightSpin).position = static_cast<int>(percentOf(Control(kHeight).text));
    const int16_t bits = o.screenShotSwitches;
    Control(kKeepAspect).checked = (bits & 0x1) != 0;
    Control(kToClipboard).checked = (bits & 0x2) != 0;
    Control(kToFile).checked = !(bits & 0x2);
    Control(kAskSize).checked = (bits & 0x4) != 0;
    Control(kFixedSize).checked = !(bits & 0x4);
    Control(kUseBackground).checked = (bits & 0x8) != 0;
    Control(kBackground).color = m_colour;
    UpdateEnabling();
    UpdateColourText();
    return TRUE;
}

void CScreenShotSetting::UpdateEnabling()
{
    const bool toFile = !Control(kToClipboard).checked;
    for (UINT id : {kFolder, kTemplate, kTemplateMenu, kJpeg, kPng, kBmp})
        Control(id).enabled = toFile;
    const bool fixed = !Control(kAskSize).checked;
    for (UINT id : {kWidth, kWidthSpin, kHeight, kHeightSpin, kKeepAspect})
        Control(id).enabled = fixed;
    const bool colour = Control(kUseBackground).checked;
    Control(kBackground).enabled = colour;
    Control(kColourText).enabled = colour;
}

void CScreenShotSetting::UpdateColourText()
{
    wchar_t text[48];
    std::swprintf(text, std::size(text), L"%ld, %ld, %ld", static_cast<long>(GetRValue(m_colour)),
                  static_cast<long>(GetGValue(m_colour)), static_cast<long>(GetBValue(m_colour)));
    Control(kColourText).text = text;
}

void CScreenShotSetting::OnBrowse(UINT id)
{
    if (id != kFolder)
        return;
    CTxFolderDialog chooser(this, kTextFolderTitle, Control(kFolder).text, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    if (chooser.DoModal() == IDOK) {
        Control(kFolder).text = chooser.m_strFolder;
        SetModified();
    }
}

void CScreenShotSetting::OnMenu(UINT id, int item)
{
    if (id != kTemplateMenu || item < 0 || item > 1)
        return;
    // the form keeps no caret: the token goes at the end
    std::wstring& text = Control(kTemplate).text;
    text += item == 0 ? L"&[Date]" : L"&[Time]";
    SetModified();
}

void CScreenShotSetting::FormTyped(UINT id, const std::wstring& text)
{
    if (id == kTemplate) {
        // one character a file name cannot hold goes at each change
        std::wstring kept = text;
        const std::wstring clean = TxCleanFileName(text);
        if (clean != text) {
            for (size_t i = 0; i < kept.size(); ++i)
                if (TxCleanFileName(kept.substr(i, 1)).empty()) {
                    kept.erase(i, 1);
                    break;
                }
        }
        CTxPropertyPage::FormTyped(id, kept.substr(0, kTemplateChars));
        return;
    }
    if (id == kWidth || id == kHeight) {
        const std::wstring held = std::to_wstring(percentOf(text.substr(0, 3)));
        CTxPropertyPage::FormTyped(id, held);
        if (Control(kKeepAspect).checked)
            Control(id == kWidth ? kHeight : kWidth).text = held;
        Control(kWidthSpin).position = static_cast<int>(percentOf(Control(kWidth).text));
        Control(kHeightSpin).position = static_cast<int>(percentOf(Control(kHeight).text));
        return;
    }
    CTxPropertyPage::FormTyped(id, text);
}

void CScreenShotSetting::FormMoved(UINT id, int position)
{
    CTxPropertyPage::FormMoved(id, position);
    if (id == kWidthSpin || id == kHeightSpin)
        FormTyped(id == kWidthSpin ? kWidth : kHeight, std::to_wstring(Control(id).position));
}

void CScreenShotSetting::FormClicked(UINT id)
{
    // the form leaves radio groups to the page; a button that took no click stays off
    const auto choose = [this](std::initializer_list<UINT> group, UINT chosen) {
        if (!Control(chosen).checked)
            return;
        for (UINT each : group)
            Control(each).checked = each == chosen;
    };
    // the page sees the click first: it marks the page changed only while the clicked radio
    // button is still off
    CTxPropertyPage::FormClicked(id);
    if (id == kToFile || id == kToClipboard)
        choose({kToFile, kToClipboard}, id);
    else if (id == kJpeg || id == kPng || id == kBmp)
        choose({kJpeg, kPng, kBmp}, id);
    else if (id == kFixedSize || id == kAskSize)
        choose({kFixedSize, kAskSize}, id);
    if (id == kKeepAspect && Control(kKeepAspect).checked)
        Control(kWidth).text = Control(kHeight).text;
    UpdateEnabling();
    UpdateColourText();
}

void CScreenShotSetting::FormColored(UINT id, COLORREF color)
{
    CTxPropertyPage::FormColored(id, color);
    if (id == kBackground && color != static_cast<COLORREF>(-1))
        m_colour = color;
    Control(kBackground).color = m_colour;
    UpdateColourText();
}

BOOL CScreenShotSetting::WriteValues()
{
    TxOptionRecord& o = Options();
    o.screenShotFormat = Control(kPng).checked ? 1 : Control(kBmp).checked ? 2 : 0;
    std::wstring folder = Control(kFolder).text;
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    o.screenShotFolder = folder.substr(0, 255);
    o.screenShotFileName = Control(kTemplate).text.substr(0, 255);
    const long width = std::wcstol(Control(kWidth).text.c_str(), nullptr, 10);
    const long height = std::wcstol(Control(kHeight).text.c_str(), nullptr, 10);
    o.screenShotWidth = width > 0 ? width : 100;
    o.screenShotHeight = height > 0 ? height : 100;
    int16_t bits = 0;
    if (Control(kKeepAspect).checked)
        bits |= 0x1;
    if (Control(kToClipboard).checked)
        bits |= 0x2;
    if (Control(kAskSize).checked)
        bits |= 0x4;
    if (Control(kUseBackground).checked)
        bits |= 0x8;
    o.screenShotSwitches = bits;
    o.screenShotBackground = m_colour;
    CEnvFile().SaveScreenShotSettings(m_nLanguage);
    StoreActivePage();
    return TRUE;
}
