// POLARCOORD_ON / POLARCOORD_CANCEL, the word conversion under polar coordinates and the
// output of the moves as points of radius and C angle.
#include "handlers/polar_coordinates.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/text_scan.h"
#include "core/work_offset_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_path_record.h"
#include "ncdata/block_words.h"
#include "motion/mof_records.h"
#include "ncdata/word_spending.h"
#include "sl_angle.h"
#include "sl_g2.h"
#include "sl_vec.h"
#include "txl_frames.h"
#include "tx_math.h"

namespace {

constexpr long kLocationPolar = 254;

// The rotary speed limit of the second option name: "F" and a number, or a number.
double speedLimitOf(const wchar_t* option)
{
    if (option[0] == L'F' || option[0] == L'f')
        return scanReadNumberAt(option + 1);
    if (std::iswdigit(option[0]) || option[0] == L'+' || option[0] == L'.')
        return scanReadNumberAt(option);
    return 21600.0;
}


// The distance of the pole from the segment between two points of the face.
double poleDistance(const txpos& from, const txpos& to)
{
    SLg2lseg* segment = slG2CreateLSeg();
    double distance = 0.0;
    if (segment) {
        slG2BuildLSeg2Vrtx(segment, from.x, from.y, to.x, to.y);
        slG2DistVrtxToLSeg(0.0, 0.0, segment, 0, &distance);
        slG2DestroyLSeg(segment);
    }
    return distance;
}

// A point this close (mm) to the pole is on it: its angle is the one C holds there.
constexpr double kOnThePole = 1e-6;

bool onThePole(const txpos& q) { return std::hypot(q.x, q.y) <= kOnThePole; }

// The polar angle of q in degrees; on the pole, the angle of the point it is reached from or
// left for, which C keeps there.
double degreesAbout(const txpos& q, const txpos& other)
{
    return txlChangeToPolarXC(onThePole(q) ? other : q).y;
}

// A cutting or rapid move whose feed turns C faster than the speed limit lets it near the
// pole: reported once per move, with the distance of the pole.
void checkPoleFeed(int16_t motionType, int16_t& poleWarned, const txpos& point)
{
    const PolarState& p = ncPolarState();
    const double dx = point.x - p.lastPoint.x, dy = point.y - p.lastPoint.y;
    if (poleWarned || dx * dx + dy * dy <= 1e-8 || (motionType != kMotionTypeCutting && motionType != kMotionTypeRapid))
        return;
    const double distance = poleDistance(p.lastPoint, point);
    if (ncModal().feedModal <= p.speedLimit * distance * kPi / 180.0 || p.autoFeed || std::fabs(point.z) >= 1e-10 ||
        std::fabs(dy) <= 1e-10)
        return;
    wchar_t detail[64];
    std::swprintf(detail, 64, L" : Distance=%lf", distance);
    const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
    ncSetErrorBlockText((ncCurrentBlockText() + detail).c_str());
    msgReport(kMsgPolarFeedNearPole, 0, msgLocation(kLocationPolar, 0), 0);
    poleWarned = 1;
}

// A record turns C by at most this much about the pole, so that C turns evenly near it.
constexpr double kPieceDegrees = 15.0;

// One frame a second, the coarsest rate the frames allow; an arc still gets at least one
// frame per 15 degrees of its circle.
constexpr double kFrameRate = 1.0;
constexpr int kArcDivisionsPerTurn = 24;

// Puts a straight piece from the last polar point to end in pieces of at most 15 degrees
// about the pole (a sweep past half a turn counts from the other side), so that C turns
// evenly near the pole.
void putStraightPiece(const BlockWords& words, const txpos& end, int16_t motionType, int32_t lineKind,
                      int16_t& poleWarned)
{
    const txpos start = ncPolarState().lastPoint;
    auto degreesOf = [](const txpos& q, const txpos& other) {
        const double a = degreesAbout(q, other);
        return a < 0 ? a + 360.0 : a;
    };
    double sweep = std::fmod(degreesOf(end, start) - degreesOf(start, end), 360.0);
    if (sweep < 0)
        sweep += 360.0;
    if (sweep > 180.0)
        sweep = 360.0 - sweep;
    const int n = std::abs(static_cast<int>(sweep / kPieceDegrees)) + 1;
    for (int i = 1; i <= n; ++i)
        ncPolarPutPoint(words, motionType, lineKind, poleWarned, start + (end - start) * (static_cast<double>(i) / n));
}

// The machine moves radius and C evenly between two records; a record may leave out frame
// ends while that motion stays this close (mm) to the frames' path on the face.
constexpr double kPathTolerance = 0.01;

// The point of the machine's even radius-and-C motion from a to b at fraction f (C the
// shorter way round), Z even too.
txpos evenPolarPoint(const txpos& a, const txpos& b, double f)
{
    const txpos pa = txlChangeToPolarXC(a), pb = txlChangeToPolarXC(b);
    const double turn = std::remainder(degreesAbout(b, a) - degreesAbout(a, b), 360.0);
    return txlChangeFromPolarXC({pa.x + f * (pb.x - pa.x), degreesAbout(a, b) + f * turn, pa.z + f * (pb.z - pa.z)});
}

double distanceToPath(const txpos& q, const std::vector<txpos>& path)
{
    double best = HUGE_VAL;
    for (size_t i = 1; i < path.size(); ++i) {
        const double ux = path[i].x - path[i - 1].x, uy = path[i].y - path[i - 1].y;
        const double length2 = ux * ux + uy * uy;
        double t = length2 > 0 ? ((q.x - path[i - 1].x) * ux + (q.y - path[i - 1].y) * uy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(q.x - path[i - 1].x - t * ux, q.y - path[i - 1].y - t * uy));
    }
    return best;
}

// Whether one record from the path's first point to its last turns C by no more than a
// piece about the pole and keeps within the tolerance of the path, tried at the path's
// points and between them.
bool oneRecordFollows(const std::vector<txpos>& path)
{
    const double turn = degreesAbout(path.back(), path.front()) - degreesAbout(path.front(), path.back());
    if (std::fabs(std::remainder(turn, 360.0)) > kPieceDegrees)
        return false;
    constexpr int kTriesPerPoint = 4;
    const int tries = kTriesPerPoint * static_cast<int>(path.size());
    for (int i = 1; i < tries; ++i)
        if (distanceToPath(evenPolarPoint(path.front(), path.back(), static_cast<double>(i) / tries), path) >
            kPathTolerance)
            return false;
    return true;
}

// The sweep (radians, 0 up to a full turn) from start to end about the centre in the arc's sense.
double sweepAbout(const txpos& start, const txpos& end, double centreX, double centreY, bool clockwise)
{
    const double a0 = std::atan2(start.y - centreY, start.x - centreX);
    const double a1 = std::atan2(end.y - centreY, end.x - centreX);
    const double sweep = clockwise ? a0 - a1 : a1 - a0;
    return sweep < 0 ? sweep + 2 * kPi : sweep;
}

// An arc about the centre (x, y) from the last polar point to the end as the tool is fed
// along it: the sweep in the arc's sense times its radius, with the rise in z.
struct ArcPath {
    double centreX = 0, centreY = 0;
    bool clockwise = false;
    double lengthTo(const txpos& end) const
    {
        const txpos& from = ncPolarState().lastPoint;
        if (std::fabs(end.x - from.x) <= 1e-10 && std::fabs(end.y - from.y) <= 1e-10)
            return std::fabs(end.z - from.z);
        const double sweep = sweepAbout(from, end, centreX, centreY, clockwise);
        return std::hypot(sweep * std::hypot(from.x - centreX, from.y - centreY), end.z - from.z);
    }
};

// Puts a move from the last polar point to end along its X-C motion frames: the frames are
// asked for in time order, and a record goes out at a frame's end where the machine's even
// radius-and-C motion would leave the frames' path otherwise (a line's records in pieces
// about the pole); the last frame ends at the programmed end. radius is the signed arc radius
// (negative: the longer arc), unused by a line.
void putFrames(const BlockWords& words, const ArcPath* arc, const txpos& end, double radius, int16_t motionType,
               int32_t lineKind)
{
    int16_t poleWarned = 0;
    const long flags = !arc ? 0 : arc->clockwise ? kTmfArcCw : kTmfArcCcw;
    auto put = [&](const txpos& to) {
        if (!arc)
            putStraightPiece(words, to, motionType, lineKind, poleWarned);
        else
            ncPolarPutPoint(words, motionType, lineKind, poleWarned, to, arc->lengthTo(to));
    };
    tagTmfcb* list = txlCreateTmfCB();
    if (!list) {
        put(end);
        return;
    }
    // a rapid is not timed by the feed in force: one frame, put out in pieces about the pole
    const double feed = motionType == kMotionTypeRapid ? 0.0 : ncModal().feedModal;
    txlBuildTmfXC(list, flags, txlChangeToPolarXC(ncPolarState().lastPoint), txlChangeToPolarXC(end), radius, feed,
                  1.0, kFrameRate, kArcDivisionsPerTurn);
    std::vector<txpos> path{ncPolarState().lastPoint};
    while (const tagTmf* frame = txlGetTmfAttr(list, list->moveTime)) {
        path.push_back(frame->index + 1 >= list->frameCount ? end : frame->workEnd);
        if (path.size() > 2 && !oneRecordFollows(path)) {
            const txpos to = path[path.size() - 2];
            put(to);
            path = {to, path.back()};
        }
    }
    if (path.size() > 1)
        put(path.back());
    txlDestroyTmfCB(list);
}

// The signed radius of an arc about the centre: negative when it sweeps more than half a turn.
double signedArcRadius(const txpos& start, const txpos& end, double centreX, double centreY, bool clockwise)
{
    const double radius = std::hypot(start.x - centreX, start.y - centreY);
    return sweepAbout(start, end, centreX, centreY, clockwise) > kPi ? -radius : radius;
}

// A line that leaves the pole turns C to its own direction over this much of its length
// (mm): the turn is taken with the tool on the axis, and the record's radius and C still
// change evenly, as the machine moves them.
constexpr double kTurnOnThePole = 1e-3;

// A line through the pole goes out in two halves, each straight along one radius, and C
// turns half a turn on the pole between them: a record that turned C across the pole would
// swing the tool round it. A line leaving the pole first turns C on it.
void putLine(const BlockWords& words, const txpos& end, int16_t motionType, int32_t lineKind)
{
    const txpos start = ncPolarState().lastPoint;
    const double dx = end.x - start.x, dy = end.y - start.y, length = std::hypot(dx, dy);
    if (length <= kOnThePole) {
        putFrames(words, nullptr, end, 0.0, motionType, lineKind);
        return;
    }
    const double t = -(start.x * dx + start.y * dy) / (length * length);
    const txpos foot = start + (end - start) * t;
    if (t > 0.0 && t < 1.0 && onThePole(foot) && !onThePole(start) && !onThePole(end)) {
        putLine(words, {0.0, 0.0, foot.z}, motionType, lineKind);
        putLine(words, end, motionType, lineKind);
        return;
    }
    const double turn = std::remainder(degreesAbout(end, start) + ncPolarState().angleOffset - ncPolarState().lastAngle, 360.0);
    if (onThePole(start) && std::fabs(turn) > 1e-9) {
        int16_t poleWarned = 0;
        const double f = std::min(1.0, kTurnOnThePole / length);
        ncPolarPutPoint(words, motionType, lineKind, poleWarned, start + (end - start) * f);
        if (f >= 1.0)
            return;
    }
    putFrames(words, nullptr, end, 0.0, motionType, lineKind);
}

void putArc(const BlockWords& words, bool clockwise, double endX, double endY, double centreX, double centreY,
            double endZ, double step, int16_t motionType, int32_t lineKind)
{
    const txpos start = ncPolarState().lastPoint, end{endX, endY, endZ};
    const bool fullTurn = std::fabs(start.x - endX) <= 1e-10 && std::fabs(start.y - endY) <= 1e-10;
    const bool timed = motionType != kMotionTypeRapid && ncModal().feedModal > 0.0;
    const ArcPath arc{centreX, centreY, clockwise};
    if (!fullTurn && timed) {
        putFrames(words, &arc, end, signedArcRadius(start, end, centreX, centreY, clockwise), motionType, lineKind);
        return;
    }
    // a signed radius cannot place the centre of a full turn, and an arc with no feed would be
    // one frame, its chord: divided about the given centre
    int16_t poleWarned = 0;
    ncSplitPlaneArc(start, end, centreX, centreY, clockwise, step, [&](const txpos& q) {
        ncPolarPutPoint(words, motionType, lineKind, poleWarned, q, arc.lengthTo(q));
    });
}

} // namespace

