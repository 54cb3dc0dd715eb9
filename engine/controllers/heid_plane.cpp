// PLANE: the tilted working plane through the rotation handler (spatial or Euler angles in the
// A, B, C words), the rotary axes positioned by the tool-orientation handler or left where
// they are, and the rotary positions handed to the program in Q120 to Q122.
#include <cwchar>

#include "controllers/heid_state.h"
#include "core/modal_state.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "kinematics/kin_path_record.h"
#include "macro/calc_variables.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr int32_t kFirstRotaryQ = 120;
constexpr int16_t kModeStay = 0, kModeTurn = 1, kModeMove = 2;
constexpr int16_t kFlagCoord = 1, kFlagTable = 2, kFlagRot = 16;
constexpr int32_t kDirectionPlus = 3, kDirectionMinus = 4;
constexpr wchar_t kAngleLetters[3] = {L'A', L'B', L'C'};

struct PlaneWords {
    int16_t mode = kModeStay;
    int16_t flags = 0;
};

void setRotaryQ(const double values[3])
{
    for (int i = 0; i < 3; ++i)
        calcSetVariable(kFirstRotaryQ + i, values[i]);
}

void rotaryPositions(double out[3])
{
    const txpos& r = ncModal().programRotary;
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.z;
}

bool angleWord(const wchar_t* item, int32_t i)
{
    static constexpr const wchar_t* kNames[2][3] = {{L"SPA", L"SPB", L"SPC"}, {L"EULPR", L"EULNU", L"EULROT"}};
    for (const auto& names : kNames) {
        for (int a = 0; a < 3; ++a) {
            const size_t n = std::wcslen(names[a]);
            if (std::wcsncmp(item, names[a], n) != 0)
                continue;
            HeidNumber number;
            return heidReadNumber(item + n, &number) && heidSetWord(kAngleLetters[a], i, number);
        }
    }
    return true;
}

PlaneWords heidReadPlaneWords(int32_t kindItem)
{
    PlaneWords w;
    int32_t& direction = kinEngine().directionMode;
    direction = 0;
    int32_t coordOrTable = -1;
    for (int32_t i = kindItem + 1; i < heidState().itemCount; ++i) {
        const wchar_t* item = heidItem(i);
        if (std::wcscmp(item, L"COORD") == 0 || std::wcscmp(item, L"TABLE") == 0) {
            w.flags |= item[0] == L'C' ? kFlagCoord : kFlagTable;
            coordOrTable = i;
        } else if (std::wcscmp(item, L"ROT") == 0 && coordOrTable == i - 1) {
            w.flags |= kFlagRot;
        } else if (std::wcscmp(item, L"MOVE") == 0) {
            w.mode = kModeMove;
        } else if (std::wcscmp(item, L"TURN") == 0) {
            w.mode = kModeTurn;
        } else if (std::wcscmp(item, L"STAY") == 0) {
            w.mode = kModeStay;
        } else if (std::wcscmp(item, L"SEQ+") == 0 || (std::wcscmp(item, L"SEQ") == 0 && heidItemIs(i + 1, L"+"))) {
            direction = kDirectionPlus;
        } else if (std::wcscmp(item, L"SEQ-") == 0 || (std::wcscmp(item, L"SEQ") == 0 && heidItemIs(i + 1, L"-"))) {
            direction = kDirectionMinus;
        } else if (!angleWord(item, i)) {
            break;
        }
    }
    return w;
}

// The rotary-axis changes the tilt needs, added to where the axes stand, recorded as the
// rotary positions of the tilt without moving the axes.
void stayOnPlane(const BlockWords& words, const PlaneWords& w, double q[3])
{
    rotaryPositions(q);
    txpos change{0, 0, 0};
    double a = q[0], b = q[1], c = q[2];
    if (kinCallHandler(change, KIN_CMD_SOLVE, &a, &b, &c, nullptr)) {
        q[0] += change.x;
        q[1] += change.y;
        q[2] += change.z;
    }
    rotPutRotaryMotion({q[0], q[1], q[2]});
    mofPutSetPosition(ncModal().programPos);
    if ((w.flags & kFlagTable) && words.present(L'C'))
        q[2] += words.word(L'C')->value;
}

