// The simulation page and its stock-resolution dialog.
#include "options/options_sim_page.h"

#include <array>
#include <cwchar>
#include <cwctype>
#include <tuple>

#include "app/txshell_app.h"
#include "gui_engine_views.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

// Edits the simulation option word as a column of ticks, with two numbers and a stock resolution
// beside it. LoadParams copies the engine's block into the members, the exchange moves them to the
// controls and back, WriteValues parses the two texts, and SaveParams returns the result with the
// valid mask. Two things decide whether a control is enabled: the mask, fixed once per opening by
// edition and machine model, and the rule methods, which follow the ticks and run again after
// clicks. The rules go through Enable, so a tick can never open a control that the mask has
// closed.
constexpr UINT kTextPage = 331, kTextHeading = 1130, kTextResetNote = 2291, kTextKeepOn = 1123,
               kTextResolution = 766, kTextRefused = 20071;

// The boxes and their bits, top to bottom.
struct OptionBox {
    UINT id;
    DWORD bit;
    UINT text;
};
constexpr OptionBox kBoxes[] = {
    {1121, 0x1, 1121},        {1122, 0x2, 1122},        {1123, 0x4, kTextKeepOn},   {1124, 0x8, 1124},
    {2312, 0x1000000, 2312},  {1125, 0x10, 1125},       {1126, 0x20, kTextKeepOn},  {1948, 0x400, 1948},
    {1949, 0x800, 1949},      {1129, 0x100, 1129},      {1133, 0x8000, 1133},       {1134, 0x10000, 1134},
    {1135, 0x20000, 1135},    {1136, 0x40000, 1136},    {1127, 0x40, 1127},         {1128, 0x80, kTextKeepOn},
    {1947, 0x200, 1947},      {2457, 0x10000000, 2457}, {2394, 0x2000000, 2394},    {2395, 0x4000000, 2395},
    {2205, 0x800000, 2205},   {2436, 0x8000000, 2436},  {2580, 0x40000000, 2580},
};
// The first 14 boxes fill rows 1 to 14 on the left and the others start again at row 1 on the
// right. Box 2457 has index 17, so it lands in row 4, and 2395 with index 19 in row 6; the two
// edits are placed in those rows by hand. Moving a box in the table means moving its edit too.
constexpr int kLeftColumnBoxes = 14;

#include "options/options_sim_page.txres.inc"

using K = TxFormKind;
constexpr auto kPageItems = [] {
    // The five extra places are the heading, the two edits, the button and the note.
    std::array<TxFormItem, std::size(kBoxes) + 5> items{};
    size_t n = 0;
    items[n++] = {kTextHeading, K::Label, kTextHeading, 0, 0, 1, 3};
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
        const bool left = i < kLeftColumnBoxes;
        const int row = 1 + static_cast<int>(left ? i : i - kLeftColumnBoxes);
        items[n++] = {kBoxes[i].id, K::CheckBox, kBoxes[i].text, row, left ? 0 : 1};
    }
    items[n++] = {CSimSetting::kSecondValue, K::Edit, 0, 4, 2};
    items[n++] = {CSimSetting::kFirstValue, K::Edit, 0, 6, 2};
    items[n++] = {CSimSetting::kToleranceButton, K::PushButton, CSimSetting::kToleranceButton, 10, 1};
    items[n++] = {kTextResetNote, K::Label, kTextResetNote, 15, 0, 1, 3};
    return items;
}();
constexpr TxFormItem kToleranceItems[] = {
    {CTolerance::kUse, K::CheckBox, CTolerance::kUse, 0, 0},
    {CTolerance::kValue, K::Edit, 0, 0, 1},
};
[[maybe_unused]] const bool g_layoutsAdded =
    (AfxAddFormLayout({IDD_OPTIONS_SIMULATION, kTextPage, kPageItems}),
     AfxAddFormLayout({IDD_STOCK_RESOLUTION, kTextResolution, kToleranceItems}), true);

