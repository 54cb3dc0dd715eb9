// The chooser of a layer of the DXF drawing the engine has just read, for a profile taken
// from it: the layer names in a list, the index chosen on OK (-1 for none).
#pragma once
#include "form_dialog.h"
#include "toolparts/tool_services.h"

class CToolSelLayer : public TxDynamic<CToolSelLayer, CTxFormDialog, "CToolSelLayer"> {
public:
    static constexpr UINT IDD = 559, kLayers = 1839;

    explicit CToolSelLayer(CWnd* parent = nullptr, const TxToolServices& services = TxNoToolServices());

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The layer chosen when the dialog opens, and on OK.
    int m_nLayer = 0;

private:
    const TxToolServices& m_services;
};
