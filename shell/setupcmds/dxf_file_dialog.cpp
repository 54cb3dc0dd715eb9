// The DXF overlay's file dialog and its load-all-layers check box.
#include "setupcmds/dxf_file_dialog.h"

#include "string_table.h"

namespace {

constexpr int kKindDxf = 12, kSelectionOverlay = 1, kKindsDefaultSlot = -1;

#include "setupcmds/dxf_file_dialog.txres.inc"

} // namespace

CTxDxfFileDialog::CTxDxfFileDialog(CWnd* parent)
    : TxDynamic(TRUE, parent, kKindDxf, kSelectionOverlay, FALSE, kKindsDefaultSlot)
{
    std::wstring caption;
    AfxLoadString(kLoadAllLayers, caption);
    AddCheckBox(kLoadAllLayers, caption, true);
}
