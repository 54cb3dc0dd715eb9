// Texts of the machine-model pane by string id.
#pragma once
#include <string>

#include "win_types.h"

constexpr UINT IDS_VM_PANE_TITLE = 160;
constexpr UINT IDS_VM_NUMBER_REFUSED = 40120;
constexpr UINT IDS_VM_WHOLE_REFUSED = 40121;
constexpr UINT IDS_VM_NAME_REFUSED = 40122;
constexpr UINT IDS_VM_ANGLE_A = 40123, IDS_VM_ANGLE_B = 40124, IDS_VM_ANGLE_C = 40125;
constexpr UINT IDS_VM_MESSAGE_HEADING = 40131;
constexpr UINT IDS_VM_COMP_SELECT_TITLE = 712, IDS_VM_BATCH_FOLDER_TITLE = 40089;
constexpr UINT IDS_VM_REPLAY_TITLE = 40130, IDS_VM_NO_REPLAY = 40043;
constexpr UINT IDS_VM_ON = 40126, IDS_VM_OFF = 40127, IDS_VM_PROPERTY = 40128, IDS_VM_VALUE = 40129;

// The pane's text of the id: its own labels first, then the program's string table.
std::wstring VmText(UINT id);
// The component's name in the model; empty for an id of 0 or less or one it does not have.
std::wstring VmComponentName(long id);
// Tells the user why a typed text was not taken (message: a text with one %ls for it).
void VmRefuse(UINT message, const std::wstring& typed);
