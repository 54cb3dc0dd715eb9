// The view-size page.
#include "options/options_view_size_page.h"

#include "settings/env_file.h"
#include "foundation/string_helpers.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

// Shows the engine's mark and point sizes as text and, at OK, turns the text back into numbers for
// the engine. The sizes travel in a parameter block that a typed view reads and writes in place.
constexpr UINT kTextPage = 2170, kTextHeading = 21090, kTextMarkSize = 21091, kTextPointSize = 21092,
               kTextRefused = 20409;
constexpr long kViewSizeKind = 21;

#include "options/options_view_size_page.txres.inc"

} // namespace

CViewSizeSetting::CViewSizeSetting() : TxDynamic(IDD_OPTIONS_VIEW_SIZE) {}

BOOL CViewSizeSetting::OnInitDialog()
{
    tagGUIPackParams block{};
    // The view refers to the block, so it can be made before the call that fills it. Sizes left at
    // zero are shown as 12 and 2.
    const GuiSimViewSize size{block};
    guiGetSimSetting(kViewSizeKind, &block);
    // an engine that was never given sizes draws at the defaults
    m_strMarkSize = std::to_wstring(size.markSize() > 0 ? size.markSize() : kDefaultMarkSize);
    m_strPointSize = std::to_wstring(size.pointSize() > 0 ? size.pointSize() : kDefaultPointSize);
    return CTxPropertyPage::OnInitDialog();
}

void CViewSizeSetting::DoDataExchange(TxFormExchange& exchange)
{
    exchange.Text(kMarkSize, m_strMarkSize);
    exchange.Text(kPointSize, m_strPointSize);
}

BOOL CViewSizeSetting::WriteValues()
{
    long mark = 0, point = 0;
    // Both texts are checked before either is used, so a mark size of 12 with a point size of 0
    // changes nothing.
    if (!TxParseWholeNumber(m_strMarkSize, mark) || !TxParseWholeNumber(m_strPointSize, point) || mark < 1 ||
        point < 1) {
        AfxMessageBox(kTextRefused, MB_ICONEXCLAMATION);
        return FALSE;
    }
    tagGUIPackParams block{};
    const GuiSimViewSize size{block};
    size.markSize() = static_cast<int32_t>(mark);
    size.pointSize() = static_cast<int32_t>(point);
    // The file is written only when the engine returns 0 for the new sizes.
    if (guiSetSimSetting(kViewSizeKind, &block, false) == 0)
        CEnvFile().SaveViewShowSize();
    return TRUE;
}

void CViewSizeSetting::OnButton(UINT id)
{
    if (id != kDefaults)
        return;
    // Only the controls change here; the engine keeps its sizes until WriteValues.
    Control(kMarkSize).text = std::to_wstring(kDefaultMarkSize);
    Control(kPointSize).text = std::to_wstring(kDefaultPointSize);
    SetModified();
}
