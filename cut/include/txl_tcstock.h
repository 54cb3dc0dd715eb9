// The turn-centre stock of a mill-turn machine: one workpiece kept as a revolved profile
// that turning cuts and, once milling starts, a B-rep that milling cuts, with the
// synchronisation between the two and its work-file body.
#pragma once
#include <cstdint>
#include <cstring>

#include "sl_types.h"
#include "txl_types.h"

struct tagRvls;
struct tagRvlForms;
struct tagBreps;
struct tagCwjDef;

// Status codes: the kTcsErr rows of txl_status_codes.h (solid-library statuses of the builders
// pass through unchanged).

// Status bits of txlGetTCStockStatus.
constexpr int kTcsHasProfile = 1;
constexpr int kTcsHasBrep = 2;

// Which flag txlEnableTCStock / txlDisableTCStock change.
constexpr int kTcsTurning = 1;
constexpr int kTcsMilling = 2;

constexpr int kTcsSourceChars = 260;

// A plain record: the engine reads the solids and the setting position directly.
struct TXLtcstock {
    tagRvls* baseRvl;     // the profile as of the last synchronisation with the B-rep; owned
    tagRvls* turnRvl;     // the profile turning cuts; owned
    double eccentricity;  // offset of the turning axis from the B-rep's Z axis
    int32_t turnEnabled;  // tested as a byte
    tagBreps* brep;       // the B-rep milling cuts, placed at settingPos; owned, or null
    int32_t millEnabled;  // tested as a byte; with turnEnabled an STL build keeps a B-rep
    txpos settingPos;     // where the stock is set on the machine
    // Comparison state, only kept, saved and loaded here: the compared flag (1 blocks
    // cutting), tolerances A and B as two doubles, the target drawing's path.
    int32_t stockFlag;
    uint8_t reserved[16];
    char sourceText[kTcsSourceChars];
};

// Lifecycle and state. Create gives null when memory runs out; destroy accepts null.
TXL_API TXLtcstock* txlCreateTCStock();
TXL_API TXLtcstock* txlDestroyTCStock(TXLtcstock* stock);
// Frees the solids and returns the record to its created state; 0 (null allowed).
TXL_API int txlResetTCStock(TXLtcstock* stock);
// kTcsHasProfile | kTcsHasBrep, or -1001 for null.
TXL_API int txlGetTCStockStatus(const TXLtcstock* stock);
TXL_API int txlEnableTCStock(TXLtcstock* stock, int which);
TXL_API int txlDisableTCStock(TXLtcstock* stock, int which);
// A change above 1e-10 stores the value and frees both profiles (they must be rebuilt).
TXL_API void txlSetEccentricity(TXLtcstock* stock, double eccentricity);
TXL_API double txlGetEccentricity(const TXLtcstock* stock);
// Moves the B-rep by the change of position and stores the position.
TXL_API void txlSetSettingPos(TXLtcstock* stock, txpos position);
TXL_API txpos txlGetSettingPos(const TXLtcstock* stock);
// Angular steps per turn when the profile becomes a B-rep (24 at start).
TXL_API void txlTCStockForMillTol(int divisions);
TXL_API int txlGetTCStockForMillTol();
// Clears the turn marks of both profiles.
TXL_API void txlRefreshUpdeteRvlForm(TXLtcstock* stock);

// The turn mark of a profile element: 1.0 on elements turning made since the last B-rep
// update (the sixth double of the element's caller data).
constexpr size_t kTcsTurnMarkOffset = 5 * sizeof(double);
inline double turnMark(const uint8_t* aux)
{
    double v;
    std::memcpy(&v, aux + kTcsTurnMarkOffset, sizeof v);
    return v;
}
inline void setTurnMark(uint8_t* aux, double v) { std::memcpy(aux + kTcsTurnMarkOffset, &v, sizeof v); }

// Builds: each frees the three solids first; -1001 for a null stock.
//   Cylinder: the frustum from diameter d2 at z = 0 to d1 at z = length; no B-rep.
//   Rvl: the profile of a revolved-profile file.
//   STL: with both flags a B-rep from the file and the profile from the B-rep; with one flag
//   the profile straight from the file; -1001 with neither.
TXL_API int txlBuildTCStockCylinder(TXLtcstock* stock, double d1, double d2, double length, int colour);
TXL_API int txlBuildTCStockRvl(TXLtcstock* stock, const wchar_t* path, int colour);
TXL_API int txlBuildTCStockSTL(TXLtcstock* stock, const wchar_t* path, int colour, txpos offset);
// A stock definition as a turn-centre stock: its revolved profile, and a B-rep from its
// facet model when the shape is not round and milling is enabled. 0, -1001, -1006, -1200.
TXL_API int txlBuildCwjTCStock(TXLtcstock* stock, tagCwjDef* definition);

// Synchronisation. ForMill brings the B-rep up to date with the turning since the last
// update (the first call converts the whole profile); unit is the retry shift. ForTurn
// rebuilds both profiles from the B-rep. OfBrepFromRVL updates the B-rep and makes the base
// profile a copy of the turned one.
TXL_API int txlTCStockForMill(TXLtcstock* stock, double unit);
TXL_API int txlTCStockForTurn(TXLtcstock* stock, double eccentricity);
TXL_API int txlTCStockOfBrepFromRVL(TXLtcstock* stock, double unit);
// The statistics log of the update's retries: off by default; when on, written to the file
// named after every update that failed all its retries.
TXL_API void txlSetTCStockRetryLog(const wchar_t* path);

// The work-file body. Save writes the header text (128 bytes, when given), the body and the
// B-rep through a temporary file that replaces the path only when complete; the solid is
// checked before anything is written. Load refuses other writers and layouts and checks
// every size, count and index against the file before use.
TXL_API int txlSaveTCStock(const TXLtcstock* stock, const wchar_t* path, const char* header);
TXL_API int txlLoadTCStock(TXLtcstock* stock, const wchar_t* path);
