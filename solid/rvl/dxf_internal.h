// What the DXF reader, the writer and the layer map share: the colour tables, the
// built-in default layer table and row copies.
#pragma once
#include "sl_wireframe.h"

#include <cstddef>

namespace dxf {

constexpr int kCodePage = 932;
constexpr const wchar_t* kSolidLine = L"SOLIDLINE";
constexpr const wchar_t* kDashLine = L"DASHLINE";

// The DXF colour number written for a colour code, and the colour code of a DXF colour
// number read from a file (its absolute value).
long dxfColorFromCode(long code);
long codeFromDxfColor(long dxfColor);

// The built-in table: layer "0" and the end row.
const tagLayerMap* defaultTable();
// A new table (kLayerMapRows rows) holding the default one; null when memory is exhausted.
tagLayerMap* newTable();
// Rows before the end row (at most kLayerMapRows).
long layerCount(const tagLayerMap* table);
// Copies text into a fixed field, cut to fit with its terminator.
void copyField(wchar_t* field, size_t chars, const wchar_t* text);
// Makes the caller's map (or the default table) current after a read.
void settleCurrentMap(tagLayerMap* callerMap);

} // namespace dxf
