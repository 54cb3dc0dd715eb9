// The lathe-cycle record as the cycles keep it between blocks: the controller's slot and
// the last finished cycle, the steps every cycle handler takes on them, the capture of the
// contour blocks' moves, the contour's canonical frame and check, and the mirrored output
// through which every lathe cycle emits its moves.
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_buffer.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "core/engine_status.h"

namespace {

constexpr double kPointTolerance = 0.001;
constexpr double kAxisTolerance = 0.0001;

LatheCycleFlow g_flow;
tagLatheCycle* g_lastCycle = nullptr;

void jumpTo(int64_t position)
{
    if (g_flow.jumpToText)
        g_flow.jumpToText(position);
}

// The text position of the block after the one being run.
int64_t blockAfterRunning()
{
    return prgBlockEndFrom(prgCurrentBlockText()) + 1;
}

// The N number of the block being run; 0 without one.
long sequenceNumber()
{
    const BlockWord& n = ncBlockWordsAsRead().at(L'N');
    return n.present ? static_cast<long>(n.value) : 0;
}

bool moveGateOpen()
{
    return ncModal().radiusCompMode == kRadiusCompCancelled || mofBuffer().compOutputFlag;
}

bool samePoint(tagfposuv a, tagfposuv b) { return slPositionCompare(a, b) != 0; }

// The block P sets the contour type and whether the approach is at feed.
void noteBlockP(tagLatheCycle* r)
{
    const BlockWordTable& words = ncBlockWordsAsRead();
    if (!lcGiven(r, kSlotContourType) && lcGiven(r, kSlotContourKind)) {
        const int kind = static_cast<int>(r->slots[kSlotContourKind]);
        const bool alongBoth = kind == 71   ? words.words[L'Z' - 32].present || words.words[L'W' - 32].present
                               : kind == 72 ? words.words[L'X' - 32].present || words.words[L'U' - 32].present
                                            : false;
        if (kind == 71 || kind == 72)
            lcSet(r, kSlotContourType, alongBoth ? 2.0 : 1.0);
        else
            r->given[kSlotContourType] = 1;
    }
    const BlockWord& g = words.words[L'G' - 32];
    if (!lcGiven(r, kSlotFeedFirst) && g.present)
        lcSet(r, kSlotFeedFirst, std::fabs(g.value) > 1e-10 ? 1.0 : 0.0);
}

} // namespace

void lcTrackDirection(int16_t& summary, double from, double to)
{
    if (to > from)
        summary = summary == 0 ? 1 : summary == 2 ? 3 : summary;
    else if (to < from)
        summary = summary == 0 ? 2 : summary == 1 ? 3 : summary;
}

