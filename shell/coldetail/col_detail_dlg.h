// CTxColDetail: the detail of one collision, opened from the message list. It shows the
// tool, feed and spindle speed at the collision and, for a machine collision, the two
// components that met, drawn in a small 3D view (each in a colour of its own); for a cut
// into a protected part, the nearest distance from the tool axis and the depth. While it is
// open the 3D views show the collision's tool where it was.
#pragma once
#include <functional>
#include <string>

#include "coldetail/preview_dialog.h"
#include "form_dialog.h"

constexpr UINT IDD_TX_COL_DETAIL = 648;

// What the detail needs of the program around it; any may be empty.
struct TxColDetailServices {
    std::function<void()> showErrors;                   // the engine's pending messages to the user
    std::function<void()> redrawViews;                  // the 3D views drawn again
    std::function<std::wstring(double)> formatNumber;   // a value as the program writes numbers
};

class CTxColDetail : public TxDynamic<CTxColDetail, CTxPreviewDialog, "CTxColDetail"> {
public:
    static constexpr UINT kSummary = 1004, kFirstValue = 1007, kSecondValue = 1008, kFirstLabel = 2206,
                          kSecondLabel = 2207, kPreview = 2208;
    // The preview's kind, and its colours of the two components.
    static constexpr long kPreviewKind = 0x10000;
    static constexpr COLORREF kFirstColour = RGB(240, 160, 0), kSecondColour = RGB(40, 120, 255);

    explicit CTxColDetail(TxColDetailServices services = {}, CWnd* parent = nullptr);
    ~CTxColDetail() override;

    // Shows the collision of the key (a collision message's linked record) and runs the
    // dialog: IDOK, or -1 at once for a key the engine does not know.
    INT_PTR Show(long key);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The two components of a machine collision, -1 for a stock collision.
    long Component(int which) const { return which == 0 ? m_anComponents[0] : m_anComponents[1]; }

    bool FormButtonShown(UINT id) override { return id == IDOK; }

private:
    void ShowValues();
    void FillPreview(long previewId);
    void Close(INT_PTR result);
    std::wstring Number(double value) const;

    TxColDetailServices m_services;
    long m_nKey = -1;
    long m_anComponents[2] = {-1, -1};
};
