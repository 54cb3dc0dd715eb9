// The settings file's view, colour and screenshot settings: the save operations of what
// changes them, and what the started engine takes of them.
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "foundation/string_helpers.h"
#include "foundation/tx_gui_xml.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "gui_view_views.h"
#include "gui_vm.h"

namespace {

// Saves view, colour, screenshot and DXF settings in groups, and hands the stored DXF, feed colour
// and user view settings to the engine. The savers take their values from the option record, from
// their arguments or from the engine, and write them through SaveGroup. The readers take an opened
// document and pass on what they find, with a fallback for several missing keys. User views live
// in the edition's own section, the other keys named here in the common one.
constexpr const wchar_t* kCommon = L"Common";
constexpr long kViewSizeKind = 21;
constexpr size_t kLongestText = 255;

// The group's values come from Options() when the writer runs, so the record must be up to date
// before a save is asked for.
int saveOptionGroup(CEnvFile& file, TxOptionGroup group, long language)
{
    return file.SaveGroup(
        [group, language](CEnvGroupWriter& writer) { TxWriteOptionGroup(writer, group, language, Options()); });
}

constexpr const wchar_t* kDxfColourKey = L"DxfStdColor";
constexpr const wchar_t* kDxfLineWidthKey = L"DxfStdLineWidth";
constexpr const wchar_t* kDxfGravityKey = L"DxfGravityCoord";

// The order matters: a key's position here is also the index of its text in the engine's block.
constexpr const wchar_t* kTrialKeys[] = {L"CutColorbyF_Color_Trial", L"CutColorbyF_Fvalue_Trial",
                                         L"CutColorbyF_Enable_Trial"};

constexpr long kUserViews = 100;
// An entry of the engine's user views is in use with any of its top four flag bits set.
constexpr uint32_t kUserViewInUse = 0xF0000000u;
// The remaining 28 bits hold the display position: flags of 0x10000003 mean a view in use at
// position 3.
constexpr uint32_t kUserViewOrder = 0x0FFFFFFFu;

std::wstring userViewKey(const wchar_t* stem, long number) { return stem + std::to_wstring(number); }

} // namespace

int CEnvFile::SaveScreenShotSettings(long language) { return saveOptionGroup(*this, TxOptionGroup::ScreenShot, language); }

int CEnvFile::SaveBackgroundColors(long mode, const int16_t* simple, const int16_t* gradient1, const int16_t* gradient2)
{
    return SaveGroup([&](CEnvGroupWriter& writer) { TxWriteBackground(writer, mode, simple, gradient1, gradient2); });
}

int CEnvFile::SaveWorkJigLibrary()
{
    const TxOptionRecord& o = Options();
    return SaveGroup([&o](CEnvGroupWriter& writer) {
        writer.PutString(kCommon, L"WrkJigLIBMch", nullptr);
        writer.PutString(kCommon, L"WrkJigLIBPath", nullptr);
        // Only 0 is stored. The option record starts with 1, so a missing key stands for the
        // default.
        if (o.workJigLibraryMachine == 0)
            writer.PutInt(kCommon, L"WrkJigLIBMch", 0);
        if (!o.workJigLibraryPath.empty())
            writer.PutString(kCommon, L"WrkJigLIBPath", o.workJigLibraryPath.c_str());
    });
}

int CEnvFile::SaveViewShowSize()
{
    tagGUIPackParams block{};
    // The block's contents are not used here; the call only decides whether the group is written.
    if (guiGetSimSetting(kViewSizeKind, &block) != 0)
        return 0;
    return saveOptionGroup(*this, TxOptionGroup::ViewSize, 0);
}

int CEnvFile::SaveMachineViewSettings()
{
    tagGUIPackParams block{};
    if (guiGetVmShowSetting(&block) != 0)
        return 0;
    return saveOptionGroup(*this, TxOptionGroup::MachineModelDrawing, 0);
}

int CEnvFile::SaveToolpathDxfSettings() { return saveOptionGroup(*this, TxOptionGroup::ToolpathDxf, 0); }

void CEnvFile::ReadDxfSettings(CTxGuiXML& xml)
{
    txDxfStdSettingParam setting;
    long rgb[3] = {};
    // Without a complete colour the setting keeps the one it was constructed with.
    if (TxParseRgb(xml.GetString(kCommon, kDxfColourKey, L""), rgb)) {
        setting.red = static_cast<uint8_t>(rgb[0] & 0xFF);
        setting.green = static_cast<uint8_t>(rgb[1] & 0xFF);
        setting.blue = static_cast<uint8_t>(rgb[2] & 0xFF);
    }
    setting.lineWidth = xml.GetInt(kCommon, kDxfLineWidthKey, 0);
    guiSetDxfStdSetting(setting);
    // A missing key counts as 1, so the option is off only where the document says 0.
    guiSetDxfGravityCoord(xml.GetInt(kCommon, kDxfGravityKey, 1) != 0 ? 1 : 0);
}

