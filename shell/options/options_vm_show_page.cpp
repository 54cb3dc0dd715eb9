// The machine-model drawing page.
#include "options/options_vm_show_page.h"

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "options/option_bit_boxes.h"
#include "settings/option_record.h"
#include "gui_vm.h"
#include "gui_vm_views.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

// The page's caption is the display category's text.
constexpr UINT kTextPage = IDS_OPTIONS_DISPLAY, kTextHeading = 20622, kTextCollisionColour = 20461, kTextStrokeColour = 20462,
               kTextAutomatic = 20463, kTextToolAtSpindle = 20691;
// The bit no box carries that OK keeps as loaded; the bits of the boxes.
constexpr DWORD kKeptBit = 0x1;
// Loading, saving and the mask in WriteValues all go by this table, so a bit without a row here is
// dropped at OK, apart from kKeptBit.
constexpr TxBitBox kRenderBoxes[] = {
    {CVmShowSetting::kWorldAxes, 0x10},
    {CVmShowSetting::kMachineAxes, 0x8},
    {CVmShowSetting::kComponentAxes, 0x2},
    {CVmShowSetting::kSetUpLabels, 0x20},
};

#include "options/options_vm_show_page.txres.inc"

// Takes a pointer to the first of three consecutive components: red, green, blue.
COLORREF colourOf(const int16_t* rgb) { return RGB(rgb[0], rgb[1], rgb[2]); }

void putColour(COLORREF colour, int16_t* rgb)
{
    rgb[0] = GetRValue(colour);
    rgb[1] = GetGValue(colour);
    rgb[2] = GetBValue(colour);
}

// Red is shown as the automatic entry, which stands for red.
COLORREF shown(COLORREF colour) { return colour == CVmShowSetting::kRed ? TxOptionRecord::kNoColour : colour; }
// The inverse of shown, so red loaded from the engine and left alone goes back as red and the
// automatic marker never reaches the engine.
COLORREF stored(COLORREF colour) { return colour == TxOptionRecord::kNoColour ? CVmShowSetting::kRed : colour; }

} // namespace

CVmShowSetting::CVmShowSetting() : TxDynamic(IDD_OPTIONS_MACHINE_MODEL_SHOW) {}

BOOL CVmShowSetting::OnInitDialog()
{
    tagGUIPackParams block{};
    const GuiVmShow show{block};
    // The block is filled through its address, and the view made above then reads the values in
    // place.
    guiGetVmShowSetting(&block);
    m_dwRender = static_cast<DWORD>(show.options());
    m_bErrorEffect = show.errorHighlight() != 0;
    m_bToolAtSpindle = show.toolAtSpindle() != 0;
    m_collision = shown(colourOf(&show.collisionColour(0)));
    m_stroke = shown(colourOf(&show.strokeColour(0)));
    for (CTxColorButton* button : {&m_collisionButton, &m_strokeButton}) {
        button->EnableAutomaticButton(TxshellString(kTextAutomatic), kRed);
        std::wstring other;
        AfxLoadString(IDS_LIST_OTHER_COLORS, other);
        button->EnableOtherButton(other + L"...");
    }
    return CTxPropertyPage::OnInitDialog();
}

void CVmShowSetting::FormColored(UINT id, COLORREF colour)
{
    if ((id != kCollisionColour && id != kStrokeColour) || !IsShown(id) || !Control(id).enabled)
        return;
    // The page counts as modified only when the button reports that it took the choice.
    if (Button(id).TakeChoice(colour)) {
        Button(id).Show(Control(id));
        SetModified();
    }
}

void CVmShowSetting::FormPopup(UINT id, bool open)
{
    // Opening needs a visible, enabled button, but closing is accepted regardless, so a button
    // hidden or disabled meanwhile does not keep its open state.
    if ((id != kCollisionColour && id != kStrokeColour) || (open && (!IsShown(id) || !Control(id).enabled)))
        return;
    Button(id).FollowPopup(open);
    Button(id).Show(Control(id));
}

void CVmShowSetting::DoDataExchange(TxFormExchange& exchange)
{
    TxExchangeBitBoxes(exchange, kRenderBoxes, m_dwRender);
    exchange.Check(kErrorEffect, m_bErrorEffect);
    exchange.Check(kToolAtSpindle, m_bToolAtSpindle);
    // The colours live in the buttons while the page is open: loading puts them in and redraws the
    // controls, saving reads them back.
    for (const auto& [id, colour] : {std::pair{kCollisionColour, &m_collision}, std::pair{kStrokeColour, &m_stroke}}) {
        if (exchange.Saving()) {
            *colour = Button(id).GetColor();
        } else {
            Button(id).SetColor(*colour);
            Button(id).Show(Control(id));
        }
    }
}

BOOL CVmShowSetting::WriteValues()
{
    // The mask is built from the kept bit and the table's bits. A loaded 0x51 with the boxes
    // untouched gives 0x1 | 0x10 = 0x11, and 0x40 is dropped.
    DWORD render = m_dwRender & kKeptBit;
    for (const TxBitBox& box : kRenderBoxes)
        render |= m_dwRender & box.bit;
    tagGUIPackParams block{};
    const GuiVmShow show{block};
    Options().vmRenderFlags = render; // the menu ticks the same switches
    show.options() = static_cast<int32_t>(render);
    show.errorHighlight() = m_bErrorEffect ? 1 : 0;
    show.toolAtSpindle() = m_bToolAtSpindle ? 1 : 0;
    putColour(stored(m_collision), &show.collisionColour(0));
    putColour(stored(m_stroke), &show.strokeColour(0));
    // The engine must have the block before the save below, which is given no values from the
    // page.
    guiSetVmShowSetting(&block);
    CEnvFile().SaveMachineViewSettings();
    return TRUE;
}
