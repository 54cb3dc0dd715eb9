// Tool motion frames and the cutting library's multi-axis transform: one NC move divided
// into timed segments (turning moves in the ZX plane, five-axis linear moves, polar X-C
// moves), and the rotary-axis model that turns machine positions into stock positions.
#pragma once
#include "txl_types.h"

// ---- Multi-axis transform ---------------------------------------------------------------

struct tagMltx;

// Commands of a transform function.
constexpr long kMltxInit = 0;
constexpr long kMltxToolVector = 1;
constexpr long kMltxRotaryChange = 2;
constexpr long kMltxAdvance = 3;
constexpr long kMltxStockMatrix = 4;

// transform(mltx, command, a, b, c, p): a, b, c point to rotary values (lengths for the
// tool-vector command); p is unused by the transforms here.
using TxlMltxFn = txpos (*)(tagMltx* mltx, long command, double* a, double* b, double* c, txpos* p);

constexpr int32_t kMltxSpindleBTableC = 19; // the one machine structure that computes

struct tagMltx {
    int32_t type;
    TxlMltxFn transform;
    int32_t axisCode[3]; // A, B, C: direction code of rotary mode 2 (0 or 411 turn negatively)
    int32_t axisMode[3]; // 0/4 shortest way, 1 sign gives direction, 2 one way, 3 no wrap
    double axisSign[3];  // a negative value reverses the axis
    double rotA, rotB, rotC;
    tagSLm4x4s rotMatrix;     // bRotation then cRotation
    tagSLm4x4s bRotation;     // about Y by minus B
    tagSLm4x4s cRotation;     // about Z by C
    tagSLm4x4s bRotationCopy; // taken at every rebuild, used by the tool-vector command
    tagSLm4x4s invRotMatrix;  // cReverse then bReverse
    tagSLm4x4s bReverse;      // about Y by B
    tagSLm4x4s cReverse;      // about Z by minus C
    txpos centerA, centerB, centerC;
    txpos pivotC; // centerC taken at initialisation: the point the table turns about
    tagSLm4x4s stockMatrix; // machine position to stock-relative position
};

TXL_API tagMltx* txlCreateMltx();
TXL_API tagMltx* txlDestroyMltx(tagMltx* mltx);
// codes and modes point to three ints, signs to three doubles (A, B, C); a null array keeps
// the values held. The type code on success, or kTxlErrNoMltx / kTxlErrMltxType.
TXL_API int txlSetMltxType(tagMltx* mltx, int type, const int* codes, const int* modes, const double* signs);
TXL_API int txlSetRotCenter(tagMltx* mltx, wchar_t axis, txpos centre);
TXL_API int txlSetRotPos(tagMltx* mltx, double a, double b, double c);
TXL_API txpos txlGetStockRelPos(const tagMltx* mltx, txpos p);

// Spindle tilting about Y (B), table turning about Z (C).
TXL_API txpos txlMltx_spnBtblC(tagMltx* mltx, long command, double* a, double* b, double* c, txpos* p);
// Every other machine structure: the null transform, (0, 0, 0) for every command.
TXL_API txpos txlMltx_null(tagMltx* mltx, long command, double* a, double* b, double* c, txpos* p);
#define TXL_NULL_MLTX(name) TXL_API extern const TxlMltxFn name;
#include "txl_null_mltx.inc"
#undef TXL_NULL_MLTX

// ---- Motion frames ----------------------------------------------------------------------

constexpr long kTmfArcCw = 4;     // builder flag: clockwise arc
constexpr long kTmfArcCcw = 8;    // builder flag: counter-clockwise arc
constexpr long kTmf5HasLength = 1; // five-axis builder flag: the move has a length
constexpr int32_t kTmfMaxFrames = 1000000;

struct tagTmf {
    int32_t index;
    double time;
    txpos startPos, endPos;   // machine axes
    txpos startDir, endDir;   // unit directions at the segment's ends
    txpos workStart, workEnd; // relative to the stock
    double startA, startB, startC;
    double endA, endB, endC;
    tagSLm4x4s stockMatrix, rotMatrix, invRotMatrix;
};

struct tagTmfcb {
    int32_t kind; // 0 turning or five-axis, 1 polar X-C
    txpos startPos, endPos;
    int32_t motionType; // 101 line, 102 clockwise arc, 103 counter-clockwise arc
    txpos centerPos;
    double radius;
    double divPerRev;
    double feed;
    double frameRate; // 1 to 30
    double moveTime;  // minutes
    int32_t frameCount;
    int32_t cursor;   // next frame txlGetTmfAttr may return
    double rateTime;  // moveTime / frameRate
    double frameStep; // time between two stamps
    tagMltx* mltx;    // not owned
    double startA, deltaA, startB, deltaB, startC, deltaC;
    tagTmf* frames; // owned
    int32_t capacity; // frames the array has room for
};

TXL_API tagTmfcb* txlCreateTmfCB();
TXL_API tagTmfcb* txlDestroyTmfCB(tagTmfcb* list);
TXL_API long txlSetMltxToTmf5(tagTmfcb* list, tagMltx* mltx);

// Builders return rateTime. A feed not above 0 or a move of no length gives one frame of
// time 0; an arc whose start equals its end is a full circle; at most kTmfMaxFrames frames.
TXL_API double txlBuildTmfs(tagTmfcb* list, long flags, txpos start, txpos end, txpos centre, double feed,
                            double override, double frameRate, int divPerRev);
TXL_API double txlBuildTmfs5(tagTmfcb* list, long flags, txpos start, double a0, double b0, double c0, txpos end,
                             double a1, double b1, double c1, double feed, double override, double frameRate,
                             int divPerRev);
// start and end hold (X, C, Z); radius is signed (negative: the longer arc).
TXL_API double txlBuildTmfXC(tagTmfcb* list, long flags, txpos start, txpos end, double radius, double feed,
                             double override, double frameRate, int divPerRev);

TXL_API double txlGetMotionLength(long flags, txpos start, txpos end, txpos centre, double* outAngle,
                                  double* outRadius);
TXL_API double txlGetMotionLength5(long flags, txpos start, txpos end, double dA, double dB, double dC);
TXL_API double txlGetMotionLengthZX(long flags, txpos start, txpos end, txpos centre, double* outAngle,
                                    double* outRadius);
TXL_API txpos txlChangeToPolarXC(txpos p);
TXL_API txpos txlChangeFromPolarXC(txpos p);
TXL_API int txlGetArcDivCnt(int table, double radius);

// The next frame once t reaches its stamp (one per call), null otherwise; t < 0 rewinds.
TXL_API tagTmf* txlGetTmfAttr(tagTmfcb* list, double t);
TXL_API int txlIsTmfEmpty(const tagTmfcb* list);
TXL_API txpos txlGetTmfStartPos(const tagTmf* frame);
TXL_API txpos txlGetTmfEndPos(const tagTmf* frame);
TXL_API double txlGetTmfRotPosA(const tagTmf* frame);
TXL_API double txlGetTmfRotPosB(const tagTmf* frame);
TXL_API double txlGetTmfRotPosC(const tagTmf* frame);
