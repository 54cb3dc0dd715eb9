// The pick list's functions: adding picked stock points, profile forms and holes, the pick
// start and end, and the elements handed to the window as parameter blocks.
#include "view/pick_list.h"

#include <cwchar>

#include "analysis/hole_list.h"
#include "core/engine_lock.h"
#include "gui_pick.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

// The mask covers bits 16 to 25. guiInitPickTxView needs at least one of them set, so mode 0x10000
// starts picking while 0xFF alone is refused.
constexpr long kPickToolBits = 0x3FF0000;
// The low byte is the only part guiSetPickAttr replaces and the only part that outlives
// guiTermPickTxView.
constexpr uint32_t kPickAttributeByte = 0xFF;

// Pack counters: how many integers, doubles, texts and points a pack holds.
constexpr int kPackInts = 0, kPackDoubles = 2, kPackTexts = 3, kPackPoints = 6;

// The counter counts points, not doubles: with two points held, the next fills trailDbls[6] to [8]
// and the counter becomes 3. A point that does not fit whole is dropped and the counter stays.
void appendPoint(tagGUIPackParams& pack, const txpos& p)
{
    const int at = pack.leadInts[kPackPoints];
    if (at < 0 || 3 * (at + 1) > static_cast<int>(std::size(pack.trailDbls)))
        return;
    pack.trailDbls[3 * at] = p.x, pack.trailDbls[3 * at + 1] = p.y, pack.trailDbls[3 * at + 2] = p.z;
    ++pack.leadInts[kPackPoints];
}

// A value is dropped without notice when the array is full or the caller's counter is negative.
template <class T, size_t N>
void append(T (&into)[N], int32_t& count, T value)
{
    if (count >= 0 && count < static_cast<int32_t>(N))
        into[count++] = value;
}

} // namespace

void pickClearInfo()
{
    pickList().elements.clear();
    if (const auto clear = stkSlots().clearDetailPicks)
        clear();
}

void pickAddStockPoint(int32_t work, const txpos& point, const txpos& normal)
{
    PickElement e;
    e.kind = kPickKindStockPoint;
    e.ref = work;
    e.point = point;
    e.vector = normal;
    // An unknown work number still gives an element, just without a name.
    if (const WorkItem* item = wrkFindWork(work))
        e.name = item->name;
    pickList().elements.push_back(std::move(e));
}

void pickAddTileStockPoint(int32_t work, const txpos& point, const txpos& normal)
{
    pickAddStockPoint(work, point, normal);
    const auto addDetail = stkSlots().addDetailPick;
    // The element just appended is the newest, so back() is the one to complete; -1 marks that no
    // detail pick was made.
    pickList().elements.back().tilePick = addDetail ? addDetail(work) : -1;
}

void pickAddProfileForm(int32_t work, const txpos& point, const txpos& normal)
{
    pickAddStockPoint(work, point, normal);
    pickList().elements.back().kind = kPickKindProfileForm;
}

void pickAddCurrentHole()
{
    const HoleList& holes = holHoleList();
    const HoleRecord* current = holes.Current();
    if (!current)
        return;
    std::vector<PickElement>& list = pickList().elements;
    // Two holes picked in a row therefore give two elements, while a stock point followed by its
    // hole shares one.
    if (list.empty() || list.back().hole >= 0) {
        PickElement e;
        e.kind = kPickKindStockPoint;
        e.point = HoleList::Entrance(*current);
        list.push_back(std::move(e));
    }
    // The index is a pointer difference, which holds only while Current() points into the array
    // Holes() returns.
    list.back().hole = static_cast<int32_t>(current - holes.Holes().data());
}

long guiInitPickTxView(long mode)
{
    if (!(mode & kPickToolBits))
        return kEngFailed;
    CEngineLockGuard lock;
    PickListState& s = pickList();
    s.attribute = static_cast<uint32_t>(mode);
    s.active = true;
    pickClearInfo();
    return 0;
}

long guiTermPickTxView()
{
    CEngineLockGuard lock;
    PickListState& s = pickList();
    // Dropping the tool bits ends the pick, but the elements stay and can still be read.
    s.attribute &= kPickAttributeByte;
    s.active = false;
    return 0;
}

long guiSetPickAttr(long attribute)
{
    CEngineLockGuard lock;
    PickListState& s = pickList();
    // With 0x10005 stored, an attribute of 0x1FF gives 0x100FF: bits above the low byte are
    // ignored.
    s.attribute = (s.attribute & ~kPickAttributeByte) | (static_cast<uint32_t>(attribute) & kPickAttributeByte);
    return 0;
}

long guiGetPickInfo(int32_t* attribute, int32_t* count)
{
    CEngineLockGuard lock;
    const PickListState& s = pickList();
    if (attribute)
        *attribute = static_cast<int32_t>(s.attribute);
    if (count)
        *count = static_cast<int32_t>(s.elements.size());
    return 0;
}

long guiGetPickElm(long index, tagGUIPackParams* pack)
{
    CEngineLockGuard lock;
    const std::vector<PickElement>& list = pickList().elements;
    if (!pack || index < 0 || index >= static_cast<long>(list.size()))
        return kEngFailed;
    const PickElement& e = list[static_cast<size_t>(index)];
    // Values go behind what the pack's counters say it holds, so the counters must be set before
    // the call.
    append(pack->ints, pack->leadInts[kPackInts], static_cast<int32_t>(e.kind));
    append(pack->ints, pack->leadInts[kPackInts], e.ref);
    for (const txpos& p : {e.point, e.vector, e.start, e.end, e.centre})
        appendPoint(*pack, p);
    for (double v : e.values)
        append(pack->dbls, pack->leadInts[kPackDoubles], v);
    const int text = pack->leadInts[kPackTexts];
    // swprintf fails instead of shortening a text that is too long, so the precision cuts the name
    // at 255 characters.
    if (text >= 0 && text < static_cast<int>(std::size(pack->texts)))
        std::swprintf(pack->texts[text], kGuiTextChars, L"%.255ls", e.name.c_str());
    return 0;
}
