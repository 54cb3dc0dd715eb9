// The turning model comparison. The target drawing is read, made one closed chain, started
// at its outermost point and laid over the stock; the cutting library marks the stretches
// of the turned profile outside each tolerance band, each marked element is reported with
// its position, and the marked profile becomes the stock's, which is then compared and
// blocked for cutting. The comparison work file is an ordinary work file of that stock.
#include "tilestock/turn_compare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "tilestock/turn_centre_cut.h"
#include "dxf/dxf_turn_overlay.h"
#include "plat_text.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_status_codes.h"
#include "sl_wireframe.h"
#include "stockengine/stock_engine.h"
#include "txl_tcstock.h"
#include "txl_turn_compare.h"
#include "work/work_cut.h"

namespace {

constexpr double kLeastTolerance = 0.01;
constexpr long kMsgBelowCount = 9066, kMsgAboveCount = 9067;
constexpr long kMsgBelowForm = 9072, kMsgAboveForm = 9073;
constexpr int32_t kReportLocation = 0x14B;
constexpr long kReportFlags = 0x21;
constexpr double kFar = 100000;
constexpr long kCompCancelled = 1; // the user stopped it: the stock stays as it was

struct WireDeleter {
    void operator()(tagWireframe* w) const { slDestroyWireFrame(w); }
};
struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};

long failAt(int32_t location, long status)
{
    msgSetCauseLocation(location);
    return status;
}

void compReportDeviation(long code, const txpos& at)
{
    const long serial = msgReport(code, 0, kReportLocation, kReportFlags, at.x, at.y, at.z);
    if (serial > 0)
        msgSetPosition(serial, &at, kMsgPositionPoint);
}

// The target read and laid over the stock: one closed chain started at its outermost point.
long readTarget(const TXLtcstock* s, tagWireframe* target)
{
    if (slBuildWireFrameDXF(target, nullptr, compTurnSettings().dxfPath.c_str()) < 0)
        return failAt(0x6000035, kCompDxfUnreadable);
    if (slMakeWireframeOnLineList(target, 0, slGetSubGrid(s->turnRvl)) != 0)
        return failAt(0x4000035, kMsgShapeNotBuilt);
    if (slChangRotOneLineWireFrame(target, kWfCw) < 0)
        return failAt(0x5000035, kMsgShapeNotBuilt);
    txpos start{};
    compFindProfileStart(target, &start, 0);
    if (slSetWirefarmeBegin(target, start) != 0)
        return failAt(0x7000035, kEngOperationFailed);
    // the target lies where the overlay shows it: the wireframe's x runs along Z, y is X
    dxfTurnOverlay overlay;
    dxfGetTurnOverlay(s->settingPos, &overlay);
    slTransWireFrame(target, txpos{overlay.placement.z - s->settingPos.z, overlay.placement.x - s->settingPos.x,
                                   overlay.placement.y - s->settingPos.y});
    return 0;
}

// Counts the stretches of each mark (the last element followed by the first) and reports
// every marked element at its machine position. The user's cancel is looked at every
// hundredth part of the walk: false when it stopped the walk (the request is then taken).
bool reportMarks(const TXLtcstock* s, const tagRvls* marked)
{
    long forms = 0;
    for (const tagRvlForms* f = marked->forms; f; f = f->next)
        ++forms;
    const long checkEvery = std::max(1L, forms / 100);
    long walked = 0;
    long below = 0, above = 0;
    for (const tagRvlForms* f = marked->forms; f; f = f->next) {
        if (walked++ % checkEvery == 0 && stkCancelRequest().exchange(0) != 0)
            return false;
        const tagRvlForms* next = f->next ? f->next : marked->forms;
        const bool stretchEnds = next->color != f->color;
        if (stretchEnds && f->color == kTurnCompareSecond)
            ++below;
        if (stretchEnds && f->color == kTurnCompareFirst)
            ++above;
        if (f->color == kTurnCompareSecond || f->color == kTurnCompareFirst) {
            const txpos& o = s->settingPos;
            compReportDeviation(f->color == kTurnCompareSecond ? kMsgBelowForm : kMsgAboveForm,
                            txpos{f->start.x + o.x, f->start.y + o.y, f->start.z + o.z});
        }
    }
    // A profile marked all round is one stretch.
    const auto allRound = [marked](int colour, long count) {
        const tagRvlForms* f = marked->forms;
        while (f && f->color == colour)
            f = f->next;
        return count == 0 && !f && marked->forms ? 1L : count;
    };
    below = allRound(kTurnCompareSecond, below);
    above = allRound(kTurnCompareFirst, above);
    msgReport(kMsgBelowCount, 0, 0xC000035, 1, below);
    msgReport(kMsgAboveCount, 0, 0xD000035, 1, above);
    return true;
}

