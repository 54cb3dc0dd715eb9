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

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Display"},
    {kTextSimulationView, L"The simulation view shows"},
    {CShowSetting::kFineArcs, L"Arcs drawn in fine steps"},
    {CShowSetting::kFinestArcs, L"Arcs drawn in the finest steps"},
    {CShowSetting::kWorks, L"Works"},
    {1276, L"Tool path"},
    {1153, L"Rapid moves of the tool path"},
    {1154, L"Cutting points of the tool path"},
    {1155, L"Work coordinate systems"},
    {2202, L"Stock sections"},
    {CShowSetting::kJigs, L"Jigs and chucks"},
    {kTextToolForm, L"Tools"},
    {2410, L"Tool"},
    {1900, L"Tool holder"},
    {2411, L"Tool numbers"},
    {CShowSetting::kFirstToolForm, L"As a solid"},
    {kSecondToolForm, L"As a wire frame"},
    {kThirdToolForm, L"As an outline"},
    {kTextNewViews, L"A new 3D view starts with"},
    {CShowSetting::kNewViewShaded, L"Shaded stock"},
    {CShowSetting::kNewViewRevolved, L"Turned stock revolved"},
    {CShowSetting::kNewViewFine, L"Fine stock"},
    {2502, L"Cutting moves of the tool path"},
    {2503, L"Rapid moves of the tool path"},
};

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {kTextSimulationView, K::Label, kTextSimulationView, 0, 0, 1, 2},
    {CShowSetting::kFineArcs, K::CheckBox, CShowSetting::kFineArcs, 1, 0},
    {CShowSetting::kFinestArcs, K::CheckBox, CShowSetting::kFinestArcs, 1, 1},
    {CShowSetting::kWorks, K::CheckBox, CShowSetting::kWorks, 2, 0},
    {CShowSetting::kJigs, K::CheckBox, CShowSetting::kJigs, 2, 1},
    {1276, K::CheckBox, 1276, 3, 0},
    {1153, K::CheckBox, 1153, 3, 1},
    {1154, K::CheckBox, 1154, 4, 0},
    {1155, K::CheckBox, 1155, 4, 1},
    {2202, K::CheckBox, 2202, 5, 0},
    {kTextToolForm, K::Label, kTextToolForm, 6, 0, 1, 2},
    {2410, K::CheckBox, 2410, 7, 0},
    {1900, K::CheckBox, 1900, 8, 0},
    {2411, K::CheckBox, 2411, 9, 0},
    // the tool's forms next to each other in the table: one group
    {CShowSetting::kFirstToolForm, K::RadioButton, CShowSetting::kFirstToolForm, 7, 1},
    {kSecondToolForm, K::RadioButton, kSecondToolForm, 8, 1},
    {kThirdToolForm, K::RadioButton, kThirdToolForm, 9, 1},
    {kTextNewViews, K::Label, kTextNewViews, 10, 0, 1, 2},
    {CShowSetting::kNewViewShaded, K::CheckBox, CShowSetting::kNewViewShaded, 11, 0},
    {CShowSetting::kNewViewRevolved, K::CheckBox, CShowSetting::kNewViewRevolved, 11, 1},
    {CShowSetting::kNewViewFine, K::CheckBox, CShowSetting::kNewViewFine, 12, 0},
    {2502, K::CheckBox, 2502, 12, 1},
    {2503, K::CheckBox, 2503, 13, 0},
};
const TxFormTables g_tables{kStrings, {{IDD_OPTIONS_DISPLAY, kTextPage, kItems}}};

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
    sw.mask() = static_cast<int32_t>(static_cast<DWORD>(sw.mask()) | m_dwValid);
}

BOOL CShowSetting::OnInitDialog()
{
    m_dwValid = 0xFFFFFFFF & ~kHiddenBits;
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
    FinestArcsRule();
    return result;
}

void CShowSetting::FinestArcsRule() { Control(kFinestArcs).enabled = Pelmor() && Control(kFineArcs).checked; }

void CShowSetting::DoDataExchange(TxFormExchange& exchange)
{
    if (exchange.Saving()) {
        m_dwShow = (m_dwShow & kHiddenBits) | TickedWord();
        return;
    }
    const bool fine = (m_dwShow & kFineArcsBit) != 0;
    Control(kFineArcs).checked = fine;
    Control(kFinestArcs).checked = fine && (m_dwShow & kFinestArcsBit);
    for (const TxBitBox& box : kShowBoxes)
        Control(box.id).checked = (m_dwShow & box.bit) != 0;
    int form = (m_dwShow & kToolFormBits[0]) ? 0 : (m_dwShow & kToolFormBits[1]) ? 1 : 2;
    exchange.Radio(kFirstToolForm, form);
    const DWORD newViews = Options().defaultViewShowFlags;
    for (const NewViewBox& box : kNewViewBoxes) {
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
