// The batch pane: the lines of the batch file read last and what became of each.
#include "panes/batch_wnd.h"

#include <algorithm>
#include <string>

#include "automation/tx_batch.h"
#include "string_table.h"

namespace {

// Shows the commands of a batch in a list that holds no texts: RefreshList tells it the row count,
// and it asks for each cell by UM_LIST_CELLINFO, which OnListGetText answers from the batch at
// that moment. The pane keeps only a pointer to the batch, so the batch must outlive its use here.
// SetBatch merely stores that pointer; RefreshList has to follow to bring the row count and column
// widths in line. The status pictures are drawn in code once and cut from one strip.
constexpr int kPictureSize = 16, kNarrowColumn = 20, kSpareWidth = 40, kCharWidth = 8;
// The image list masks out this colour, so a mark drawn in it would be invisible; picture 0
// consists of nothing else.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// A mark per display status: blank, ready, syntax error, running, stopped by the user,
// finished with an error, done, not run, skipped, failed.
struct StatusMark {
    COLORREF colour;
    bool square; // a square, else a round dot
};
// Indexed by display status, so the order of the entries is also the order of the pictures in the
// strip.
constexpr StatusMark kMarks[kBatchStatusImages] = {
    {kTransparent, false},    {RGB(128, 128, 128), false}, {RGB(220, 0, 0), true},   {RGB(0, 90, 220), false},
    {RGB(240, 140, 0), true}, {RGB(230, 200, 0), false},   {RGB(0, 160, 0), false},  {RGB(160, 160, 160), true},
    {RGB(200, 200, 200), false}, {RGB(160, 0, 0), false}};

// The strip the status images are cut from, made once as the program's bitmap.
const TxBitmap& statusBitmap()
{
    // Once registered under its id, the strip is found here and not drawn again.
    if (const TxBitmap* made = AfxFindBitmap(kBatchStatusBitmap))
        return *made;
    TxBitmap strip;
    strip.pixels = TxPixels(kPictureSize * kBatchStatusImages, kPictureSize, kTransparent);
    // Starts at 1 because picture 0 stays blank; a margin of 3 pixels is kept around each mark.
    for (int image = 1; image < kBatchStatusImages; ++image)
        for (int y = 3; y < kPictureSize - 3; ++y)
            for (int x = 3; x < kPictureSize - 3; ++x) {
                // Doubled coordinates keep the centre, which lies between pixels 7 and 8, a whole
                // number. For x = 3, dx is -9: with dy = -1 the sum is 82 and the pixel is filled,
                // while the corner with dy = -9 gives 162 and stays outside the dot.
                const int dx = 2 * x - (kPictureSize - 1), dy = 2 * y - (kPictureSize - 1);
                if (kMarks[image].square || dx * dx + dy * dy <= 100)
                    strip.pixels.Set(image * kPictureSize + x, y, kMarks[image].colour);
            }
    AfxAddBitmap(kBatchStatusBitmap, strip);
    // Looked up again because strip is local and a reference to it would dangle.
    return *AfxFindBitmap(kBatchStatusBitmap);
}

} // namespace

const TxMessageMap* CBatchWnd::GetThisMessageMap()
{
    return msgmap::Chain<CBatchWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CBatchWnd::OnCreate>(),
        msgmap::OnMessage<&CBatchWnd::OnListGetText>(UM_LIST_CELLINFO),
    });
}

int CBatchWnd::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(kBatchPaneTitle).c_str());
    m_wndList.Create(this, IDC_BATCH_LIST);
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_images.Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK, kBatchStatusImages, 0);
    m_images.Add(statusBitmap().pixels, kTransparent);
    m_wndList.m_pCellImages = &m_images;
    m_wndList.InsertColumn(kColumnStatus, L"", kNarrowColumn);
    m_wndList.InsertColumn(kColumnLine, L"", kNarrowColumn);
    m_wndList.InsertColumn(kColumnText, L"", kNarrowColumn);
    m_pWnd1 = &m_wndList;
    return 0;
}

int CBatchWnd::RowCount() const
{
    // No batch counts as no rows, so code that has checked a row against this count may
    // dereference m_pBatch.
    return m_pBatch ? static_cast<int>(m_pBatch->Commands().size()) : 0;
}

void CBatchWnd::AdjustLayout()
{
    CTxDockablePane::AdjustLayout();
    // Read after the base class has done its layout, so the columns are computed from the width
    // that leaves.
    const int width = m_wndList.GetClientWidth();
    const int rows = RowCount();
    m_wndList.SetColumnWidth(kColumnStatus, kNarrowColumn);
    if (rows == 0) {
        m_wndList.SetColumnWidth(kColumnLine, kNarrowColumn);
        // The spare width is the two narrow columns together, 20 + 20; the text column takes the
        // rest, but never less than 0.
        m_wndList.SetColumnWidth(kColumnText, std::max(0, width - kSpareWidth));
        return;
    }
    // fitted to the widest line number and the longest line
    size_t digits = 1, longest = 0;
    for (const auto& command : m_pBatch->Commands()) {
        digits = std::max(digits, std::to_wstring(command->lineNumber).size());
        longest = std::max(longest, command->lineText.size());
    }
    // One character is added as a margin: four digits give 4 * 8 + 8 = 40 pixels, while a single
    // digit gives 16 and is raised to 20 below.
    const int lineWidth = static_cast<int>(digits) * kCharWidth + kCharWidth;
    m_wndList.SetColumnWidth(kColumnLine, std::max(kNarrowColumn, lineWidth));
    // Fills what is left of the pane unless the longest line needs more: at 300 pixels with four
    // digits 240 are left, but a line of 50 characters gets 408.
    m_wndList.SetColumnWidth(kColumnText, std::max(width - kNarrowColumn - lineWidth,
                                                   static_cast<int>(longest) * kCharWidth + kCharWidth));
}

void CBatchWnd::RefreshList()
{
    m_wndList.SetItemCountEx(RowCount());
    AdjustLayout();
}

void CBatchWnd::EnsureItemVisible(int row)
{
    if (row >= 0 && row < RowCount())
        m_wndList.EnsureVisible(row);
}

LRESULT CBatchWnd::OnListGetText(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // The row is checked against the present batch because SetBatch may have changed it since the
    // list was last told its count.
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &m_wndList || !cell || cell->nItem < 0 || cell->nItem >= RowCount())
        return 0;
    const TXBATCH::CBCommand& command = *m_pBatch->Commands()[static_cast<size_t>(cell->nItem)];
    switch (cell->nSubItem) {
    case kColumnStatus:
        cell->pImageList = &m_images;
        // Keeps the picture index within the strip: status 12 shows picture 9, a negative one the
        // blank.
        cell->nImage = std::clamp(command.displayStatus, 0, kBatchStatusImages - 1);
        cell->strTip = command.message;
        break;
    case kColumnLine: cell->strText = std::to_wstring(command.lineNumber); break;
    case kColumnText:
        cell->strText = command.lineText;
        // Works on the cell's copy, so the command keeps its tabs.
        std::replace(cell->strText.begin(), cell->strText.end(), L'\t', L' ');
        break;
    default: break;
    }
    return 0;
}
