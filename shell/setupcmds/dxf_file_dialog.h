// The file dialog of the DXF overlay's drawings: the DXF files' dialog with one check box
// below it that says whether every layer of the chosen drawing is shown when it is loaded,
// or only the layers the drawing itself has switched on.
#pragma once
#include "filedlg/tx_file_dialog.h"

class CTxDxfFileDialog : public TxDynamic<CTxDxfFileDialog, CTxFileDialog, "CTxDxfFileDialog"> {
public:
    static constexpr UINT kLoadAllLayers = 2565;

    // Opens one DXF file; the box starts ticked, as every layer is what a load has shown.
    explicit CTxDxfFileDialog(CWnd* parent);

    // After OK: the box's state, the load-all-layers flag of the drawing's load.
    bool LoadAllLayers() const { return IsChecked(kLoadAllLayers); }
};
