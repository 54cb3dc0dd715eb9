// The settings file's cut colours and the settings the started engine takes.
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "foundation/cut_colour_block.h"
#include "settings/env_file.h"
#include "settings/message_attr_list.h"
#include "foundation/string_helpers.h"
#include "foundation/tx_gui_xml.h"
#include "settings/option_record.h"
#include "gui_report.h"
#include "project/prj_serialize_manager.h"
#include "gui_view.h"

namespace {

// Keeps the cut colours as numbered text keys and passes them to the engine in a parameter block.
// Reading lays the document's colours over the engine's defaults in m_cutColors, which
// ApplyCutColors then sends on. Saving can leave out the colours that equal those defaults.
// ApplyToStartedEngine runs the reading steps in sequence once the engine can answer.
constexpr const wchar_t* kCommon = L"Common";
constexpr int kCutColorKeys = 120;

// Keys count from 1 and the colour table from 0: number 7 gives CutColor007, kept at index 6.
std::wstring cutColorKey(int number)
{
    wchar_t key[24];
    std::swprintf(key, std::size(key), L"CutColor%03d", number);
    return key;
}

// "r:g:b" with empty fields skipped; false unless exactly three numbers.
bool readRgb(const std::wstring& text, COLORREF& color)
{
    long parts[3] = {};
    if (!TxParseRgb(text, parts))
        return false;
    // Only the low byte of each part survives, so 256 becomes 0 and 300 becomes 44.
    color = RGB(parts[0] & 0xFF, parts[1] & 0xFF, parts[2] & 0xFF);
    return true;
}

bool engineDefaults(std::vector<COLORREF>& colors)
{
    tagGUIPackParams block{};
    if (guiGetDefaultCutColor(&block) != 0)
        return false;
    colors = TxBlockCutColours(block);
    return true;
}

} // namespace

void CEnvFile::ApplyToStartedEngine()
{
    // the engine start resets the report variant the settings file chose
    guisetPrsheetCustom(Options().processSheetCustom == 1 ? 1 : 0);
    CTxPrjSerializeManager::SetCustomSheet(Options().processSheetCustom == 1);
    CTxGuiXML xml;
    // The sheet variant above comes from the option record and is set even when there is no
    // document to read.
    if (!OpenDocument(xml))
        return;
    TxApplyMessageAttrKeys(xml);
    ReadCutColors(xml);
    ApplyCutColors();
    ReadCutColorTrial(xml);
    ReadDxfSettings(xml);
    ReadUserViews(xml);
    ReadViewShowSize(xml);
}

void CEnvFile::ReadCutColors(CTxGuiXML& xml)
{
    m_cutColors.clear();
    // Without the engine's defaults the table stays empty, and ApplyCutColors then sends nothing.
    if (!engineDefaults(m_cutColors))
        return;
    for (int number = 1; number <= kCutColorKeys; ++number) {
        COLORREF color = 0;
        if (!readRgb(xml.GetString(kCommon, cutColorKey(number).c_str(), L""), color))
            continue;
        // A key past the end of the defaults extends the table. With 12 defaults and a key
        // numbered 15, entries 13 and 14 are filled with 0, which is black.
        if (m_cutColors.size() < static_cast<size_t>(number))
            m_cutColors.resize(static_cast<size_t>(number));
        m_cutColors[static_cast<size_t>(number - 1)] = color;
    }
}

int CEnvFile::ApplyCutColors() const
{
    if (m_cutColors.empty())
        return 0;
    tagGUIPackParams block{};
    TxSetBlockCutColours(block, m_cutColors);
    return guiSetCutColor(&block) == 0 ? 1 : 0;
}

int CEnvFile::SaveCutColors(const std::vector<COLORREF>& colors, bool writeAll)
{
    int result = 1;
    const int saved = SaveGroup([&](CEnvGroupWriter& writer) {
        for (int number = 1; number <= kCutColorKeys; ++number)
            writer.PutString(kCommon, cutColorKey(number).c_str(), nullptr);
        std::vector<COLORREF> defaults;
        if (!writeAll && !engineDefaults(defaults)) {
            result = 0;
            return;
        }
        for (size_t i = 0; i < colors.size() && i < static_cast<size_t>(kCutColorKeys); ++i) {
            // Entries beyond the engine's defaults have nothing to equal, so they are written in
            // either mode.
            if (!writeAll && i < defaults.size() && colors[i] == defaults[i])
                continue;
            wchar_t text[40];
            std::swprintf(text, std::size(text), L"%ld:%ld:%ld", static_cast<long>(GetRValue(colors[i])),
                          static_cast<long>(GetGValue(colors[i])), static_cast<long>(GetBValue(colors[i])));
            writer.PutString(kCommon, cutColorKey(static_cast<int>(i) + 1).c_str(), text);
        }
    });
    // The outcome inside the writer and that of the save itself both have to be good.
    return saved ? result : 0;
}
