// The frame of the OSP contour cycles: the cycle blocks G85 to G88 read their words and jump
// to the contour definition; G81/G82 (and G83 for the blank) start the capture of its moves;
// G80 builds the working areas in the canonical frame, runs the cycle's passes and goes on
// after the cycle block. A definition the run meets with no cycle pending is passed over up to
// its G80; one whose G80 never comes is reported and dropped.
#include <cmath>
#include <cwchar>
#include <set>
#include <string>

#include "core/controller_select.h"
#include "core/macro_value_record.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_contour.h"
#include "handlers/comp_path.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "motion/motion_buffer.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/parser_context.h"

namespace {

constexpr long kMsgNoContourNumber = -2054;
constexpr long kMsgCompensationOn = -2044;
constexpr long kLocationEnd = 203;
constexpr double kTolerance = 0.001;
constexpr double kMCodeMatch = 1e-10;

// What the record's capture does with the moves.
enum Tracking : int32_t { kPending = 0, kContour = 1, kBlank = 2, kPassOver = 3 };

// The OSP contour cycle in progress: the controller offers no lathe-cycle cell, so the cycles
// keep their own.
void* g_cell = nullptr;
// Where the definition being captured starts (-1 none), and the definitions dropped in this
// run (no G80, or a cycle block inside them).
int64_t g_openDefinition = -1;
std::set<int64_t> g_droppedDefinitions;

long lcOspContourCapture(int code, const double* values, int16_t motionType, int pathClass);

void dropHook()
{
    if (mofMotionHook() == lcOspContourCapture)
        mofMotionHook() = nullptr;
}

// The record goes to the last finished cycle; the slot is empty and nothing is captured.
void retire()
{
    dropHook();
    lcLastCycle() = txlDestroyLatheCycle(lcLastCycle());
    lcLastCycle() = static_cast<tagLatheCycle*>(g_cell);
    g_cell = nullptr;
}

tagLatheCycle* record() { return static_cast<tagLatheCycle*>(g_cell); }

bool isCompensating(int32_t mode)
{
    return mode == kRadiusCompStartLeft || mode == kRadiusCompLeft || mode == kRadiusCompStartRight ||
           mode == kRadiusCompRight || mode == kRadiusCompCancelPending;
}

long lcOspContourCapture(int code, const double* values, int16_t motionType, int)
{
    tagLatheCycle* r = record();
    if (!r || r->tracking == kPassOver || r->tracking == kPending || code < 0)
        return 0; // a definition passed over moves nothing
    tagArea* target = r->tracking == kContour ? r->contour : r->allowance2;
    const txpos shift = ncModal().moveShift;
    const tagfposuv last{r->lastU, r->lastV};
    tagfposuv end{0, 0}, centre{0, 0};
    long kind = 0;
    if (code >= 400 && code <= 499) {
        end = {values[2] - shift.z, values[0] - shift.x};
        kind = motionType == kMotionTypeRapid ? kSlPrimRapid : motionType == kMotionTypeCutting ? kSlPrimFeed : 0;
        if (kind && r->tracking == kContour && !lcGiven(r, kOspSlotFirstMove))
            lcSet(r, kOspSlotFirstMove, kind == kSlPrimFeed ? 1.0 : 0.0);
    } else if ((code >= 600 && code <= 699) || (code >= 1000 && code <= 1099)) {
        end = {values[0] - shift.z, values[1] - shift.x};
        centre = {values[2] - shift.z, values[3] - shift.x};
        kind = code < 1000 ? kSlPrimClockwiseArc : kSlPrimCounterClockwiseArc;
    }
    if (kind == 0 || !target)
        return 0;
    slPutAreaPrim(target, kind, last, end, centre, 0);
    if (r->tracking == kContour) {
        lcTrackDirection(r->uDirection, last.u, end.u);
        lcTrackDirection(r->vDirection, last.v, end.v);
    }
    r->lastU = end.u;
    r->lastV = end.v;
    return 0;
}

// A contour left open: reported, hook and record dropped, so that later moves execute.
void abandonOpenContour(long location)
{
    tagLatheCycle* r = record();
    if (!r)
        return;
    if (r->code != 0)
        lcReport(kMsgNoCycleEnd, location);
    retire();
}

struct ContourCycle {
    int code;
    long location;
};

// The contour's label: the first N word after the cycle's G word.
bool contourLabel(const BlockWords& written, const ContourCycle& c, std::wstring& label)
{
    int32_t gOrder = -1;
    for (const BlockWord* g = written.word(L'G'); g && g->present; g = g->next)
        if (std::fabs(g->value - c.code) <= kMCodeMatch)
            gOrder = g->order;
    int seen = 0;
    for (const BlockWord* n = written.word(L'N'); n && n->present; n = n->next) {
        ++seen;
        if (n->order > gOrder || seen == 2) {
            label = n->text;
            return !label.empty();
        }
    }
    return false;
}

bool fail(long number, long location)
{
    lcReport(number, location);
    retire(); // a refused cycle keeps no record: later cycles and moves run
    return false;
}

// A cycle block refused with a message: its result, which stops the block.
long refused(long number, long location)
{
    fail(number, location);
    return kEngFailed;
}

bool nonNegative(const BlockWords& written, tagLatheCycle* r, wchar_t letter, int slot, long location)
{
    if (!lcWord(written, letter))
        return true;
    lcSet(r, slot, lcStoredWord(written, letter));
    return lcStoredWord(written, letter) >= 0 || fail(kMsgCycleValue, location);
}

// D required and positive, F positive (else the feed in force), U and W not negative.
bool readRoughingWords(const BlockWords& written, tagLatheCycle* r, long location)
{
    if (!lcWord(written, L'D'))
        return fail(kMsgCycleWordMissing, location);
    if (!(lcStoredWord(written, L'D') > 0))
        return fail(kMsgCycleValue, location);
    lcSet(r, kOspSlotDepth, lcStoredWord(written, L'D'));
    if (lcWord(written, L'F') && !(lcStoredWord(written, L'F') > 0))
        return fail(kMsgCycleValue, location);
    const ModalState& m = ncModal();
    lcSet(r, kOspSlotFeed, lcWord(written, L'F') ? lcStoredWord(written, L'F') : m.feedPerRevMode ? m.feedPerRev : m.feedModal);
    return true;
}

bool hasMWord(const BlockWords& written, double code)
{
    for (const BlockWord* m = written.word(L'M'); m && m->present; m = m->next)
        if (std::fabs(m->value - code) <= kMCodeMatch)
            return true;
    return false;
}

bool readThreadWords(const BlockWords& written, tagLatheCycle* r, long location)
{
    if (!lcWord(written, L'H') || !lcWord(written, L'B'))
        return fail(kMsgCycleWordMissing, location);
    const double h = lcStoredWord(written, L'H'), b = lcStoredWord(written, L'B');
    if (h < 0 || !(h > lcValue(r, kOspSlotU)) || b < 0 || !(b < 180))
        return fail(kMsgCycleValue, location);
    lcSet(r, kOspSlotHeight, h);
    lcSet(r, kOspSlotAngle, b);
    for (int code : {32, 33, 34})
        if (hasMWord(written, code))
            lcSet(r, kOspSlotInfeed, code);
    for (int code : {73, 74, 75})
        if (hasMWord(written, code))
            lcSet(r, kOspSlotPattern, code);
    return true;
}

bool readWords(const BlockWords& written, tagLatheCycle* r, const ContourCycle& c, const KeywordDefinition* def)
{
    if (c.code == 85) {
        lcSet(r, kOspSlotClearance, lcOption(def, 0));
        lcSet(r, kOspSlotOption2, lcOption(def, 1));
    }
    if ((c.code == 85 || c.code == 86 || c.code == 88) && !readRoughingWords(written, r, c.location))
        return false;
    if (!nonNegative(written, r, L'U', kOspSlotU, c.location) || !nonNegative(written, r, L'W', kOspSlotW, c.location))
        return false;
    if ((c.code == 85 || c.code == 86) && hasMWord(written, 85))
        r->given[kOspSlotM85] = 1;
    return c.code != 88 || readThreadWords(written, r, c.location);
}

LatheCycleExecutor executorOf(int code)
{
    switch (code) {
    case 85:
        return lcOspRoughExec;
    case 86:
        return lcOspCopyExec;
    case 87:
        return lcOspFinishExec;
    default:
        return lcOspThreadExec;
    }
}

// A fresh record in the cell, or G84's depth changes taken over by G85.
tagLatheCycle* takeRecord(const ContourCycle& c)
{
    tagLatheCycle* r = record();
    if (r && (r->code != 0 || r->contour || r->tracking == kPassOver)) {
        // the G80 of the open contour never came; the block itself starts nothing, so that
        // a cycle block inside its own definition cannot jump back into it for ever
        abandonOpenContour(c.location);
        g_droppedDefinitions.insert(g_openDefinition);
        return nullptr;
    }
    if (r && c.code != 85)
        return nullptr; // the depth changes serve G85 alone
    if (!r) {
        lcLastCycle() = txlDestroyLatheCycle(lcLastCycle());
        r = txlCreateLatheCycle();
        g_cell = r;
        if (!r)
            lcReport(kEngNoMemory, c.location);
    }
    return r;
}

long contourCycle(const ContourCycle& c, const KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ncBlockConsumed() = 1;
    tagLatheCycle* r = takeRecord(c);
    if (!r)
        return 0;
    r->code = c.code;
    std::wstring label;
    const BlockWords written = lcWrittenWords();
    if (!contourLabel(written, c, label))
        return refused(kMsgNoContourNumber, c.location);
    if (!readWords(written, r, c, def))
        return kEngFailed; // refused with its message
    const txpos start = ncModal().programPos;
    lcSet(r, kSlotStartX, start.x);
    lcSet(r, kSlotStartY, start.y);
    lcSet(r, kSlotStartZ, start.z);
    r->lastU = start.z;
    r->lastV = start.x;
    if (isCompensating(ncModal().radiusCompMode))
        cycReportBlock(kMsgCompensationOn, 210);
    r->executor = executorOf(c.code);
    r->returnPosition = lcBlockAfterRunning();
    r->hasReturnPosition = 1;
    r->contour = slCreateArea();
    r->allowance2 = slCreateArea();
    if (!r->contour || !r->allowance2)
        return refused(kEngNoMemory, c.location);
    r->contour->plane = r->allowance2->plane = 7;
    r->tracking = kPending;
    mofMotionHook() = lcOspContourCapture;
    if (!lcGotoLabel(label))
        return refused(kMsgNoSequence, c.location);
    return 0;
}

// A definition met in the program's normal course is passed over up to its G80.
void passOver(const BlockWords& words, long location)
{
    if (ncLookAheadNextMove(words, kLookAheadCycleEnd, engRunState().blockIndex) != 0) {
        lcReport(kMsgNoCycleEnd, location);
        g_droppedDefinitions.insert(lcBlockAfterRunning());
        return;
    }
    tagLatheCycle* r = txlCreateLatheCycle();
    if (!r) {
        lcReport(kEngNoMemory, location);
        return;
    }
    g_cell = r;
    r->tracking = kPassOver;
    const txpos here = ncModal().programPos; // where the tool stays while the blocks pass
    lcSet(r, kSlotStartX, here.x);
    lcSet(r, kSlotStartY, here.y);
    lcSet(r, kSlotStartZ, here.z);
    mofMotionHook() = lcOspContourCapture;
}

long contourStart(const BlockWords& words, int kind, long location)
{
    if (ncInPreScan())
        return 0;
    tagLatheCycle* r = record();
    if (!r) {
        passOver(words, location);
        return 0;
    }
    if (r->tracking == kPassOver || !r->contour)
        return 0;
    if (r->tracking == kPending) {
        // A definition without its G80 is dropped, and the first time its blocks run as
        // ordinary ones. A cycle block that jumps to a dropped one again (one after it, or
        // inside it, would do so for ever) goes on after itself instead.
        const bool again = g_droppedDefinitions.count(lcBlockAfterRunning()) != 0;
        if (again || ncLookAheadNextMove(words, kLookAheadCycleEnd, engRunState().blockIndex) != 0) {
            const int64_t back = r->returnPosition;
            abandonOpenContour(location);
            if (again)
                lcJumpToText(back);
            g_droppedDefinitions.insert(lcBlockAfterRunning());
            return 0;
        }
        g_openDefinition = lcBlockAfterRunning();
    }
    r->tracking = kind == 83 ? kBlank : kContour;
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    r->lastU = r->slots[kSlotStartZ];
    r->lastV = r->slots[kSlotStartX];
    if (kind != 83)
        lcSet(r, kOspSlotContourKind, kind);
    return 0;
}

// Mirrors an X level of the depth changes (a diameter) with the contour about v_ref.
void mirrorLevel(tagLatheCycle* r, int slot)
{
    if (lcGiven(r, slot))
        r->slots[slot] = 4 * r->vRef - r->slots[slot];
}

void copyGiven(tagLatheCycle* r, int to, int from)
{
    r->slots[to] = r->slots[from];
    r->given[to] = r->given[from];
}

// The canonical frame: a face contour about the 45-degree line through the start, an inside
// one about the start's X; the depth-change levels go with them.
void buildFrame(tagLatheCycle* r, bool outside)
{
    const txpos here = ncModal().programPos;
    if (lcGiven(r, kOspSlotContourKind) && r->slots[kOspSlotContourKind] == 82) {
        r->mirrorFlags = kLatheMirror45;
        r->uRef = here.z;
        r->vRef = here.x;
        slUV45MirrorArea(r->allowance1, {r->uRef, r->vRef});
        slUV45MirrorArea(r->allowance2, {r->uRef, r->vRef});
        copyGiven(r, kOspSlotXA, kOspSlotZA);
        copyGiven(r, kOspSlotXB, kOspSlotZB);
    } else if (!outside) {
        r->mirrorFlags = kLatheMirrorV;
        r->vRef = here.x;
        slVMirrorArea(r->allowance1, r->vRef);
        slVMirrorArea(r->allowance2, r->vRef);
        mirrorLevel(r, kOspSlotXA);
        mirrorLevel(r, kOspSlotXB);
    }
}

bool differs(tagfposuv a, tagfposuv b)
{
    return std::fabs(a.u - b.u) >= kTolerance || std::fabs(a.v - b.v) >= kTolerance;
}

// The blank closes onto the contour's end; without one, the contour closes back up to the
// level of its first point.
void closeAreas(tagLatheCycle* r)
{
    tagArea* blank = r->allowance2;
    tagArea* a1 = r->allowance1;
    if (blank->first) {
        const tagfposuv contourEnd = a1->last->end;
        blank->first->start = a1->first->end;
        if (differs(blank->last->end, contourEnd))
            slPutAreaPrim(blank, kSlPrimFeed, blank->last->end, contourEnd, {0, 0}, 0);
        else
            blank->last->end = contourEnd;
        return;
    }
    const tagfposuv first = a1->first->start, last = a1->last->end;
    if (first.v > last.v)
        slPutAreaPrim(a1, kSlPrimFeed, last, {last.u, first.v}, {0, 0}, kOspClosingElement);
}

// A cancel the definition left pending (G40 in a block without a move) ends on the
// contour: the modal move to the last programmed point of the plane runs, absolute, while
// the capture still records it. The point's two words are laid over the block's for the
// move, read absolute, and the move runs in absolute terms throughout (its compensation, a
// corner engine, a look-ahead and its records), the program's own mode left as it is.
// The move's result, a failure ending the block.
long finishPendingCancel()
{
    const ModalState& m = ncModal();
    const ParserDefinitions& d = ncParserDefinitions();
    const ModalGroup* motion = d.groupsG ? &d.groupsG[d.interpolationGroup] : nullptr;
    if (m.radiusCompMode != kRadiusCompCancelPending || !motion || !motion->handler)
        return 0;
    const int plane[2] = {m.planeCode == kPlaneYZ ? 1 : 0, m.planeCode == kPlaneXY ? 1 : 2};
    const BlockWords& block = ncCurrentBlockWords();
    WordOverlay point;
    point.incremental = false;
    point.incrementalInForce = false;
    for (const int axis : plane) {
        const wchar_t letter = L"XYZ"[axis];
        BlockWord& w = point.lay(letter, block.table().at(letter));
        w.present = w.hasPoint = 1;
        w.value = posAt(m.programPos, axis);
        w.negative = w.value < 0.0;
    }
    const int64_t errors = msgErrorsReported();
    return ncHandlerFailure(motion->handler(BlockWords(block.table(), &point), motion->address, motion->def), errors,
                            motion->address, motion->def);
}

// Ends the contour definition and runs the cycle on it; a failed closing move ends the cycle
// without its passes, its result the block's.
long endContour()
{
    tagLatheCycle* r = record();
    const long closed = r->tracking != kPassOver ? finishPendingCancel() : 0;
    dropHook();
    if (closed < 0) {
        lcJumpToText(r->returnPosition);
        retire();
        return closed;
    }
    if (r->tracking == kPassOver) {
        ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
        retire();
        return 0;
    }
    if (!r->contour->first) {
        cycReportBlock(kMsgLatheCycleOpen, kLocationEnd);
        lcJumpToText(r->returnPosition);
        retire();
        return 0;
    }
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    const bool outside = r->slots[kSlotStartX] >= r->contour->first->end.v;
    const double dv = lcGiven(r, kOspSlotU) ? (outside ? 1 : -1) * r->slots[kOspSlotU] / 2 : 0.0;
    const double du = lcValue(r, kOspSlotW);
    r->allowance1 = slCreateArea();
    if (!r->allowance1) {
        cycReportBlock(kEngNoMemory, kLocationEnd);
        retire();
        return 0;
    }
    r->allowance1->plane = 7;
    slCopyArea(r->allowance1, r->contour);
    slTransArea(r->allowance1, {du, dv});
    buildFrame(r, outside);
    closeAreas(r);
    if (r->executor)
        r->executor(r);
    lcJumpToText(r->returnPosition);
    r->hasReturnPosition = 0;
    // the compensation must be cancelled by the end of the definition, or be cancelling
    const int32_t comp = ncModal().radiusCompMode;
    if (comp != kRadiusCompCancelPending && comp != kRadiusCompCancelled)
        cycReportBlock(kMsgCompensationOn, 210);
    retire();
    return 0;
}

const wchar_t* const kChangeNames[] = {L"XA", L"XB", L"ZA", L"ZB", L"DA", L"DB", L"FA", L"FB"};

} // namespace

