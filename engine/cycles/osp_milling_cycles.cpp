// The OSP rectangle milling cycles: face milling in parallel passes (FMILR roughs, FMILF
// finishes), pockets in parallel passes (PMIL) or in rings from the centre out (PMILR), and
// rings around the outside (RMILO) or the inside (RMILI) of a rectangle. Every move goes
// through the rapid and cutting move handlers with the words it names, laid over the
// block's for the call, which the cycle leaves as written.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "cycles/osp_patterns.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "ncdata/block_words.h"
#include "core/macro_value_record.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_spending.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr double kLeastAllowance = 1e-5;
constexpr double kClearance = 5.0;
constexpr double kDefaultStepPercent = 70.0;
constexpr double kNoFeed = -1.0;

struct MillParams {
    OspStartRecord start;
    double i = 0, j = 0, k = 0, p = kDefaultStepPercent, q = 0, r = 0, f = 0;
    bool qGiven = false, fGiven = false;
    double radius = 0, bottom = 0;
    double s1 = 1, s2 = 1;
    double level = 0;
    double last[2] = {std::numeric_limits<double>::quiet_NaN(), 0};
    int thirdAxis = 2;
    double step() const { return 2.0 * radius * p / 100.0; }
    double finalLevel() const { return bottom + k; }
};

MillParams& mill()
{
    static MillParams m;
    return m;
}

const BlockWord& written(wchar_t letter) { return ncBlockWordsAsRead().at(letter); }
bool given(wchar_t letter) { return written(letter).present != 0; }
double length(wchar_t letter) { return ncScaledValue(written(letter)); }

bool refuse(long code)
{
    if (code == kMsgOspMillNoRoom || code == kMsgOspMillAllowance)
        ncSetErrorBlockText(ncCurrentBlockText().c_str());
    ospReportSpecial(code);
    return false;
}

// The tool radius: the offset the controller gives for the D word as the block wrote it.
bool offsetOfD(double& radius)
{
    AddressDefinition* d = nullptr;
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a && !d; a = a->next)
        d = a->letter == L'D' ? a : nullptr;
    vardats answer;
    answer.kind = 0;
    BlockWord number = written(L'D');
    cncGetToolOffsetValue(&answer, d, &number);
    radius = answer.value;
    return d && answer.kind == 1;
}

int thirdAxisIndex(wchar_t letter) { return letter == L'X' ? 0 : (letter == L'Y' ? 1 : 2); }

} // namespace

int ospReadMillParams()
{
    MillParams& m = mill();
    m = MillParams{};
    if (!given(L'I') || !given(L'J') || !given(L'R') || !given(L'D'))
        return refuse(kMsgOspPatternWord);
    m.i = length(L'I');
    m.j = length(L'J');
    m.r = length(L'R');
    m.k = given(L'K') ? written(L'K').value : 0.0;
    if (std::fabs(m.k) <= kTiny)
        m.k = kLeastAllowance;
    m.p = given(L'P') ? written(L'P').value : kDefaultStepPercent;
    m.qGiven = given(L'Q');
    m.q = m.qGiven ? length(L'Q') : 0.0;
    m.fGiven = given(L'F');
    m.f = m.fGiven ? length(L'F') : 0.0;
    const double d = written(L'D').value;
    // a step-over of 0 would never cross the rectangle
    if (m.p <= 0.0 || m.p > 100.0 || d < 1.0)
        return refuse(kMsgOspPatternWord);
    // a tool without a radius would step over by nothing: the passes would never end
    if (!offsetOfD(m.radius) || !(m.step() > kTiny))
        return refuse(kMsgOspPatternWord);
    m.s1 = m.i >= 0 ? 1.0 : -1.0;
    m.s2 = m.j >= 0 ? 1.0 : -1.0;
    return 1;
}