namespace {

void captureMove(tagLatheCycle* r, int code, const double* values, int16_t motionType)
{
    const long s = sequenceNumber();
    const long p = static_cast<long>(r->slots[kSlotP]), q = static_cast<long>(r->slots[kSlotQ]);
    uint16_t flag = 0;
    if (s > 0 && s == p) {
        r->qReached = 0;
        noteBlockP(r);
        flag = kSlPrimStartMark;
    } else if (s > 0 && s == q) {
        r->qReached = static_cast<int32_t>(s);
        flag = kSlPrimEndMark;
    }
    const txpos shift = ncModal().moveShift;
    const tagfposuv last{r->lastU, r->lastV};
    tagfposuv end{0, 0}, centre{0, 0};
    long kind = 0;
    if (code >= 400 && code <= 499) {
        end = {values[2] - shift.z, values[0] - shift.x};
        kind = motionType == kMotionTypeRapid ? kSlPrimRapid : motionType == kMotionTypeCutting ? kSlPrimFeed : 0;
    } else if ((code >= 600 && code <= 699) || (code >= 1000 && code <= 1099)) {
        end = {values[0] - shift.z, values[1] - shift.x};
        centre = {values[2] - shift.z, values[3] - shift.x};
        kind = code < 1000 ? kSlPrimClockwiseArc : kSlPrimCounterClockwiseArc;
    }
    if (r->tracking == 1) {
        lcTrackDirection(r->uDirection, last.u, end.u);
        lcTrackDirection(r->vDirection, last.v, end.v);
    }
    if (kind == 0 || samePoint(end, last))
        return;
    if (slPutAreaPrim(r->contour, kind, last, end, centre, flag) == 0 && r->contour->last)
        r->contour->last->userData = reinterpret_cast<void*>(static_cast<intptr_t>(prgCurrentBlockOffset()));
    r->lastU = end.u;
    r->lastV = end.v;
}

tagPrimList* endElement(const tagArea* a) { return a->endMark ? a->endMark : a->last; }

void mirrorAreas(tagLatheCycle* r, void (*mirror)(tagArea*, double), double axis)
{
    for (tagArea* a : {r->contour, r->allowance1, r->allowance2})
        if (a)
            mirror(a, axis);
}

struct Allowances {
    double uh = 0, w = 0, i = 0, k = 0;
};

// Reflections about v = vRef and about u = uRef, with the allowances along them.
void flipV(tagLatheCycle* r, Allowances& a)
{
    r->mirrorFlags |= kLatheMirrorV;
    a.uh = -a.uh;
    a.i = -a.i;
    mirrorAreas(r, slVMirrorArea, r->vRef);
}

void flipU(tagLatheCycle* r, Allowances& a)
{
    r->mirrorFlags |= kLatheMirrorU;
    a.w = -a.w;
    a.k = -a.k;
    mirrorAreas(r, slUMirrorArea, r->uRef);
}

// Turns the contour so that it starts towards smaller v and ends at a smaller u than it
// starts; the mirror flags remember what was done. 0, or the message to report.
long canonicalFrame(tagLatheCycle* r, Allowances& a)
{
    const tagPrimList* first = r->contour->first;
    if (r->directionMode == 1) {
        if (a.uh < 0)
            flipV(r, a);
        if (a.uh > 0 && a.w < 0)
            flipU(r, a);
        return 0;
    }
    if (lcGiven(r, kSlotContourKind) && static_cast<int>(r->slots[kSlotContourKind]) == 72) {
        r->mirrorFlags |= kLatheMirror45;
        std::swap(a.uh, a.w);
        std::swap(a.i, a.k);
        for (tagArea* area : {r->contour, r->allowance1, r->allowance2})
            if (area)
                slUV45MirrorArea(area, {r->uRef, r->vRef});
    }
    if (std::fabs(first->end.v - first->start.v) < kAxisTolerance)
        return kMsgLatheContour;
    if (first->end.v > first->start.v)
        flipV(r, a);
    const tagPrimList* last = endElement(r->contour);
    if (std::fabs(last->end.u - first->start.u) < kAxisTolerance)
        return kMsgLatheContour;
    if (last->end.u > first->start.u)
        flipU(r, a);
    if (a.uh < 0 || a.w < 0 || a.i < 0 || a.k < 0)
        return kMsgCycleValue;
    return 0;
}

// G73 in shape mode takes the signs of its allowances from the contour; 0 or the message.
long patternAllowanceSigns(tagLatheCycle* r)
{
    const tagPrimList* first = r->contour->first;
    if (first->end.v == first->start.v)
        return kMsgLatheContour;
    if (first->end.v > first->start.v && lcGiven(r, kSlotU))
        r->slots[kSlotU] = -r->slots[kSlotU];
    const tagPrimList* last = endElement(r->contour);
    if (last->end.u == first->start.u)
        return kMsgLatheContour;
    if (last->end.u > first->start.u && lcGiven(r, kSlotW))
        r->slots[kSlotW] = -r->slots[kSlotW];
    return 0;
}

tagArea* translatedCopy(tagArea* contour, double du, double dv)
{
    tagArea* copy = slCreateArea();
    if (!copy)
        return nullptr;
    if (slCopyArea(copy, contour) != 0) {
        slDestroyArea(copy);
        return nullptr;
    }
    slTransArea(copy, {du, dv});
    return copy;
}

// The contour is moved into the cycle's frame, offset and checked; 0 or the message.
long prepareContour(tagLatheCycle* r)
{
    // the contour's blocks moved the program position, not the tool
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    if (std::abs(r->code) == 73 && r->directionMode == 0)
        if (long m = patternAllowanceSigns(r))
            return m;
    Allowances a{lcValue(r, kSlotU) / 2.0, lcValue(r, kSlotW), lcValue(r, kSlotI), lcValue(r, kSlotK)};
    for (tagArea** slot : {&r->allowance1, &r->allowance2})
        if (*slot)
            *slot = slDestroyArea(*slot);
    r->allowance1 = translatedCopy(r->contour, a.w, a.uh);
    // the repetitions keep the finishing allowance too, so that none cuts into it
    const bool pattern = std::abs(r->code) == 73;
    r->allowance2 = translatedCopy(r->contour, a.k + (pattern ? a.w : 0.0), a.i + (pattern ? a.uh : 0.0));
    r->uRef = r->contour->first->start.u;
    r->vRef = r->contour->first->start.v;
    if (long m = canonicalFrame(r, a))
        return m;
    if (lcGiven(r, kSlotContourType) &&
        lcCheckContourMonotonic(r->contour, static_cast<int>(r->slots[kSlotContourType])) != 0)
        return kMsgCycleValue;
    if (!r->allowance1 || !r->allowance2)
        return kMsgLatheContour;
    return 0;
}

void contourEndReport(long number)
{
    cycReportBlock(number, kLocationContourEnd);
}

// Block Q has ended: the contour is complete and the cycle runs.
void finishContour(LatheCycleCell cell, tagLatheCycle* r)
{
    if (!r->contour->first) {
        // nothing was captured: the cycle cannot run, and later moves must cut again
        contourEndReport(kMsgLatheContour);
        lcRetire(cell);
        return;
    }
    mofMotionHook() = nullptr;
    if (std::abs(r->code) != 70)
        if (long m = prepareContour(r)) {
            contourEndReport(m);
            return;
        }
    if (!r->executor || r->executor(r) != 0) {
        contourEndReport(kMsgLatheContour);
        return;
    }
    if (std::abs(r->code) == 70 && r->hasReturnPosition) {
        r->hasReturnPosition = 0;
        jumpTo(r->returnPosition);
    }
    lcRetire(cell);
}

void endOfBlock(LatheCycleCell cell, tagLatheCycle* r)
{
    const long q = static_cast<long>(r->slots[kSlotQ]);
    if (ncInPreScan()) {
        if (std::abs(r->code) == 70 && sequenceNumber() == q && q > 0 && r->hasReturnPosition) {
            r->hasReturnPosition = 0;
            jumpTo(r->returnPosition);
        }
        return;
    }
    if (!moveGateOpen())
        return;
    long s = sequenceNumber();
    if (r->qReached > 0) {
        s = r->qReached;
        r->qReached = 0;
    }
    if (q <= 0 || s != q || !r->contour || mofMotionHook() != lcContourCaptureHook)
        return;
    finishContour(cell, r);
}

bool goesBack(double d) { return d < 0 && std::fabs(d) >= kPointTolerance && std::fabs(std::fabs(d) - kPointTolerance) > 0.001; }

double distance(tagfposuv a, tagfposuv b) { return std::hypot(a.u - b.u, a.v - b.v); }

bool elementPasses(const tagPrimList* e, int type)
{
    const double t = kPointTolerance;
    const tagfposuv s = e->start, m = e->centre, en = e->end;
    if (goesBack(s.u - en.u))
        return false;
    const double rs = distance(s, m), re = distance(en, m);
    if (e->kind == kSlPrimClockwiseArc) {
        if (goesBack(m.v - s.v) && (m.u + rs) - s.u > t)
            return false;
        if (goesBack(m.v - en.v) && en.u - (m.u - re) > t)
            return false;
        if (type == 1 && goesBack(m.u - s.u) && s.v - (m.v - rs) > t)
            return false;
    } else if (e->kind == kSlPrimCounterClockwiseArc) {
        if (goesBack(s.v - m.v) && (m.u + rs) - s.u > t)
            return false;
        if (goesBack(en.v - m.v) && en.u - (m.u - re) > t)
            return false;
        if (type == 1 && goesBack(en.u - m.u) && (m.v + re) - en.v > t)
            return false;
    } else if (type == 1 && goesBack(en.v - s.v)) {
        return false;
    }
    return true;
}

void emit(int16_t kind, txpos end, txpos centre)
{
    const txpos recordEnd = ncRecordPoint(end), recordCentre = ncRecordPoint(centre);
    ncOutputCycleMove(kind, recordEnd.x, recordEnd.y, recordEnd.z, recordCentre.x, recordCentre.y, recordCentre.z);
    ncSetPositionFromProgram(end.x, end.y, end.z);
}

} // namespace