void storeComparison(TXLtcstock* s, const tagRvls* marked)
{
    slCopyRvl(s->turnRvl, marked);
    s->stockFlag = 1;
    const double tolerances[2] = {compTurnSettings().toleranceA, compTurnSettings().toleranceB};
    std::memcpy(s->reserved, tolerances, sizeof tolerances);
    const std::string path = platToUtf8(compTurnSettings().dxfPath);
    std::memset(s->sourceText, 0, sizeof s->sourceText);
    std::strncpy(s->sourceText, path.c_str(), sizeof s->sourceText - 1);
}

} // namespace

std::wstring compTurnFilePath()
{
    std::wstring name = L"modelcompT";
    if (!compTurnSettings().modelPath.empty()) {
        name = compTurnSettings().modelPath.substr(compTurnSettings().modelPath.find_last_of(L"/\\") + 1);
        name = name.substr(0, name.find_last_of(L'.'));
    }
    std::wstring folder = compTurnSettings().folder;
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    return folder + name + L".cmp";
}

long compFindProfileStart(const tagWireframe* wireframe, txpos* start, long side)
{
    if (!wireframe || !start)
        return failAt(0x1000176, -9999);
    *start = txpos{kFar, kFar, 1.0};
    txpos max{}, min{};
    if (slGetMinMaxWireFrame(&max, &min, wireframe) != 0)
        return 0;
    bool found = false;
    for (const tagWireframe* w = wireframe; w; w = w->next) {
        txpos first{}, last{};
        slGetWireframePoint(w, &first, &last);
        if (std::fabs(first.x - max.x) > 1e-10)
            continue;
        const bool better = side == 1 ? first.y < (found ? start->y : kFar) : first.y > (found ? start->y : -kFar);
        if (better) {
            *start = first;
            found = true;
        }
    }
    return 0;
}

long compTurnModelCompare()
{
    TXLtcstock* s = cutTurnCentreStock();
    if (compTurnSettings().dxfPath.empty())
        return kEngFailed;
    if (s && s->stockFlag == 1)
        return failAt(0x1000035, kCompAlreadyCompared);
    if (compTurnSettings().toleranceA < kLeastTolerance || compTurnSettings().toleranceB < kLeastTolerance)
        return failAt(0x2000035, kCompToleranceTooSmall);
    if (!s || !s->turnRvl || !s->turnRvl->forms)
        return failAt(0x8000035, kEngFailed);
    std::unique_ptr<tagWireframe, WireDeleter> target(slCreateWireFrame());
    std::unique_ptr<tagRvls, RvlDeleter> marked(slCreateRvl());
    if (!target || !marked)
        return failAt(0x3000035, kEngNoMemory);
    if (const long r = readTarget(s, target.get()))
        return r;
    switch (txlCompTurn(s->turnRvl, target.get(), compTurnSettings().toleranceB, compTurnSettings().toleranceA, marked.get())) {
    case 0: break;
    case kWfErrOffsetLeft: return failAt(0x9000035, kCompOuterOffsetFailed);
    case kWfErrOffsetRight: return failAt(0xA000035, kCompInnerOffsetFailed);
    default: return failAt(0xB000035, kEngOperationFailed);
    }
    if (!reportMarks(s, marked.get()))
        return kCompCancelled;
    storeComparison(s, marked.get());
    if (compTurnSettings().save) {
        const std::wstring path = compTurnFilePath();
        if (const long r = wrkSaveWorkFile(0, -1, path.c_str(), 1); r < 0)
            return r;
    }
    return 0;
}
