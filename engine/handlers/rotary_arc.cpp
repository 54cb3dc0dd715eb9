// Arcs whose block also turns rotary axes.
#include "handlers/rotary_arc.h"

#include <cmath>
#include <numbers>

#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/pos_math.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "tx_math.h"

namespace {

// Cuts an arc into one-degree pieces and puts a multi-axis record for each, carrying that piece's
// share of the rotary turn. ncTakeRotaryArcTurn has to run first: it leaves the block's turn in a
// static value that ncPutRotaryArc reads. A return pass walks the arc from its end back to its
// start with the turn negated.
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kOneDegree = kPi / 180.0;
constexpr size_t kMaxPieces = 361;
constexpr wchar_t kRotaryLetters[3] = {L'A', L'B', L'C'};

bool clockwiseCode(int32_t code) { return code == 512 || code == 612 || code == 712; }
bool arcCode(int32_t code) { return clockwiseCode(code) || code == 912 || code == 1012 || code == 1112; }

std::vector<ArcPiece> splitArcDegrees(const txpos& start, const ArcRecord& arc, int32_t code, bool reversed)
{
    std::vector<ArcPiece> out;
    if (!arcCode(code))
        return out;
    const ArcPlane p = ncArcPlane(ncModal().planeCode);
    txpos end = start;
    posAt(end, p.u) = arc[kArcEndU], posAt(end, p.v) = arc[kArcEndV], posAt(end, p.w) = arc[kArcEndW];
    const txpos from = reversed ? end : start, to = reversed ? start : end;
    // Walking a clockwise arc backwards runs counterclockwise, and the other way round.
    const bool clockwise = clockwiseCode(code) != reversed;
    const double cu = arc[kArcCentreU], cv = arc[kArcCentreV];
    const double radius = std::hypot(posAt(from, p.u) - cu, posAt(from, p.v) - cv);
    const double a0 = std::atan2(posAt(from, p.v) - cv, posAt(from, p.u) - cu);
    const double a1 = std::atan2(posAt(to, p.v) - cv, posAt(to, p.u) - cu);
    // The angles jump at 180 degrees: counterclockwise from 170 to -170 gives -340, which the next
    // step lifts to the true 20.
    double sweep = std::fmod(clockwise ? a0 - a1 : a1 - a0, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    const bool closed = std::fabs(posAt(from, p.u) - posAt(to, p.u)) < 1e-10 &&
                        std::fabs(posAt(from, p.v) - posAt(to, p.v)) < 1e-10;
    // Ends that meet in the plane mean a full circle, not an empty arc; the third axis is not
    // compared, so a one-turn helix counts as well.
    if (closed || sweep < 1e-12)
        sweep = kTwoPi;
    const double sense = clockwise ? -1.0 : 1.0;
    const double w0 = posAt(from, p.w), dw = posAt(to, p.w) - w0;
    // A sweep of 2.5 degrees gives pieces at 1 and 2 degrees, then the end, with shares 0.4, 0.4
    // and 0.2. The small margin keeps a whole-degree sweep from ending in a piece of no length.
    for (int k = 1; k * kOneDegree < sweep - 1e-9 && out.size() + 1 < kMaxPieces; ++k) {
        const double a = a0 + sense * k * kOneDegree;
        txpos q = from;
        posAt(q, p.u) = cu + radius * std::cos(a);
        posAt(q, p.v) = cv + radius * std::sin(a);
        posAt(q, p.w) = w0 + dw * (k * kOneDegree / sweep);
        out.push_back({q, kOneDegree / sweep});
    }
    // The last piece takes the exact end point and the remaining share, so rounding does not build
    // up and the shares add up to 1.
    out.push_back({to, 1.0 - static_cast<double>(out.size()) * kOneDegree / sweep});
    return out;
}

} // namespace

std::vector<ArcPiece> ncSplitArcDegreesFrom(const txpos& start, const ArcRecord& arc, int32_t code)
{
    return splitArcDegrees(start, arc, code, false);
}

std::vector<ArcPiece> ncSplitArcDegreesBack(const txpos& start, const ArcRecord& arc, int32_t code)
{
    return splitArcDegrees(start, arc, code, true);
}

txpos& ncRotaryArcTurn()
{
    static txpos turn{0, 0, 0};
    return turn;
}

bool ncTakeRotaryArcTurn(const BlockWords& words)
{
    txpos& turn = ncRotaryArcTurn();
    // Cleared first, so a block without rotary words cannot reuse the turn of an earlier arc.
    turn = {0, 0, 0};
    bool any = false;
    for (wchar_t letter : kRotaryLetters)
        any = any || words.present(letter);
    if (!any)
        return false;
    double values[kMoveValueCount] = {};
    // Worked out before the loop below moves programRotary and spends the words.
    ncRotaryTurns(words, values);
    ModalState& m = ncModal();
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* w = words.word(kRotaryLetters[i]); w->present) {
            posAt(m.programRotary, i) = ncIncrementalInForce(words) ? posAt(m.programRotary, i) + w->value : w->value;
            ncSpendWord(kRotaryLetters[i]);
        }
    // Words that cause no turn have still been spent and stored as the rotary position; false only
    // says there is nothing to spread over the arc.
    if (std::fabs(values[3]) < 1e-10 && std::fabs(values[4]) < 1e-10 && std::fabs(values[5]) < 1e-10)
        return false;
    turn = {values[3], values[4], values[5]};
    return true;
}

void ncPutRotaryArc(const BlockWords& words, const txpos& start, const ArcRecord& arc, int32_t code, int16_t motionType, int32_t lineKind,
                    double stepAngle, bool returnPass)
{
    const txpos& turn = ncRotaryArcTurn();
    const auto put = [&](const std::vector<ArcPiece>& pieces, double sign, int16_t type) {
        for (const ArcPiece& piece : pieces) {
            // A turn of 90 over a 45 degree arc gives each of the 45 records 2, or -2 on the way
            // back.
            MultiAxisRecordValues v = ncRotaryTurnRecord(words, piece.point, turn * (sign * piece.share));
            v[6] = stepAngle;
            motPutArcMotion(words, MotionRecordKind::MultiAxisMove, v.data(), type, lineKind, ncIncrementalInForce(words));
        }
    };
    put(ncSplitArcDegreesFrom(start, arc, code), 1.0, motionType);
    if (returnPass)
        put(ncSplitArcDegreesBack(start, arc, code), -1.0, kMotionTypePosition);
}