void lcSetProgramFlow(const LatheCycleFlow& flow) { g_flow = flow; }

int64_t lcBlockAfterRunning() { return blockAfterRunning(); }

void lcJumpToText(int64_t position) { jumpTo(position); }

bool lcGotoLabel(const std::wstring& label)
{
    if (!g_flow.gotoLabel)
        return false;
    ProgramText& text = prgText();
    const CursorRecord cursor = text.cursor;
    const TextSpan block = text.currentBlock;
    if (g_flow.gotoLabel(L'N', label, -1) >= 0 || g_flow.gotoLabel(L'N', label, +1) >= 0)
        return true;
    text.cursor = cursor;
    text.currentBlock = block;
    return false;
}

bool lcGotoSequence(double value) { return g_flow.gotoWord && g_flow.gotoWord(L'N', value) >= 0; }

tagLatheCycle*& lcLastCycle() { return g_lastCycle; }

void lcReleaseCycle(void* cycle)
{
    txlDestroyLatheCycle(static_cast<tagLatheCycle*>(cycle));
    g_lastCycle = txlDestroyLatheCycle(g_lastCycle);
    if (mofMotionHook() == lcContourCaptureHook)
        mofMotionHook() = nullptr;
}

LatheCycleCell lcSlot()
{
    return {reinterpret_cast<void**>(static_cast<intptr_t>(cncGetLatheCycle()))};
}

