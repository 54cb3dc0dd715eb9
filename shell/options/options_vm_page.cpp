// The machine-model page.
#include "options/options_vm_page.h"

#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "foundation/string_helpers.h"
#include "gui_vm.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

// Edits settings kept in two places: the collision and replay switches in the engine, and two file
// options as bits of the option record. Opening reads both, and OK checks the replay count before
// it writes either. The count is corrected while typed and checked once more at OK.
constexpr UINT kTextPage = 20330, kTextFiles = 20141, kTextCollisions = 20331, kTextReplayCount = 783,
               kTextRefused = 20332;

#include "options/options_vm_page.txres.inc"

} // namespace

CVmSetting::CVmSetting() : TxDynamic(IDD_OPTIONS_MACHINE_MODEL) {}

BOOL CVmSetting::OnInitDialog()
{
    const CVmSettingParam settings;
    m_lMaxReplayCount = settings.GetMaxReplayCount();
    m_bCopyStl = (Options().vmOptionFlags & 0x1) != 0;
    m_bRelativePaths = (Options().vmOptionFlags & 0x2) != 0;
    m_bAllPairs = settings.GetAllColCheck() != 0;
    m_bReplay = settings.GetReplay() != 0;
    // The count as loaded is kept so that WriteValues can tell an untouched field from a typed
    // one.
    m_lShownReplayCount = settings.GetReplayCount();
    m_strReplayCount = std::to_wstring(m_lShownReplayCount);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    Control(kReplayCount).correctsTyping = true; // a count out of range is corrected as typed
    return result;
}

void CVmSetting::FormTyped(UINT id, const std::wstring& text)
{
    long count = 0;
    // Text that is no number, such as a field just emptied, passes through unchanged; WriteValues
    // refuses it at OK if it is still there.
    if (id != kReplayCount || !TxParseWholeNumber(text, count)) {
        CTxPropertyPage::FormTyped(id, text);
        return;
    }
    // With a maximum of 100, 250 becomes 100 and 0 becomes 1, while 40 keeps the text as typed.
    const long kept = count < 1 ? 1 : count > m_lMaxReplayCount ? m_lMaxReplayCount : count;
    CTxPropertyPage::FormTyped(id, kept == count ? text : std::to_wstring(kept));
}

void CVmSetting::DoDataExchange(TxFormExchange& exchange)
{
    exchange.Check(kCopyStl, m_bCopyStl);
    exchange.Check(kRelativePaths, m_bRelativePaths);
    exchange.Check(kAllPairs, m_bAllPairs);
    exchange.Check(kReplay, m_bReplay);
    exchange.Text(kReplayCount, m_strReplayCount);
}

BOOL CVmSetting::WriteValues()
{
    // the engine's own count (0 before a replay was ever set up) is no typing error
    long count = m_lShownReplayCount;
    const bool typed = m_strReplayCount != std::to_wstring(m_lShownReplayCount);
    if (typed && (!TxParseWholeNumber(m_strReplayCount, count) || count < 1 || count > m_lMaxReplayCount)) {
        wchar_t text[120];
        std::swprintf(text, std::size(text), TxshellString(kTextRefused).c_str(), static_cast<int>(m_lMaxReplayCount));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    DWORD& flags = Options().vmOptionFlags;
    // Only the two low bits are replaced. Flags of 0x7 with the first box off and the second on
    // become 0x4 | 0x2 = 0x6.
    flags = (flags & ~0x3u) | (m_bCopyStl ? 0x1u : 0u) | (m_bRelativePaths ? 0x2u : 0u);
    CVmSettingParam settings;
    settings.SetAllColCheck(m_bAllPairs ? 1 : 0);
    settings.SetReplay(m_bReplay ? 1 : 0);
    settings.SetReplayCount(count);
    settings.Apply(static_cast<long>(0xFFFFFFFF));
    // The group is written from the option record, so the flags must be stored there first.
    CEnvFile().SaveGroup([](CEnvGroupWriter& writer) {
        TxWriteOptionGroup(writer, TxOptionGroup::MachineModel, 0, Options());
    });
    return TRUE;
}
