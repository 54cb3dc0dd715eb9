// The stacked cells of the 5-axis grid: each cell a chain of span records in ascending
// height, hit records hung behind the last span while a move or a facet set is written,
// and the merge of a move's swept column into the stack.
#pragma once
#include <cstdint>

#include "gridstock/grid_model.h"

constexpr int32_t kMaxCellSpans = 8192;

// Attribute bits of span faces and hits.
constexpr uint16_t kAttrShade = 0x1F;
constexpr uint16_t kAttrCutFace = 0x600;
constexpr uint16_t kAttrDown = 0x2000;
constexpr uint16_t kAttrUp = 0x4000;
constexpr uint16_t kAttrVertical = 0x8000;
constexpr uint16_t kAttrOrientation = 0xE000;

// State words of a pending record.
constexpr uint16_t kHitFresh = 0x700;
constexpr uint16_t kHitMarkCutFace = 0x8;
constexpr uint16_t kHitMarkContact = 0x10;

// A record for the caller, 0 when the pool is exhausted (reported once, then the abort flag).
int32_t zmapAllocCellRecord();
// Appends a cell to the touched-cell list: the list's last hit record links to the cell's
// head record, and the cell's last hit record becomes the list's last.
void zmapAppendTouchedCell(int32_t head, int32_t lastHit);
// Reads the cell's spans; -1 when the buffer of kMaxCellSpans filled up. A hit record
// behind the spans sets hit->link to 1 and copies its heights and lower attribute.
int32_t gridGetCellStack(int32_t ix, int32_t iy, CellSpan* spans, CellRecord* hit);
// Stores a stack into the cell's chain, joining touching spans of equal side attribute.
// 0, or 1 when the pool cannot hold the new stack (the old chain is then left as it was).
long zmapStoreCellSpans(int32_t head, int32_t count, const CellSpan* spans);
// Merges the swept column hanging behind a touched cell; returns the next touched cell.
int32_t zmapMergeSweepIntoCells(int32_t head);