void lcReport(long number, long location)
{
    cycReportBlock(number, location);
    ncBlockConsumed() = 1;
}

LatheCycleCell lcTakeSlot(long location)
{
    const LatheCycleCell cell = lcSlot();
    if (!cell)
        lcReport(kMsgLatheNoSlot, location);
    return cell;
}

bool lcExistingRecordRule(LatheCycleCell slot, int ownCode, long location)
{
    tagLatheCycle* r = slot.record();
    if (!r)
        return true;
    if (ncInPreScan())
        return false;
    if (std::abs(r->code) == ownCode && r->preScanMark) {
        if (ownCode != 70)
            return true;
        r->preScanMark = 0;
        return false;
    }
    lcReport(kMsgLatheCycleOpen, location);
    if (std::abs(r->code) == 70 && r->hasReturnPosition)
        jumpTo(r->returnPosition);
    lcRetire(slot);
    return false;
}

tagLatheCycle* lcNewRecord(LatheCycleCell slot, int code, long location)
{
    g_lastCycle = txlDestroyLatheCycle(g_lastCycle);
    txlDestroyLatheCycle(slot.record());
    tagLatheCycle* r = txlCreateLatheCycle();
    slot.set(r);
    if (!r) {
        lcReport(kEngNoMemory, location);
        return nullptr;
    }
    r->code = code;
    return r;
}

