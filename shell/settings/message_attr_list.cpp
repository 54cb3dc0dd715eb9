// The adjustable messages' settings.
#include "settings/message_attr_list.h"

#include "settings/env_file.h"
#include "foundation/tx_gui_xml.h"
#include "gui_messages.h"

namespace {

// Translates between the engine's message flags and the settings page's choices, and keeps the
// choices that differ from the defaults. Read takes a snapshot of the engine's messages, the page
// edits the indices beside it, and Apply compares the two and sends on the differences. The
// per-message vectors share one index, so they must be rebuilt together.
constexpr const wchar_t* kCommon = L"Common";
constexpr int32_t kErrorBit = 0x2, kWarningBit = 0x1;

// An empty list stands for both no messages and a failed query.
std::vector<tagGUIMessAttr> engineAttrs()
{
    const long count = guiGetVariableMessAttrCount();
    std::vector<tagGUIMessAttr> attrs(count > 0 ? static_cast<size_t>(count) : 0);
    if (attrs.empty() || guiGetVariableMessAttr(attrs.data(), count) != 0)
        attrs.clear();
    return attrs;
}

} // namespace

// The error bit wins: flags of 0x3 give kError. Other bits are ignored.
int TxMessageAttrList::SettingOf(int32_t flags)
{
    return (flags & kErrorBit) ? kError : (flags & kWarningBit) ? kWarning : kLeftOut;
}

// The two scales run in opposite directions: settings 0, 1 and 2 become the values 2, 1 and 0.
int32_t TxMessageAttrList::EngineValue(int setting)
{
    return setting == kError ? kErrorBit : setting == kWarning ? kWarningBit : 0;
}

std::wstring TxMessageAttrList::KeyOf(int32_t code) { return L"MessAttr" + std::to_wstring(code); }

void TxMessageAttrList::Read()
{
    attributes = engineAttrs();
    currentIndex.clear();
    defaultIndex.clear();
    categoryList1.clear();
    categoryList2.clear();
    for (size_t i = 0; i < attributes.size(); ++i) {
        currentIndex.push_back(SettingOf(attributes[i].current));
        defaultIndex.push_back(SettingOf(attributes[i].defaultSetting));
        // Messages of another category appear only in the full list, category 0.
        if (attributes[i].category == 1 || attributes[i].category == 2)
            (attributes[i].category == 1 ? categoryList1 : categoryList2).push_back(static_cast<int>(i));
    }
}

void TxMessageAttrList::SetCurrent(size_t index, int setting)
{
    if (index < currentIndex.size() && setting >= 0 && setting < kSettings)
        currentIndex[index] = setting;
}

// Turns a visible row into an index of attributes. If categoryList2 holds 4 and 9, row 1 of
// category 2 is message 9 and row 2 is kNoMessage.
int TxMessageAttrList::IndexOfRow(int category, int row) const
{
    if (row < 0)
        return kNoMessage;
    if (category == 0)
        return row < static_cast<int>(attributes.size()) ? row : kNoMessage;
    if (category != 1 && category != 2)
        return kNoMessage;
    const std::vector<int>& list = category == 1 ? categoryList1 : categoryList2;
    return row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)] : kNoMessage;
}

int TxMessageAttrList::Apply(CEnvGroupWriter& writer) const
{
    int changed = 0;
    for (size_t i = 0; i < attributes.size(); ++i) {
        const int32_t value = EngineValue(currentIndex[i]);
        // Both sides pass through EngineValue, so extra bits in the engine's flags do not look
        // like a change. The snapshot is not updated, so Read has to follow before a further Apply
        // compares against the new state.
        if (value == EngineValue(SettingOf(attributes[i].current)))
            continue;
        guiSetMessCurSetting(attributes[i].code, value);
        const std::wstring key = KeyOf(attributes[i].code);
        writer.PutString(kCommon, key.c_str(), nullptr);
        if (value != EngineValue(SettingOf(attributes[i].defaultSetting)))
            writer.PutInt(kCommon, key.c_str(), value);
        ++changed;
    }
    return changed;
}

void TxApplyMessageAttrKeys(CTxGuiXML& xml)
{
    // The reset comes first, so messages without a key end at their defaults and not at an earlier
    // document's setting.
    guiSetDefaultMessSetting();
    for (const tagGUIMessAttr& attr : engineAttrs()) {
        const std::wstring text = xml.GetString(kCommon, TxMessageAttrList::KeyOf(attr.code).c_str(), L"");
        // The text is tested because a stored 0 is a real setting, left out, which GetInt's
        // fallback of 0 could not tell from a missing key.
        if (!text.empty())
            guiSetMessCurSetting(attr.code, xml.GetInt(kCommon, TxMessageAttrList::KeyOf(attr.code).c_str(), 0));
    }
}
