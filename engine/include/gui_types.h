// Records that txengine exchanges with the GUI program: the general parameter block,
// message records, adjustable-message entries and language-table rows.
// Plain data; the engine owns the message records it hands out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sl_types.h"

// Marks a function or class that txengine exports; everything else stays private to it.
#define GUI_API __attribute__((visibility("default")))

constexpr int kGuiTextChars = 256;
constexpr int kGuiPathChars = 260;

// General parameter block of the gui interface. Each call gives the positions its own
// meaning; the caller zeroes the block first. Text fields are wide text of this platform
// (nothing writes the block raw), so its size follows sizeof(wchar_t).
struct tagGUIPackParams {
    int32_t leadInts[8];
    int32_t ints[64];
    double dbls[64];
    wchar_t texts[32][kGuiTextChars];
    wchar_t paths[16][kGuiPathChars];
    int16_t flags[96];
    double trailDbls[112];
};
static_assert(offsetof(tagGUIPackParams, ints) == 32);
static_assert(offsetof(tagGUIPackParams, dbls) == 288);
static_assert(offsetof(tagGUIPackParams, texts) == 800);
static_assert(offsetof(tagGUIPackParams, paths) == 800 + 32 * kGuiTextChars * sizeof(wchar_t));
static_assert(offsetof(tagGUIPackParams, flags) ==
              800 + (32 * kGuiTextChars + 16 * kGuiPathChars) * sizeof(wchar_t));
static_assert(offsetof(tagGUIPackParams, trailDbls) ==
              992 + (32 * kGuiTextChars + 16 * kGuiPathChars) * sizeof(wchar_t));
static_assert(sizeof(tagGUIPackParams) ==
              1888 + (32 * kGuiTextChars + 16 * kGuiPathChars) * sizeof(wchar_t));

// The name slot of item i in a block that lists named items: the text slots first, then the
// path slots for the items beyond them (a list of more than 32 items); null past both.
inline wchar_t* guiPackItemName(tagGUIPackParams& block, int i)
{
    constexpr int kTexts = 32, kPaths = 16;
    if (i < 0 || i >= kTexts + kPaths)
        return nullptr;
    return i < kTexts ? block.texts[i] : block.paths[i - kTexts];
}
inline const wchar_t* guiPackItemName(const tagGUIPackParams& block, int i)
{
    return guiPackItemName(const_cast<tagGUIPackParams&>(block), i);
}

// The inner failure named by a message: its text, detail, location and number.
struct MessageCause {
    wchar_t text[256];
    wchar_t detail[512];
    int32_t location;
    int32_t code;
};

// One entry of the engine's message list, read by the GUI in place.
// The engine's time display setting: the unit of every time text (0 seconds, 1 minutes,
// 2 hours, 3 hours:minutes:seconds).
struct txTimeDispSettingParam {
    int32_t timeUnit = 1;
};

struct tagMessage {
    wchar_t text[256];
    wchar_t detail[512];
    int32_t location;     // function number in bits 0-23, call site in bits 24-31
    int32_t code;         // negative message number, positive GUI text id, or 0
    int32_t kind;         // MessageKind
    int32_t category;
    MessageCause* cause;
    int32_t reserved;
    int32_t blockPosition;
    int32_t callerPosition;
    int32_t hasPosition;
    int32_t attrFlags;    // kMsgLinksColDetail, ...
    int32_t toolNumber;
    int32_t linkedRecord; // the collision detail's key (guiGetColDetail), -1 for none
    wchar_t sequence[64];
    wchar_t program[64];
    int32_t ibn;
    txpos position;
    int32_t positionKind;
};

// attrFlags: the message links a collision detail record.
constexpr int32_t kMsgLinksColDetail = 0x1;

// Message kinds; kind k has the mask bit 1 << k.
enum MessageKind : int32_t {
    kMsgPlain = 0,
    kMsgWarning = 1,
    kMsgError = 2,
    kMsgInformation = 3,
    kMsgInformation2 = 4,
};

// One adjustable message as the options page sees it (settings 0 off, 1 warning, 2 error).
struct tagGUIMessAttr {
    int32_t code;
    int32_t current;
    int32_t defaultSetting;
    int32_t category;
};

// One row of a registered language table.
struct trxConstLanguageTag {
    int32_t id;
    const wchar_t* text;
};
