// The cut colours and the cut-colour-by-feed table, exchanged with the settings pages in
// parameter blocks: colours in the block's colour table (COLORREF, red in the low byte), the
// count in the eighth leading integer; feed rows in ints, dbls and flags 0-19, the rest in
// ints[20] and flags[20].
#include "drawing/cut_colours.h"

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gui_view.h"
#include "sl_color.h"
#include "drawing/cut_shades.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>
#include "core/engine_status.h"

namespace {

// Zero-based, so 7 is the eighth integer. The getters of cut colours write the count here, while
// guiSetCutColor and guiGetColor also take the caller's wanted count from it.
constexpr int kCountSlot = 7;
// The block's colour table: 120 32-bit colours over the trailing doubles from the 49th on.
constexpr size_t kColourTableDouble = 48;
// With 120 colours the table ends at 48 * 8 + 120 * 4 = 864 bytes, so trailDbls needs at least 108
// doubles. Raising the colour count or moving the table must keep this true, since the accessors
// write by raw offset.
static_assert((kColourTableDouble * sizeof(double) + kCutColourCount * sizeof(uint32_t)) <=
              sizeof(tagGUIPackParams::trailDbls));

// One threshold: colour counts from the first cut colour, not from the start of the colour map,
// and feed is the lowest feed the row applies to.
struct FeedRow {
    int32_t colour = 0;
    double feed = 0;
    int16_t on = 0;
};

// Rows are either empty or exactly kFeedColourRows long and sorted by applyFeedTable; readers test
// the size to tell the two apart.
struct FeedColourTable {
    std::vector<FeedRow> rows; // empty until set
    int32_t restColour = 0;
    int16_t restOn = 0;
};

FeedColourTable& feedTable()
{
    static FeedColourTable table;
    return table;
}


// Red 255, green 128, blue 0 gives 0x000080FF.
uint32_t colourRef(const tagColorEntry& e) { return e.red | e.green << 8 | static_cast<uint32_t>(e.blue) << 16; }

// Shared by the current and the default colours. Block colour 0 is map entry kCutColourFirstEntry,
// the same shift guiSetCutColor applies on the way back.
void copyCutColours(const tagColorMap& map, tagGUIPackParams& p)
{
    p.leadInts[kCountSlot] = kCutColourCount;
    for (int i = 0; i < kCutColourCount; ++i)
        setCutColourOfBlock(p, i, colourRef(map.entry[kCutColourFirstEntry + i]));
}

// Applies a table of 20 rows, largest feed first (equal feeds: smaller colour first); a
// table with a non-finite feed is refused.
bool applyFeedTable(const int32_t* colours, const double* feeds, const int16_t* switches, int32_t restColour,
                    int16_t restOn)
{
    // Built beside the live table, so a refused table leaves the one in force untouched.
    std::vector<FeedRow> rows(kFeedColourRows);
    for (int k = 0; k < kFeedColourRows; ++k) {
        // A NaN would also break the ordering that the sort below relies on.
        if (!std::isfinite(feeds[k]))
            return false;
        rows[static_cast<size_t>(k)] = {colours[k], feeds[k], switches[k]};
    }
    // GetCutColor_F stops at the first row the feed reaches, so the largest feeds must come first:
    // 100, 500, 300 becomes 500, 300, 100. Readers of the table therefore get the rows in this
    // order, not in the order they were given.
    std::stable_sort(rows.begin(), rows.end(), [](const FeedRow& a, const FeedRow& b) {
        return a.feed != b.feed ? a.feed > b.feed : a.colour < b.colour;
    });
    FeedColourTable& table = feedTable();
    table.rows = std::move(rows);
    table.restColour = restColour;
    table.restOn = restOn;
    return true;
}

// The ':'-terminated fields of a text, at most n of them, each read by parse; false when a
// field does not read.
template <typename T, typename Parse>
bool splitFields(const wchar_t* text, T* out, int n, Parse parse)
{
    // The length is bounded by the text's capacity, so a text filling it without a terminator is
    // still read within bounds.
    std::wstring all(text, wcsnlen(text, kGuiTextChars));
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t end = all.find(L':', start);
        const std::wstring field = all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // An empty field has to be refused here: the number parsers would find nothing left over
        // and accept it as 0.
        if (field.empty() || !parse(field, &out[i]))
            return false;
        // The last field may lack its ':'. For n = 3, "1:2:3" reads and "1:2" does not.
        if (end == std::wstring::npos)
            return i == n - 1;
        start = end + 1;
    }
    // Text after the n-th ':' is ignored. On failure, out may already hold the earlier fields.
    return true;
}

