// The keyword tables of the tool file: tool, insert, hand, holder and face-mill tip kinds,
// and the keywords of attribute lines.
#include "tooldata/keyword_tables.h"
#include "win_string.h"

#include <cwchar>

// Maps the keywords of the tool file to codes and back through constant tables that two linear
// searches share. Each table ends with a null keyword, which is the only thing that stops a
// search, so new rows belong before it. FindKeywordCode serves reading and FindKeyword the
// opposite direction; both return the first matching row.
const tagToolDefLang txl_tooldeflang[] = {
    {L"FLAT", kToolFlat},           {L"BALL", kToolBall},           {L"TSLOT", kToolTSlot},
    {L"TSLOT2", kToolTSlot2},       {L"BULLNOSE", kToolBullnose},   {L"TAPERED", kToolTapered},
    {L"STEPTAPER", kToolStepTaper}, {L"TAP", kToolTap},             {L"BORE", kToolBore},
    {L"DRILL", kToolDrill},         {L"MILL", kToolMill},           {L"USERDEFTOOL", kToolUserDef},
    {L"BALLTAPER", kToolBallTaper}, {L"FLATTAPER", kToolFlatTaper}, {L"FACEMILL", kToolFaceMill},
    {L"CHAMFER", kToolChamfer},     {L"BACKBORE", kToolBackBore},   {nullptr, 0},
};

// USERDEFBITE stands for two codes: reading it yields kBiteUserDef, the first row, while both
// codes map back to the same word.
const tagToolDefLang txl_bitedeflang[] = {
    {L"OUTERCUT", kBiteOuterCut},       {L"OUTERPROFILE", kBiteOuterProfile},
    {L"OUTERGROOVE", kBiteOuterGroove}, {L"OUTERTHREAD", kBiteOuterThread},
    {L"INNERCUT", kBiteInnerCut},       {L"INNERPROFILE", kBiteInnerProfile},
    {L"INNERGROOVE", kBiteInnerGroove}, {L"INNERTHREAD", kBiteInnerThread},
    {L"LDRILL", kBiteLDrill},           {L"LCDRILL", kBiteLCDrill},
    {L"INNERDRILL", kBiteInnerDrill},   {L"USERDEFBITE", kBiteUserDef},
    {L"USERDEFBITE", kBiteUserDef2},    {nullptr, 0},
};

const tagToolDefLang txl_lrcdeflang[] = {
    {L"LEFTBITE", kHandLeft}, {L"RIGHTBITE", kHandRight}, {L"CENTERBITE", kHandCenter}, {nullptr, 0},
};

// The line reader picks the required value count by a kind's distance from kHolderStd, so the
// codes of the first four kinds must stay consecutive.
const tagToolDefLang txl_holderdeflang[] = {
    {L"STD_HOLDER", kHolderStd},     {L"TAPER_HOLDER", kHolderTaper}, {L"STEP_HOLDER", kHolderStep},
    {L"TSTEP_HOLDER", kHolderTStep}, {L"USER_HOLDER", kHolderUser},   {L"COMBINE_HOLDER", kHolderCombine},
    {nullptr, 0},
};

const tagToolDefLang txl_facemilltip_deflang[] = {{L"CIRCLE", kFaceMillTipCircle}, {nullptr, 0}};

const tagToolDefLang txl_tfadeflang[] = {
    {L"CUT_CONDITION", 0}, {L"HOLE_CONDITION", 1}, {L"OPT_PARAMETER", 2}, {L"WITH_IDX_NO", 3},
    {L"BUSH", 4},          {L"CUTTER_XYZ", 5},     {L"SHANK_STL", 6},     {L"SETANGLE", 7},
    {L"CUT_VOLUME", 8},    {L"CUTDEPTHQ", 9},      {L"INIT_TOOL_ORI", 10}, {L"SAMEHOLE", 11},
    {nullptr, 0},
};

// The codes have gaps, such as 4 to 8, so a code is not a row index.
const tagToolDefLang txl_tfaexattr_deflang[] = {
    {L"USERDEFEXSHANK", 0},       {L"USERDEFEXATTR", 1},       {L"CUTCOLOR", 2},
    {L"HOLDER", 3},               {L"COMMENT", 4},             {L"FACEMILLSHANK_POSZ", 8},
    {L"FACEMILLTIP_POSX", 9},     {L"FACEMILL_RAMPINGANGLE", 12}, {L"FACEMILLSHANKTYPE_1", 13},
    {L"FACEMILLSHANKTYPE_2", 14}, {nullptr, 0},
};

namespace txl {

// Code 0 is a valid result, as for CUT_CONDITION, so callers must compare with kTxlNoIndex or test
// for a negative value, as ReadHolderLine does.
long FindKeywordCode(const tagToolDefLang* table, const wchar_t* keyword)
{
    if (!keyword)
        return kTxlNoIndex;
    for (const tagToolDefLang* row = table; row->keyword; ++row)
        if (lstrcmpW(row->keyword, keyword) == 0)
            return row->code;
    return kTxlNoIndex;
}

// Returns the table's own text, which must not be freed, or null for a code without a row.
const wchar_t* FindKeyword(const tagToolDefLang* table, long code)
{
    for (const tagToolDefLang* row = table; row->keyword; ++row)
        if (row->code == code)
            return row->keyword;
    return nullptr;
}

} // namespace txl
