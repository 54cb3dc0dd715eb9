// CZSpecify: the height of the cut height grid at a point of the XY plane. Each query shows
// the stock's Z there (the grid's lowest Z where it has no cell); the engine reports the
// cells it found as messages. The dialog stays open for further queries.
#pragma once
#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

class CZSpecify : public TxDynamic<CZSpecify, CTxFormDialog, "CZSpecify"> {
public:
    static constexpr UINT IDD = 324;
    static constexpr UINT kX = 1022, kY = 1023, kQuery = 1097, kZLabel = 1098, kZ = 1004;

    explicit CZSpecify(TxViewToolServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;

private:
    std::wstring Format(double value) const;

    TxViewToolServices m_services;
};