void ncReportConversionMessage(long number, long function, long site)
{
    if (!ncInSearchRun())
        ncReportBlockMessage(number, function, site);
}

PolarState& ncPolarState()
{
    static PolarState state;
    return state;
}

bool ncPolarSwitchOn(const wchar_t* axes, const wchar_t* speed, const wchar_t* feedOption)
{
    ModalState& m = ncModal();
    PolarState& p = ncPolarState();
    const bool accepted = std::wcscmp(axes, L"XC") == 0 || std::wcscmp(axes, L"ZC") == 0;
    if (!accepted) {
        ncReportConversionMessage(kMsgPolarBadAxes, kLocationPolar);
    } else {
        p.lastPoint = {m.programPos.x, 0.0, m.programPos.z};
        p.fixedY = m.programPos.y;
        p.angleOffset = p.lastAngle = m.programRotary.z;
        p.savedPlane = m.planeCode;
        p.firstPoint = 1;
        m.programRotary.z = 0.0;
        m.axisConvMode = kAxisConvPolar;
        m.planeCode = kPlaneXY;
    }
    p.speedLimit = speedLimitOf(speed);
    p.autoFeed = std::wcscmp(feedOption, L"AUTOFEED") == 0;
    txpos ignored{0, 0, 0};
    kinCallHandler(ignored, KIN_CMD_INIT, nullptr, nullptr, nullptr, nullptr);
    ncBlockConsumed() = 1;
    return accepted;
}

