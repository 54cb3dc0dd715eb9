// NC status items: definitions, default item sets, change marks and refresh, and the
// address formatters.
#include "core/status_items.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>
#include <vector>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/engine_texts.h"
#include "core/message_format.h"
#include "core/message_texts.h"
#include "core/run_state.h"

namespace {

// Keeps one heap record of 70 items behind g_status and fills it from a definition table built
// once. Creating the record, or applying a project's list, decides which items are shown and in
// what order. A refresh then asks the installed source for the shown items' texts and compares
// them with the stored ones to set the change marks. A project list takes effect only once the
// record exists. The address formatters at the end touch none of this state and share only the
// 255-character limit.
constexpr size_t kStatusTextChars = 255;
constexpr size_t kMacroNameChars = 15;

// What a macro item's label starts with: the selected controller's variable letter.
std::wstring& macroItemPrefix()
{
    static std::wstring prefix = L"#";
    return prefix;
}

// The prefix counts toward the 15 characters, so a 15-character variable behind "#" shows only its
// first 14.
std::wstring macroItemLabel(const std::wstring& variable)
{
    std::wstring label = macroItemPrefix() + variable;
    if (label.size() > kMacroNameChars)
        label.resize(kMacroNameChars);
    return label;
}

bool isMacroItem(int32_t key) { return key >= kFirstMacroItemKey && key < kFirstMacroItemKey + 30; }

std::array<StatusItemDef, kStatusItemCount> buildDefinitions()
{
    static const wchar_t* const names[40] = {
        L"X", L"Y", L"Z", L"A", L"B", L"C", L"U", L"V", L"W",
        L"TNO", L"MOVEMODE", L"FEEDRATE", L"SPINDLE", L"LENGTHCOM", L"DIACOM", L"COOLNT", L"TTIME",
        L"SELPLANE", L"SELWORK5X", L"MC_ZVAL", L"SEQNO",
        L"XRELATIVE", L"YRELATIVE", L"ZRELATIVE", L"XTOOLEND", L"YTOOLEND", L"ZTOOLEND",
        L"XWORK", L"YWORK", L"ZWORK",
        L"RCYCLE", L"ZCYCLE", L"XDELTA", L"YDELTA", L"ZDELTA", L"UDELTA", L"VDELTA", L"WDELTA",
        L"CYCLESTART", L"SIMSPEED"};
    // The definitions keep pointers into this buffer, so it must outlive the call. "MACRO29" and
    // its terminator fill the 8 characters of a row exactly.
    static wchar_t macroNames[30][8];
    std::array<StatusItemDef, kStatusItemCount> defs{};
    for (int i = 0; i < 40; ++i)
        defs[i] = {i, names[i], kTextStatusLabelBase + i};
    for (int i = 0; i < 30; ++i) {
        std::swprintf(macroNames[i], 8, L"MACRO%02d", i);
        // Macro keys start at 100 but their places start at 40: MACRO05 has key 105 and stands at
        // index 45. All 30 share one label text.
        defs[40 + i] = {kFirstMacroItemKey + i, macroNames[i], kTextStatusLabelBase + 40};
    }
    return defs;
}

// Owns the record; null before statCreateItems and after statFreeItems, so users test it first.
std::unique_ptr<StatusRecord> g_status;

// Keys the project's item list never shows.
constexpr int32_t kCycleStartKey = 38;
constexpr int32_t kSimSpeedKey = 39;

// A key's position in the list becomes the item's display order, which is why 10 (MOVEMODE) is
// written before 9 (TNO). Either bit of 0x12 is enough to select the longer list with keys 3 to 5.
const std::vector<int32_t>& defaultItemKeys(int32_t modeFlags)
{
    static const std::vector<int32_t> defaultSet = {0, 1, 2, 10, 9, 11, 12, 13, 14, 15};
    static const std::vector<int32_t> multiAxisSet = {0, 1, 2, 3, 4, 5, 10, 9, 11, 12, 13, 14, 15};
    return (modeFlags & 0x12) ? multiAxisSet : defaultSet;
}

std::wstring cutText(std::wstring text)
{
    if (text.size() > kStatusTextChars)
        text.resize(kStatusTextChars);
    return text;
}

StatusItem* itemOfKey(int32_t key)
{
    if (!g_status)
        return nullptr;
    // the named items stand at their key's place: a move touches one at every block
    if (key >= 0 && key < kStatusItemCount) {
        StatusItem& at = g_status->items[static_cast<size_t>(key)];
        if (at.def && at.def->key == key)
            return &at;
    }
    // Macro items arrive here, because their keys, from 100 up, differ from their index. Keys 40
    // to 69 also fall through, and match nothing.
    for (StatusItem& item : g_status->items)
        if (item.def->key == key)
            return &item;
    return nullptr;
}

void refreshItem(StatusItem& item)
{
    // The text is cut before the comparison. Comparing an uncut text with the stored cut one would
    // mark an overlong item as changed at every refresh. Without a source the text becomes empty.
    const std::wstring text = g_status->source ? cutText(g_status->source(item)) : std::wstring();
    if (text != item.text) {
        if (g_status->noChangeMarks)
            item.flags &= ~kItemChangeMarks;
        else
            item.flags |= kItemChanged;
        item.text = text;
    } else {
        // An unchanged text drops all four mark bits, including one that the shift in
        // statRefreshDisplay has just moved down from statTouchItem.
        item.flags &= ~kItemChangeMarks;
    }
}

} // namespace

