// The entries the toolbar's menu buttons repeat (view layout, panes, macro-debugger panes,
// capture), kept in the settings between sessions.
#pragma once
#include <array>
#include <string>

#include "win_types.h"

class CTxSettingsStore;

enum TxMenuButton { kLayoutButton, kPanesButton, kMdbgPanesButton, kCaptureButton, kMenuButtonCount };
using TxMenuButtonChoices = std::array<UINT, kMenuButtonCount>;

// What a new user's buttons repeat: one view, the tool pane, the macro stack, the active view.
TxMenuButtonChoices TxDefaultMenuButtonChoices();

// The choices stored under the profile ("section\"); a value missing or not a number keeps
// its default and a layout that is none of the layouts reads as one view. False, and the
// choices as they were, when nothing is stored.
bool TxLoadMenuButtonChoices(const CTxSettingsStore& store, const std::wstring& profile, TxMenuButtonChoices& choices);
// False when the settings could not be written.
bool TxSaveMenuButtonChoices(CTxSettingsStore& store, const std::wstring& profile, const TxMenuButtonChoices& choices);
