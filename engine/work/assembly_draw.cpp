// The assembly dialog's preview: work 0's stock with the items of the edited list, the
// picked item highlighted, and a click in the preview picking an item.
#include <GL/gl.h>

#include <algorithm>

#include "sl_color.h"
#include "sl_facet_ops.h"
#include "sl_facets.h"
#include "sl_gl_state.h"
#include "sl_view.h"
#include "drawing/view_postures.h"
#include "work/assembly.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "core/engine_status.h"

namespace {

// One drawing routine serves both display and picking. A click makes slPickView run it with a pick
// bit set, so that the stock and the items are drawn under numeric names; the name that comes back
// is turned into a list index and that entry's address is kept in g_picked, which the next display
// pass compares to choose the colour. Drawing, picking and the preview box share drawnCount, so
// they agree on which items exist.
constexpr uint32_t kPickBits = 0x3FF0000;
constexpr uint32_t kPickPass = 0x10000;
constexpr int kPickedColour = 25, kItemColour = 1;
constexpr long kShowItem = 1 | kSlShowKeepColour;
// Pick names: the base stock, then item i of the list as i + kFirstItemName.
constexpr GLuint kMainItemName = 1, kFirstItemName = 2;

// Not owned: the entry belongs to the current list, and here it is only compared by address.
const AssemblyEntry* g_picked = nullptr;

// The drawn part of the list: up to the first item without a shape or a kind.
size_t drawnCount(const AssemblyEntries& list)
{
    size_t n = 0;
    while (n < list.size() && list[n]->item.shape != 0 && list[n]->item.kind != 0)
        ++n;
    return n;
}

void leaveFlatState()
{
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_LIGHT1})
        glDisable(cap);
}

void drawForPick(void* view) { assemDrawCallback(static_cast<postures*>(view), kPickPass); }

void widen(txpos* lo, txpos* hi, const txpos& a, const txpos& b, bool* any)
{
    // The first box is copied outright, since lo and hi may hold nothing useful yet; after that, 0
    // to 10 and 5 to 20 along an axis give 0 to 20.
    if (!*any) {
        *lo = a, *hi = b, *any = true;
        return;
    }
    lo->x = std::min(lo->x, a.x), lo->y = std::min(lo->y, a.y), lo->z = std::min(lo->z, a.z);
    hi->x = std::max(hi->x, b.x), hi->y = std::max(hi->y, b.y), hi->z = std::max(hi->z, b.z);
}

} // namespace

const AssemblyEntry*& assemPickedItem() { return g_picked; }

void assemDrawCallback(postures* view, uint32_t flags)
{
    const bool picking = (flags & kPickBits) != 0;
    if (picking)
        glLoadName(kMainItemName);
    else
        slGLSetDefaultState();
    if (const StockDrawSlot draw = stkSlots().drawOutline)
        draw(0, view, flags);
    const AssemblyEntries& list = assemCurrentList();
    for (size_t i = 0, n = drawnCount(list); i < n; ++i) {
        const AssemblyEntry& e = *list[i];
        slSetColor(&e == g_picked ? kPickedColour : kItemColour);
        // The name is loaded even for an item without facets, so names stay tied to list
        // positions: item 0 is 2, item 3 is 5.
        if (picking)
            glLoadName(static_cast<GLuint>(i) + kFirstItemName);
        if (e.facets)
            slShowFacets(e.facets, kShowItem);
    }
    if (!picking) {
        slGLSetDefaultState();
        leaveFlatState();
    }
}

long assemPickCallback(postures* view, int x, int y)
{
    if (!view || !view->view)
        return kEngFailed;
    const int name = slPickView(view->view, x, y, drawForPick, view);
    if (name <= 0) {
        g_picked = nullptr;
        return 0;
    }
    const AssemblyEntries& list = assemCurrentList();
    // Name 4 gives index 2. Name 1, the base stock, would wrap to a huge unsigned value, hence the
    // test on the name itself before the index is used.
    const size_t item = static_cast<size_t>(name) - kFirstItemName;
    if (static_cast<GLuint>(name) >= kFirstItemName && item < drawnCount(list))
        g_picked = list[item].get();
    return 1;
}

bool assemPreviewBox(txpos* lo, txpos* hi)
{
    bool any = false;
    txpos a{}, b{};
    if (wrkComputeUnitBounds(0, &a, &b) == 0 && (a.x < b.x || a.y < b.y || a.z < b.z))
        widen(lo, hi, a, b, &any);
    const AssemblyEntries& list = assemCurrentList();
    for (size_t i = 0, n = drawnCount(list); i < n; ++i)
        if (list[i]->facets && slGetMinMaxFacets(&a, &b, list[i]->facets) == 0)
            widen(lo, hi, a, b, &any);
    return any;
}