void ncPolarSwitchOff()
{
    ModalState& m = ncModal();
    const PolarState& p = ncPolarState();
    m.axisConvMode = kAxisConvNone;
    m.planeCode = p.savedPlane;
    ncSetPositionFromProgram(p.lastRadius, p.fixedY, m.programPos.z);
    m.machineRotary.z = m.workRotary.z = p.lastAngle;
    m.programRotary.z = p.lastAngle - (ncCoordinateShift().coordinateShiftABC.z + ncWorkOffsets().workOffsetABC.z);
    ncBlockConsumed() = 1;
}

int ncPolarConvertWords(const BlockWords& words)
{
    // the block's words as its handlers read them; the converted words become the block's,
    // the table keeping them as written
    const BlockWords& block = ncCurrentBlockWords();
    static constexpr wchar_t kConverted[] = L"XYZIJKC";
    bool any = false;
    for (const wchar_t* c = kConverted; *c; ++c)
        any = any || block.present(*c);
    if (!any)
        return 0; // nothing to convert: every converted word stays absent
    const BlockWord c = *block.word(L'C'), y = *block.word(L'Y');
    ncSetBlockWordWithMode(kPolarSpareC, c);
    ncSetBlockWordWithMode(kPolarSpareY, y);
    if (c.present)
        ncSetBlockWordWithMode(L'Y', c);
    else
        ncAddBlockWord(L'Y', ncWordsIncremental(words) ? 0.0 : ncModal().programRotary.z);
    ncSpendWord(L'C');
    return 0;
}

