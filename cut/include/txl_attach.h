// Tool attachments (index heads, universal heads, plain spindle extensions): the parameter
// record with its kinds, the pose computed from it and a rotation, and the numbered
// attachment list of a channel with its file.
#pragma once
#include <cstdint>

#include "txl_types.h"

struct tagfacets;
struct tagMinMax3;

// Attachment kinds.
constexpr int32_t kAttachStdType1 = 1;
constexpr int32_t kAttachStdType2 = 2;
constexpr int32_t kAttachIdxStl = 4;
constexpr int32_t kAttachIdxStep = 0x40;
constexpr int32_t kAttachUniversal = 0x20000008;
constexpr int32_t kAttachUnivPdif = 0x20000010;
constexpr int32_t kAttachUnivEx = 0x20000020;
constexpr int32_t kAttachUniversalStep = 0x20000080;
constexpr int32_t kAttachUnivPdifStep = 0x20000100;
constexpr int32_t kAttachUnivExStep = 0x20000200;
constexpr int32_t kAttachStdStl = 0x10000001;
constexpr int32_t kAttachStdStep = 0x10000008;
constexpr int32_t kAttachStdBox = 0x10000002;
constexpr int32_t kAttachStdCyl = 0x10000004;
constexpr int32_t kAttachNotDefined = 0x40000000;
constexpr int32_t kAttachUniversalBit = 0x20000000;
constexpr int32_t kAttachPlainBit = 0x10000000;

constexpr int kTxlAttachParams = 11;
constexpr int kTxlAttachParts = 3;
constexpr long kTxlMaxAttachNumber = 999;
constexpr long kTxlMaxAttachments = 1000;

struct tagAttachParam {
    int32_t kind;
    double params[kTxlAttachParams]; // p0..p10, angles in degrees
    double linTol[2];                // STEP conversion of file slots 0 and 1
    double angTol[2];                // radians, 0 to pi/6
    wchar_t name[64];
    wchar_t paths[3][260];           // part 0, part 1, fixed STL part
    int16_t badKeyword;
};

struct tagAttachPose {
    txpos curPoint;
    txpos basePoint;
    txpos offset1;
    txpos offset2;
    double angleA, angleB, angleC;
    double tiltOffset;
    double phase;
    txpos rotation; // y tilts, z spins (degrees)
    tagSLm4x4s curMatrix;
    tagSLm4x4s baseMatrix;
    txpos tipPoint;
    double axisTilt;
    tagSLm4x4s axisTiltIn, axisTiltOut;
    txpos partShift[kTxlAttachParts];
    tagSLm4x4s partRotation[kTxlAttachParts];
    tagSLm4x4s partTransform[kTxlAttachParts];
    txpos partShiftBase[kTxlAttachParts];
    tagSLm4x4s spinMatrix;
    tagSLm4x4s tiltMatrix;
    tagSLm4x4s fixedMatrix;
};

struct tagAttachment {
    int32_t state;
    tagAttachPose* pose;
    tagAttachParam* param;
    tagfacets* facets[kTxlAttachParts];
};

struct tagAttachList {
    tagAttachList* next;
    int32_t number;
    tagAttachment* attachment; // owned
};

TXL_API extern const tagToolDefLang txl_attachdeflang[];
TXL_API extern const tagToolDefLang txl_appendattdeflang[];

TXL_API tagAttachment* txlCreateAttachment();
TXL_API tagAttachment* txlDestroyAttachment(tagAttachment* attachment);
// The pose from the record: kTxlErrArgument for a missing record or an unknown kind.
TXL_API long txlBuildAttachmentParam(tagAttachment* attachment);
// Stores the rotation (y tilt, z spin, degrees) and updates the pose.
TXL_API long txlRotateAttachment(tagAttachment* attachment, const txpos* rotation);
// The three part solids from the record, each file slot through the CAD converter; a part
// that cannot be built has none. 0, or kTxlErrArgument for a missing record. The record
// keeps naming the user's files.
TXL_API long txlBuildAttachmentFacet(tagAttachment* attachment);
// The solids, then the pose: the first non-zero status.
TXL_API long txlBuildAttachment(tagAttachment* attachment);
// The solid of one part of a record made of kind, the first count params and path in slot
// `slot` (0..2), without the converter; null when that part has none. The caller owns it.
TXL_API tagfacets* txlGetAttachmentFacets(long kind, const double* params, long count, long slot,
                                          const wchar_t* path);
// Draws the parts under their shifts and rotations in colour number `colour` when flags has
// 0x4 (0x10 shaded, 0x20 translucent). kTxlErrArgument for a null attachment.
TXL_API long txlShowAttachment(tagAttachment* attachment, long colour, long flags);
// Widens the box (not reset here) by the part solids of every attachment of the list, each
// in its part's own coordinates; the attachments are built on the way, and one whose build
// fails is passed over.
TXL_API void txlGetAttlistMinMax(tagAttachList* list, tagMinMax3* box);

TXL_API tagAttachList* txlGetAttachList(tagAttachList** list, long number);
TXL_API tagAttachList* txlAddAttachList(tagAttachList** list, long number);
TXL_API long txlDeleteAttachList(tagAttachList** list, long number);
TXL_API long txlAllDeleteAttachList(tagAttachList** list);
TXL_API long txlSortAttachList(tagAttachList** list);
// Where a load first went wrong: the file's line, counted from 1, and the kind keyword the
// line named when no kind has it (empty for another fault of the line).
struct tagAttachLoadFault {
    long line = 0;
    wchar_t keyword[64] = {};
};
// Reads an attachment list file into the list (new nodes at its head); the first error
// of a line, or 0, that line noted in fault when it is not null. kTxlErrOpen when the file
// cannot be read.
TXL_API long txlLoadAttachList(tagAttachList** list, const wchar_t* path, tagAttachLoadFault* fault = nullptr);
// Writes the list as an attachment list file; paths relative to the file's folder.
TXL_API long txlSaveAttachList(tagAttachList** list, const wchar_t* path);
// One record line (without its opening item) into the record, file items combined with
// folder when it is not null.
TXL_API long txlReadAttachRecord(wchar_t* line, tagAttachParam* record, const wchar_t* folder);