bool parseLong(const std::wstring& s, int32_t* v)
{
    wchar_t* end = nullptr;
    const long x = std::wcstol(s.c_str(), &end, 10);
    *v = static_cast<int32_t>(x);
    // The whole field must be consumed, so "12x" is refused.
    return end && *end == 0;
}

bool parseFlag(const std::wstring& s, int16_t* v)
{
    int32_t x = 0;
    const bool ok = parseLong(s, &x);
    *v = static_cast<int16_t>(x);
    return ok;
}

// Feeds are written and read with the C locale's decimal point whatever the process locale.
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

bool parseDouble(const std::wstring& s, double* v)
{
    const std::string narrow(s.begin(), s.end());
    char* end = nullptr;
    *v = strtod_l(narrow.c_str(), &end, cLocale());
    // strtod also accepts "inf" and "nan" and turns an overflow into infinity; the finite test
    // refuses them all.
    return end && *end == 0 && std::isfinite(*v);
}

// Finds the end of the text on each call, so the caller must have terminated the text before the
// first field.
void appendField(wchar_t* text, const wchar_t* field)
{
    const size_t used = wcsnlen(text, kGuiTextChars);
    std::swprintf(text + used, static_cast<size_t>(kGuiTextChars) - used, L"%ls:", field);
}

} // namespace

uint32_t cutColourOfBlock(const tagGUIPackParams& p, int i)
{
    uint32_t c = 0;
    // Two colours share one double, so they are copied as bytes: colour 3 starts at byte 384 + 12,
    // the second half of double 49. The index is not checked here.
    std::memcpy(&c, reinterpret_cast<const char*>(&p.trailDbls[kColourTableDouble]) + i * sizeof c, sizeof c);
    return c;
}

void setCutColourOfBlock(tagGUIPackParams& p, int i, uint32_t colour)
{
    std::memcpy(reinterpret_cast<char*>(&p.trailDbls[kColourTableDouble]) + i * sizeof colour, &colour, sizeof colour);
}

// With rows in force at 500 (colour 2) and 300 (colour 4), a feed of 350 passes over the first and
// yields kCutColourFirstEntry + 4.
int16_t GetCutColor_F(double feed, long* colourIndex)
{
    const FeedColourTable& table = feedTable();
    if (table.rows.size() < static_cast<size_t>(kFeedColourRows))
        return 0;
    // Table colours are stored unchecked, so they are tested here before they become a map index.
    auto valid = [](int32_t colour) { return colour >= 0 && colour < kCutColourCount; };
    for (const FeedRow& row : table.rows) {
        // A row switched off is passed over, and its feeds fall to the next lower row in force.
        if (!row.on || feed < row.feed)
            continue;
        // A matching row with an invalid colour ends the search; neither a lower row nor the rest
        // is tried.
        if (!valid(row.colour))
            return 0;
        if (colourIndex)
            *colourIndex = kCutColourFirstEntry + row.colour;
        return 1;
    }
    if (!table.restOn || !valid(table.restColour))
        return 0;
    if (colourIndex)
        *colourIndex = kCutColourFirstEntry + table.restColour;
    return 1;
}

// Afterwards GetCutColor_F finds no colour and guiGetCutColor_F fails until a table is set again.
void cutColourResetFeedTable() { feedTable() = FeedColourTable{}; }

long guiGetCutColor(tagGUIPackParams* params)
{
    CEngineLockGuard lock;
    if (!params || !engState().colorMap)
        return kEngFailed;
    copyCutColours(*engState().colorMap, *params);
    return 0;
}