void lcOspReleaseContourCycle()
{
    g_openDefinition = -1;
    g_droppedDefinitions.clear();
    dropHook();
    g_cell = txlDestroyLatheCycle(record());
}

long kwLCycle80Osp(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    // nothing to end without a cycle: G84's depth changes wait for their G85
    if (ncInPreScan() || !record() || (!record()->contour && record()->tracking != kPassOver))
        return 0;
    const long result = endContour();
    ncBlockConsumed() = 1;
    return result;
}

long kwLCycle81Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return contourStart(words, 81, 204); }
long kwLCycle82Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return contourStart(words, 82, 205); }
long kwLCycle83Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return contourStart(words, 83, 206); }

long kwLCycle84Osp(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan() || record())
        return 0;
    tagLatheCycle* r = txlCreateLatheCycle();
    g_cell = r;
    if (!r) {
        lcReport(kEngNoMemory, 207);
        return kEngFailed;
    }
    for (int i = 0; i < 8; ++i) {
        vardats v;
        std::wcsncpy(v.name, kChangeNames[i], kVardatsNameChars - 1);
        cncReadVariable(&v, 3);
        if (v.kind == 1)
            lcSet(r, kOspSlotXA + i, v.value);
    }
    return 0;
}

long kwLCycle85Osp(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return contourCycle({85, 208}, def); }
long kwLCycle86Osp(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return contourCycle({86, 209}, def); }
long kwLCycle87Osp(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return contourCycle({87, 210}, def); }
long kwLCycle88Osp(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return contourCycle({88, 211}, def); }
