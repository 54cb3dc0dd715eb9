// The OSP peck grooving cycles: G73 pecks along X and steps from groove to groove along Z, G74
// pecks along Z and steps along X. Every peck backs off by the return amount DA, every
// full-retract interval of depth goes back to the start level, and each groove may begin with
// a rapid approach along the peck axis.
#include <cmath>
#include <cwchar>

#include "core/controller_select.h"
#include "core/macro_value_record.h"
#include "core/modal_state.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_cycles.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "ncdata/block_words.h"

namespace {

constexpr double kTolerance = 0.001;
constexpr double kSecondsPerMinute = 60.0;
// More pecks than this in one block is a program error, not a groove.
constexpr double kMaxPecks = 1e6;

// One groove cycle in a frame where p runs along the peck axis and s along the groove axis.
struct GrooveFrame {
    bool pecksAlongZ;
    void move(int16_t kind, double s, double p) const
    {
        ncOutputCycleMove(kind, pecksAlongZ ? s : p, 0, pecksAlongZ ? p : s, 0, 0, 0);
    }
    void rapid(double s, double p) const { move(kLatheRapid, s, p); }
    void cut(double s, double p) const { move(kLatheCut, s, p); }
};

struct GrooveAxes {
    double s0, p0, se, pe;
};

double towards(double from, double to) { return from - to > -kTolerance ? -1.0 : 1.0; }

// The pecks of one groove at s from the start level p0 to pe.
void peckOneGroove(const GrooveFrame& f, const GrooveAxes& a, const OspGrooveValues& v, double s, double sp)
{
    double origin = a.p0;
    if (v.approach >= kTolerance) {
        origin = a.p0 + sp * v.approach;
        f.rapid(s, origin);
    }
    double level = origin + sp * v.interval, target = origin + sp * v.peck;
    while (sp * (a.pe - target) >= kTolerance) {
        if (v.interval >= kTolerance && sp * (target - level) > -kTolerance) {
            f.cut(s, level);
            f.rapid(s, a.p0); // full retract
            f.rapid(s, level - sp * v.back);
            f.cut(s, level);
            target = level + sp * v.peck;
            level += sp * v.interval;
        } else {
            f.cut(s, target);
            f.rapid(s, target - sp * v.back);
            f.cut(s, target);
            target += sp * v.peck;
        }
    }
    f.cut(s, a.pe);
    f.rapid(s, a.p0);
}

void groovePasses(const GrooveFrame& f, const GrooveAxes& a, OspGrooveValues v)
{
    const double ss = towards(a.s0, a.se), sp = towards(a.p0, a.pe);
    for (double s = a.s0;;) {
        peckOneGroove(f, a, v, s, sp);
        if (v.shift < kTolerance)
            return;
        s += ss * v.shift;
        if (ss * (a.se - s) < kTolerance) {
            s = a.se; // the last groove lands on the end
            v.shift = 0.0;
        }
        f.rapid(s, a.p0);
    }
}

struct GrooveCycle {
    bool pecksAlongZ; // G74
    long location;
};

// The return amount: the controller's DA, else the definition's first option.
bool returnAmount(const KeywordDefinition* def, double& out)
{
    vardats v;
    std::wcsncpy(v.name, L"DA", kVardatsNameChars - 1);
    cncReadVariable(&v, 3);
    if (v.kind == 1) {
        out = v.value;
        return true;
    }
    if (!ncDefOption(def, 0)[0])
        return false;
    out = lcOption(def, 0);
    return true;
}

void addDwell(const BlockWords& written)
{
    const BlockWord& e = *written.word(L'E');
    if (!e.present)
        return;
    const double seconds = e.hasPoint ? e.value : e.value * ncFeedSettings().dwellUnit;
    ncModal().extraTime += dwellRevolutionsToSeconds(seconds) / kSecondsPerMinute;
}

// Bounds the pecks of the whole block: grooves times pecks per groove.
bool withinBounds(const OspGrooveValues& v, double pAxisTravel, double sAxisTravel)
{
    if (v.peck < kTolerance)
        return false;
    const double step = v.interval >= kTolerance ? std::fmin(v.peck, v.interval) : v.peck;
    const double grooves = v.shift >= kTolerance ? sAxisTravel / v.shift + 1 : 1;
    return grooves * (pAxisTravel / step + 1) <= kMaxPecks;
}

long grooveCycle(const BlockWords& block, const GrooveCycle& c, const KeywordDefinition* def)
{
    ncBlockConsumed() = 1; // consumed whatever follows
    const BlockWords written = lcWrittenWords();
    if (!lcWord(written, L'X') || !lcWord(written, L'Z'))
        return lcReport(kMsgCycleWordMissing, c.location), 0;
    const double x = ncScaledWordValue(written, L'X'), z = ncScaledWordValue(written, L'Z');
    double words[4] = {};
    const wchar_t letters[] = {L'I', L'K', L'D', L'L'};
    for (int i = 0; i < 4; ++i) {
        words[i] = ncScaledWordValue(written, letters[i]);
        if (words[i] < 0)
            return lcReport(kMsgCycleValue, c.location), 0;
    }
    if (!lcWord(written, L'D'))
        return lcReport(kMsgCycleWordMissing, c.location), 0;
    const double i = words[0], k = words[1], d = words[2], l = words[3];
    if (lcWord(written, L'F'))
        kwFeedrate(block, nullptr, nullptr);
    addDwell(written);
    double back = 0;
    if (!returnAmount(def, back))
        return lcReport(kMsgCycleWordMissing, c.location), 0;
    if (back < 0)
        return lcReport(kMsgCycleValue, c.location), 0;
    const txpos here = ncModal().programPos;
    const double xe = x / 2;
    if (c.pecksAlongZ) {
        const OspGrooveValues v{here.x, here.z, xe, z, k, i / 2, d, l, back};
        if (!withinBounds(v, std::fabs(z - here.z), std::fabs(xe - here.x)))
            return lcReport(kMsgCycleValue, c.location), 0;
        lcOspGrooveZPasses(v);
    } else {
        const OspGrooveValues v{here.x, here.z, xe, z, i / 2, k, d / 2, l / 2, back / 2};
        if (!withinBounds(v, std::fabs(xe - here.x), std::fabs(z - here.z)))
            return lcReport(kMsgCycleValue, c.location), 0;
        lcOspGrooveXPasses(v);
    }
    return 0;
}

} // namespace

void lcOspGrooveXPasses(const OspGrooveValues& v) { groovePasses({false}, {v.z0, v.x0, v.ze, v.xe}, v); }
void lcOspGrooveZPasses(const OspGrooveValues& v) { groovePasses({true}, {v.x0, v.z0, v.xe, v.ze}, v); }

long kwLCycle73Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return grooveCycle(words, {false, 191}, def); }
long kwLCycle74Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return grooveCycle(words, {true, 195}, def); }