namespace {

// One move naming the record's axes given (index 0 to 2 of the start record); feed, when not
// kNoFeed, is the move's F word. The move handler reads only these words, absolute: the
// cycle's positions are absolute whatever the program's mode, and the block's own words
// are the cycle's, spent for every move so that nothing after it reads them either.
// An axis conversion in force converts the block's words as the block left them, so there
// the move's words are the block's own (its targets, the block's written words emptied);
// they are still read absolute.
void putMove(bool cut, std::initializer_list<std::pair<int, double>> axes, double feed = kNoFeed)
{
    MillParams& m = mill();
    const bool converted = ncModal().axisConvMode != kAxisConvNone;
    if (converted) {
        for (BlockWord& w : ncBlockWords().words)
            w.present = 0;
        ncDropBlockTargets(); // the last move's converted words go with the block's
    } else {
        ncSpendBlock();
    }
    const BlockWordTable& table = ncBlockWords();
    WordOverlay move;
    move.othersHidden = !converted;
    move.incremental = false;
    const auto lay = [&](wchar_t letter, double value) {
        if (converted) {
            ncAddBlockWord(letter, value);
            return;
        }
        BlockWord& w = move.lay(letter, table.at(letter));
        w.next = nullptr; // the block's repeats of the letter are not the move's
        w.present = 1;
        w.hasPoint = 1;
        w.value = value;
    };
    for (const auto& [n, value] : axes) {
        lay(m.start.letters[n], value);
        if (n < 2)
            m.last[n] = value;
    }
    if (feed != kNoFeed) {
        lay(L'F', feed);
        ncModal().feedModal = feed;
    }
    const BlockWords words(table, &move);
    if (cut)
        kwCuttingMove(words, nullptr, nullptr);
    else
        kwRapidMove(words, nullptr, nullptr);
}

double thirdPosition() { return posAt(ncModal().programPos, mill().thirdAxis); }

void rapidToLevelR()
{
    if (thirdPosition() != mill().r)
        putMove(false, {{2, mill().r}});
}

} // namespace

int ospMillDepthStep(double first, double second)
{
    MillParams& m = mill();
    const double finalLevel = m.finalLevel();
    const bool down = m.r > m.bottom;
    if (down ? m.level <= finalLevel : m.level >= finalLevel)
        return 0;
    if (first != m.last[0] || second != m.last[1])
        putMove(false, {{0, first}, {1, second}});
    double next = m.qGiven ? m.level + (down ? -m.q : m.q) : finalLevel;
    if (down ? next < finalLevel : next > finalLevel)
        next = finalLevel;
    putMove(true, {{2, next}}, m.fGiven ? m.f : kNoFeed);
    m.level = next;
    return 1;
}