long kwPolarcoordOn(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    ncPolarSwitchOn(ncDefOption(def, 0), ncDefOption(def, 1), ncDefOption(def, 2));
    return 0;
}

long kwPolarcoordCancel(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncPolarSwitchOff();
    return 0;
}

void ncPolarPutMotion(const BlockWords& words, MotionRecordKind kind, const double* values, int16_t motionType,
                      int32_t lineKind)
{
    PolarState& p = ncPolarState();
    p.firstPoint = 0;
    constexpr double kStep = kPi / 12;
    switch (kind) {
    case MotionRecordKind::Line: putLine(words, {values[0], values[1], values[2]}, motionType, lineKind); break;
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCwYZ:
        ncPolarArcCw(words, values[kArcEndU], values[kArcEndV], values[kArcCentreU], values[kArcCentreV],
                     values[kArcEndW], kStep, motionType, lineKind);
        break;
    case MotionRecordKind::ArcCcwXY: case MotionRecordKind::ArcCcwZX: case MotionRecordKind::ArcCcwYZ:
        ncPolarArcCcw(words, values[kArcEndU], values[kArcEndV], values[kArcCentreU], values[kArcCentreV],
                      values[kArcEndW], kStep, motionType, lineKind);
        break;
    default: mofPutRecord(kind, values, motionType, lineKind, false); break;
    }
    ncModal().programRotary.z = p.lastPoint.y;
}

