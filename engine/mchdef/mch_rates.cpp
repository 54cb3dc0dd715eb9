// Rates, times and positions of the machine definition: rapid rates and accelerations,
// machine-function times for the cycle-time estimate, F-number feeds, materials, control
// and reference points, home and tool-change positions and a few cycle values.
#include "core/nc_keyword_codes.h"
#include "mchdef/mch_settings.h"

namespace {

// Lines of consecutive codes fill arrays by their offset from the first code.
static_assert(kKwF9 - kKwF0 == 9 && kKwMcRefPointV - kKwMcRefPointW == 2);

// Turns the rate, time and position lines of a machine definition into the fields of MchRates,
// which sits in the one shared definition object. The reader's lines enter through
// mchRateSettingLine, which checks the item count, reads the first value and either stores it or
// passes the line to a helper. Lines take effect in file order, so a later line overwrites an
// earlier one, except that materials are appended. mchFinishRates fills what was left open from
// other settings, so it has to run after the last line and once the axis records are filled.
constexpr double kDefaultRapid = 120000.0;

MchRates& rates() { return mchDef().rates; }

// Zero counts as missing here, not just negative values: positiveOr(0, 120000) gives 120000.
double positiveOr(double value, double fallback) { return value <= 0.0 ? fallback : value; }

long rapidRateLine(const MchLine& line)
{
    MchRates& r = rates();
    const double rate1 = mchBlockValue(line.at(1));
    // The first value serves both rates until a second one replaces rapidZ, so a line with one
    // value moves all axes alike.
    r.rapidXY = r.rapidZ = positiveOr(rate1, kDefaultRapid);
    if (line.count >= 3)
        r.rapidZ = positiveOr(mchBlockValue(line.at(2)), kDefaultRapid);
    if (line.count >= 4)
        r.rapidDelay = positiveOr(mchBlockValue(line.at(3)) / 60.0, 0.0);
    // Divides the time by 60 and takes the distance as rate times that result: a rate of 12000
    // with the value 3 gives a time of 0.05 and a distance of 600. It uses the rates stored above,
    // so it must run after them.
    auto acceleration = [&r](double value, double rate, double* time, double* distance) {
        *time = value < 0.0 ? 0.0 : value / 60.0;
        // A zero or negative time leaves both accSwitch and the distance as they were, so such a
        // line does not undo an earlier acceleration.
        if (*time > 0.0) {
            r.accSwitch = 1;
            *distance = rate * *time;
        }
    };
    if (line.count >= 5)
        acceleration(mchBlockValue(line.at(4)), r.rapidXY, &r.accTimeXY, &r.accDistXY);
    if (line.count >= 6)
        acceleration(mchBlockValue(line.at(5)), r.rapidZ, &r.accTimeZ, &r.accDistZ);
    return kMchOk;
}

long rapidRateAddLine(const MchLine& line)
{
    MchRates& r = rates();
    r.accSwitch = 1;
    for (int k = 0; k < 9 && 2 * k < line.count; ++k) {
        // Pair k sits at items 2k+1 and 2k+2, behind the keyword: k = 0 reads items 1 and 2, k = 1
        // reads items 3 and 4.
        const double rate = positiveOr(mchBlockValue(line.at(2 * k + 1)), kDefaultRapid);
        const double time = mchBlockValue(line.at(2 * k + 2)) / 60.0;
        r.addRapid[k] = rate;
        r.addAccTime[k] = time < 0.0 ? 0.0 : time;
        r.addAccDist[k] = time < 0.0 ? 0.0 : rate * time;
    }
    // Tells mchFinishRates to leave this table alone instead of deriving it from the common rapid
    // rates.
    r.rapidRateAddSeen = true;
    return kMchOk;
}

long materialLine(const MchLine& line)
{
    MchRates& r = rates();
    // The full table is tested before the value, so a line that breaks both rules reports the
    // table.
    if (static_cast<int>(r.materials.size()) >= kMchMaterialMax)
        return mchFailLine(kMchMaterialTableFull);
    const double value = mchBlockValue(line.at(2));
    if (value <= 0.0)
        return mchFailLine(kNcDataBadArgument);
    // The name is cut to 255 characters, and repeated names are kept as separate entries.
    r.materials.emplace_back(std::wstring(line.at(1)).substr(0, 255), value);
    return kMchOk;
}

txpos pointOf(const MchLine& line, int first)
{
    return {mchItemDouble(line.at(first)), mchItemDouble(line.at(first + 1)), mchItemDouble(line.at(first + 2))};
}

long homePositionLine(const MchLine& line)
{
    auto& homes = rates().homePositions;
    const int32_t id = static_cast<int32_t>(mchItemLong(line.at(1)));
    // An id already stored is looked for first, so a repeated line moves its position instead of
    // taking a second slot. Only then is a free slot, marked by id -1, filled.
    for (auto& h : homes)
        if (h.id == id) {
            h.point = pointOf(line, 2);
            return kMchOk;
        }
    for (auto& h : homes)
        if (h.id == -1) {
            h.id = id;
            h.point = pointOf(line, 2);
            return kMchOk;
        }
    return kMchOk; // all three hold other positions
}

// Minimum item count of each line form (the keyword counted); exact counts are negative.
constexpr int exactly(int count) { return -count; }

// The sign carries the kind of check: exactly(4) returns -4 and demands four items, keyword
// included, while a plain 4 accepts four or more. A 0 lets the keyword stand alone, and codes not
// listed need one value.
int requiredItems(int32_t code)
{
    switch (code) {
    case kKwSpindleTime: case kKwCoolantTime: return 3;
    case kKwMaterial: return 3;
    case kKwCtrlPoint: case kKwCrDirection: return exactly(2);
    case kKwCtrlPointDiff: return 4;
    case kKwCrRetract: case kKwOrigin: return exactly(4);
    case kKwSetHomeposition: case kKwToolChangePosition: return exactly(5);
    case kKwMcRefPointW: case kKwMcRefPointU: case kKwMcRefPointV: return 5;
    case kKwFeedrateMax: case kKwFeedrateMin: case kKwFeedratePitch: return 0;
    default: return 2;
    }
}

} // namespace

