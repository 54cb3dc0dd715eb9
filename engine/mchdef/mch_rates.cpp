// Rates, times and positions of the machine definition: rapid rates and accelerations,
// machine-function times for the cycle-time estimate, F-number feeds, materials, control
// and reference points, home and tool-change positions and a few cycle values.
#include "mchdef/mch_settings.h"

namespace {

constexpr double kDefaultRapid = 120000.0;

MchRates& rates() { return mchDef().rates; }

double positiveOr(double value, double fallback) { return value <= 0.0 ? fallback : value; }

long rapidRateLine(const MchLine& line)
{
    MchRates& r = rates();
    const double rate1 = mchBlockValue(line.at(1));
    r.rapidXY = r.rapidZ = positiveOr(rate1, kDefaultRapid);
    if (line.count >= 3)
        r.rapidZ = positiveOr(mchBlockValue(line.at(2)), kDefaultRapid);
    if (line.count >= 4)
        r.rapidDelay = positiveOr(mchBlockValue(line.at(3)) / 60.0, 0.0);
    auto acceleration = [&r](double value, double rate, double* time, double* distance) {
        *time = value < 0.0 ? 0.0 : value / 60.0;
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
        const double rate = positiveOr(mchBlockValue(line.at(2 * k + 1)), kDefaultRapid);
        const double time = mchBlockValue(line.at(2 * k + 2)) / 60.0;
        r.addRapid[k] = rate;
        r.addAccTime[k] = time < 0.0 ? 0.0 : time;
        r.addAccDist[k] = time < 0.0 ? 0.0 : rate * time;
    }
    r.rapidRateAddSeen = true;
    return kMchOk;
}

long materialLine(const MchLine& line)
{
    MchRates& r = rates();
    if (static_cast<int>(r.materials.size()) >= kMchMaterialMax)
        return mchFailLine(kMchMaterialTableFull);
    const double value = mchBlockValue(line.at(2));
    if (value <= 0.0)
        return mchFailLine(kMchBadItems);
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
int requiredItems(int32_t code)
{
    switch (code) {
    case 52: case 53: return 3;
    case 70: return 3;
    case 3404: case 3413: return -2;
    case 3411: return 4;
    case 3412: case 430: return -4;
    case 5102: case 5103: return -5;
    case 5098: case 5099: case 5100: return 5;
    case 60: case 61: case 62: return 0;
    default: return 2;
    }
}

} // namespace

long mchRateSettingLine(const MchLine& line)
{
    const int32_t code = line.code();
    const int required = requiredItems(code);
    if ((required >= 0 && line.count < required) || (required < 0 && line.count != -required))
        return mchFailLine(kMchBadItems);
    MchRates& r = rates();
    const double v1 = mchBlockValue(line.at(1));
    switch (code) {
    case 50: return rapidRateLine(line);
    case 361: return rapidRateAddLine(line);
    case 5002: r.rapidFeedByF = positiveOr(mchItemDouble(line.at(1)), 0.0); return kMchOk;
    case 51:
        r.rotaryRate[0] = r.rotaryRate[1] = r.rotaryRate[2] = v1;
        if (line.count >= 3)
            r.rotaryRate[1] = r.rotaryRate[2] = mchBlockValue(line.at(2));
        if (line.count >= 4)
            r.rotaryRate[2] = mchBlockValue(line.at(3));
        return kMchOk;
    case 364: r.toolChangeFeed = positiveOr(v1 / 60.0, 0.0); return kMchOk;
    case 60: case 61: case 62: return kMchOk;
    case 55: r.toolChangeTime = positiveOr(v1, 0.0); return kMchOk;
    case 52:
        r.spindleStartTime = positiveOr(v1, 0.0);
        r.spindleStopTime = positiveOr(mchBlockValue(line.at(2)), 0.0);
        return kMchOk;
    case 53:
        r.coolantOnTime = positiveOr(v1, 0.0);
        r.coolantOffTime = positiveOr(mchBlockValue(line.at(2)), 0.0);
        return kMchOk;
    case 58: r.indexHeadChangeTime = positiveOr(v1, 0.0); return kMchOk;
    case 59: r.indexHeadRotateTime = positiveOr(v1, 0.0); return kMchOk;
    case 63: r.m00Time = positiveOr(v1, 0.0); return kMchOk;
    case 64: r.m01Time = positiveOr(v1, 0.0); return kMchOk;
    case 70: return materialLine(line);
    case 72:
        if (v1 <= 0.0)
            return mchFailLine(kMchBadItems);
        r.materialCoefficient = v1;
        return kMchOk;
    case 1405: {
        const long count = mchItemLong(line.at(1));
        if (count >= 1000) {
            r.toolOffsetCount = 200;
            return mchFailLine(kMchBadItems);
        }
        r.toolOffsetCount = static_cast<int32_t>(count);
        return kMchOk;
    }
    case 1410: r.noOvercut = (line.is(1, L"OFF") || line.is(1, L"off")) ? 0 : 1; return kMchOk;
    case 3404:
        if (line.is(1, L"END_OF_TOOL"))
            r.controlPoint = 0;
        else if (line.is(1, L"MACHINE_ZEROPT"))
            r.controlPoint = 1;
        return kMchOk;
    case 3411: {
        const long k = line.count >= 5 ? mchItemLong(line.at(4)) : 0;
        if (k < 0 || k >= 12)
            return mchFailLine(kMchBadItems); // the table holds 12 differences
        r.controlPointDiff[k] = pointOf(line, 1);
        return kMchOk;
    }
    case 3412: r.retractVector = pointOf(line, 1); return kMchOk;
    case 3413: r.retractDirection = static_cast<int32_t>(mchItemLong(line.at(1))); return kMchOk;
    case 430: r.machineOrigin = pointOf(line, 1); return kMchOk;
    case 5102: return homePositionLine(line);
    case 5103: {
        const long k = mchItemLong(line.at(1));
        if (k < 0 || k >= 12)
            return mchFailLine(kMchBadItems); // the table holds 12 positions
        r.toolChangePositions[k] = {true, pointOf(line, 2)};
        return kMchOk;
    }
    case 5098: case 5099: case 5100: {
        auto& record = r.referenceRecords[code - 5098];
        for (int i = 0; i < 4; ++i)
            record[i] = mchBlockValue(line.at(i + 1));
        return kMchOk;
    }
    case 5095: r.cycle73Return = v1; return kMchOk;
    case 5107:
        r.cycle83Return = v1;
        r.cycle83Given = true;
        return kMchOk;
    case 5106: r.latheDrillDwell = v1; return kMchOk;
    default:
        if (code >= 40 && code <= 49) {
            r.fNumberFeeds[code - 40] = positiveOr(v1, 1.0);
            return kMchOk;
        }
        return kMchOk;
    }
}

void mchFinishRates()
{
    MchRates& r = rates();
    const MchAxes& axes = mchDef().axes;
    if (!r.rapidRateAddSeen) {
        int k = 0;
        for (int n = 1; n <= kMchAxisCount && k < 9; ++n) {
            const AxisRecord& a = axes.records[n];
            if (!a.letter || !a.additional)
                continue;
            const bool xy = a.reference == kRefX || a.reference == kRefY;
            r.addRapid[k] = xy ? r.rapidXY : r.rapidZ;
            r.addAccTime[k] = xy ? r.accTimeXY : r.accTimeZ;
            r.addAccDist[k] = xy ? r.accDistXY : r.accDistZ;
            ++k;
        }
    }
    if (!r.cycle83Given)
        r.cycle83Return = r.cycle73Return;
}
