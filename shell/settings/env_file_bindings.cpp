// The settings file's key and mouse bindings of the 3D views, also written to and read from
// a profile of their own (root "KeyMouse").
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "settings/env_file.h"
#include "foundation/tx_gui_xml.h"

namespace {

// Moves the view key rows, the mouse drag rows and the shortcut keys between the document's one
// section and the program. Reading fills m_viewBindings and m_shortcutKeys; the live tables change
// only when ApplyViewBindings copies the view bindings into them. Writing goes through a
// CEnvGroupWriter and removes a key before putting a value back, so an unbound slot leaves nothing
// behind. Two flags, one for the views and one for the shortcuts, choose between the stored tables
// and the built-in defaults when the bindings are used.
constexpr const wchar_t* kCommon = L"Common";
constexpr const wchar_t* kDefaultsKey = L"VCustomDefault";
// Marks an unbound slot and a key row without a key code; 0 cannot serve, since it passes as an
// operation number.
constexpr int kNone = -1;
constexpr int kLastKeyOperation = 19, kLastMouseOperation = 10;

// Row and slot are padded to two digits: prefix K, row 3, slot 1 gives K0301.
std::wstring bindingKey(const wchar_t* prefix, int row, int slot)
{
    wchar_t key[24];
    std::swprintf(key, std::size(key), L"%ls%02d%02d", prefix, row, slot);
    return key;
}

// Parsing stops at the first character that is no digit, so "12x" gives 12, and text without
// leading digits gives 0.
long number(const std::wstring& text)
{
    return std::wcstol(text.c_str(), nullptr, 10);
}

} // namespace

void CEnvFile::ReadViewBindings(CTxGuiXML& xml)
{
    TxBindTables& t = m_viewBindings;
    for (int row = 0; row < TxBindTables::kKeyRows; ++row) {
        t.keys[row][0] = kNone;
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            const std::wstring value = xml.GetString(kCommon, bindingKey(L"K", row, slot).c_str(), L"");
            const size_t colon = value.find(L':');
            int32_t op = kNone;
            if (colon != std::wstring::npos) {
                // A row has one key code although each slot's text repeats it, so the last slot
                // with text before its colon decides. "65:3" in slot 1 puts 65 in column 0 and 3
                // in column 2, while ":3" sets the operation alone.
                if (colon > 0)
                    t.keys[row][0] = static_cast<int32_t>(number(value.substr(0, colon)));
                if (colon + 1 < value.size())
                    op = static_cast<int32_t>(number(value.substr(colon + 1)));
            }
            t.keys[row][1 + slot] = op;
        }
    }
    for (int row = 0; row < TxBindTables::kButtons; ++row)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            t.drag[row][slot] = xml.GetInt(kCommon, bindingKey(L"M", row, slot).c_str(), kNone);
            t.dragParams[row][slot] = xml.GetInt(kCommon, bindingKey(L"MOP", row, slot).c_str(), 0);
        }
}

