// The display page.
#include "options/options_show_page.h"

#include "settings/env_file.h"
#include "options/option_bit_boxes.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "app/txshell_app.h"
#include "gui_engine_views.h"
#include "string_table.h"

namespace {

// Turns the engine's show word and the option record's new-view word into ticks and back.
// LoadParams takes the show word, and OnInitDialog works out which bits the edition may change
// before the boxes are filled. DoDataExchange rebuilds the word from the ticks, and SaveParams
// hands it back with the mask of bits to apply. The new-view word goes another way: WriteValues
// puts it straight into the option record and the settings file.
constexpr UINT kTextPage = 20631, kTextSimulationView = 1147, kTextToolForm = 20117, kTextNewViews = 2499;
constexpr UINT kSecondToolForm = 2413, kThirdToolForm = 2414;
constexpr DWORD kFineArcsBit = kArcSegmentationMedium, kFinestArcsBit = kArcSegmentationBits & ~kArcSegmentationMedium;
constexpr DWORD kToolFormBits[] = {kDrawToolShaded, kDrawToolWireFrame, kDrawToolTransparent};

// The boxes of the show word besides the arc steps and the tool forms.
constexpr TxBitBox kShowBoxes[] = {
    {CShowSetting::kWorks, kDrawShowWorks}, {1276, kDrawToolPath},       {1153, kDrawRapidMoves},
    {1154, kDrawCuttingPoints},             {1155, kDrawWorkCoordinates}, {2202, kDrawStockSections},
    {CShowSetting::kJigs, kDrawShowJigs},   {2410, kDrawShowTool},        {1900, kDrawShowHolder},
    {2411, kDrawShowAttachments},
};

// The boxes of what a new view starts with, and the editions whose boxes are taken at OK.
struct NewViewBox {
    UINT id;
    DWORD bit;
    enum Taken { Always, QorOnly, QorOrRx5 } taken;
};
constexpr NewViewBox kNewViewBoxes[] = {
    {CShowSetting::kNewViewShaded, 0x1, NewViewBox::Always},
    {CShowSetting::kNewViewRevolved, 0x2, NewViewBox::QorOnly},
    {CShowSetting::kNewViewFine, 0x8, NewViewBox::QorOrRx5},
    {2502, 0x40, NewViewBox::Always},
    {2503, 0x20, NewViewBox::Always},
};

#include "options/options_show_page.txres.inc"

} // namespace

CShowSetting::CShowSetting(DWORD edition, bool machineModel)
    : TxDynamic(IDD_OPTIONS_DISPLAY), m_dwEdition(edition & kEditionMask), m_bMachineModel(machineModel)
{
}

bool CShowSetting::Pelmor() const { return m_dwEdition == kEditionPelmor; }
bool CShowSetting::Qor() const { return m_dwEdition == kEditionQor; }
bool CShowSetting::QorOrRx5() const { return m_dwEdition == kEditionQor || m_dwEdition == kEditionRx5; }

void CShowSetting::LoadParams(const tagGUIPackParams& block) { m_dwShow = static_cast<DWORD>(GuiSimSwitches{block}.bits()); }

void CShowSetting::SaveParams(tagGUIPackParams& block) const
{
    const GuiSimSwitches sw{block};
    sw.bits() = static_cast<int32_t>(m_dwShow);
    // Mask bits already set in the block stay set.
    sw.mask() = static_cast<int32_t>(static_cast<DWORD>(sw.mask()) | m_dwValid);
}

BOOL CShowSetting::OnInitDialog()
{
    m_dwValid = 0xFFFFFFFF & ~kHiddenBits;
    // Brenmo never gets the jigs box, and Kestal gets it only with a machine model loaded. A
    // refused box also loses its bit in the mask.
    const bool jigsOffered = m_dwEdition != kEditionBrenmo && !(m_dwEdition == kEditionKestal && !m_bMachineModel);
    Control(kJigs).enabled = jigsOffered;
    if (!jigsOffered)
        m_dwValid &= ~kDrawShowJigs;
    if (!Pelmor())
        m_dwValid &= ~kFinestArcsBit;
    Control(kNewViewFine).enabled = QorOrRx5();
    Control(2202).enabled = Qor();
    Control(kNewViewRevolved).enabled = Qor();
    if (!Qor())
        m_dwValid &= ~kDrawStockSections;
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // Reads the fine box's tick, so it has to follow the base class call that fills the controls.
    FinestArcsRule();
    return result;
}

// Greys the finest box without unticking it; TickedWord ignores its tick while the fine box is
// off.
void CShowSetting::FinestArcsRule() { Control(kFinestArcs).enabled = Pelmor() && Control(kFineArcs).checked; }

void CShowSetting::DoDataExchange(TxFormExchange& exchange)
{
    if (exchange.Saving()) {
        // The hidden bits have no box, so they come from the loaded word; the ticks alone would
        // drop them.
        m_dwShow = (m_dwShow & kHiddenBits) | TickedWord();
        return;
    }
    const bool fine = (m_dwShow & kFineArcsBit) != 0;
    Control(kFineArcs).checked = fine;
    Control(kFinestArcs).checked = fine && (m_dwShow & kFinestArcsBit);
    for (const TxBitBox& box : kShowBoxes)
        Control(box.id).checked = (m_dwShow & box.bit) != 0;
    // The first bit found wins, and a word with none of the three shows the third form.
    int form = (m_dwShow & kToolFormBits[0]) ? 0 : (m_dwShow & kToolFormBits[1]) ? 1 : 2;
    exchange.Radio(kFirstToolForm, form);
    const DWORD newViews = Options().defaultViewShowFlags;
    for (const NewViewBox& box : kNewViewBoxes) {
        // Must agree with the test in WriteValues: a box outside its edition shows no tick even
        // when its bit is set, so taking it there would clear the stored bit.
        const bool shown = box.taken == NewViewBox::Always || (box.taken == NewViewBox::QorOnly ? Qor() : QorOrRx5());
        Control(box.id).checked = shown && (newViews & box.bit);
    }
}

DWORD CShowSetting::TickedWord()
{
    DWORD word = 0;
    if (Control(kFineArcs).checked)
        word |= kFineArcsBit | (Control(kFinestArcs).checked ? kFinestArcsBit : 0);
    for (const TxBitBox& box : kShowBoxes)
        if (Control(box.id).checked)
            word |= box.bit;
    int form = -1;
    TxFormExchange reading(*this, true);
    reading.Radio(kFirstToolForm, form);
    if (form >= 0 && form < 3)
        word |= kToolFormBits[form];
    return word;
}

BOOL CShowSetting::WriteValues()
{
    // A reference into the live option record. Bits of boxes not taken survive: outside Qor and
    // Rx5, 0x0B with no box ticked becomes 0x0A, because 0x2 and 0x8 are passed over.
    DWORD& newViews = Options().defaultViewShowFlags;
    for (const NewViewBox& box : kNewViewBoxes) {
        const bool taken = box.taken == NewViewBox::Always || (box.taken == NewViewBox::QorOnly ? Qor() : QorOrRx5());
        if (taken)
            newViews = Control(box.id).checked ? (newViews | box.bit) : (newViews & ~box.bit);
    }
    CEnvFile().SaveGroup(
        [](CEnvGroupWriter& writer) { TxWriteOptionGroup(writer, TxOptionGroup::View, 0, Options()); });
    m_bWritten = true;
    return TRUE;
}

void CShowSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    if (id == kFineArcs)
        FinestArcsRule();
}
