// The collision detail's form, its values and its preview of the colliding components.
#include "coldetail/col_detail_dlg.h"

#include <cwchar>

#include "foundation/shell_status_codes.h"
#include "gui_view.h"
#include "gui_view_views.h"
#include "gui_work.h"
#include "string_table.h"

namespace {

// Shows one collision, looked up by its key, as text values and as a preview of the two components
// involved. Show checks the key and runs the dialog; OnInitDialog reads the values, starts the
// preview and sets the detail's tool, and Close undoes the last two. The component numbers stored
// while the values are read decide both the labels and what FillPreview draws. Error display, view
// redraw and number format come from optional services, each tested before it is called.
constexpr UINT kTitle = 20446;
constexpr UINT kNearestText = 2206, kDepthText = 2207, kComponentText = 20447, kMeetsText = 20448;
constexpr UINT kPreviewText = 20449;
constexpr UINT kToolText = 20390, kFeedText = 20234, kSpindleText = 20190;

using D = CTxColDetail;
#include "coldetail/col_detail_dlg.txres.inc"

// The preview may be turned neither about its axes nor to another plane.
constexpr uint32_t kDetailLocks = CTxPreview::kNoRotation | CTxPreview::kNoViewSwitch;

} // namespace

CTxColDetail::CTxColDetail(TxColDetailServices services, CWnd* parent)
    : TxDynamic(IDD_TX_COL_DETAIL, parent, kPreview, [this](long id) { FillPreview(id); }),
      m_services(std::move(services))
{
}

// The preview holds a callback that captures this object, so it is ended here as well, for a
// dialog that goes without passing through Close.
CTxColDetail::~CTxColDetail() { m_preview.Term(); }

INT_PTR CTxColDetail::Show(long key)
{
    // Asks for the detail without a block, just to learn whether the key has one; if not, no
    // window opens and kShellFailed is returned.
    if (guiGetColDetail(key, nullptr) != 0)
        return kShellFailed;
    m_nKey = key;
    return DoModal();
}

BOOL CTxColDetail::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // Comes before the preview starts, because FillPreview needs the component numbers that
    // ShowValues stores.
    ShowValues();
    guiSetColPreviewData(m_nKey);
    m_preview.SetLockFlags(kDetailLocks);
    // A preview that fails to start is reported, but the dialog stays open with its text values.
    if (m_preview.Init(kPreviewKind) != 0) {
        if (m_services.showErrors)
            m_services.showErrors();
    } else {
        m_preview.ApplyFit(true);
    }
    // Any earlier detail tool is cleared before this one is set, and the redraw follows so that
    // the views are drawn after the change.
    guiClearColDetailTool();
    guiSetColDetailTool(m_nKey);
    if (m_services.redrawViews)
        m_services.redrawViews();
    return shown;
}

void CTxColDetail::ShowValues()
{
    tagGUIPackParams block{};
    const GuiColDetail detail{block};
    // The accessor is bound to the block before this call fills it, so its values may be read only
    // from here on.
    guiGetColDetail(m_nKey, &block);
    m_anComponents[0] = detail.component(0);
    m_anComponents[1] = detail.component(1);
    wchar_t summary[512];
    std::swprintf(summary, 512, L" %ls  :  %d\n %ls  :  %.4lf\n %ls  :  %.4lf\n", TxLoadString(kToolText).c_str(), detail.tool(),
                  TxLoadString(kFeedText).c_str(), detail.value(2), TxLoadString(kSpindleText).c_str(), detail.value(3));
    Control(kSummary).text = summary;
    // A first component number of 0 or more means a collision between components, shown by their
    // two names. A negative one switches both rows to the nearest and depth labels with numbers.
    const bool machine = m_anComponents[0] >= 0;
    Control(kFirstLabel).text = TxLoadString(machine ? kComponentText : kNearestText);
    Control(kSecondLabel).text = TxLoadString(machine ? kMeetsText : kDepthText);
    Control(kFirstValue).text = machine ? std::wstring(detail.componentName(0)) : Number(detail.value(0));
    Control(kSecondValue).text = machine ? std::wstring(detail.componentName(1)) : Number(detail.value(1));
}

// Without a format service the number gets four decimals: 1.5 becomes "1.5000".
std::wstring CTxColDetail::Number(double value) const
{
    if (m_services.formatNumber)
        return m_services.formatNumber(value);
    wchar_t text[64];
    std::swprintf(text, 64, L"%.4lf", value);
    return text;
}

void CTxColDetail::FillPreview(long previewId)
{
    const COLORREF colours[2] = {kFirstColour, kSecondColour};
    // The index serves as component slot, facet number and colour choice, so a skipped negative
    // component does not shift the other one's colour.
    for (int k = 0; k < 2; ++k) {
        if (m_anComponents[k] < 0)
            continue;
        guiCreatePvVmCompFacet(previewId, k, m_anComponents[k]);
        guiSetPreviewFacetColor(previewId, k, GetRValue(colours[k]), GetGValue(colours[k]), GetBValue(colours[k]));
    }
}


void CTxColDetail::OnOK() { Close(IDOK); }
void CTxColDetail::OnCancel() { Close(IDCANCEL); }

// The preview ends before the window, and the views get their own tool back: a run that
// waits for the message list's answer goes on from where it stood.
void CTxColDetail::Close(INT_PTR result)
{
    m_preview.Term();
    guiClearColDetailTool();
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(result);
}