void ncPolarArcCw(const BlockWords& words, double endX, double endY, double centreX, double centreY, double endZ,
                  double step, int16_t motionType, int32_t lineKind)
{
    putArc(words, true, endX, endY, centreX, centreY, endZ, step, motionType, lineKind);
}

void ncPolarArcCcw(const BlockWords& words, double endX, double endY, double centreX, double centreY, double endZ,
                   double step, int16_t motionType, int32_t lineKind)
{
    putArc(words, false, endX, endY, centreX, centreY, endZ, step, motionType, lineKind);
}

void ncPolarPutPoint(const BlockWords& words, int16_t motionType, int32_t lineKind, int16_t& poleWarned,
                     const txpos& point, double pathLength)
{
    PolarState& p = ncPolarState();
    const txpos polar = txlChangeToPolarXC(point);
    const double radius = polar.x;
    // C cannot tell a direction on the pole: it stays where it stands
    const double angle = onThePole(point) ? p.lastAngle : polar.y + p.angleOffset;
    double machineAngle = angle;
    txpos rotary{0, 0, angle};
    kinCallHandler(rotary, KIN_CMD_AXIS_VALUES, nullptr, nullptr, &machineAngle, nullptr);
    p.lastAngle = angle;
    p.lastRadius = radius;
    const txpos offsets = ncCoordinateOffsetXYZ();
    int axis = 0;
    MultiAxisRecordValues v{};
    v[0] = radius, v[1] = p.fixedY, v[2] = point.z;
    v[5] = rotary.z;
    v[6] = 360.0;
    // the feed runs along the tool's path on the face, not along the radius and C travel
    v[14] = pathLength >= 0.0 ? pathLength
                              : std::hypot(point.x - p.lastPoint.x, point.y - p.lastPoint.y, point.z - p.lastPoint.z);
    v[16] = offsets.x, v[17] = offsets.y, v[18] = offsets.z;
    v[20] = ncFindRotaryAxis(words, &axis, 0) ? ncAxisValues().current[static_cast<size_t>(axis)] : 0.0;
    mofPutMultiAxisMove(v, motionType, lineKind, false);
    checkPoleFeed(motionType, poleWarned, point);
    p.lastPoint = point;
    ncModal().workRotary.z = angle;
}
