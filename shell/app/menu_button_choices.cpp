// Each choice is a value named after its button's command id holding the chosen command's
// id as decimal text, in the profile's "TxSettings" key.
#include "app/menu_button_choices.h"

#include <cwchar>

#include "app/frame_menu_ids.h"
#include "app/main_frame.h"
#include "settings_store.h"

namespace {

constexpr UINT kButtonIds[kMenuButtonCount] = {ID_VIEW_LAYOUT_BUTTON, ID_PANES_BUTTON, ID_MDBG_PANES_BUTTON,
                                               ID_CAPTURE_BUTTON};

std::wstring choicesKey(const std::wstring& profile) { return profile + L"TxSettings"; }

std::wstring valueName(UINT button) { return L"ID" + std::to_wstring(button); }

bool readChoice(const CTxSettingsStore& store, const std::wstring& key, UINT button, UINT& choice)
{
    std::wstring text;
    if (!store.GetString(key, valueName(button), &text))
        return false;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == 0 && value > 0)
        choice = static_cast<UINT>(value);
    return true;
}

} // namespace

TxMenuButtonChoices TxDefaultMenuButtonChoices()
{
    return {ID_VIEW_LAYOUT_FIRST, ID_VIEW_TOOL_PANE, ID_VIEW_MDBG_STACK_PANE, ID_CAPTURE_ACTIVE_VIEW};
}

bool TxLoadMenuButtonChoices(const CTxSettingsStore& store, const std::wstring& profile, TxMenuButtonChoices& choices)
{
    TxMenuButtonChoices read = TxDefaultMenuButtonChoices();
    bool stored = false;
    for (size_t i = 0; i < kMenuButtonCount; ++i)
        stored = readChoice(store, choicesKey(profile), kButtonIds[i], read[i]) || stored;
    if (!stored)
        return false;
    UINT& layout = read[kLayoutButton];
    if (layout < ID_VIEW_LAYOUT_FIRST || layout > ID_VIEW_LAYOUT_LAST)
        layout = ID_VIEW_LAYOUT_FIRST;
    choices = read;
    return true;
}

bool TxSaveMenuButtonChoices(CTxSettingsStore& store, const std::wstring& profile, const TxMenuButtonChoices& choices)
{
    bool saved = true;
    for (size_t i = 0; i < kMenuButtonCount; ++i)
        saved = store.PutString(choicesKey(profile), valueName(kButtonIds[i]), std::to_wstring(choices[i])) && saved;
    return saved;
}