// The controls a bit's removal from the valid mask disables.
struct BitControls {
    DWORD bit;
    // A 0 means that the bit has no second control.
    UINT controls[2];
};
constexpr BitControls kBitControls[] = {
    {0x2, {1122, 0}},           {0x4, {1123, 0}},          {0x8, {1124, 0}},
    {0x40, {1127, 0}},          {0x80, {1128, 0}},         {0x200, {1947, 0}},
    {0x800000, {2205, 0}},      {0x1000000, {2312, 0}},    {0x2000000, {2394, 0}},
    {0x4000000, {2395, CSimSetting::kFirstValue}},        {0x10000000, {2457, CSimSetting::kSecondValue}},
};

const CTxshellApp* theApp() { return DynamicDownCast<CTxshellApp>(AfxGetApp()); }

} // namespace

bool TxParseLeastValue(const std::wstring& text, double& value)
{
    const wchar_t* start = text.c_str();
    while (std::iswspace(*start))
        ++start;
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(start, &end);
    if (end == start)
        return false;
    while (std::iswspace(*end))
        ++end;
    // Anything but white space after the number refuses the text, so " 0.5 " gives 0.5 while
    // "0.5mm" and "0.005" fail. The comparison is written negated so that a NaN fails as well. The
    // caller's value is left alone on failure.
    if (*end || !(parsed >= CSimSetting::kLeastValue))
        return false;
    value = parsed;
    return true;
}

std::wstring TxFormatValue(double value)
{
    std::wstring text;
    // Without the application object, std::to_wstring gives six decimals: 0.01 reads 0.010000.
    if (const CTxshellApp* app = theApp())
        app->FormatNumber(value, &text, TRUE);
    else
        text = std::to_wstring(value);
    return text;
}

CSimSetting::CSimSetting(DWORD edition, bool machineModel)
    : TxDynamic(IDD_OPTIONS_SIMULATION), m_bMachineModel(machineModel)
{
    // tested in the order of the edition rules: the first bit present decides
    m_edition = (edition & kEditionPelmor)   ? Edition::Pelmor
                : (edition & kEditionDravik) ? Edition::Dravik
                : (edition & kEditionKestal) ? Edition::Kestal
                : (edition & kEditionBrenmo) ? Edition::Brenmo
                : (edition & (kEditionQor | kEditionRx5)) ? Edition::QorRx5
                                                          : Edition::Standard;
}

void CSimSetting::LoadParams(const tagGUIPackParams& block)
{
    const GuiSimSwitches sw{block};
    m_dwOptions = static_cast<DWORD>(sw.bits());
    // Only the first value is raised to the least. A second value below 0.01 is loaded as it
    // stands, and WriteValues refuses it if it is still there while its edit is enabled.
    m_dFirst = sw.value(0) < kLeastValue ? kLeastValue : sw.value(0);
    m_dSecond = sw.value(1);
    m_dTolerance = sw.value(2);
}

void CSimSetting::SaveParams(tagGUIPackParams& block) const
{
    const GuiSimSwitches sw{block};
    // The whole word goes back, including bits the edition may not change; the mask tells which of
    // them count.
    sw.bits() = static_cast<int32_t>(m_dwOptions);
    sw.value(0) = m_dFirst;
    sw.value(1) = m_dSecond;
    sw.value(2) = m_dTolerance;
    sw.mask() = static_cast<int32_t>(static_cast<DWORD>(sw.mask()) | m_dwValid);
}

void CSimSetting::ApplyEditionMask()
{
    // Collects the bits to take away; kBitControls ties them to controls. Dravik's 0x11000008 is
    // 0x10000000, 0x1000000 and 0x8, which closes boxes 2457, 2312 and 1124 and the edit beside
    // 2457.
    DWORD removed = 0;
    switch (m_edition) {
    case Edition::Pelmor: removed = 0x10002CE; break;
    case Edition::Dravik: removed = 0x11000008; break;
    case Edition::Kestal: removed = m_bMachineModel ? 0x11000200 : 0x17000200; break;
    case Edition::Brenmo: removed = 0x17800200; break;
    case Edition::QorRx5: removed = 0x208; break;
    case Edition::Standard: break;
    }
    if (!m_bMachineModel)
        removed |= 0x800000;
    m_dwValid = 0xFFFFFFFF & ~removed;
    Control(kToleranceButton).enabled = m_edition == Edition::QorRx5;
}

