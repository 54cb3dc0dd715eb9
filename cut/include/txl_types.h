// Shared vocabulary of txcut: the export macro, the status codes of the library,
// the kind codes of tools and holders, keyword-table rows and packed profile items.
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "txl_status_codes.h"

// Marks a function, class or table that txcut exports; everything else stays private.
#define TXL_API __attribute__((visibility("default")))

// Success; every failure is a row of txl_status_rows.inc (generated into txl_status_codes.h).
constexpr long kTxlOk = 0;
// A lookup that found nothing, or a table without room (an index, not a status).
constexpr int kTxlNoIndex = -1;

// Milling-tool kinds.
constexpr int32_t kToolFlat = 90001;
constexpr int32_t kToolBall = 90002;
constexpr int32_t kToolBullnose = 90003;
constexpr int32_t kToolTapered = 90004;
constexpr int32_t kToolStepTaper = 90005;
constexpr int32_t kToolTSlot = 90006;
constexpr int32_t kToolTSlot2 = 90007;
constexpr int32_t kToolTap = 90008;
constexpr int32_t kToolBore = 90009;
constexpr int32_t kToolDrill = 90010;
constexpr int32_t kToolMill = 90011;
constexpr int32_t kToolUserDef = 90012;
constexpr int32_t kToolBallTaper = 90013;
constexpr int32_t kToolFlatTaper = 90014;
constexpr int32_t kToolFaceMill = 90015;
constexpr int32_t kToolChamfer = 90016;
constexpr int32_t kToolBackBore = 90017;
constexpr int32_t kFirstMillKind = 90000;

// Turning-insert kinds.
constexpr int32_t kBiteOuterCut = 80000;
constexpr int32_t kBiteOuterProfile = 80001;
constexpr int32_t kBiteOuterGroove = 80002;
constexpr int32_t kBiteOuterThread = 80003;
constexpr int32_t kBiteInnerCut = 80004;
constexpr int32_t kBiteInnerProfile = 80005;
constexpr int32_t kBiteInnerGroove = 80006;
constexpr int32_t kBiteInnerThread = 80007;
constexpr int32_t kBiteLDrill = 80008;
constexpr int32_t kBiteInnerDrill = 80009;
constexpr int32_t kBiteLCDrill = 80010;
constexpr int32_t kBiteUserDef = 80011;
constexpr int32_t kBiteUserDef2 = 80111;
constexpr int32_t kFirstBiteKind = 80000;
constexpr int32_t kLastBiteKind = 89999;

// Insert hands.
constexpr int32_t kHandLeft = 0;
constexpr int32_t kHandRight = 1;
constexpr int32_t kHandCenter = 2;
constexpr int32_t kHandNone = 3;

// Holder kinds.
constexpr int32_t kHolderStd = 100001;
constexpr int32_t kHolderTaper = 100002;
constexpr int32_t kHolderStep = 100003;
constexpr int32_t kHolderTStep = 100004;
constexpr int32_t kHolderUser = 100005;
constexpr int32_t kHolderCombine = 100006;

// Face-mill tip forms.
constexpr int32_t kFaceMillTipCircle = 1;

// One keyword-table row; a table ends with a null keyword.
struct tagToolDefLang {
    const wchar_t* keyword;
    int32_t code;
};

// One item of a packed profile: letter 0 for a plain number, else the upper-case letter
// that precedes the value ('R' for an arc radius); letter -1 marks the end of a profile.
struct udefps {
    int32_t letter;
    float value;
};
static_assert(sizeof(udefps) == 8);

// One point of a user-defined profile: coordinates, the signed radius of the arc that
// ends at the point, and whether there is such an arc.
struct udefparam {
    double x;
    double y;
    double radius;
    bool arc;
};

// Keyword tables of the tool file.
TXL_API extern const tagToolDefLang txl_tooldeflang[];
TXL_API extern const tagToolDefLang txl_bitedeflang[];
TXL_API extern const tagToolDefLang txl_lrcdeflang[];
TXL_API extern const tagToolDefLang txl_holderdeflang[];
TXL_API extern const tagToolDefLang txl_facemilltip_deflang[];
TXL_API extern const tagToolDefLang txl_tfadeflang[];
TXL_API extern const tagToolDefLang txl_tfaexattr_deflang[];