long guiSetCutColor(const tagGUIPackParams* params)
{
    CEngineLockGuard lock;
    tagColorMap* map = engState().colorMap;
    if (!params || !map)
        return kEngFailed;
    // A negative count changes nothing and a larger one is cut to the table; entries past the
    // count keep their colours.
    const int count = std::clamp(params->leadInts[kCountSlot], 0, kCutColourCount);
    for (int i = 0; i < count; ++i) {
        const uint32_t c = cutColourOfBlock(*params, i);
        const int entry = kCutColourFirstEntry + i;
        slChangeColorMap(map, entry, c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
        // The shades are derived from the map entry, so they are rebuilt after it has changed.
        wrkBuildCutColorShades(entry);
    }
    return 0;
}

// Reads from map entry 0, not from the first cut colour. The caller puts the wanted count in the
// block and finds the count delivered there; a count below 1 leaves the block as it was.
void guiGetColor(tagGUIPackParams* params)
{
    constexpr int32_t kMostColours = 128; // as many as the block's colour table holds
    CEngineLockGuard lock;
    if (!params || params->leadInts[kCountSlot] < 1 || !engState().colorMap)
        return;
    params->leadInts[kCountSlot] = std::min(params->leadInts[kCountSlot], kMostColours);
    for (int i = 0; i < params->leadInts[kCountSlot]; ++i)
        setCutColourOfBlock(*params, i, colourRef(engState().colorMap->entry[i]));
}

long guiGetDefaultCutColor(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    // A temporary map takes the defaults, so the engine's own map is neither read nor changed and
    // no lock is taken. The deleter frees it on each return.
    std::unique_ptr<tagColorMap, decltype(&slDestroyColorMap)> map(slCreateColorMap(), &slDestroyColorMap);
    if (!map)
        return kEngFailed;
    slSetDefaultColorMap(map.get());
    copyCutColours(*map, *params);
    return 0;
}

long guiGetCutColor_F(tagGUIPackParams* params)
{
    CEngineLockGuard lock;
    const FeedColourTable& table = feedTable();
    // Before a table is set there is nothing to report, and the block stays unwritten.
    if (!params || table.rows.size() < static_cast<size_t>(kFeedColourRows))
        return kEngFailed;
    for (int k = 0; k < kFeedColourRows; ++k) {
        const FeedRow& row = table.rows[static_cast<size_t>(k)];
        params->ints[k] = row.colour;
        params->dbls[k] = row.feed;
        params->flags[k] = row.on;
    }
    params->ints[kFeedColourRows] = table.restColour;
    params->flags[kFeedColourRows] = table.restOn;
    return 0;
}

long guiSetCutColor_F(const tagGUIPackParams* params)
{
    CEngineLockGuard lock;
    if (!params || !applyFeedTable(params->ints, params->dbls, params->flags, params->ints[kFeedColourRows],
                                   params->flags[kFeedColourRows]))
        return kEngFailed;
    return 0;
}

// Writes the table as three texts: colours, feeds, switches. Unlike its neighbours it returns 1 on
// success and 0 on failure.
long guiGetCutColor_FEnv(tagGUIPackParams* params)
{
    // The table is copied into a local block under the getter's lock, so the formatting runs on a
    // snapshot.
    tagGUIPackParams table{};
    if (!params || guiGetCutColor_F(&table) != 0)
        return 0;
    // appendField continues from the terminator, so each text must start empty.
    for (int t = 0; t < 3; ++t)
        params->texts[t][0] = 0;
    wchar_t field[64];
    for (int k = 0; k <= kFeedColourRows; ++k) {
        std::swprintf(field, 64, L"%d", table.ints[k]);
        appendField(params->texts[0], field);
        std::swprintf(field, 64, L"%d", table.flags[k]);
        appendField(params->texts[2], field);
        // The rest has a colour and a switch but no feed: 21 fields in texts 0 and 2, 20 in text
        // 1.
        if (k == kFeedColourRows)
            break;
        char number[64];
        // uselocale affects the calling thread alone, and the previous locale is put back right
        // after the number is printed.
        const locale_t previous = uselocale(cLocale());
        // Four decimals are kept: 250 becomes "250.0000", and finer digits are lost on the way
        // through the text.
        std::snprintf(number, sizeof number, "%.4lf", table.dbls[k]);
        uselocale(previous);
        std::swprintf(field, 64, L"%s", number);
        appendField(params->texts[1], field);
    }
    return 1;
}

long guiSetCutColor_FEnv(const tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    int32_t colours[kFeedColourRows + 1];
    double feeds[kFeedColourRows];
    int16_t switches[kFeedColourRows + 1];
    // All three texts must read before the table is touched. They go into local arrays, so the
    // lock is needed just for applying them.
    if (!splitFields(params->texts[0], colours, kFeedColourRows + 1, parseLong) ||
        !splitFields(params->texts[1], feeds, kFeedColourRows, parseDouble) ||
        !splitFields(params->texts[2], switches, kFeedColourRows + 1, parseFlag))
        return kEngFailed;
    CEngineLockGuard lock;
    return applyFeedTable(colours, feeds, switches, colours[kFeedColourRows], switches[kFeedColourRows]) ? 0 : kEngFailed;
}

// Fills in the colour numbers alone, 1 to 20 for the rows and 0 for the rest. Feeds and switches
// in the block stay as they are, and the engine's table is unchanged until the block is set.
void guiSetDefault_CutColor_F(tagGUIPackParams* params)
{
    if (!params)
        return;
    for (int k = 0; k < kFeedColourRows; ++k)
        params->ints[k] = k + 1;
    params->ints[kFeedColourRows] = 0;
}
