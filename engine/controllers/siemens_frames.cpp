// Frame commands (TRANS, ATRANS, ROT, AROT, ROTS, AROTS, TRAFOOF) recorded per block and
// applied at its end, and the TRAORI transformation: its tool-centre types and the
// orientation words A2=/B2=/C2= and A3=/B3=/C3= rewritten to I=, J=, K=.
#include <cwchar>
#include <cwctype>
#include <string>

#include "controllers/heid_state.h"
#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/xyz_cancel.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr uint16_t kFrameReset = 1;
constexpr uint16_t kFrameTranslation = 2;
constexpr uint16_t kFrameSolidAngle = 4;
constexpr uint16_t kFrameRotation = 8;
constexpr int32_t kSiteOrientation = 2;

// Reads and removes an axis word; 0 when the block has none.
double takeWord(wchar_t letter, bool* any)
{
    const BlockWord* w = ncWord(letter);
    if (!w || !w->present)
        return 0.0;
    *any = true;
    ncSpendWord(letter);
    return w->value;
}

void ncFrameCancel(const BlockWords& words)
{
    if (engRunState().runKind != kRunLookAheadScan)
        ncXyzCancel(words);
}

// The axis codes of the motion records for X, Y and Z.
int32_t axisCode(wchar_t letter) { return letter == L'X' ? '8' : letter == L'Y' ? '9' : ':'; }

// Rotation modes of the frame record: three axis codes in order, or the solid angles.
constexpr int32_t kModeAxes = 0, kModeSolidAngle = 1;

// The frame record goes to the motion side at once; the program position is then where the
// tool stands seen in the new frame, as after any other program transform.
void putRotation(bool additive, const wchar_t axes[3], int32_t mode, const double values[3])
{
    ncXyzCancelMotion(additive ? 1 : 0, axisCode(axes[0]), axisCode(axes[1]), axisCode(axes[2]), mode, values[0],
                      values[1], values[2]);
}

void applyTranslation(const BlockWords& words, bool additive)
{
    bool any = false;
    const double x = takeWord(L'X', &any), y = takeWord(L'Y', &any), z = takeWord(L'Z', &any);
    if (!any) {
        ncFrameCancel(words);
        return;
    }
    ncXyzCancelMotionB(additive ? 1 : 0, x, y, z);
}

void applySolidAngle(const BlockWords& words, bool additive)
{
    wchar_t axes[3];
    siemensPlaneAxes(axes);
    bool any = false;
    double values[3];
    // The record turns the other way round from ROT's: one angle alone turns as ROT does.
    for (int k = 0; k < 3; ++k)
        values[k] = -takeWord(axes[k], &any);
    if (!any)
        ncFrameCancel(words);
    else
        putRotation(additive, axes, kModeSolidAngle, values);
}

// Rotations about Z, then the turned Y, then the twice turned X.
void applyRotation(const BlockWords& words, bool additive)
{
    static const wchar_t kOrder[3] = {L'Z', L'Y', L'X'};
    bool rpl = false;
    const double angle = takeWord(L'L', &rpl);
    if (rpl) {
        const int32_t plane = ncModal().planeCode;
        const double about[3] = {plane == kPlaneXY ? angle : 0.0, plane == kPlaneZX ? angle : 0.0,
                                 plane == kPlaneYZ ? angle : 0.0};
        putRotation(additive, kOrder, kModeAxes, about);
        return;
    }
    bool any = false;
    double values[3];
    for (int k = 0; k < 3; ++k)
        values[k] = takeWord(kOrder[k], &any);
    if (!any)
        ncFrameCancel(words);
    else
        putRotation(additive, kOrder, kModeAxes, values);
}

// The position of the word "A2=" (letter, digit, blanks, "=") in a block, or npos.
size_t orientationWord(const std::wstring& block, wchar_t digit, size_t from, size_t* valueAt)
{
    for (size_t p = from; p + 2 < block.size(); ++p) {
        const wchar_t c = block[p];
        if ((c != L'A' && c != L'B' && c != L'C') || block[p + 1] != digit)
            continue;
        if (p > 0 && (std::iswalnum(block[p - 1]) || block[p - 1] == L'_'))
            continue;
        size_t q = p + 2;
        while (q < block.size() && block[q] == L' ')
            ++q;
        if (q < block.size() && block[q] == L'=') {
            *valueAt = q;
            return p;
        }
    }
    return std::wstring::npos;
}