namespace {

// The start record with R as its level; false after a reported conflict.
bool startCycle()
{
    MillParams& m = mill();
    const bool incremental = ncModal().incrementalMode == 1;
    txpos point{0, 0, 0};
    bool moves = false;
    double level = m.r;
    if (!ospPatternStartPoint(&level, &point, &m.start, &moves))
        return false;
    m.thirdAxis = thirdAxisIndex(m.start.letters[2]);
    m.r = level;
    m.bottom = incremental && given(m.start.letters[2]) ? m.r + length(m.start.letters[2]) : m.start.values[2];
    return true;
}

// The axes of the passes: along the longer side.
struct PassAxes {
    int along, across;
    double ca, sa, size, cb, sb, sizeB;
};

PassAxes passAxes()
{
    const MillParams& m = mill();
    const double c1 = m.start.values[0], c2 = m.start.values[1];
    if (std::fabs(m.i) >= std::fabs(m.j))
        return {0, 1, c1, m.s1, m.i, c2, m.s2, m.j};
    return {1, 0, c2, m.s2, m.j, c1, m.s1, m.i};
}

void cutAlong(const PassAxes& a, double along) { putMove(true, {{a.along, along}}); }
void cutAcross(const PassAxes& a, double across) { putMove(true, {{a.across, across}}); }

void rapidToPlanePoint(const PassAxes& a, double along, double across)
{
    putMove(false, {{a.along, along}, {a.across, across}});
}

void rapidClear()
{
    const MillParams& m = mill();
    putMove(false, {{0, m.start.values[0] + m.s1 * (kClearance + m.radius)},
                    {1, m.start.values[1] + m.s2 * (kClearance + m.radius)},
                    {2, m.bottom + kClearance}});
}

void beginLevels(const PassAxes& a, double along, double across)
{
    MillParams& m = mill();
    rapidToPlanePoint(a, along, across);
    rapidToLevelR();
    m.level = m.r;
}

void runLevels(const PassAxes& a, double along, double across, const std::function<void()>& level)
{
    double point[2] = {};
    point[a.along] = along;
    point[a.across] = across;
    while (ospMillDepthStep(point[0], point[1])) {
        level();
        rapidToLevelR();
    }
}

void faceMill(bool finish)
{
    const MillParams& m = mill();
    const PassAxes a = passAxes();
    const double v = m.step();
    const double w = std::ceil((std::fabs(a.sizeB) + kClearance) / v);
    const double pitch = (a.sizeB + kClearance * a.sb) / w;
    const double startAlong = a.ca - kClearance * a.sa - (finish ? m.radius * a.sa : 0.0);
    const double startAcross = a.cb + pitch - m.radius * a.sb;
    beginLevels(a, startAlong, startAcross);
    runLevels(a, startAlong, startAcross, [&] {
        for (double j = 0; j < w; j += 1.0) {
            if (j > 0)
                cutAcross(a, (finish ? a.cb : startAcross) + j * pitch);
            const bool even = std::fmod(j, 2.0) == 0.0;
            const double sign = even ? 1.0 : -1.0;
            double end = even ? a.ca + a.size + kClearance * a.sa : a.ca - kClearance * a.sa;
            if (finish || j == w - 1)
                end += sign * m.radius * a.sa;
            cutAlong(a, end);
        }
    });
}

void pocketMill()
{
    const MillParams& m = mill();
    const double g = m.k + 1.0;
    if (std::min(std::fabs(m.i), std::fabs(m.j)) - 2.0 * (g + m.radius) < kClearance) {
        refuse(kMsgOspMillNoRoom);
        return;
    }
    const PassAxes a = passAxes();
    const double w = std::ceil((std::fabs(a.sizeB) - 2.0 * g) / m.step() + 1.0);
    const double pitch = (std::fabs(a.sizeB) - 2.0 * (m.radius + g)) / (w - 1.0) * a.sb;
    const double inset = g + m.radius;
    const double sAlong = a.ca + a.sa * inset, sAcross = a.cb + a.sb * inset;
    beginLevels(a, sAlong, sAcross);
    runLevels(a, sAlong, sAcross, [&] {
        for (double j = 0; j < w; j += 1.0) {
            if (j > 0)
                cutAcross(a, sAcross + j * pitch);
            cutAlong(a, std::fmod(j, 2.0) == 0.0 ? a.ca + a.size - a.sa * inset : a.ca + a.sa * inset);
        }
    });
    // the wall at the allowance
    const double c1 = m.start.values[0], c2 = m.start.values[1];
    const double s1 = c1 + m.s1 * inset, s2 = c2 + m.s2 * inset;
    putMove(false, {{0, s1}, {1, s2}, {2, m.finalLevel()}});
    putMove(true, {{0, s1 - m.s1}, {1, s2 - m.s2}});
    const double e = m.k + m.radius;
    putMove(true, {{1, c2 + m.j - m.s2 * e}});
    putMove(true, {{0, c1 + m.i - m.s1 * e}});
    putMove(true, {{1, c2 + m.s2 * e}});
    putMove(true, {{0, c1 + m.s1 * e}});
    rapidClear();
}

void pocketMillRings()
{
    const MillParams& m = mill();
    const PassAxes a = passAxes();
    const double band = std::fabs(a.sizeB) - 2.0 * (m.radius + m.k);
    if (band <= kClearance) {
        refuse(kMsgOspMillNoRoom);
        return;
    }
    double w = std::ceil(band / m.step() + 1.0);
    // Rings come in pairs of strips around the centre line: an even count becomes the next
    // odd one, so that the last ring lies on the allowance line (a finer step, never a wider one).
    if (std::fmod(w, 2.0) == 0.0)
        w += 1.0;
    const double pitch = band / (w - 1.0);
    const double excess = std::fabs(a.size) - std::fabs(a.sizeB);
    const double sAlong = a.ca + a.sa * (band / 2.0 + m.radius + m.k), sAcross = a.cb + a.sizeB / 2.0;
    beginLevels(a, sAlong, sAcross);
    runLevels(a, sAlong, sAcross, [&] {
        double along = sAlong + a.sa * excess, across = sAcross;
        cutAlong(a, along);
        for (double n = 1; n <= (w - 1.0) / 2.0; n += 1.0) {
            along += a.sa * pitch;
            across -= a.sb * pitch;
            putMove(true, {{a.along, along}, {a.across, across}});
            cutAcross(a, across += 2.0 * n * pitch * a.sb);
            cutAlong(a, along -= (2.0 * n * pitch + excess) * a.sa);
            cutAcross(a, across -= 2.0 * n * pitch * a.sb);
            cutAlong(a, along += (2.0 * n * pitch + excess) * a.sa);
        }
    });
    rapidClear();
}

// Rings k = 0 to n - 1 of a ring cycle: their count and pitch for the stock Q - K.
struct Rings {
    double n = 0, pitch = 0;
};

bool ringsOf(Rings& rings)
{
    const MillParams& m = mill();
    const double stock = m.q - m.k;
    if (std::fabs(stock) <= kTiny)
        return refuse(kMsgOspPatternWord); // no stock: no ring to cut and no pitch
    rings.n = std::ceil(stock / m.step());
    rings.pitch = std::fabs(stock) / rings.n;
    return true;
}

void ringMillOutside()
{
    const MillParams& m = mill();
    Rings rings;
    if (!ringsOf(rings))
        return;
    const double c1 = m.start.values[0], c2 = m.start.values[1];
    const auto e = [&](double k) { return m.k + m.radius + (rings.n - 1.0 - k) * rings.pitch; };
    const bool firstLonger = std::fabs(m.i) >= std::fabs(m.j);
    const double approach = m.q + kClearance + m.radius;
    if (firstLonger)
        putMove(false, {{0, c1 - m.s1 * approach}, {1, c2 - m.s2 * e(0)}});
    else
        putMove(false, {{0, c1 - m.s1 * e(0)}, {1, c2 - m.s2 * approach}});
    putMove(false, {{2, m.r}});
    putMove(true, {{2, m.finalLevel()}}, 4.0 * m.f);
    for (double k = 0; k < rings.n; k += 1.0) {
        const double here = e(k), next = k + 1.0 < rings.n ? e(k + 1.0) : here;
        if (firstLonger) {
            putMove(true, {{0, c1 + m.i + m.s1 * here}}, m.f);
            putMove(true, {{1, c2 + m.j + m.s2 * here}}, m.f);
            putMove(true, {{0, c1 - m.s1 * here}}, m.f);
            putMove(true, {{1, c2 - m.s2 * next}}, m.f);
        } else {
            putMove(true, {{1, c2 + m.j + m.s2 * here}}, m.f);
            putMove(true, {{0, c1 + m.i + m.s1 * here}}, m.f);
            putMove(true, {{1, c2 - m.s2 * here}}, m.f);
            putMove(true, {{0, c1 - m.s1 * next}}, m.f);
        }
    }
}

void ringMillInside()
{
    const MillParams& m = mill();
    const double shorter = std::fabs(m.i) >= std::fabs(m.j) ? std::fabs(m.j) : std::fabs(m.i);
    if (2.0 * (m.radius + m.q + kClearance) >= shorter) {
        refuse(kMsgOspMillAllowance);
        return;
    }
    Rings rings;
    if (!ringsOf(rings))
        return;
    const double c1 = m.start.values[0], c2 = m.start.values[1];
    const auto inset = [&](double k) { return m.q + m.radius - (k + 1.0) * rings.pitch; };
    const double approach = m.q + kClearance + m.radius;
    putMove(false, {{0, c1 + m.s1 * approach}, {1, c2 + m.s2 * approach}});
    putMove(false, {{2, m.r}});
    putMove(true, {{2, m.finalLevel()}}, 4.0 * m.f);
    putMove(true, {{0, c1 + m.s1 * (m.q + m.radius)}, {1, c2 + m.s2 * (m.q + m.radius)}});
    for (double k = 0; k < rings.n; k += 1.0) {
        const double in = inset(k);
        // every ring's entry carries F, the last (diagonal) one too: no ring is cut at the plunge feed
        if (k + 1.0 < rings.n)
            putMove(true, {{1, c2 + m.s2 * in}}, m.f);
        else
            putMove(true, {{0, c1 + m.s1 * in}, {1, c2 + m.s2 * in}}, m.f);
        putMove(true, {{0, c1 + m.i - m.s1 * in}});
        putMove(true, {{1, c2 + m.j - m.s2 * in}});
        putMove(true, {{0, c1 + m.s1 * in}});
        putMove(true, {{1, c2 + m.s2 * in}});
    }
    rapidClear();
}

} // namespace

void ospRunMillingCycle(int32_t code)
{
    if (!ospReadMillParams())
        return;
    const MillParams& m = mill();
    const bool allowanceFirst = code == kOspFaceMillRough || code == kOspRingMillOutside || code == kOspRingMillInside;
    if (allowanceFirst && m.k > m.q) {
        refuse(kMsgOspMillAllowance);
        return;
    }
    if (!startCycle())
        return;
    switch (code) {
    case kOspFaceMillRough: faceMill(false); break;
    case kOspFaceMillFinish: faceMill(true); break;
    case kOspPocketMill: pocketMill(); break;
    case kOspPocketMillRings: pocketMillRings(); break;
    case kOspRingMillOutside: ringMillOutside(); break;
    default: ringMillInside(); break;
    }
}
