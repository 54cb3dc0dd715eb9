// Stock, jig, chuck and jaw definitions by shape code: the mapping between a shape's
// values in definition order and the engine's thirteen dimension slots.
#pragma once
#include "txl_types.h"

constexpr int kTxlShapeSlots = 13;
constexpr int kTxlShapeParams = 16;

// Direction non-zero copies the slots into the parameters, zero the parameters into the
// slots; only the places the shape code maps are touched, and a code without a mapping
// copies nothing. 0.
TXL_API long txlConvShapeParams(long code, double* slots /* kTxlShapeSlots */, double* params /* kTxlShapeParams */,
                                long direction);

// ---- Definitions of stocks, chucks, jaws and jigs -----------------------------------------
// A definition names a shape by its code and values; a set keeps four lists of them and is
// stored as a text sample file.

struct SLfacet;
struct SLbass;
struct tagRvls;
struct tagfacets;

constexpr int kCwjIdChars = 15;
constexpr int kCwjNameChars = 64;
constexpr int kCwjPathChars = 260;

// Shape code: bits 16-31 group number (0 not grouped), 8-15 shape kind, bit 7 read from a
// file, bits 0-6 number of values.
constexpr int32_t kCwjFileBit = 0x80;
constexpr int32_t kCwjCountMask = 0x7f;
constexpr int32_t kCwjShapeMask = 0xffff;
inline int32_t txlCwjGroup(int32_t code) { return static_cast<int32_t>(static_cast<uint32_t>(code) >> 16); }

// Codes the builder knows that the sample file cannot name.
constexpr int32_t kCwjSweepFile = 12672;
constexpr int32_t kCwjBlockJaw = 21765;

// Status codes of the definitions: the kCwj rows of txl_status_codes.h, and a flag.
constexpr long kCwjCannotOpen = 0x10000;   // the file cannot be opened for reading

struct tagCwjBuilt {
    tagRvls* rvl;
    SLbass* bass;
    tagfacets* triangles;
};

struct tagCwjDef {
    tagCwjDef* next;
    wchar_t id[kCwjIdChars];
    wchar_t name[kCwjNameChars];
    int32_t code;
    double params[kTxlShapeParams];
    wchar_t path[kCwjPathChars];
    tagCwjBuilt* built; // owned; filled by the engine
    SLfacet* facet;     // owned; made by txlBuildCwjShape
};

struct tagWorkJig {
    int32_t reserved1;
    tagCwjDef* stocks;
    tagCwjDef* chucks;
    tagCwjDef* jaws;
    tagCwjDef* jigs;
    int32_t reserved2;
};

struct tagCwjDefLang {
    const wchar_t* keyword;
    int32_t code;
};

TXL_API extern const tagCwjDefLang txlCwjStockLang[];
TXL_API extern const tagCwjDefLang txlCwjChuckLang[];
TXL_API extern const tagCwjDefLang txlCwjJawLang[];
TXL_API extern const tagCwjDefLang txlCwjJigLang[];
TXL_API const tagCwjDefLang* txlCwjLangToCode(const tagCwjDefLang* table, const wchar_t* keyword);
TXL_API const tagCwjDefLang* txlCwjCodeToLang(const tagCwjDefLang* table, int32_t code);

TXL_API tagWorkJig* txlCreateWorkJig();
TXL_API tagWorkJig* txlDestroyWorkJig(tagWorkJig* set);
// The first definition whose id equals the text. An id beginning with a line feed asks
// for the lowest free number instead: it is written ("%04ld") into the buffer, result null.
TXL_API tagCwjDef* txlGetStock(tagWorkJig* set, wchar_t* id, long length);
TXL_API tagCwjDef* txlGetChuck(tagWorkJig* set, wchar_t* id, long length);
TXL_API tagCwjDef* txlGetJaw(tagWorkJig* set, wchar_t* id, long length);
TXL_API tagCwjDef* txlGetJig(tagWorkJig* set, wchar_t* id, long length);
// Stores a copy (without links and built solids); a grouped stock's copy joins its group
// together with the definitions of its group that follow the given one.
TXL_API tagCwjDef* txlPutStock(tagWorkJig* set, const tagCwjDef* definition);
TXL_API tagCwjDef* txlPutChuck(tagWorkJig* set, const tagCwjDef* definition);
TXL_API tagCwjDef* txlPutJaw(tagWorkJig* set, const tagCwjDef* definition);
TXL_API tagCwjDef* txlPutJig(tagWorkJig* set, const tagCwjDef* definition);
// 0, or -1 when the definition is not in the list; a grouped stock takes its group along.
TXL_API long txlEraseStock(tagWorkJig* set, tagCwjDef* definition);
TXL_API long txlEraseChuck(tagWorkJig* set, tagCwjDef* definition);
TXL_API long txlEraseJaw(tagWorkJig* set, tagCwjDef* definition);
TXL_API long txlEraseJig(tagWorkJig* set, tagCwjDef* definition);
TXL_API void txlResetCwjCell(tagCwjDef* definition);
TXL_API long txlCopyCwjCells(tagCwjDef* destination, const tagCwjDef* source);

// Reads a sample file into the set: kCwjReadToEnd after a clean read, kCwjCannotOpen, or
// the error that stopped it (definitions read before it stay).
TXL_API long txlLoadWorkJig(tagWorkJig* set, const wchar_t* path);
// Writes the set through a temporary file: 0, kCwjErrWord for a definition it cannot
// store so that it reads back the same (a code without keyword, an id, name or path with a
// double quote or a control character, an empty path, a value that is not finite or a
// value line over 256 characters; nothing is replaced then), -1004 / -1005 when the file
// cannot be created / written.
TXL_API long txlRestoreWorkJig(tagWorkJig* set, const wchar_t* path);

// (Re)builds the definition's facet model; circle divisions >= 1 set the primitives'
// circle split for this build. 0 or a negative code.
TXL_API long txlBuildCwjShape(tagCwjDef* definition, long circleDivisions);
// A grouped stock as one model on its first definition: pieces stacked along Z.
TXL_API long txlAttachCwjMPFacet(tagCwjDef* first);
// Writes a stepped bar's profile (the group's cylinders and cones) as revolved-profile text
// to the definition's path, at the pieces' radii.
TXL_API long txlAttachCwjRvl(tagCwjDef* first);
