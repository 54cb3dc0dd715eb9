// The bar between the two windows of a pane the user splits, in a frame's dock.
#pragma once
#include <QSplitter>

#include <functional>

class CTxDockablePane;
class QResizeEvent;

// The pane's ratios share the height between its two windows each time the bar's window is
// sized (as when it first shows), and where the user drops the bar becomes the pane's ratios,
// kept with its state (without a pane: Qt's own split).
class TxQtPaneSplitter : public QSplitter {
public:
    TxQtPaneSplitter(CTxDockablePane* pane, QWidget* parent);
    // Called after the pane's layout gave its windows their heights, when set.
    std::function<void()> m_laidOut;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LaidOut() const;

    CTxDockablePane* m_pane;
};