const std::array<StatusItemDef, kStatusItemCount>& statItemDefinitions()
{
    static const std::array<StatusItemDef, kStatusItemCount> defs = buildDefinitions();
    return defs;
}

StatusRecord* statItems() { return g_status.get(); }

void statCreateItems(int32_t modeFlags)
{
    if (g_status)
        return;
    const auto& keys = defaultItemKeys(modeFlags);
    try {
        // The record is allocated before any item is filled, so a failure leaves g_status null and
        // a later call can try again.
        g_status = std::make_unique<StatusRecord>();
    } catch (const std::bad_alloc&) {
        return; // the items stay absent
    }
    const auto& defs = statItemDefinitions();
    for (int i = 0; i < kStatusItemCount; ++i) {
        StatusItem& item = g_status->items[i];
        item.def = &defs[i];
        const wchar_t* label = langGetGuiText(defs[i].labelTextId);
        item.label = label ? label : L"";
        const auto at = std::find(keys.begin(), keys.end(), defs[i].key);
        // The order is the index in the default list, or -1 for an item outside it. In the shorter
        // list MOVEMODE gets 3 and TNO gets 4.
        item.order = item.savedOrder = at == keys.end() ? -1 : static_cast<int32_t>(at - keys.begin());
        item.flags = at == keys.end() ? 0 : kItemShown;
    }
}

// Pointers handed out earlier by statItems or statTouchItem dangle after this.
void statFreeItems() { g_status.reset(); }

void statClearChangeMarks()
{
    if (!g_status)
        return;
    for (StatusItem& item : g_status->items)
        item.flags &= kItemKeptBits;
}

void statClearItemTexts()
{
    CEngineLockGuard lock; // the window reads the texts under the engine lock
    if (!g_status)
        return;
    for (std::wstring& text : g_status->texts)
        text.clear();
    // Old marks go first, so those left after the refresh come from this clearing alone. The
    // refresh takes the engine lock again while this function still holds it.
    statClearChangeMarks();
    statRefreshDisplay();
}

void statResetMarks()
{
    if (!g_status)
        return;
    for (StatusItem& item : g_status->items) {
        item.order = -1;
        // Unlike kItemKeptBits, 0xE0 leaves out kItemShown, so this hides the items as well as
        // clearing their marks. savedOrder stays as it was.
        item.flags &= 0xE0;
    }
}

// Places an item in the display and shows it; the text itself comes from the next refresh. The
// variable matters for macro items only, and null counts as empty.
void statSetItemText(int32_t key, int32_t order, const wchar_t* variable)
{
    StatusItem* item = itemOfKey(key);
    if (!item)
        return;
    item->order = order;
    item->flags = static_cast<uint16_t>((item->flags & ~kItemChangeMarks) | kItemShown);
    if (isMacroItem(key)) {
        std::wstring name(variable ? variable : L"");
        if (name.size() > kMacroNameChars)
            name.resize(kMacroNameChars);
        item->label = macroItemLabel(name);
        // The bare name is kept beside the label so that statRenameMacroItems can build the label
        // again with another prefix.
        item->variable = name;
    }
}

const std::wstring& statMacroItemPrefix() { return macroItemPrefix(); }

void statRenameMacroItems(const std::wstring& prefix)
{
    // Stored even when no record exists, so macro items placed later get this prefix too.
    macroItemPrefix() = prefix.empty() ? L"#" : prefix;
    if (!g_status)
        return;
    for (StatusItem& item : g_status->items)
        if (item.def && isMacroItem(item.def->key) && !item.variable.empty())
            item.label = macroItemLabel(item.variable);
}

