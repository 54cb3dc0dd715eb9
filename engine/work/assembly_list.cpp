// The assembly list of a grid work file and its 416-byte records: each field at its own
// offset, little-endian, so the records read the same whatever the in-memory layout.
#include "work/assembly_list.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "plat_text.h"
#include "tx_char_converter.h"
#include "work/work_placement.h"

namespace {

// Keeps one assembly list in a static that the functions here share, and moves it between memory
// and the work file. Reading resets the list, checks each record and puts it at the front, while
// writing walks from the front, so records A, B, C are held as C, B, A and would be written in
// that order. The crop origin lives beside the items and a reset clears both, so it has to be set
// after the list is read.
static_assert(std::endian::native == std::endian::little, "records are copied as little-endian fields");

// Byte offsets of the record's fields; the link (0) and the facet handle (412) go out as 0.
// The STL scale sits in the four bytes before the sizes, which older engines left 0.
enum RecordOffset : size_t {
    kAtShape = 4,
    kAtKind = 8,
    kAtFlag = 9,
    kAtScale = 12,
    kAtSizes = 16,
    kAtPosition = 40,
    kAtRotation = 64,
    kAtPath = 72,
    kAtText = 332,
    kAtCellBox = 396,
};
// 396 plus 16 bytes of cell box plus the 4-byte facet handle makes 416.
static_assert(kAtCellBox + 4 * sizeof(int32_t) + sizeof(int32_t) == kAssemblyRecordBytes);

constexpr int kPathCodePage = 932;

struct AssemblyList {
    std::deque<AssemblyItem> items;
    std::wstring basePath;
    int32_t cropColumn = 0, cropRow = 0;
    bool cropArmed = false;
};

AssemblyList& list()
{
    static AssemblyList state;
    return state;
}

template <typename T>
void put(AssemblyRecord& r, size_t at, const T& v)
{
    // The length copied is that of the member's own type, so changing the width of a member in
    // AssemblyItem would run into the next field or leave part of its own unread.
    std::memcpy(r.data() + at, &v, sizeof v);
}

template <typename T>
void get(const AssemblyRecord& r, size_t at, T* v)
{
    std::memcpy(v, r.data() + at, sizeof *v);
}

// A path that fills its 260 bytes has no end mark, yet cadFileMissing reads it as a C string; at
// most 259 characters pass.
template <size_t N>
bool terminated(const std::array<char, N>& text)
{
    return std::memchr(text.data(), 0, N) != nullptr;
}

bool allFinite(const std::array<double, 3>& values)
{
    return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

// Opening for reading is the test, so a file that exists but cannot be opened counts as missing.
// The path's bytes are code page 932 and go through wide text to UTF-8 for fopen; widePath is
// filled in both cases.
bool cadFileMissing(const AssemblyItem& item, std::wstring* widePath)
{
    CTxCharConverter converter(kPathCodePage);
    *widePath = converter.ToWide(std::string(item.path.data()));
    std::FILE* f = std::fopen(platToUtf8(*widePath).c_str(), "rb");
    if (!f)
        return true;
    std::fclose(f);
    return false;
}

// Scale 1, and a scale no model takes, go out as 0, so records of unscaled items stay as
// older engines wrote them.
float storedScale(double scale)
{
    return std::isfinite(scale) && scale > 0 && scale != 1 ? static_cast<float>(scale) : 0.0f;
}

// Reverses storedScale: 0 gives 1 and 2.5 stays 2.5. A negative or non-finite value returns false,
// which rejects the whole record.
bool readScale(float stored, double* scale)
{
    *scale = stored == 0 ? 1.0 : stored;
    return std::isfinite(stored) && stored >= 0;
}

} // namespace

AssemblyRecord wrkSerialiseAssemblyItem(const AssemblyItem& item)
{
    AssemblyRecord r{};
    put(r, kAtShape, item.shape);
    put(r, kAtKind, item.kind);
    put(r, kAtFlag, item.flag);
    put(r, kAtScale, storedScale(item.scale));
    put(r, kAtSizes, item.sizes);
    put(r, kAtPosition, item.position);
    put(r, kAtRotation, item.rotation);
    put(r, kAtPath, item.path);
    put(r, kAtText, item.text);
    put(r, kAtCellBox, item.cellBox);
    return r;
}

// Fills a local item first and copies it out only when the checks pass, so a rejected record
// leaves *out untouched; a null out just checks the record. The flag and the cell box are taken as
// they come.
long wrkParseAssemblyItem(const AssemblyRecord& record, AssemblyItem* out)
{
    AssemblyItem item;
    get(record, kAtShape, &item.shape);
    get(record, kAtKind, &item.kind);
    get(record, kAtFlag, &item.flag);
    float scale = 0;
    get(record, kAtScale, &scale);
    get(record, kAtSizes, &item.sizes);
    get(record, kAtPosition, &item.position);
    get(record, kAtRotation, &item.rotation);
    get(record, kAtPath, &item.path);
    get(record, kAtText, &item.text);
    get(record, kAtCellBox, &item.cellBox);
    const bool knownShape =
        item.shape == kAssemblyShapeBox || item.shape == kAssemblyShapeBar || item.shape == kAssemblyShapeCad;
    const bool knownKind = item.kind == kAssemblyWorkPart || item.kind == kAssemblyJigPart;
    if (!knownShape || !knownKind || !allFinite(item.sizes) || !allFinite(item.position) ||
        !std::isfinite(item.rotation) || !readScale(scale, &item.scale) || !terminated(item.path) ||
        !terminated(item.text))
        return kEngErrFormat;
    if (out)
        *out = item;
    return 0;
}

void wrkResetAssemblyList(const wchar_t* basePath)
{
    AssemblyList& l = list();
    l.items.clear();
    l.basePath = basePath ? basePath : L"";
    l.cropColumn = l.cropRow = 0;
    l.cropArmed = false;
}

long wrkAddAssemblyRecord(const AssemblyItem& item)
{
    try {
        // Indices of the items already held move up by one. A deque keeps their addresses, so a
        // pointer from wrkAssemblyItemAt survives an add, though not a reset.
        list().items.push_front(item);
    } catch (const std::bad_alloc&) {
        return kEngNoMemory;
    }
    return 0;
}

size_t wrkAssemblyCount() { return list().items.size(); }

const AssemblyItem* wrkAssemblyItemAt(size_t index)
{
    return index < list().items.size() ? &list().items[index] : nullptr;
}

void wrkSetAssemblyCellBox(size_t index, const std::array<int32_t, 4>& box)
{
    if (index < list().items.size())
        list().items[index].cellBox = box;
}

const std::wstring& wrkAssemblyBasePath() { return list().basePath; }

void wrkSetAssemblyCrop(int32_t column, int32_t row)
{
    AssemblyList& l = list();
    l.cropColumn = column;
    l.cropRow = row;
    l.cropArmed = true;
}

bool wrkAssemblyCrop(int32_t* column, int32_t* row)
{
    // The origin is handed out even when disarmed (0, 0 after a reset); only the result tells
    // whether one was set.
    const AssemblyList& l = list();
    if (column)
        *column = l.cropColumn;
    if (row)
        *row = l.cropRow;
    return l.cropArmed;
}

long wrkWriteAssemblyRecords(std::FILE* file)
{
    for (const AssemblyItem& item : list().items) {
        const AssemblyRecord r = wrkSerialiseAssemblyItem(item);
        if (!file || std::fwrite(r.data(), 1, r.size(), file) != r.size())
            return kEngErrWrite;
    }
    return 0;
}

long wrkReadAssemblyRecords(std::FILE* file, const wchar_t* path)
{
    if (path && wrkIsStdStockName(path))
        return 0;
    wrkResetAssemblyList(path);
    AssemblyRecord r{};
    // A short read ends the loop without an error: 1000 bytes give two records and the remaining
    // 168 are dropped.
    while (file && std::fread(r.data(), 1, r.size(), file) == r.size()) {
        AssemblyItem item;
        if (const long bad = wrkParseAssemblyItem(r, &item))
            return bad;
        std::wstring cadPath;
        if (item.shape == kAssemblyShapeCad && cadFileMissing(item, &cadPath)) {
            ncSetErrorText(cadPath.c_str());
            return kEngErrNoFile;
        }
        if (const long added = wrkAddAssemblyRecord(item))
            return added;
    }
    return 0;
}