bool lcStartCapture(tagLatheCycle* r, LatheCycleExecutor executor, long location)
{
    const txpos start = ncModal().programPos;
    lcSet(r, kSlotStartX, start.x);
    lcSet(r, kSlotStartY, start.y);
    lcSet(r, kSlotStartZ, start.z);
    r->lastU = start.z;
    r->lastV = start.x;
    r->executor = executor;
    r->returnPosition = blockAfterRunning();
    r->hasReturnPosition = 1;
    if (r->contour)
        slDestroyArea(r->contour);
    r->contour = slCreateArea();
    if (!r->contour) {
        lcReport(kEngNoMemory, location);
        return false;
    }
    r->contour->plane = 7; // drawn as (X = v, Z = u)
    mofMotionHook() = lcContourCaptureHook;
    if (ncInPreScan())
        r->preScanMark = 1;
    ncBlockConsumed() = 1;
    return true;
}

void lcRetire(LatheCycleCell slot)
{
    tagLatheCycle* r = slot.record();
    g_lastCycle = txlDestroyLatheCycle(g_lastCycle);
    g_lastCycle = r;
    slot.set(nullptr);
    if (mofMotionHook() == lcContourCaptureHook)
        mofMotionHook() = nullptr;
    if (r && r->contour && r->contour->first) {
        const tagfposuv p = r->contour->first->start;
        ncSetPositionFromProgram(p.v, ncModal().programPos.y, p.u);
    }
}

long lcContourCaptureHook(int code, const double* values, int16_t motionType, int)
{
    const LatheCycleCell cell = lcSlot();
    tagLatheCycle* r = cell.record();
    if (!r)
        return 0;
    if (code == -1) {
        endOfBlock(cell, r);
        return 0;
    }
    if (!ncInPreScan() && r->contour && moveGateOpen())
        captureMove(r, code, values, motionType);
    return 0;
}

void lcEndOfBlock()
{
    static const double zero[4] = {};
    lcContourCaptureHook(-1, zero, 0, 0);
}

int lcCheckContourMonotonic(const tagArea* area, int type)
{
    const tagPrimList* first = area && area->startMark ? area->startMark : area ? area->first : nullptr;
    if (!first || (first->kind != kSlPrimFeed && first->kind != kSlPrimRapid) ||
        goesBack(first->start.u - first->end.u))
        return kEngFailed;
    if (first == area->endMark)
        return 0;
    for (const tagPrimList* e = first->next; e; e = e->next) {
        if (!elementPasses(e, type))
            return kEngFailed;
        if (e == area->endMark)
            break;
    }
    return 0;
}

void lcOutputMirroredSegment(const tagLatheCycle* r, int16_t kind, double x, double y, double z, double i, double j,
                             double k)
{
    if (kind == kLatheFeed) {
        ncOutputCycleMove(kind, x, y, z, i, j, k);
        return;
    }
    const bool arc = kind == kLatheArcCw || kind == kLatheArcCcw;
    auto turnArc = [&] {
        if (arc)
            kind = kind == kLatheArcCw ? kLatheArcCcw : kLatheArcCw;
    };
    if (r->mirrorFlags & kLatheMirrorU) {
        z = 2 * r->uRef - z;
        k = 2 * r->uRef - k;
        turnArc();
    }
    if (r->mirrorFlags & kLatheMirrorV) {
        x = 2 * r->vRef - x;
        i = 2 * r->vRef - i;
        turnArc();
    }
    if (r->mirrorFlags & kLatheMirror45) {
        const double h2 = r->vRef - r->uRef;
        const double nz = x - h2, nx = z + h2, nk = i - h2, ni = k + h2;
        x = nx;
        z = nz;
        i = ni;
        k = nk;
        turnArc();
    }
    emit(kind, {x, y, z}, {i, j, k});
}

