// The layer map: fixed tables of layer rows (name, colour code, line type, shown), the
// built-in default table, the process-wide current table that the DXF writer and the
// layer queries use, and the two colour tables between colour codes and DXF colours.
#include "rvl/dxf_internal.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

tagLayerMap* buildDefault()
{
    static tagLayerMap rows[kLayerMapRows] = {};
    rows[0].number = 0;
    dxf::copyField(rows[0].name, kLayerNameChars, L"0");
    dxf::copyField(rows[0].lineType, kLayerLineTypeChars, dxf::kSolidLine);
    rows[0].show = 1;
    rows[1].number = -1;
    return rows;
}

tagLayerMap* defaultRows()
{
    static tagLayerMap* const rows = buildDefault();
    return rows;
}

// Only the current table is process-wide; it never points to a table a read made for itself.
std::atomic<tagLayerMap*> g_current{nullptr};

tagLayerMap* current()
{
    tagLayerMap* map = g_current.load();
    return map ? map : defaultRows();
}

bool validRow(long row) { return row >= 0 && row < kLayerMapRows; }

// Colour code -> DXF colour number.
constexpr long kDxfOfCode[13] = {7, 3, 5, 2, 190, 30, 1, 4, 75, 2, 230, 1, 5};

// DXF colour ranges -> colour code, first match wins.
struct ColorRange {
    long from, to, code;
};
constexpr ColorRange kCodeOfDxf[] = {
    {0, 0, 1},     {3, 3, 1},     {90, 109, 1},  {1, 1, 6},     {10, 29, 6},  {2, 2, 3},    {50, 69, 3},
    {4, 4, 7},     {130, 149, 7}, {5, 5, 2},     {150, 189, 2}, {6, 6, 12},   {190, 209, 12}, {7, 9, 0},
    {30, 49, 5},   {70, 89, 8},   {110, 129, 8}, {210, 249, 4},
};

} // namespace

namespace dxf {

long dxfColorFromCode(long code)
{
    return code >= 0 && code < 13 ? kDxfOfCode[code] : 1;
}

long codeFromDxfColor(long dxfColor)
{
    for (const ColorRange& r : kCodeOfDxf)
        if (dxfColor >= r.from && dxfColor <= r.to)
            return r.code;
    return 0; // 250 and above
}

const tagLayerMap* defaultTable() { return defaultRows(); }

tagLayerMap* newTable()
{
    auto* rows = static_cast<tagLayerMap*>(std::malloc(sizeof(tagLayerMap) * kLayerMapRows));
    if (rows)
        std::memcpy(rows, defaultRows(), sizeof(tagLayerMap) * kLayerMapRows);
    return rows;
}

long layerCount(const tagLayerMap* table)
{
    long n = 0;
    while (n < kLayerMapRows && table[n].number != -1)
        ++n;
    return n;
}

void copyField(wchar_t* field, size_t chars, const wchar_t* text)
{
    size_t n = 0;
    for (; text && text[n] && n + 1 < chars; ++n)
        field[n] = text[n];
    field[n] = L'\0';
}

void settleCurrentMap(tagLayerMap* callerMap) { g_current.store(callerMap); }

} // namespace dxf

tagLayerMap* slCreateLayerMap()
{
    tagLayerMap* map = dxf::newTable();
    if (map)
        g_current.store(map);
    return map;
}

tagLayerMap* slDestroyLayerMap(tagLayerMap* map)
{
    if (!map)
        return nullptr;
    tagLayerMap* expected = map;
    g_current.compare_exchange_strong(expected, nullptr); // never leave the current table dangling
    std::free(map);
    return nullptr;
}

void slSetLayerMap(tagLayerMap* map) { g_current.store(map); }

void slSetDefaultLayerMap() { g_current.store(nullptr); }

tagLayerMap* slGetCurentLayerMap() { return current(); }

long slGetCurentLayerCnt() { return dxf::layerCount(current()); }

long slGetLayerNumFromName(const tagLayerMap* map, const wchar_t* name)
{
    if (!map || !name)
        return kSlErrGeneral;
    for (long row = 0; row < kLayerMapRows; ++row) {
        if (map[row].number == -1)
            return kSlErrGeneral;
        if (std::wcsncmp(map[row].name, name, kLayerNameChars) == 0 && std::wcslen(name) < kLayerNameChars)
            return row;
    }
    return kLayerMapRows;
}

long slGetColorFromLayer(long row) { return validRow(row) ? current()[row].color : 0; }

long slGetShowflgFromLayer(long row) { return validRow(row) ? current()[row].show : 0; }

long slChangeLayer(long row, const wchar_t* name, long color, const wchar_t* lineType, long show)
{
    if (!validRow(row))
        return kSlErrGeneral;
    tagLayerMap& r = current()[row];
    dxf::copyField(r.name, kLayerNameChars, name);
    r.color = static_cast<int32_t>(color);
    dxf::copyField(r.lineType, kLayerLineTypeChars, lineType);
    r.show = static_cast<int32_t>(show);
    return kSlOk;
}