void CEnvFile::WriteViewBindings(CEnvGroupWriter& writer) const
{
    const TxBindTables defaults = TxBindTables::Defaults();
    const TxBindTables& t = m_viewBindings;
    bool same = true;
    for (int row = 0; row < TxBindTables::kKeyRows; ++row) {
        const int32_t code = t.keys[row][0];
        if (defaults.keys[row][0] != code)
            same = false;
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            const std::wstring key = bindingKey(L"K", row, slot);
            writer.PutString(kCommon, key.c_str(), nullptr);
            // The operations of a row without a code are neither written nor compared: where the
            // default row has a code, the test above has already cleared the flag.
            if (code == kNone)
                continue;
            const int32_t op = t.keys[row][1 + slot];
            if (defaults.keys[row][1 + slot] != op)
                same = false;
            if (op != kNone)
                writer.PutString(kCommon, key.c_str(),
                                 (std::to_wstring(code) + L":" + std::to_wstring(op)).c_str());
        }
    }
    for (int row = 0; row < TxBindTables::kButtons; ++row)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            const std::wstring dragKey = bindingKey(L"M", row, slot), paramKey = bindingKey(L"MOP", row, slot);
            writer.PutString(kCommon, dragKey.c_str(), nullptr);
            if (defaults.drag[row][slot] != t.drag[row][slot])
                same = false;
            if (t.drag[row][slot] != kNone)
                writer.PutInt(kCommon, dragKey.c_str(), t.drag[row][slot]);
            writer.PutString(kCommon, paramKey.c_str(), nullptr);
            // A missing parameter reads back as 0, so only other values are stored, and each of
            // them counts as a departure from the defaults.
            if (t.dragParams[row][slot] != 0) {
                same = false;
                writer.PutInt(kCommon, paramKey.c_str(), t.dragParams[row][slot]);
            }
        }
    // The flag comes from the comparison just made, not from m_viewBindingsAreDefaults.
    writer.PutInt(kCommon, kDefaultsKey, same ? 1 : 0);
    writer.PutInt(kCommon, L"EnableHover", m_hoverPick ? 1 : 0);
}

// Copies either the defaults or the loaded tables into the live ones. Loaded operation numbers are
// checked here and not while reading, so m_viewBindings may hold numbers out of range.
int CEnvFile::ApplyViewBindings() const
{
    TxBindTables& live = CTxKeyMouseBind::Tables();
    const TxBindTables defaults = TxBindTables::Defaults();
    if (m_viewBindingsAreDefaults == 1) {
        live.keys = defaults.keys;
        live.drag = defaults.drag;
        live.dragParams = defaults.dragParams;
    } else {
        const TxBindTables& t = m_viewBindings;
        for (int row = 0; row < TxBindTables::kKeyRows; ++row) {
            const int32_t code = t.keys[row][0];
            live.keys[row][0] = code;
            for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
                const int32_t op = t.keys[row][1 + slot];
                // Both limits are inclusive: 19 is kept, 20 becomes kNone. A row without a key
                // code gets no operations, whatever its slots held.
                live.keys[row][1 + slot] = code != kNone && op >= kNone && op <= kLastKeyOperation ? op : kNone;
            }
        }
        for (int row = 0; row < TxBindTables::kButtons; ++row)
            for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
                const int32_t op = t.drag[row][slot];
                const bool valid = op >= kNone && op <= kLastMouseOperation;
                live.drag[row][slot] = valid ? op : kNone;
                // A parameter belongs to its operation, so it is dropped along with a rejected
                // one.
                live.dragParams[row][slot] = valid ? t.dragParams[row][slot] : 0;
            }
    }
    // The press table is neither read nor written with the bindings, so it takes the defaults in
    // both cases.
    live.press = defaults.press;
    return 1;
}

int CEnvFile::SaveKeyMouseBindings(bool withShortcuts)
{
    return SaveGroup([this, withShortcuts](CEnvGroupWriter& writer) {
        WriteViewBindings(writer);
        if (withShortcuts)
            WriteShortcutKeys(writer);
    });
}

int CEnvFile::LoadKeyMouseBindings()
{
    CTxGuiXML xml;
    // a file without the bindings' section (another kind of file, or none) would read as
    // "nothing bound" and wipe every binding
    if (!OpenDocument(xml) || !xml.FindSection(kCommon))
        return 0;
    ReadViewBindings(xml);
    // Without this ApplyViewBindings could pass over the table just read and install the defaults.
    m_viewBindingsAreDefaults = 0;
    ReadShortcutKeys(xml);
    m_shortcutKeysAreDefaults = xml.GetInt(kCommon, L"SCCustomDefault", 1);
    return 1;
}

