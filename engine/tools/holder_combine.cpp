// The combined-holder editor: rows of the channel's plain holders, the parts being stacked
// (parallel to the work holder's part list), validation, and the stack's outline.
#include "tools/holder_combine.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "core/engine_lock.h"
#include "tools/channel_tools.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_gui_views.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "core/engine_status.h"

namespace {

// Keeps two parallel lists while a combined holder is edited: params_ refers to parts by row index
// for the dialog, and work_->combine->members holds them by holder number for drawing and saving.
// Init builds the rows and an empty work holder, Set loads an existing stack, the Param methods
// change both lists at the same position, and Entry copies the members into a real holder. Init
// must come first, because without a work holder nothing can be added.
constexpr long kMsgCombineEmpty = -1155, kMsgCombineSelf = -1156;

// The cast turns a negative index into a huge unsigned value, so one comparison rejects both ends:
// -1, the "nothing selected" value, fails for every list size.
bool inRange(long i, size_t size) { return static_cast<unsigned long>(i) < size; }

} // namespace

CHolderCombine& CHolderCombine::GetInstance()
{
    static CHolderCombine instance;
    return instance;
}

CHolderCombine::~CHolderCombine() { Clear(); }

// Clear runs before the rows are built, so calling Init again drops the former rows, parts and
// work holder instead of adding to them.
void CHolderCombine::Init(long channel)
{
    enabled_ = 1;
    channel_ = channel;
    Clear();
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    for (const tagHolderList* h = magazine ? magazine->holderList : nullptr; h; h = h->next) {
        // Combined holders get no row, so a stack can only be assembled here from plain ones.
        if (h->kind == kHolderCombine)
            continue;
        auto* row = new tagToolViewItem;
        std::memset(row, 0, sizeof *row);
        toolViewFillHolderRow(*row, *h);
        rows_.push_back(row);
    }
    // Sorting has to finish before any part is added, because params_ stores positions in rows_
    // and a later reorder would make them point at other holders.
    std::sort(rows_.begin(), rows_.end(), [](const tagToolViewItem* a, const tagToolViewItem* b) { return a->number < b->number; });
    work_ = txlMallocNewHolderList();
    if (work_)
        txlSetTypeHolderList(work_, magazine ? magazine : nullptr, kHolderCombine);
    if (work_ && !work_->combine) // no magazine to look the parts up in: the parts still count
        work_->combine = new CTxlHolderCombine(nullptr);
}

void CHolderCombine::Term()
{
    enabled_ = 0;
    Clear();
}

tagToolViewItem* CHolderCombine::Get(long i) const { return inRange(i, rows_.size()) ? rows_[static_cast<size_t>(i)] : nullptr; }

// The pointer leads into params_ itself, so adding or removing a part can invalidate it. A value
// written through it does not reach the work holder; SetParam updates both.
CHolderCombine::HolderCombineParam* CHolderCombine::GetParam(long i)
{
    return inRange(i, params_.size()) ? &params_[static_cast<size_t>(i)] : nullptr;
}

void CHolderCombine::SetSelectParam(long i)
{
    // An index outside the rows is stored as it is and gives length 0; the readers of selected_
    // check the range again.
    selected_ = i;
    selectedLength_ = inRange(i, rows_.size()) ? rows_[static_cast<size_t>(i)]->size2 : 0.0;
}

// Returns 0 and leaves the current parts alone when the editor is off or the number is not found.
// A holder without parts counts as loaded and leaves the stack empty.
int CHolderCombine::Set(long number)
{
    tagToolMagazine* magazine = toolGuiMagazine(channel_);
    const tagHolderList* holder = enabled_ && magazine ? txlGetHolder(magazine->holderList, number) : nullptr;
    if (!holder)
        return 0;
    params_.clear(); // a second load replaces the parts instead of adding to them
    if (work_ && work_->combine)
        work_->combine->members.clear();
    if (!holder->combine || holder->combine->members.empty())
        return 1;
    for (const CTxlHolderCombine::Member& part : holder->combine->members) {
        // A part whose holder has no row gets kNoIndex here but still enters the work holder, so
        // the positions in both lists keep matching.
        params_.push_back({GetHolderItemIndex(part.holderId), part.memberLength});
        if (work_ && work_->combine)
            work_->combine->members.push_back(part);
    }
    return 1;
}

long CHolderCombine::Entry(tagHolderList* holder)
{
    if (!holder)
        return kEngFailed;
    tagToolMagazine* magazine = toolGuiMagazine(channel_);
    if (!holder->combine)
        holder->combine = new CTxlHolderCombine(magazine ? &magazine->holderList : nullptr);
    // The members are copied, so later edits in the dialog do not touch the stored holder until
    // Entry runs again. An empty stack empties the holder's parts too.
    holder->combine->members = work_ && work_->combine ? work_->combine->members : std::vector<CTxlHolderCombine::Member>();
    txlVerifyCombineHolder(magazine, holder->id, true);
    return 0;
}

