// User views and the last postures of the main views: kept as posture texts, so that a
// restored view is turned, panned and zoomed exactly as it was captured.
#include "view/user_views.h"

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_view.h"
#include "drawing/view_postures.h"
#include "view/view_slots.h"

#include <algorithm>
#include <utility>
#include <cwchar>
#include <vector>
#include "core/engine_status.h"

namespace {

constexpr int32_t kOrderMask = 0x0FFFFFFF;
// Unsigned because bit 31 does not fit a positive int32_t; entry flags are converted to uint32_t
// before they are tested against it.
constexpr uint32_t kEntryNew = 0x80000000u;
constexpr int32_t kEntryInUse = 0x40000000;
constexpr long kLocationPlaneRefused = 0x10001A1;

struct LastViews {
    std::array<std::wstring, kViewMainSlots> postures;
    long count = 0; // postures handed over by the last restore and not yet asked for
};

LastViews& lastViews()
{
    static LastViews views;
    return views;
}

std::wstring cutName(const wchar_t* name)
{
    std::wstring text = name ? name : L"";
    if (text.size() > kUserViewNameChars)
        text.resize(kUserViewNameChars);
    return text;
}

// Cuts the text to the array's N - 1 characters and ends it with a zero, so an empty text still
// clears the output.
template <size_t N> void copyText(wchar_t (&out)[N], const std::wstring& text)
{
    const size_t n = std::min(text.size(), N - 1);
    std::wmemcpy(out, text.data(), n);
    out[n] = L'\0';
}

// The view's posture text, or an empty text for a missing view.
std::wstring capturePosture(long number)
{
    wchar_t text[kGuiTextChars];
    return guiGetPostureTxView(number, text, kGuiTextChars) > 0 ? std::wstring(text) : std::wstring();
}

} // namespace

std::array<UserView, kUserViewCount>& userViewTable()
{
    static std::array<UserView, kUserViewCount> table;
    return table;
}

// The pointer leads into the tables and shows later changes of the slot, so use it under the lock.
// Planes 14 to 113 map to user slots 0 to 99, and 114 to 119 to the last postures 0 to 5.
const std::wstring* viewSavedPosture(long plane)
{
    if (plane >= kUserViewFirstPlane && plane < kLastViewFirstPlane) {
        const UserView& view = userViewTable()[static_cast<size_t>(plane - kUserViewFirstPlane)];
        return view.used ? &view.posture : nullptr;
    }
    if (plane >= kLastViewFirstPlane && plane < kLastViewFirstPlane + kViewMainSlots) {
        const std::wstring& text = lastViews().postures[static_cast<size_t>(plane - kLastViewFirstPlane)];
        return text.empty() ? nullptr : &text;
    }
    return nullptr;
}

void userViewsClear()
{
    userViewTable().fill(UserView{});
    lastViews() = LastViews{};
}

long guiGetPstInfoName(tagGUIPstInfoNames* names)
{
    if (!names)
        return kEngFailed;
    CEngineLockGuard lock;
    long used = 0;
    for (size_t i = 0; i < kUserViewCount; ++i) {
        const UserView& view = userViewTable()[i];
        // The order is kept within bits 0 to 27, so it never collides with the in-use bit; a free
        // slot is reported as 0.
        names->entries[i].flags = view.used ? (view.order | kEntryInUse) : 0;
        copyText(names->entries[i].name, view.used ? view.name : std::wstring());
        used += view.used ? 1 : 0;
    }
    return used;
}

// Applies the whole table, slot by slot: kEntryNew captures view number into the slot, even over a
// used one; kEntryInUse alone renames and reorders it; neither flag frees it. For example,
// 0x80000005 captures with order 5, and 0x40000005 keeps the posture and sets order 5.
long guiSetPstInfoName(long number, const tagGUIPstInfoNames* names)
{
    if (!names)
        return kEngFailed;
    CEngineLockGuard lock;
    long result = 0;
    for (size_t i = 0; i < kUserViewCount; ++i) {
        const auto& entry = names->entries[i];
        UserView& view = userViewTable()[i];
        const uint32_t flags = static_cast<uint32_t>(entry.flags);
        // A free slot has no posture to rename, so without kEntryNew its entry is ignored whatever
        // else it holds.
        if (!view.used && !(flags & kEntryNew))
            continue;
        if (flags & kEntryNew) {
            const std::wstring posture = capturePosture(number);
            if (posture.empty()) {
                result = -1; // no view to capture: the slot stays as it was
                continue;
            }
            view.used = true;
            view.posture = posture;
            view.order = entry.flags & kOrderMask;
            view.name = cutName(entry.name);
            // The default name takes the slot index, not the display order.
            if (view.name.empty())
                view.name = L"UserView_" + std::to_wstring(i);
            result = 0;
        } else if (flags & kEntryInUse) {
            view.name = cutName(entry.name);
            view.order = entry.flags & kOrderMask;
        } else {
            view = UserView{};
        }
    }
    return result;
}

long guiGetPstInfo(tagGUIPstInfos* infos)
{
    if (!infos)
        return kEngFailed;
    CEngineLockGuard lock;
    for (size_t i = 0; i < kUserViewCount; ++i) {
        const UserView& view = userViewTable()[i];
        infos->entries[i].flags = view.used ? (view.order | kEntryInUse) : 0;
        copyText(infos->entries[i].name, view.used ? view.name : std::wstring());
        copyText(infos->texts[i], view.used ? view.posture : std::wstring());
    }
    return 0;
}