// Rebuilds the list in the order in which key codes first appear. Rows are gathered by code, so
// two rows with the same code become one entry, and the later row wins where both fill a slot.
void CEnvFile::ReadShortcutKeys(CTxGuiXML& xml)
{
    m_shortcutKeys.clear();
    for (int row = 0; row < kTxMostShortcutKeys; ++row) {
        int valid = 0;
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            const std::wstring value = xml.GetString(kCommon, bindingKey(L"SC", row, slot).c_str(), L"");
            const size_t colon = value.find(L':');
            if (colon == std::wstring::npos)
                continue;
            const long code = number(value.substr(0, colon));
            // Text without a number before the colon gives 0 and is skipped here, so it does not
            // keep the row from counting as empty.
            if (code <= 0)
                continue;
            ++valid;
            const int32_t command = colon + 1 < value.size() ? static_cast<int32_t>(number(value.substr(colon + 1))) : kNone;
            auto found = std::find_if(m_shortcutKeys.begin(), m_shortcutKeys.end(),
                                      [code](const auto& key) { return key.first == code; });
            if (found == m_shortcutKeys.end()) {
                std::array<int32_t, 8> none;
                // Slots the document does not mention must read as unbound, not as command 0.
                none.fill(kNone);
                found = m_shortcutKeys.insert(m_shortcutKeys.end(), {static_cast<int32_t>(code), none});
            }
            found->second[static_cast<size_t>(slot)] = command;
        }
        if (valid == 0)
            break; // an empty row ends the table
    }
}

void CEnvFile::WriteShortcutKeys(CEnvGroupWriter& writer) const
{
    int row = 0;
    for (const auto& [code, slots] : m_shortcutKeys) {
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            const std::wstring key = bindingKey(L"SC", row, slot);
            writer.PutString(kCommon, key.c_str(), nullptr);
            if (slots[static_cast<size_t>(slot)] != kNone)
                writer.PutString(kCommon, key.c_str(),
                                 (std::to_wstring(code) + L":" + std::to_wstring(slots[static_cast<size_t>(slot)])).c_str());
        }
        ++row;
    }
    // Rows left from a longer, earlier table have to go, or the next reading would carry on into
    // them.
    for (; row < kTxMostShortcutKeys; ++row)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot)
            writer.PutString(kCommon, bindingKey(L"SC", row, slot).c_str(), nullptr);
    writer.PutInt(kCommon, L"SCCustomDefault", m_shortcutKeysAreDefaults);
}

bool CEnvFile::LoadShortcutKeys()
{
    CTxGuiXML xml;
    // Reset before the document is opened, so that a failed load leaves the default shortcuts in
    // force instead of the previous ones.
    m_shortcutKeysAreDefaults = 1;
    m_shortcutKeys.clear();
    if (!OpenDocument(xml))
        return false;
    m_shortcutKeysAreDefaults = xml.GetInt(kCommon, L"SCCustomDefault", 1);
    if (m_shortcutKeysAreDefaults != 1)
        ReadShortcutKeys(xml);
    return true;
}

int CEnvFile::SaveShortcutKeys()
{
    return SaveGroup([this](CEnvGroupWriter& writer) { WriteShortcutKeys(writer); });
}

// Appends to the caller's entries and leaves them alone when there are no shortcut keys; 0 tells
// ShortcutAccelerators to fall back on the defaults.
int CEnvFile::GetShortcutAccelerators(std::vector<TxAccelEntry>& entries) const
{
    if (m_shortcutKeys.empty())
        return 0;
    std::vector<TxAccelEntry> converted;
    ShortcutKeyMapToAccel(MakeShortcutCommandMap(), m_shortcutKeys, converted);
    entries.insert(entries.end(), converted.begin(), converted.end());
    return 1;
}

std::vector<TxAccelEntry> CEnvFile::ShortcutAccelerators() const
{
    std::vector<TxAccelEntry> entries;
    // The flag is tested first because LoadKeyMouseBindings fills m_shortcutKeys even when the
    // flag it reads is 1.
    if (m_shortcutKeysAreDefaults == 1 || !GetShortcutAccelerators(entries))
        return TxDefaultShortcutAccelerators();
    return entries;
}