void CHolderCombine::AddParam(long row)
{
    if (!work_ || !work_->combine || !inRange(row, rows_.size()))
        return;
    const tagToolViewItem& r = *rows_[static_cast<size_t>(row)];
    // The new part starts with the row's size2 as its length; SetParam can change it afterwards
    // without altering the row.
    params_.push_back({row, r.size2});
    work_->combine->members.push_back({r.number, r.size2});
}

void CHolderCombine::RemoveParam(long i)
{
    if (!work_ || !work_->combine || !inRange(i, params_.size()))
        return;
    params_.erase(params_.begin() + i);
    // The same position goes from both lists; removing it from one alone would shift every later
    // part against its partner.
    auto& parts = work_->combine->members;
    if (inRange(i, parts.size()))
        parts.erase(parts.begin() + i);
}

void CHolderCombine::SetParam(long i, double value)
{
    if (!inRange(i, params_.size()))
        return;
    params_[static_cast<size_t>(i)].value = value;
    if (work_ && work_->combine && inRange(i, work_->combine->members.size()))
        work_->combine->members[static_cast<size_t>(i)].memberLength = value;
}

void CHolderCombine::SwapParam(long i, long j)
{
    if (!inRange(i, params_.size()) || !inRange(j, params_.size()))
        return;
    std::swap(params_[static_cast<size_t>(i)], params_[static_cast<size_t>(j)]);
    if (work_ && work_->combine && inRange(i, work_->combine->members.size()) &&
        inRange(j, work_->combine->members.size()))
        std::swap(work_->combine->members[static_cast<size_t>(i)], work_->combine->members[static_cast<size_t>(j)]);
}

// Looks the holder up by number on each call instead of keeping a pointer, and gives null when
// nothing is selected or the magazine is gone.
tagHolderList* CHolderCombine::selectedHolder() const
{
    const tagToolViewItem* row = Get(selected_);
    tagToolMagazine* magazine = toolGuiMagazine(channel_);
    return row && magazine ? txlGetHolder(magazine->holderList, row->number) : nullptr;
}

void CHolderCombine::DrawOutLine()
{
    glLineWidth(2.0f);
    glColor3d(0.9, 0.9, 0.9);
    double offset = 0.0;
    if (inRange(selected_, rows_.size())) {
        glLineStipple(3, 0xAAAA);
        glEnable(GL_LINE_STIPPLE);
        const long drawn = selectedHolder() ? txlDrawHolderOutline(selectedHolder(), 0.0) : -1;
        glDisable(GL_LINE_STIPPLE);
        // The stack starts where the dashed selected holder ends: with a selected length of 60 it
        // is drawn from 60, but from 0 if that holder could not be drawn.
        offset = drawn == 0 ? selectedLength_ : 0.0;
    }
    if (work_)
        txlDrawHolderOutline(work_, offset);
}

// Uses the same offset rule as DrawOutLine, so the extents fit the drawn picture. Both outputs are
// overwritten even when the result is false.
bool CHolderCombine::GetMinMax(txpos* min, txpos* max)
{
    if (!min || !max)
        return false;
    *min = {DBL_MAX, 0.0, 0.0};
    *max = {-DBL_MAX, 100.0, -DBL_MAX};
    double offset = 0.0;
    if (inRange(selected_, rows_.size())) {
        tagHolderList* holder = selectedHolder();
        offset = holder && txlGetMinMaxHolderOutline(holder, 0.0, min, max) == 0 ? selectedLength_ : 0.0;
    }
    if (work_)
        txlGetMinMaxHolderOutline(work_, offset, min, max);
    // With nothing measured max->x is still -DBL_MAX, so an empty outline ends here, as does one
    // without a positive width.
    if (max->x < 1e-10)
        return false;
    return max->z >= 1e-10;
}

// Compares only the direct parts: saving a stack that contains holder 5 under number 5 gives
// kMsgCombineSelf.
long CHolderCombine::ValidateParam(long number) const
{
    if (!work_ || !work_->combine || work_->combine->members.empty())
        return kMsgCombineEmpty;
    for (const CTxlHolderCombine::Member& part : work_->combine->members)
        if (part.holderId == number)
            return kMsgCombineSelf;
    return 0;
}

long CHolderCombine::GetHolderItemIndex(long number) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->number == number)
            return static_cast<long>(i);
    return kNoIndex;
}

// The rows are owned through raw pointers and deleted here, so a pointer obtained from Get must
// not be used after Clear, Term or a new Init.
void CHolderCombine::Clear()
{
    for (tagToolViewItem* row : rows_)
        delete row;
    rows_.clear();
    params_.clear();
    selected_ = -1;
    selectedLength_ = 0.0;
    if (work_)
        txlFreeHolderList(work_);
    work_ = nullptr;
}
