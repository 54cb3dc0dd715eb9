// The DXF overlay's file dialog and its load-all-layers check box.
#include "setupcmds/dxf_file_dialog.h"

#include "string_table.h"

namespace {

constexpr int kKindDxf = 12, kSelectionOverlay = 1, kKindsDefaultSlot = -1;

constexpr TxStringEntry kStrings[] = {
    {CTxDxfFileDialog::kLoadAllLayers, L"Show all layers, also those the drawing has switched off or frozen"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

} // namespace

CTxDxfFileDialog::CTxDxfFileDialog(CWnd* parent)
    : TxDynamic(TRUE, parent, kKindDxf, kSelectionOverlay, FALSE, kKindsDefaultSlot)
{
    std::wstring caption;
    AfxLoadString(kLoadAllLayers, caption);
    AddCheckBox(kLoadAllLayers, caption, true);
}
