// The program's texts by string id (message boxes of the start-up, the frame's questions),
// entered in the layer's string table at start-up.
#pragma once
#include <string>

#include "win_types.h"

constexpr UINT IDS_MESSAGE_PANE_TITLE = 157;
constexpr UINT IDS_RECORDER_FOLDER = 20668;
constexpr UINT IDS_SECONDS_LEFT = 20126;
constexpr UINT IDS_BATCH_TOOLBAR = 20493;
constexpr UINT IDS_TOOLBAR_STANDARD = 124;
constexpr UINT IDS_TOOLBAR_SIMULATION = 20069;
constexpr UINT IDS_TOOLBAR_CUTTING = 2261;
constexpr UINT IDS_TOOLBAR_STOCK = 1896;
constexpr UINT IDS_TOOLBAR_VIEW = 20152;
constexpr UINT IDS_TOOLBAR_WORKS = 20153;
constexpr UINT IDS_TOOLBAR_CHECKS = 20154;
constexpr UINT IDS_TOOLBAR_NC_PROGRAMS = 631;
constexpr UINT IDS_TOOLBAR_MACHINE_MODEL = 739;
constexpr UINT IDS_TOOLBAR_RUN_DISPLAY = 2263;
constexpr UINT IDS_TOOLBAR_VIEW_TOOLS = 2267;
constexpr UINT IDS_TOOL_FILE_CHANGED = 20466;
constexpr UINT IDS_MACHINE_CHANGED = 20467;
constexpr UINT IDS_NC_PROGRAM_CHANGED = 20469;
constexpr UINT IDS_PROJECT_CHANGED = 20478;
constexpr UINT IDS_LAST_STATE_NOT_WRITTEN = 20665;
constexpr UINT IDS_LOW_COLOUR_DEPTH = 40040;
constexpr UINT IDS_NO_EDITION = 40049;
constexpr UINT IDS_NO_INSTANCE_SLOT = 40050;
constexpr UINT IDS_ENGINE_START_FAILED = 40051;
constexpr UINT IDS_FRAME_NOT_CREATED = 40052;
constexpr UINT IDS_RELOAD_CHANGED_FILE = 40061;
constexpr UINT IDS_EDIT_MACHINE_ERROR = 40062;
constexpr UINT IDS_SAVE_CHANGED_STOCK = 40013;
constexpr UINT IDS_SAVE_CHANGED_TOOLS = 40100;
constexpr UINT IDS_SAVE_CHANGED_INDEX_HEADS = 40101;
constexpr UINT IDS_SAVE_CHANGED_VM = 40107;
constexpr UINT IDS_SAVE_CHANGED_NC = 40038;
constexpr UINT IDS_VM_OLDER_FORMAT = 40094;
constexpr UINT IDS_VM_SAVE_CURRENT_FORMAT = 40106;
constexpr UINT IDS_RESET_REQUIRED = 40085;
constexpr UINT IDS_VM_MOVED_BY_HAND = 40096;
// The maker's web pages: no address set, an address that is not a web page, not opened.
constexpr UINT IDS_WEB_PAGE_NOT_SET = 40971;
constexpr UINT IDS_WEB_PAGE_NOT_WEB = 40972;
constexpr UINT IDS_WEB_PAGE_NOT_OPENED = 40973;
constexpr UINT IDS_DENSITY_BELOW_STANDARD = 40022;
constexpr UINT IDS_DENSITY_ABOVE_STANDARD = 40023;
// Box captions; the error and warning captions are the message pane's category names
// ("Errors", "Warnings"), whose texts the pane enters.
constexpr UINT IDS_CAPTION_ERROR = 301;
constexpr UINT IDS_CAPTION_WARNING = 302;
constexpr UINT IDS_CAPTION_QUESTION = 20136;
constexpr UINT IDS_CAPTION_INFORMATION = 20558;

// Enters the program's texts (once; later calls change nothing).
void TxshellAddStrings();
// The text of the id; empty when the program has none.
std::wstring TxshellString(UINT id);
