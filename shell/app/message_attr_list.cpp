// The adjustable messages' settings.
#include "app/message_attr_list.h"

#include "app/env_file.h"
#include "foundation/tx_gui_xml.h"
#include "gui_messages.h"

namespace {

constexpr const wchar_t* kCommon = L"Common";
constexpr int32_t kErrorBit = 0x2, kWarningBit = 0x1;

std::vector<tagGUIMessAttr> engineAttrs()
{
    const long count = guiGetVariableMessAttrCount();
    std::vector<tagGUIMessAttr> attrs(count > 0 ? static_cast<size_t>(count) : 0);
    if (attrs.empty() || guiGetVariableMessAttr(attrs.data(), count) != 0)
        attrs.clear();
    return attrs;
}

} // namespace

int TxMessageAttrList::SettingOf(int32_t flags)
{
    return (flags & kErrorBit) ? kError : (flags & kWarningBit) ? kWarning : kLeftOut;
}

int32_t TxMessageAttrList::EngineValue(int setting)
{
    return setting == kError ? kErrorBit : setting == kWarning ? kWarningBit : 0;
}

std::wstring TxMessageAttrList::KeyOf(int32_t code) { return L"MessAttr" + std::to_wstring(code); }

void TxMessageAttrList::Read()
{
    m_attrs = engineAttrs();
    m_current.clear();
    m_default.clear();
    for (std::vector<int>& list : m_categories)
        list.clear();
    for (size_t i = 0; i < m_attrs.size(); ++i) {
        m_current.push_back(SettingOf(m_attrs[i].current));
        m_default.push_back(SettingOf(m_attrs[i].defaultSetting));
        if (m_attrs[i].category == 1 || m_attrs[i].category == 2)
            m_categories[m_attrs[i].category - 1].push_back(static_cast<int>(i));
    }
}

void TxMessageAttrList::SetCurrent(size_t index, int setting)
{
    if (index < m_current.size() && setting >= 0 && setting < kSettings)
        m_current[index] = setting;
}

int TxMessageAttrList::IndexOfRow(int category, int row) const
{
    if (row < 0)
        return kNoMessage;
    if (category == 0)
        return row < static_cast<int>(m_attrs.size()) ? row : kNoMessage;
    if (category != 1 && category != 2)
        return kNoMessage;
    const std::vector<int>& list = m_categories[category - 1];
    return row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)] : kNoMessage;
}

int TxMessageAttrList::Apply(CEnvGroupWriter& writer) const
{
    int changed = 0;
    for (size_t i = 0; i < m_attrs.size(); ++i) {
        const int32_t value = EngineValue(m_current[i]);
        if (value == EngineValue(SettingOf(m_attrs[i].current)))
            continue;
        guiSetMessCurSetting(m_attrs[i].code, value);
        const std::wstring key = KeyOf(m_attrs[i].code);
        writer.PutString(kCommon, key.c_str(), nullptr);
        if (value != EngineValue(SettingOf(m_attrs[i].defaultSetting)))
            writer.PutInt(kCommon, key.c_str(), value);
        ++changed;
    }
    return changed;
}

void TxApplyMessageAttrKeys(CTxGuiXML& xml)
{
    guiSetDefaultMessSetting();
    for (const tagGUIMessAttr& attr : engineAttrs()) {
        const std::wstring text = xml.GetString(kCommon, TxMessageAttrList::KeyOf(attr.code).c_str(), L"");
        if (!text.empty())
            guiSetMessCurSetting(attr.code, xml.GetInt(kCommon, TxMessageAttrList::KeyOf(attr.code).c_str(), 0));
    }
}