long mchRateSettingLine(const MchLine& line)
{
    const int32_t code = line.code();
    const int required = requiredItems(code);
    if ((required >= 0 && line.count < required) || (required < 0 && line.count != -required))
        return mchFailLine(kNcDataBadArgument);
    MchRates& r = rates();
    // Read ahead for all codes. On a line with the keyword alone, at(1) gives an empty text rather
    // than reading past the items.
    const double v1 = mchBlockValue(line.at(1));
    switch (code) {
    case kKwRapidrate: return rapidRateLine(line);
    case kKwRapidrateAdd: return rapidRateAddLine(line);
    case kKwRapidMoveByF: r.rapidFeedByF = positiveOr(mchItemDouble(line.at(1)), 0.0); return kMchOk;
    case kKwRotaterate:
        // Each value also fills the places after it until a later one replaces them: 10 and 20
        // give 10, 20, 20.
        r.rotaryRate[0] = r.rotaryRate[1] = r.rotaryRate[2] = v1;
        if (line.count >= 3)
            r.rotaryRate[1] = r.rotaryRate[2] = mchBlockValue(line.at(2));
        if (line.count >= 4)
            r.rotaryRate[2] = mchBlockValue(line.at(3));
        return kMchOk;
    case kKwFeedrateTc: r.toolChangeFeed = positiveOr(v1 / 60.0, 0.0); return kMchOk;
    // These feed lines are accepted with any number of items, and nothing is stored from them.
    case kKwFeedrateMax: case kKwFeedrateMin: case kKwFeedratePitch: return kMchOk;
    case kKwToolchangeTime: r.toolChangeTime = positiveOr(v1, 0.0); return kMchOk;
    case kKwSpindleTime:
        r.spindleStartTime = positiveOr(v1, 0.0);
        r.spindleStopTime = positiveOr(mchBlockValue(line.at(2)), 0.0);
        return kMchOk;
    case kKwCoolantTime:
        r.coolantOnTime = positiveOr(v1, 0.0);
        r.coolantOffTime = positiveOr(mchBlockValue(line.at(2)), 0.0);
        return kMchOk;
    case kKwIndexheadchangeTime: r.indexHeadChangeTime = positiveOr(v1, 0.0); return kMchOk;
    case kKwIndexheadrotateTime: r.indexHeadRotateTime = positiveOr(v1, 0.0); return kMchOk;
    case kKwM00Time: r.m00Time = positiveOr(v1, 0.0); return kMchOk;
    case kKwM01Time: r.m01Time = positiveOr(v1, 0.0); return kMchOk;
    case kKwMaterial: return materialLine(line);
    case kKwMatcoef:
        if (v1 <= 0.0)
            return mchFailLine(kNcDataBadArgument);
        r.materialCoefficient = v1;
        return kMchOk;
    case kKwCutterOffsetCount: {
        const long count = mchItemLong(line.at(1));
        // A count of 1000 or more leaves 200 stored and also fails the line.
        if (count >= 1000) {
            r.ncCutterOffsetCount = 200;
            return mchFailLine(kNcDataBadArgument);
        }
        r.ncCutterOffsetCount = static_cast<int32_t>(count);
        return kMchOk;
    }
    // Any word but these two spellings gives 1, so a mixed-case "Off" does not switch it off.
    case kKwCompNoOvercut: r.noOvercut = (line.is(1, L"OFF") || line.is(1, L"off")) ? 0 : 1; return kMchOk;
    case kKwCtrlPoint:
        // Another word is accepted and keeps the control point set before.
        if (line.is(1, L"END_OF_TOOL"))
            r.controlPoint = 0;
        else if (line.is(1, L"MACHINE_ZEROPT"))
            r.controlPoint = 1;
        return kMchOk;
    case kKwCtrlPointDiff: {
        // The index comes last and is optional: four items, the keyword and three coordinates,
        // fill entry 0.
        const long k = line.count >= 5 ? mchItemLong(line.at(4)) : 0;
        if (k < 0 || k >= 12)
            return mchFailLine(kNcDataBadArgument); // the table holds 12 differences
        r.controlPointDiff[k] = pointOf(line, 1);
        return kMchOk;
    }
    case kKwCrRetract: r.retractVector = pointOf(line, 1); return kMchOk;
    case kKwCrDirection: r.retractDirection = static_cast<int32_t>(mchItemLong(line.at(1))); return kMchOk;
    case kKwOrigin: r.machineOrigin = pointOf(line, 1); return kMchOk;
    case kKwSetHomeposition: return homePositionLine(line);
    case kKwToolChangePosition: {
        const long k = mchItemLong(line.at(1));
        if (k < 0 || k >= 12)
            return mchFailLine(kNcDataBadArgument); // the table holds 12 positions
        r.toolChangePositions[k] = {true, pointOf(line, 2)};
        return kMchOk;
    }
    case kKwMcRefPointW: case kKwMcRefPointU: case kKwMcRefPointV: {
        // W, U and V lines pick record 0 to 2 by their code offset, which is why the codes must
        // stay consecutive.
        auto& record = r.referenceRecords[code - kKwMcRefPointW];
        for (int i = 0; i < 4; ++i)
            record[i] = mchBlockValue(line.at(i + 1));
        return kMchOk;
    }
    case kKwMcCycle73ReturnVal: r.cycle73Return = v1; return kMchOk;
    case kKwMcCycle83ReturnVal:
        r.cycle83Return = v1;
        // Records that a value was given, since the value alone could not tell a written 0 from a
        // missing line.
        r.cycle83Given = true;
        return kMchOk;
    case kKwLDrillcycleDwell: r.latheDrillDwell = v1; return kMchOk;
    default:
        if (code >= kKwF0 && code <= kKwF9) {
            // A feed of zero or less becomes 1.0. The range test above keeps the index within 0 to
            // 9.
            r.fNumberFeeds[code - kKwF0] = positiveOr(v1, 1.0);
            return kMchOk;
        }
        return kMchOk;
    }
}

void mchFinishRates()
{
    MchRates& r = rates();
    const MchAxes& axes = mchDef().axes;
    // Without a line of additional rates, each additional axis inherits the common ones: axes
    // referring to X or Y take the XY set, the others the Z set.
    if (!r.rapidRateAddSeen) {
        int k = 0;
        for (int n = 1; n <= kMchAxisCount && k < 9; ++n) {
            const AxisRecord& a = axes.axisRecords[n];
            // Skipped axes do not advance k, so the entries are packed: if axes 4 and 6 are the
            // first additional ones, they fill entries 0 and 1. Axis records are counted from 1.
            if (!a.letter || !a.isAdditional)
                continue;
            const bool xy = a.reference == kRefX || a.reference == kRefY;
            r.addRapid[k] = xy ? r.rapidXY : r.rapidZ;
            r.addAccTime[k] = xy ? r.accTimeXY : r.accTimeZ;
            r.addAccDist[k] = xy ? r.accDistXY : r.accDistZ;
            ++k;
        }
    }
    // Done here rather than at the cycle 73 line because the two lines may come in either order.
    if (!r.cycle83Given)
        r.cycle83Return = r.cycle73Return;
}