void statApplyProjectItems(bool useProjectList)
{
    if (!g_status)
        return;
    // Items missing from the new list must lose their shown flag and order first, or they would
    // stay visible from the previous list.
    statResetMarks();
    const auto& defs = statItemDefinitions();
    if (!useProjectList) {
        g_status->projectItems.clear();
        // Writes the default set into projectItems as names, so the loop below serves both cases.
        for (int32_t key : defaultItemKeys(engState().ncEngineModeFlags))
            for (const StatusItemDef& def : defs)
                if (def.key == key)
                    g_status->projectItems.push_back({def.name, L""});
    }
    int32_t order = 0;
    for (const ProjectStatusItem& item : g_status->projectItems) {
        if (item.name.empty())
            continue;
        for (const StatusItemDef& def : defs) {
            if (item.name != def.name || def.key == kCycleStartKey || def.key == kSimSpeedKey)
                continue;
            // The order advances only for a name that was found, so empty, unknown and excluded
            // names leave no gap in the numbering.
            statSetItemText(def.key, order++, item.variable.c_str());
            break;
        }
    }
}

// Sets bit 0x2, which the next refresh shifts down to kItemChanged.
StatusItem* statTouchItem(int32_t key)
{
    StatusItem* item = itemOfKey(key);
    if (item)
        item->flags |= 0x2;
    return item;
}

void statRefreshDisplay()
{
    // Both the run's thread and the window refresh the items, and the window reads their
    // texts: a text rewritten by one while the other copies it is memory already freed.
    CEngineLockGuard lock;
    if (g_status) {
        // Ages the marks by one step: 0x12 becomes 0x11, and a mark already at 0x1 drops out. This
        // has to precede refreshItem, which sets 0x1 anew for changed texts.
        for (StatusItem& item : g_status->items)
            item.flags = static_cast<uint16_t>((item.flags & kItemKeptBits) | ((item.flags & 0xE) >> 1));
        for (StatusItem& item : g_status->items)
            if (item.flags & kItemShown)
                refreshItem(item);
    }
    const int32_t kind = engRunState().runKind;
    // The frame is told even when no item record exists, but only for these three run kinds.
    if (kind == kRunIdle || kind == kRunContinuous || kind == kRunSingleBlock)
        engPostToFrame(kWmEngineStatus, 0, 0);
}

namespace {
// Writes a number's digits; every motion block shows its word, and a printf call cost more
// than the rest of the block's status. (A negative number, only the wrapped magnitude of
// the lowest long, keeps the library's text.)
void appendDecimal(std::wstring& text, long number)
{
    if (number < 0) {
        text += std::to_wstring(number);
        return;
    }
    wchar_t digits[24];
    wchar_t* first = std::end(digits);
    // Digits are written from the buffer's end backwards. The test comes last so that 0 still
    // gives one digit.
    do {
        *--first = static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number > 0);
    text.append(first, std::end(digits));
}
} // namespace

// Keeps the lowest width - 2 digits of the value, without leading zeros. Letter N, value -12345
// and width 6 leave a modulus of 10000 and give "N-2345".
std::wstring statFormatAddressInt(wchar_t letter, long value, int width)
{
    std::wstring text(1, letter);
    if (width < 3)
        return text;
    long magnitude = value < 0 ? -value : value;
    long modulus = 1;
    // Stops as soon as the modulus exceeds the value, since further digits would change nothing:
    // 42 needs only 100, however large the width.
    for (int i = 0; i < width - 2 && modulus <= magnitude; ++i)
        modulus *= 10;
    if (value < 0)
        text += L'-';
    appendDecimal(text, magnitude % modulus);
    return cutText(text);
}

void fmtFeedrateText(int16_t keepZeros, wchar_t* destination, double value)
{
    // wide enough for the largest double written out in full
    wchar_t buffer[400];
    if (std::swprintf(buffer, 400, L"%.4f", value) < 0)
        buffer[0] = 0;
    std::wstring text(buffer);
    // Zeros are stripped only behind a point, which also stops the loop: "10.0000" becomes "10."
    // and then "10", not "1".
    if (!keepZeros && text.find(L'.') != std::wstring::npos) {
        while (text.back() == L'0')
            text.pop_back();
        if (text.back() == L'.')
            text.pop_back();
    }
    // 255 characters and the terminator fill the caller's 256.
    text = cutText(text);
    std::copy(text.begin(), text.end(), destination);
    destination[text.size()] = 0;
}

std::wstring statFormatAddressValue(wchar_t letter, double value, bool keepZeros)
{
    wchar_t text[kFeedrateTextChars];
    fmtFeedrateText(keepZeros ? 1 : 0, text, value);
    // Cut once more, because the letter can push a full text one character over the limit.
    return cutText(std::wstring(1, letter) + text);
}

std::wstring statFormatAddressText(wchar_t letter, const wchar_t* text)
{
    return cutText(std::wstring(1, letter) + (text ? text : L""));
}

std::wstring statFormatAddressWithFmt(const wchar_t* format, wchar_t letter, long value)
{
    const wchar_t letterText[2] = {letter, 0};
    // The format receives the letter first, as a string, and the value second.
    const MsgArg args[] = {MsgArg(letterText), MsgArg(value)};
    return cutText(msgFormat(format, args, 2));
}
