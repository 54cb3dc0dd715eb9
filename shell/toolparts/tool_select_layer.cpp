// The layer chooser as a form over the engine's layer map.
#include "toolparts/tool_select_layer.h"

#include "foundation/shell_status.h"
#include "gui_dxf.h"
#include "string_table.h"

namespace {

using L = CToolSelLayer;
constexpr UINT kTextTitle = 559, kTextLayer = 20226, kLabel = 1004;

#include "toolparts/tool_select_layer.txres.inc"

constexpr long kLayerNameChars = 256;
constexpr long kNoLayer = 0; // guiGetLayerName's slot without a layer

} // namespace

CToolSelLayer::CToolSelLayer(CWnd* parent, const TxToolServices& services) : TxDynamic(IDD, parent), m_services(services)
{
}

BOOL CToolSelLayer::OnInitDialog()
{
    long slots = 0;
    guiGetMaxLayerCnt(&slots);
    // the names up to the first slot without a layer
    std::vector<std::wstring> names;
    for (long i = 0; i < slots; ++i) {
        wchar_t name[kLayerNameChars] = {};
        const long found = guiGetLayerName(i, name);
        if (found == kShellFailed)
            m_services.showErrors();
        if (found == kNoLayer || found == kShellFailed)
            break;
        name[kLayerNameChars - 1] = 0;
        names.push_back(name);
    }
    SetItems(kLayers, names);
    Control(kLayers).selection = m_nLayer >= 0 && m_nLayer < static_cast<int>(names.size()) ? m_nLayer : -1;
    return CTxFormDialog::OnInitDialog();
}

void CToolSelLayer::OnOK()
{
    m_nLayer = Control(kLayers).selection;
    EndDialog(IDOK);
}
