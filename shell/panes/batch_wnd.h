// CBatchWnd: the batch pane. One row per line of the batch file read last, with the line's
// status as a picture (the reason it failed as the picture's tip), its number and its text.
// The frame refills it when a batch file is read and scrolls it to the line that runs.
#pragma once
#include <string>

#include "dockable_pane.h"
#include "image_list.h"
#include "list_ctrl_ex.h"

namespace TXBATCH {
class CTxBatch;
}

constexpr UINT ID_VIEW_BATCH_PANE = 199;
constexpr UINT IDC_BATCH_LIST = 33223;
constexpr UINT kBatchPaneTitle = 20493; // the batch toolbar's title too
// The status pictures, one per display status (every status from 9 up shows the last).
constexpr UINT kBatchStatusBitmap = 200;
constexpr int kBatchStatusImages = 10;

class CBatchWnd : public TxDynamic<CBatchWnd, CTxDockablePane, "CBatchWnd"> {
public:
    enum Column { kColumnStatus = 0, kColumnLine = 1, kColumnText = 2 };

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // The batch whose lines the pane shows (none: an empty list).
    void SetBatch(const TXBATCH::CTxBatch* batch) { m_pBatch = batch; }
    // One row per command of the batch, the columns fitted to them.
    void RefreshList();
    // Scrolls the row into view.
    void EnsureItemVisible(int row);
    LRESULT OnListGetText(WPARAM list, LPARAM cell);

    CTxListCtrlEx& List() { return m_wndList; }
    const CImageList& StatusImages() const { return m_images; }

protected:
    void AdjustLayout() override;

private:
    int RowCount() const;

    const TXBATCH::CTxBatch* m_pBatch = nullptr;
    CTxListCtrlEx m_wndList;
    CImageList m_images;
};
