// Work files of the grid: a form-A header, the 1,120-byte grid header record and the body,
// the cells row by row ("SOLID3") or the 5-axis records ("SOLID5"). The header record keeps the model's sizes at fixed offsets; the fields
// that describe memory of the running engine (handles, per-move state) are written as 0.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "sl_types.h"
#include "core/engine_status.h"

struct GridStock;
struct GridCell3;

constexpr size_t kGridHeaderBytes = 1120;
using GridHeaderBytes = std::array<uint8_t, kGridHeaderBytes>;

constexpr long kGridErrVersion = -1707; // format tag neither the current nor the older one
constexpr long kGridErrKindOfReference = -3107; // a comparison result cannot change grid kind

// The header record of a model (date stamp as given, NUL-padded to its field).
GridHeaderBytes grdSerialiseHeader(const GridStock& g, const char* date);
// The model fields of a header record, checked for consistent counts and finite sizes;
// 0, or -1700 (counts, sizes) / -1707 (format tag) with out untouched.
long grdParseHeader(const GridHeaderBytes& bytes, GridStock* out);
// The colour word of a colour byte of an older file ("ZP0001C") with its flag bit.
uint16_t grdOldColourWord(uint8_t byte, bool flag);
// A 4-byte cell of an older file as a cell of the model.
GridCell3 wrkConvertOldCell(const uint8_t* bytes);

// Writes a "SOLID3" work file of the header record, stamped with the current date, and the
// cells through a temporary file beside the target, renamed over it only when complete.
// 0, -5 or -6; the target is then unchanged.
long wrkWriteGrid3File(const wchar_t* path, GridHeaderBytes header, const GridCell3* cells, int32_t cellCount);
// The same for a "SOLID5" work file with the cell records of a 5-axis model.
long wrkWriteGrid5File(const wchar_t* path, GridHeaderBytes header, const GridStock& g);
// The same with a body as it stands in a file (the cells of "SOLID3", the records of "SOLID5").
long grdWriteWorkFileBody(const wchar_t* path, GridHeaderBytes header, const void* body, size_t bytes);
// The save slot: writes the model as a "SOLID3" (with the assembly list's records after the
// cells; an armed crop save writes the crop instead) or "SOLID5" work file through a
// temporary file beside the target, renamed over it only when complete. 0, -1 (no model),
// -5, -6.
long wrkSaveGridWork(int32_t work, const wchar_t* path);
// The load slot: reads a work file into the model; a body of the other grid kind is
// converted (conversion warning 1: "SOLID3" into the 5-axis grid, 2: "SOLID5" into the
// 3-axis grid, which keeps each cell's top), the older 4-byte cells of "SOLID3" too. The
// assembly records after the cells become the assembly list (work 0 is then laid out
// again with its parts, the jigs as protected cells); a comparison result loads only
// while its reference work still carries the stamp. A refused or truncated file leaves the
// model as it was. 0, -3, -5, -7, -10, -1700, -1701, -1707, -3000 (the detail names the
// megabytes the file needs), -3102 (the reference is missing; the detail names it), -3103
// (the reference was saved again) or -3107.
long wrkLoadGridWork(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation);
// The 5-axis model just built and saved as the work's standard stock, made what the load
// slot would make of that file: the fields as its header record gives them, the records as
// they are (the file holds them as they are). False, the model untouched, when the model or
// the engine is not a 5-axis one whose header reads back.
bool grdTakeBuiltAsLoaded(int32_t work);
// Whether the load slot would take the file by its header, without touching the model: 0,
// or the failure the load would give (the detail names the file).
long grdCheckWorkFile(const wchar_t* path);