long guiSetPstInfo(long index, const wchar_t* name, const wchar_t* text)
{
    if (index < 0 || index >= kUserViewCount || !name || !text || !*text)
        return kEngFailed;
    CEngineLockGuard lock;
    // Checked before the slot is touched, so a refused text leaves the user view there unchanged.
    if (!viewPostureTextValid(text))
        return kEngFailed;
    UserView& view = userViewTable()[static_cast<size_t>(index)];
    view.used = true;
    // The display order becomes the slot index, also when the slot was used and had another order.
    view.order = static_cast<int32_t>(index);
    view.name = cutName(name);
    if (view.name.empty())
        view.name = L"UserView_" + std::to_wstring(index);
    view.posture = text;
    return 0;
}

long guiSetPstInfo(const std::vector<std::wstring>& postures)
{
    CEngineLockGuard lock;
    LastViews& last = lastViews();
    // Postures of an earlier restore are dropped first, so main views absent from the new list end
    // up with none.
    last = LastViews{};
    for (size_t i = 0; i < postures.size() && i < last.postures.size(); ++i) {
        if (postures[i].empty())
            continue;
        last.postures[i] = postures[i];
        // The count is the highest filled index plus one, gaps included: a posture, an empty text
        // and a posture give 3. A caller looping below it gets 0 from guiGetLastPstInfo for the
        // gap.
        last.count = static_cast<long>(i) + 1;
    }
    return 0;
}

long guiGetLastViewCnt()
{
    CEngineLockGuard lock;
    // Reading the count resets it, so a second call gives 0 until the next restore; the postures
    // themselves stay.
    return std::exchange(lastViews().count, 0);
}

long guiSaveLastViewInfo(long number)
{
    if (number < 0 || number >= kViewMainSlots)
        return kEngFailed;
    CEngineLockGuard lock;
    // Without the view its kept posture stays, so a project saved again keeps its views.
    std::wstring& kept = lastViews().postures[static_cast<size_t>(number)];
    const std::wstring posture = capturePosture(number);
    if (!posture.empty())
        kept = posture;
    // Succeeds on an older posture as well, and fails only when neither the view nor an earlier
    // save or restore supplied one.
    return kept.empty() ? kEngFailed : 0;
}

long guiGetLastPstInfo(tagGUIPackParams* record, long number)
{
    if (!record || number < 0 || number >= kViewMainSlots)
        return kEngFailed;
    CEngineLockGuard lock;
    const std::wstring& text = lastViews().postures[static_cast<size_t>(number)];
    // 0 means that no posture is kept for this view, as opposed to kEngFailed for bad arguments.
    if (text.empty())
        return 0;
    copyText(record->texts[0], text);
    return static_cast<long>(text.size());
}

long guiSwitchTxView(long number, long backward)
{
    CEngineLockGuard lock;
    const postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    // The cycle is the planes 0 to 3 followed by the used user views in slot order, not in their
    // display order.
    std::vector<long> cycle = {0, 1, 2, 3};
    for (long i = 0; i < kUserViewCount; ++i)
        if (userViewTable()[static_cast<size_t>(i)].used)
            cycle.push_back(kUserViewFirstPlane + i);
    const long n = static_cast<long>(cycle.size());
    const auto at = std::find(cycle.begin(), cycle.end(), static_cast<long>(slot->viewpoint));
    // Applies when the view's plane is not in the cycle, such as 5 or a last posture: forward
    // starts at the first entry, backward at the last.
    long next = backward ? n - 1 : 0;
    if (at != cycle.end())
        next = (at - cycle.begin() + (backward ? n - 1 : 1)) % n;
    // With user slots 0 and 6 used, the cycle is 0, 1, 2, 3, 14, 20. Backward from 14 is (4 + 5) %
    // 6 = 3, so plane 3; forward from 20 wraps to plane 0. Adding n - 1 instead of subtracting 1
    // keeps the index from going negative.
    const long plane = cycle[static_cast<size_t>(next)];
    // guiSetPlaneTxView takes the engine lock again while it is held here, so the lock has to be
    // re-entrant. Any failure code, kViewErrPlaneRefused included, becomes kEngFailed.
    return guiSetPlaneTxView(number, plane) == 0 ? plane : kEngFailed;
}

// Does not redraw; guiSetPlaneTxView does that after a result of 0 and passes any other result on.
long viewSetPlane(long number, long plane)
{
    postures* slot = viewSlot(number);
    const std::wstring* posture = slot ? viewSavedPosture(plane) : nullptr;
    if (!posture)
        return kEngFailed;
    // The five-axis grid is shown in the frame it was built in; a saved viewpoint would
    // turn the view away from it.
    if (engState().ncEngineModeFlags & kModeGridMultiAxis) {
        msgReport(kViewErrPlaneRefused, 0, kLocationPlaneRefused, kMsgNoBlockPosition);
        return kViewErrPlaneRefused;
    }
    if (guiSetPostureTxView(number, posture->c_str()) != 0)
        return kEngFailed;
    // Set only once the posture was accepted, because guiSwitchTxView finds its place in the cycle
    // by this plane.
    slot->viewpoint = static_cast<int32_t>(plane);
    return 0;
}
