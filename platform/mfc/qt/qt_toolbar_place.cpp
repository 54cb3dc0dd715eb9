// Where a frame's toolbars sit in its Qt window: the side, the row and the order in the row
// of a docked bar, or the floating bar's window. The bars keep their place; the window puts
// them there when the program places them and tells them when the user moves them.
#include "mfc/qt/qt_frame_peer.h"

#include <QToolBar>

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                      Qt::RightToolBarArea};

Qt::ToolBarArea areaOf(UINT alignment)
{
    switch (alignment) {
    case CBRS_ALIGN_LEFT: return Qt::LeftToolBarArea;
    case CBRS_ALIGN_RIGHT: return Qt::RightToolBarArea;
    case CBRS_ALIGN_BOTTOM: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

UINT alignmentOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea: return CBRS_ALIGN_LEFT;
    case Qt::RightToolBarArea: return CBRS_ALIGN_RIGHT;
    case Qt::BottomToolBarArea: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_TOP;
    }
}

bool across(Qt::ToolBarArea area) { return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea; }

CRect rectOf(const QRect& r)
{
    CRect rect;
    rect.left = r.left();
    rect.top = r.top();
    rect.right = r.left() + r.width();
    rect.bottom = r.top() + r.height();
    return rect;
}

// Qt floats a toolbar as its own frameless tool window, as its state restore does.
void floatAt(QToolBar& toolBar, const CRect& rect)
{
    toolBar.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    if (rect.Width() > 0 && rect.Height() > 0)
        toolBar.setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

void TxQtFramePeer::PlaceToolBars()
{
    const bool moved = std::any_of(m_toolBars.begin(), m_toolBars.end(),
                                   [](const ToolBar& bar) { return bar.source->PlaceRevision() != bar.placed; });
    if (!moved)
        return;
    m_placingToolBars = true;
    // every bar is taken out and put back side by side, row by row, in its order in the row
    std::vector<ToolBar*> order;
    for (ToolBar& bar : m_toolBars)
        order.push_back(&bar);
    const auto along = [](const ToolBar* bar) {
        const TxToolBarPlace& place = bar->source->GetPlace();
        return across(areaOf(place.recentFrameAlignment)) ? place.rectRecentDocked.left : place.rectRecentDocked.top;
    };
    std::stable_sort(order.begin(), order.end(), [&along](const ToolBar* a, const ToolBar* b) {
        const TxToolBarPlace &pa = a->source->GetPlace(), &pb = b->source->GetPlace();
        if (pa.recentRowIndex != pb.recentRowIndex)
            return pa.recentRowIndex < pb.recentRowIndex;
        return along(a) < along(b);
    });
    for (ToolBar* bar : order) {
        if (m_window->toolBarBreak(bar->toolBar))
            m_window->removeToolBarBreak(bar->toolBar);
        m_window->removeToolBar(bar->toolBar);
        if (bar->toolBar->isWindow())
            bar->toolBar->setWindowFlags(Qt::Widget);
    }
    for (Qt::ToolBarArea area : kAreas) {
        // the side's rows in order; Qt puts the first row of the bottom and right sides at
        // the window's edge, while rows count from the top and from the left
        std::vector<std::vector<ToolBar*>> rows;
        for (ToolBar* bar : order) {
            const TxToolBarPlace& place = bar->source->GetPlace();
            if (areaOf(place.recentFrameAlignment) != area)
                continue;
            if (rows.empty() || rows.back().front()->source->GetPlace().recentRowIndex != place.recentRowIndex)
                rows.emplace_back();
            rows.back().push_back(bar);
        }
        if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea)
            std::reverse(rows.begin(), rows.end());
        for (size_t row = 0; row < rows.size(); ++row) {
            if (row > 0)
                m_window->addToolBarBreak(area);
            for (ToolBar* bar : rows[row])
                m_window->addToolBar(area, bar->toolBar);
        }
    }
    for (ToolBar* bar : order) {
        const TxToolBarPlace& place = bar->source->GetPlace();
        if (place.isFloating)
            floatAt(*bar->toolBar, place.rectRecentFloat);
        // taking a bar out hid it: the refresh shows it again as the bar says
        bar->toolBar->setVisible(bar->source->IsVisible() && bar->source->HasShownButtons());
        bar->placed = bar->source->PlaceRevision();
    }
    m_placingToolBars = false;
}

void TxQtFramePeer::ReportToolBarPlaces()
{
    if (m_placingToolBars)
        return;
    // the rows of a side, by where their bars stand across it, nearest the top or left first
    std::map<Qt::ToolBarArea, std::set<int>> rows;
    const auto acrossAt = [](Qt::ToolBarArea area, const QRect& r) { return across(area) ? r.top() : r.left(); };
    for (const ToolBar& bar : m_toolBars)
        if (!bar.toolBar->isHidden() && !bar.toolBar->isFloating()) {
            const Qt::ToolBarArea area = m_window->toolBarArea(bar.toolBar);
            rows[area].insert(acrossAt(area, bar.toolBar->geometry()));
        }
    for (const ToolBar& bar : m_toolBars) {
        if (bar.toolBar->isHidden())
            continue; // a hidden bar keeps the place it had when last shown
        TxToolBarPlace place = bar.source->GetPlace();
        place.isFloating = bar.toolBar->isFloating() ? TRUE : FALSE;
        if (place.isFloating) {
            place.rectRecentFloat = rectOf(bar.toolBar->geometry());
        } else {
            const Qt::ToolBarArea area = m_window->toolBarArea(bar.toolBar);
            const QRect docked = bar.toolBar->geometry();
            const std::set<int>& lines = rows[area];
            place.recentFrameAlignment = alignmentOf(area);
            place.recentRowIndex =
                static_cast<int>(std::distance(lines.begin(), lines.find(acrossAt(area, docked))));
            place.rectRecentDocked = rectOf(docked);
            place.mruWidth = across(area) ? docked.width() : docked.height();
        }
        if (!(place == bar.source->GetPlace()))
            bar.source->OnPlaceChanged(place);
    }
}
