// Assembly items of a grid work: the parts (boxes, bars, CAD models) placed around the
// work whose cells the assembly marks. The list belongs to one work file (the base file)
// and is stored after its cells as 416-byte records.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include "core/engine_status.h"

constexpr size_t kAssemblyRecordBytes = 416;
constexpr int32_t kAssemblyShapeBox = 8451;
constexpr int32_t kAssemblyShapeBar = 8706;
constexpr int32_t kAssemblyShapeCad = 11904;
constexpr uint8_t kAssemblyWorkPart = 1;
constexpr uint8_t kAssemblyJigPart = 2;
constexpr size_t kAssemblyPathBytes = 260;
constexpr size_t kAssemblyTextBytes = 64;


// One assembly item as the work file holds it (the list link and the facet handle of the
// record are not kept: they go out as 0).
struct AssemblyItem {
    int32_t shape = kAssemblyShapeBox;
    uint8_t kind = kAssemblyWorkPart;
    uint8_t flag = 0;
    std::array<double, 3> sizes{100, 100, 100};
    std::array<double, 3> position{};
    double rotation = 0; // about Z, degrees
    double scale = 1;    // of an STL model about its file's origin; not positive: unscaled
    std::array<char, kAssemblyPathBytes> path{};
    std::array<char, kAssemblyTextBytes> text{};
    std::array<int32_t, 4> cellBox{}; // x0, y0, x1, y1
};

using AssemblyRecord = std::array<uint8_t, kAssemblyRecordBytes>;

// The record of an item, little-endian, field by field.
AssemblyRecord wrkSerialiseAssemblyItem(const AssemblyItem& item);
// 0, or -1700 for a record no engine writes: an unknown shape code or kind, a size,
// position, rotation or scale that is not finite, a negative scale, a path or text without
// its terminator. Records without a scale (0 in its place) read as scale 1.
long wrkParseAssemblyItem(const AssemblyRecord& record, AssemblyItem* out);

// Empties the list and names its base file (empty for none); crop origin 0, 0, disarmed.
void wrkResetAssemblyList(const wchar_t* basePath);
// Puts a copy of the item at the front of the list. 0, or -100 without memory.
long wrkAddAssemblyRecord(const AssemblyItem& item);
// The items from the front.
size_t wrkAssemblyCount();
const AssemblyItem* wrkAssemblyItemAt(size_t index);
// Where the item lies in the grid (cells x0, y0, x1, y1): a contact names the item by it.
void wrkSetAssemblyCellBox(size_t index, const std::array<int32_t, 4>& box);
const std::wstring& wrkAssemblyBasePath();
// Where the base work's cell (0, 0) lies in the assembled grid; setting it arms the crop
// save. The crop is disarmed by a reset.
void wrkSetAssemblyCrop(int32_t column, int32_t row);
bool wrkAssemblyCrop(int32_t* column, int32_t* row);
// Writes the list from the front. 0 or -6.
long wrkWriteAssemblyRecords(std::FILE* file);
// Reads records to the end of the file into a new list for the work file at path (the
// list thus holds them in reverse file order); the standard stock keeps the list as it
// is. 0, -3 (a CAD item's file is missing; the path is the detail) or -1700; records read
// before a failure stay.
long wrkReadAssemblyRecords(std::FILE* file, const wchar_t* path);