// The block with the words of one kind rewritten to I=, J=, K=; false when it has none.
bool rewrite(std::wstring& block, wchar_t digit)
{
    bool found = false;
    size_t valueAt = 0;
    for (size_t p = orientationWord(block, digit, 0, &valueAt); p != std::wstring::npos;
         p = orientationWord(block, digit, p + 1, &valueAt)) {
        const wchar_t target = static_cast<wchar_t>(L'I' + (block[p] - L'A'));
        block.replace(p, valueAt - p, 1, target);
        found = true;
    }
    return found;
}

} // namespace

void siemensPlaneAxes(wchar_t axes[3])
{
    const int32_t plane = ncModal().planeCode;
    const wchar_t* order = plane == kPlaneZX ? L"ZXY" : plane == kPlaneYZ ? L"YZX" : L"XYZ";
    for (int k = 0; k < 3; ++k)
        axes[k] = order[k];
}

void siemensPutCurrentPosition() { mofPutSetPosition(ncRecordPoint(ncModal().programPos)); }

void siemensFrameUpdate(int code, bool additive)
{
    SiemensState& s = siemensState();
    s.frameCommand |= static_cast<uint16_t>(code);
    s.frameAdditive = s.frameAdditive || additive;
}

void siemensApplyFrames(const BlockWords& words)
{
    SiemensState& s = siemensState();
    const uint16_t command = s.frameCommand;
    if (command & kFrameReset)
        ncFrameCancel(words);
    if (command & kFrameTranslation)
        applyTranslation(words, s.frameAdditive);
    if (command & kFrameSolidAngle)
        applySolidAngle(words, s.frameAdditive);
    if (command & kFrameRotation)
        applyRotation(words, s.frameAdditive);
    s.frameCommand = 0;
    s.frameAdditive = false;
}

void siemensTransformation(int type)
{
    SiemensState& s = siemensState();
    if (type == 1) {
        s.transformation = 1;
        siemensOffsetValue(0);
        return;
    }
    if (s.transformation == 0)
        return;
    s.transformation = 0;
    siemensLengthCompCancel();
    siemensPutCurrentPosition();
    heidSelectOffset(ncCurrentBlockWords(), L'H', ncToolState().currentToolNumber, L"LENGTH_COMP2_ON", 43.1);
    siemensPutCurrentPosition();
    s.lastOffsetType = -1;
}

void siemensOffsetValue(int type)
{
    SiemensState& s = siemensState();
    if (s.transformation == 0 || type == s.lastOffsetType)
        return;
    if (type == 0)
        heidCallKeyword(L"LENGTH_COMP5_ON", L'G', 43.4, L"OFFSETVALUE");
    else
        heidCallKeyword(L"LENGTH_COMP6_ON", L'G', 43.5, L"OFFSETVALUE", type == 1 ? L"OFFSETVALUE" : nullptr);
    s.lastOffsetType = type;
}

bool siemensOrientationWords(const wchar_t* blockText, InsertedBlock& inserted)
{
    std::wstring block;
    for (const wchar_t* p = blockText; *p && *p != L'\n' && *p != L'\r'; ++p)
        block.push_back(*p);
    size_t at = 0;
    const bool type1 = orientationWord(block, L'2', 0, &at) != std::wstring::npos;
    const bool type2 = orientationWord(block, L'3', 0, &at) != std::wstring::npos;
    if (!type1 && !type2)
        return false;
    if (type1 && type2) {
        // the block is dropped: parsed as it stands its words would only report again
        siemensReport(kMsgWordSyntax, kSiemensCallFunction, kSiteOrientation);
        return true;
    }
    if (block.size() > kSiemensOrientationChars) {
        siemensReportTooLong();
        return true;
    }
    rewrite(block, type1 ? L'2' : L'3');
    inserted.ncInsertedBlockText = block + L"\n";
    siemensOffsetValue(type1 ? 1 : 2);
    return true;
}

void siemensLengthCompCancel() { heidCallKeyword(L"LENGTH_COMP_CANCEL", L'G', 49); }

void siemensResetFrames()
{
    SiemensState& s = siemensState();
    s.frameCommand = 0;
    s.frameAdditive = false;
    s.transformation = 0;
    s.lastOffsetType = -1;
}

void siemensClearCornerWords()
{
    ncCornerEngines().siemensCornerKind = 0;
    ncCornerEngines().siemensCornerValue = 0.0;
    ncArcSettings().siemensTurnValue = -1.0;
}