void applyPlane(const BlockWords& words, const PlaneWords& w, const wchar_t* convention)
{
    heidApplyPlane(words, w.mode, w.flags, convention);
}

void resetPlane(const BlockWords& words, int32_t kindItem)
{
    HeidState& s = heidState();
    const PlaneWords w = heidReadPlaneWords(kindItem);
    for (double& a : s.relativeAngles)
        a = 0.0;
    const txpos kept = ncModal().programPos;
    heidCallKeyword(L"ROTATE_CANCEL", L'G', 69);
    if (w.mode == kModeMove)
        ncModal().programPos = kept;
    if (w.mode == kModeMove || w.mode == kModeTurn) {
        txpos axes{0, 0, 0};
        kinCallHandler(axes, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr, nullptr);
        const double mask[3] = {axes.x, axes.y, axes.z};
        WordOverlay home = ncOverlayOf(words); // the machine's rotary axes back to zero
        bool any = false;
        for (int i = 0; i < 3; ++i) {
            if (mask[i] > 0) {
                heidLayWord(home, words, kAngleLetters[i], 0.0);
                any = true;
            } else {
                ncSpendWord(kAngleLetters[i]);
            }
        }
        if (any)
            heidIssueLinearMove(BlockWords(words.table(), &home), true);
    }
    const double zero[3] = {0, 0, 0};
    setRotaryQ(zero);
}

} // namespace

void heidPlaneBlock(int32_t first)
{
    HeidState& s = heidState();
    s.planeActive = true;
    heidCallKeyword(L"LENGTH_COMP_CANCEL", L'G', 49);
    if (heidItemIs(first, L"RESET")) {
        resetPlane(ncCurrentBlockWords(), first);
        return;
    }
    if (heidItemIs(first, L"SPATIAL") || heidItemIs(first, L"RELATIV")) {
        const bool relative = heidItemIs(first, L"RELATIV");
        const PlaneWords w = heidReadPlaneWords(first);
        // The rotation takes the angles summed over the blocks laid over the block's words;
        // the block's own words stay as written.
        const BlockWords& words = ncCurrentBlockWords();
        WordOverlay angles = ncOverlayOf(words);
        for (int i = 0; i < 3; ++i) {
            const BlockWord& word = *words.word(kAngleLetters[i]);
            if (!relative)
                s.relativeAngles[i] = word.present ? word.value : 0.0;
            else if (word.present)
                s.relativeAngles[i] += word.value;
            heidLayWord(angles, words, kAngleLetters[i], s.relativeAngles[i]);
        }
        applyPlane(BlockWords(words.table(), &angles), w, L"spatial");
    } else if (heidItemIs(first, L"EULER")) {
        applyPlane(ncCurrentBlockWords(), heidReadPlaneWords(first), L"euler");
    }
}

void heidApplyPlane(const BlockWords& words, int16_t mode, int16_t flags, const wchar_t* convention)
{
    PlaneWords w;
    w.mode = mode;
    w.flags = flags;
    const wchar_t* table = (w.flags & kFlagTable) ? L"plane_table" : nullptr;
    // the cancel reads no words: the new plane replaces the old one, not adds to it
    heidCallKeyword(L"ROTATE_CANCEL", L'G', 68.2, convention, table);
    heidCallKeywordWith(words, L"ROTATE_ON", L'G', 68.2, convention, table);
    double q[3];
    if (w.mode == kModeTurn || w.mode == kModeMove) {
        heidCallKeywordWith(words, L"ROTTOOL_FEATURE", L'G', 53.1, nullptr, w.mode == kModeMove ? L"plane_move" : nullptr,
                            table);
        rotaryPositions(q);
    } else {
        stayOnPlane(words, w, q);
    }
    setRotaryQ(q);
}
