/*
 * Passes heights both ways between a vertical Qt splitter and its pane: a resize asks the pane for
 * them, a drag of the bar gives the pane the new position.
 */
#include "mfc/qt/qt_pane_splitter.h"

#include "dockable_pane.h"

#include <QResizeEvent>

namespace {
int heightOf(const TxRect& area) { return area.bottom - area.top; }
} // namespace

TxQtPaneSplitter::TxQtPaneSplitter(CTxDockablePane* pane, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_pane(pane)
{
    setChildrenCollapsible(false);
    setHandleWidth(CTxDockablePane::kGap);
    if (!pane)
        return;
    connect(this, &QSplitter::splitterMoved, this, [this](int at, int) {
        m_pane->MoveSplitter(1, at);
        LaidOut();
    });
}

void TxQtPaneSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (!m_pane)
        return;
    m_pane->SetClientSize(width(), height());
    // setSizes does not emit splitterMoved, so a resize never reaches MoveSplitter as if it were a
    // drag.
    setSizes({heightOf(m_pane->ChildArea(1)), heightOf(m_pane->ChildArea(2))});
    LaidOut();
}

void TxQtPaneSplitter::LaidOut() const
{
    if (m_laidOut)
        m_laidOut();
}