void CSimSetting::Enable(UINT id, bool on)
{
    // The table can only turn a request down. A control without an entry, such as 1948, gets the
    // state asked for.
    for (const BitControls& entry : kBitControls)
        for (UINT control : entry.controls)
            if (control == id && !(m_dwValid & entry.bit))
                on = false;
    Control(id).enabled = on;
}

void CSimSetting::CuttingRule(bool on)
{
    switch (m_edition) {
    case Edition::Pelmor: Enable(1123, false), Enable(1124, false), Enable(2312, false); break;
    case Edition::Dravik: Enable(1123, on), Enable(1124, false), Enable(2312, false); break;
    case Edition::QorRx5: Enable(1123, on), Enable(2312, on), Enable(1124, false); break;
    default: Enable(1123, on), Enable(1124, on), Enable(2312, false); break;
    }
}

void CSimSetting::StockCheckRule(bool on)
{
    switch (m_edition) {
    case Edition::Pelmor: Enable(1128, false), Enable(1947, false), Enable(2457, false); break;
    case Edition::Brenmo:
    case Edition::Kestal: Enable(1128, on), Enable(1947, false), Enable(2457, false); break;
    case Edition::QorRx5: Enable(1128, on), Enable(2457, on), Enable(1947, false); break;
    default: Enable(1128, on), Enable(1947, on), Enable(2457, false); break;
    }
    // Comes last because the edit of the second value depends on whether 2457 has just been
    // enabled.
    ProjectValueRule();
}

void CSimSetting::ProjectValueRule()
{
    Enable(kSecondValue, m_edition == Edition::QorRx5 && Control(2457).enabled && Ticked(2457));
}

void CSimSetting::MachineCheckRule()
{
    // Two steps: the tick of 2394 opens 2395, and the tick of 2395 then opens the first value.
    // With 2394 ticked and 2395 not, the box can be used but the edit stays grey.
    const bool offered =
        m_edition != Edition::Brenmo && !(m_edition == Edition::Kestal && !m_bMachineModel) && Ticked(2394);
    Enable(2395, offered);
    Enable(kFirstValue, offered && Ticked(2395));
}

void CSimSetting::CompensationRule()
{
    const bool on = Ticked(1125);
    // Only 1126 loses its tick; 1948 and 1949 are greyed and keep theirs.
    if (!on)
        Untick(1126);
    Enable(1126, on), Enable(1948, on), Enable(1949, on);
}

BOOL CSimSetting::OnInitDialog()
{
    // The mask has to exist before the first Enable call, which consults it. The rules further
    // down read ticks, so they wait until the base class has filled the controls.
    ApplyEditionMask();
    for (const BitControls& entry : kBitControls)
        for (UINT control : entry.controls)
            if (control)
                Enable(control, true);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    CuttingRule(Ticked(1122));
    CompensationRule();
    StockCheckRule(Ticked(1127));
    MachineCheckRule();
    return result;
}

void CSimSetting::DoDataExchange(TxFormExchange& exchange)
{
    for (const OptionBox& box : kBoxes) {
        bool ticked = (m_dwOptions & box.bit) != 0;
        exchange.Check(box.id, ticked);
        // Runs in both directions: on loading it puts back the bit just read, on saving it takes
        // the new tick. Bits without a box, such as kToleranceBit, pass through untouched.
        m_dwOptions = ticked ? (m_dwOptions | box.bit) : (m_dwOptions & ~box.bit);
    }
    if (!exchange.Saving()) {
        m_strFirst = TxFormatValue(m_dFirst);
        m_strSecond = TxFormatValue(m_dSecond);
    }
    // Saving only brings back the texts; the numbers change in WriteValues, which must therefore
    // run after the exchange.
    exchange.Text(kFirstValue, m_strFirst);
    exchange.Text(kSecondValue, m_strSecond);
}