int CEnvFile::SaveDxfSettings()
{
    txDxfStdSettingParam setting;
    guiGetDxfStdSetting(setting);
    const long gravity = guiGetDxfGravityCoord() ? 1 : 0;
    return SaveGroup([&setting, gravity](CEnvGroupWriter& writer) {
        // Removed first, so that a change back to white does not leave the earlier colour in the
        // document.
        writer.PutString(kCommon, kDxfColourKey, nullptr);
        // white is the overlay's "no colour of its own"
        if (setting.red != 255 || setting.green != 255 || setting.blue != 255) {
            wchar_t text[40];
            std::swprintf(text, std::size(text), L"%ld:%ld:%ld", static_cast<long>(setting.red),
                          static_cast<long>(setting.green), static_cast<long>(setting.blue));
            writer.PutString(kCommon, kDxfColourKey, text);
        }
        writer.PutInt(kCommon, kDxfLineWidthKey, setting.lineWidth);
        writer.PutInt(kCommon, kDxfGravityKey, gravity);
    });
}

// Collects the three texts in one block and sends it to the engine once. The table writes straight
// into the block, so the block has to outlive it.
void CEnvFile::ReadCutColorTrial(CTxGuiXML& xml)
{
    tagGUIPackParams block{};
    const GuiCutColourFeedTexts table{block};
    for (size_t t = 0; t < std::size(kTrialKeys); ++t) {
        const std::wstring text = xml.GetString(kCommon, kTrialKeys[t], L"");
        if (text.empty()) {
            // Only a missing first text asks for the defaults. It is looked at first, so the other
            // two texts are copied after that call and are not overwritten by it.
            if (t == 0)
                guiSetDefault_CutColor_F(&block);
            continue;
        }
        // wcsncpy adds no terminator to a text that fills its limit. Stopping one short leaves the
        // last character alone, which the block's initialisation set to zero.
        std::wcsncpy(table.text(static_cast<int>(t)), text.c_str(), kGuiTextChars - 1);
    }
    guiSetCutColor_FEnv(&block);
}

// The caller's block is filled with the engine's current texts on the way. The result is 1 only
// when the engine supplied them and the save succeeded.
int CEnvFile::SaveCutColorTrial(tagGUIPackParams& block)
{
    int result = 0;
    const int saved = SaveGroup([&block, &result](CEnvGroupWriter& writer) {
        for (const wchar_t* key : kTrialKeys)
            writer.PutString(kCommon, key, nullptr);
        // Zero is the failure here, the reverse of guiGetPstInfo and guiGetSimSetting, where this
        // code stops on a nonzero result.
        if (guiGetCutColor_FEnv(&block) == 0)
            return;
        for (size_t t = 0; t < std::size(kTrialKeys); ++t)
            writer.PutString(kCommon, kTrialKeys[t], GuiCutColourFeedTexts{block}.text(static_cast<int>(t)));
        result = 1;
    });
    return saved ? result : 0;
}

// The number in the key becomes the engine's entry number. A view needs both its name and its
// posture text; a number lacking either is skipped and the search goes on, so gaps do no harm.
void CEnvFile::ReadUserViews(CTxGuiXML& xml)
{
    if (m_editionSection.empty())
        return;
    for (long number = 0; number < kUserViews; ++number) {
        const std::wstring name =
            xml.GetString(m_editionSection.c_str(), userViewKey(L"UserViewName", number).c_str(), L"");
        if (name.empty())
            continue;
        const std::wstring view = xml.GetString(m_editionSection.c_str(), userViewKey(L"UserView", number).c_str(), L"");
        // Both texts are cut to 255 characters before they reach the engine.
        if (!view.empty())
            guiSetPstInfo(number, name.substr(0, kLongestText).c_str(), view.substr(0, kLongestText).c_str());
    }
}

int CEnvFile::SaveUserViews()
{
    auto views = std::make_unique<tagGUIPstInfos>();
    if (guiGetPstInfo(views.get()) != 0)
        return 0;
    // The file has no place for the display order: the views are written in that order, so
    // that the next start (which orders them by their numbers) lists them as the user left
    // them, without a gap where a view was deleted.
    std::vector<long> shown;
    for (long number = 0; number < kUserViews; ++number)
        if ((static_cast<uint32_t>(views->entries[number].flags) & kUserViewInUse) != 0)
            shown.push_back(number);
    const auto order = [&views](long slot) { return static_cast<uint32_t>(views->entries[slot].flags) & kUserViewOrder; };
    // Views with equal positions keep their entry order. If entries 2, 5 and 7 have positions 3, 1
    // and 2, shown becomes 5, 7, 2, and they are written under the numbers 0, 1 and 2.
    std::stable_sort(shown.begin(), shown.end(), [&order](long a, long b) { return order(a) < order(b); });
    return SaveGroup([&views, &shown](CEnvGroupWriter& writer) {
        for (long number = 0; number < kUserViews; ++number) {
            const std::wstring nameKey = userViewKey(L"UserViewName", number), viewKey = userViewKey(L"UserView", number);
            writer.PutEditionString(nameKey.c_str(), nullptr);
            writer.PutEditionString(viewKey.c_str(), nullptr);
            // The loop still visits the numbers past the last view, because their old keys must be
            // removed.
            if (number >= static_cast<long>(shown.size()))
                continue;
            const long slot = shown[static_cast<size_t>(number)];
            writer.PutEditionString(nameKey.c_str(), views->entries[slot].name);
            writer.PutEditionString(viewKey.c_str(), GuiUserViewPostures{*views}.posture(slot));
        }
    });
}