void lcMoveTo(const tagLatheCycle* r, tagfposuv p, bool atFeed)
{
    lcOutputMirroredSegment(r, atFeed ? kLatheCut : kLatheRapid, p.v, r->slots[kSlotStartY], p.u, 0, 0, 0);
}
void lcRapidTo(const tagLatheCycle* r, tagfposuv p) { lcMoveTo(r, p, false); }
void lcFeedTo(const tagLatheCycle* r, tagfposuv p) { lcMoveTo(r, p, true); }

BlockWords lcWrittenWords() { return BlockWords(ncBlockWordsAsRead()); }

double ncScaledWordValue(const BlockWords& written, wchar_t letter)
{
    const BlockWord* w = written.word(letter);
    if (!w->present)
        return 0.0;
    return w->hasPoint ? w->value : w->value * ncLeastInputIncrement();
}

bool lcWord(const BlockWords& written, wchar_t letter) { return written.present(letter); }

double lcStoredWord(const BlockWords& written, wchar_t letter)
{
    const BlockWord* w = written.word(letter);
    return w->present ? w->value : 0.0;
}

bool lcDiameterX(const BlockWords& words) { return ncLatheMachine() == 1 && words.word(L'X')->diameterMode != 2; }

double lcOption(const KeywordDefinition* def, int n) { return std::wcstod(ncDefOption(def, n), nullptr); }

bool lcOptionIsOne(const KeywordDefinition* def, int n) { return ncDefOption(def, n)[0] == L'1'; }

namespace {

void saveFeedBeforeCycle()
{
    const ModalState& m = ncModal();
    ncFeedSettings().savedCycleFeed = m.feedModal;
    ncFeedSettings().feedPerRevBeforeBlock = m.feedPerRev;
}

void setCycleFeedValue(double value)
{
    ncSetFeedValue(value);
    mofPutFeedChange(ncModal().feedModal);
}

} // namespace

void lcSetCycleFeed(bool given, double value)
{
    saveFeedBeforeCycle();
    const ModalState& m = ncModal();
    if (!given)
        return;
    // per minute the programmer's F is the feed itself (F200 in G98 cuts at 200 mm/min);
    // per revolution it needs the spindle turning
    if ((m.feedPerRevMode & 1) == 0 || m.spindleSpeedModal != 0)
        setCycleFeedValue(value);
}

void lcSetThreadFeed(double lead)
{
    saveFeedBeforeCycle();
    const ModalState& m = ncModal();
    if (m.spindleSpeedModal == 0)
        return;
    // the tool advances one lead a revolution whatever the feed mode
    setCycleFeedValue((m.feedPerRevMode & 1) ? lead : lead * m.spindleSpeedModal);
}

void lcRestoreFeed()
{
    ncRecordFeedChange();
    ncModal().feedPerRev = ncFeedSettings().feedPerRevBeforeBlock;
}

void lcStoreScaled(const BlockWords& written, tagLatheCycle* r, int slot, wchar_t letter)
{
    if (lcWord(written, letter))
        lcSet(r, slot, ncScaledWordValue(written, letter));
}

void lcStoreFeedWords(const BlockWords& written, tagLatheCycle* r)
{
    lcStoreScaled(written, r, kSlotFeed, L'F');
    lcStoreScaled(written, r, kSlotSpeed, L'S');
    if (lcWord(written, L'T'))
        lcSet(r, kSlotTool, lcStoredWord(written, L'T'));
}

bool lcTakeSequenceRange(const BlockWords& written, tagLatheCycle* r, long location)
{
    if (!lcWord(written, L'P') || !lcWord(written, L'Q')) {
        lcReport(kMsgCycleWordMissing, location);
        return false;
    }
    const double p = lcStoredWord(written, L'P'), q = lcStoredWord(written, L'Q');
    if (q <= p) {
        lcReport(kMsgCycleValue, location);
        return false;
    }
    lcSet(r, kSlotP, p);
    lcSet(r, kSlotQ, q);
    return true;
}