BOOL CSimSetting::WriteValues()
{
    // a value whose edit is disabled stands as it was loaded
    for (const auto& [id, text, value] : {std::tuple{kFirstValue, &m_strFirst, &m_dFirst},
                                          std::tuple{kSecondValue, &m_strSecond, &m_dSecond}})
        if (Control(id).enabled && !TxParseLeastValue(*text, *value)) {
            AfxMessageBox(kTextRefused, MB_ICONEXCLAMATION);
            return FALSE;
        }
    return TRUE;
}

void CSimSetting::FormClicked(UINT id)
{
    if (!Control(id).enabled)
        return;
    CTxPropertyPage::FormClicked(id);
    switch (id) {
    case 1122:
        if (!Ticked(1122)) {
            // The dependent ticks go with 1122. If the word held 0xC6, for 1122, 1123, 1127 and
            // 1128, unticking 1122 leaves none of these four bits.
            for (UINT cleared : {1123u, 1124u, 1127u, 1128u, 2312u, 2457u})
                Untick(cleared);
            StockCheckRule(false);
        }
        CuttingRule(Ticked(1122));
        break;
    case 1123:
        if (!Ticked(1123))
            Untick(1128);
        break;
    case 1125: CompensationRule(); break;
    case 1127:
        if (Ticked(1127)) {
            // 1127 cannot stand without 1122, so it ticks that box itself and then applies the
            // rule that a click on 1122 would have applied.
            Control(1122).checked = true;
            CuttingRule(true);
        } else {
            Untick(1128), Untick(1947);
        }
        StockCheckRule(Ticked(1127));
        break;
    case 1128:
        // The counterpart of case 1123: 1128 needs 1123, so ticking the one ticks the other, and
        // unticking 1123 unticks 1128.
        if (Ticked(1128))
            Control(1123).checked = true;
        break;
    case 2394:
    case 2395: MachineCheckRule(); break;
    case 2457: ProjectValueRule(); break;
    default: break;
    }
}

void CSimSetting::OnButton(UINT id)
{
    if (id != kToleranceButton)
        return;
    // The dialog works on its own copies, so Cancel leaves the page as it was.
    CTolerance dialog(m_dTolerance, (m_dwOptions & kToleranceBit) != 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_bUse) {
        m_dTolerance = dialog.m_dValue;
        m_dwOptions |= kToleranceBit;
    } else {
        // The value itself is kept, so the dialog shows it again when the resolution is switched
        // back on.
        m_dwOptions &= ~kToleranceBit;
    }
    SetModified();
}

CTolerance::CTolerance(double value, bool use, CWnd* parent)
    : TxDynamic(IDD_STOCK_RESOLUTION, parent), m_dValue(value), m_bUse(use)
{
}

BOOL CTolerance::OnInitDialog()
{
    // The text must be ready before the base class call, since the exchange puts it into the edit.
    m_strValue = TxFormatValue(m_dValue);
    const BOOL result = CTxFormDialog::OnInitDialog();
    Control(kValue).enabled = m_bUse;
    return result;
}

void CTolerance::DoDataExchange(TxFormExchange& exchange)
{
    exchange.Check(kUse, m_bUse);
    exchange.Text(kValue, m_strValue);
}

void CTolerance::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kUse)
        Control(kValue).enabled = Control(kUse).checked;
}

void CTolerance::OnOK()
{
    UpdateData(true);
    // Starts from the old value, so with the box unticked the text is not parsed and the old value
    // stands.
    double value = m_dValue;
    if (m_bUse && !TxParseLeastValue(m_strValue, value)) {
        AfxMessageBox(kTextRefused, MB_ICONEXCLAMATION);
        return;
    }
    m_dValue = value;
    EndDialog(IDOK);
}
