// The ruler's window as a form: the three ways its four quadrants are drawn, the view and pick buttons, the step
// buttons with their step, and the settings as edits grouped as the engine takes them.
#include "viewtools/ruler_dlg.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <utility>

#include "gui_measure.h"
#include "gui_measure_views.h"
#include "gui_pick.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/work_pos_select.h"

namespace {

using R = CRuler;

constexpr UINT kTextClose = 20209;
// Texts of the ruler (its own range).
constexpr UINT kTextTitle = 31150, kTextModeTicks = 31151, kTextModeLine = 31152, kTextModeAll = 31153,
               kTextStraight = 31154, kTextPick = 31155, kTextLeft = 31156, kTextRight = 31157, kTextAhead = 31158,
               kTextBack = 31159, kTextLonger = 31160, kTextShorter = 31161, kTextStep = 31162,
               kTextFirstLong = 31163, kTextFirstShort = 31164, kTextSecondLong = 31165, kTextSecondShort = 31166,
               kTextOriginX = 31167, kTextOriginY = 31168, kTextOriginZ = 31169, kTextDirI = 31170,
               kTextDirJ = 31171, kTextDirK = 31172, kTextLength = 31173, kTextMenu = 31174, kTextColour = 31175,
               kTextAlongZ = 31176, kTextAlongY = 31177, kTextAlongX = 31178, kTextScale = 31179;

#include "viewtools/ruler_dlg.txres.inc"

// The switch patterns of the three modes: each quadrant square (0) or polar (1),
// the two ahead (the Across + side) first.
constexpr int32_t kPatterns[3][4] = {{1, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}};
// Runs parallel to kPatterns: index m here names the button whose switches are kPatterns[m], so
// both tables must be reordered together.
constexpr UINT kModes[3] = {R::kModeHalfPolar, R::kModeSquare, R::kModePolar};
// The four tick edits in order, and the slots of the copy they show.
constexpr int kTickSlots[4] = {1, 0, 3, 2};

// A colour word: red, green or blue as the bits of a 32-bit float from 0 to 1.
int32_t colourWord(unsigned byte)
{
    // Copying the bits keeps the float intact inside an integer slot; a numeric cast would cut it
    // to 0 or 1. Byte 255 becomes 1.0f, stored as 0x3F800000.
    const float f = static_cast<float>(byte) / 255.0f;
    int32_t word = 0;
    std::memcpy(&word, &f, sizeof word);
    return word;
}

unsigned colourByte(int32_t word)
{
    float f = 0;
    std::memcpy(&f, &word, sizeof f);
    // Written as a negation so that a NaN, which fails every comparison, gives 0 just as zero and
    // negative values do.
    if (!(f > 0))
        return 0;
    // Values of 1 and above are held at 255, and the rest round to nearest: 0.5 gives 127.5, which
    // becomes 128.
    return f >= 1 ? 255u : static_cast<unsigned>(std::lround(f * 255));
}

} // namespace

// Fills two lists in step, so an entry's index finds both its text and its command. The point
// sources use their command number as the text id too, while the directions take their words from
// separate ids.
CRulerMenuProp::CRulerMenuProp()
{
    for (UINT command : {kZeroPoint, kWorkCoordinate, kStockPoint}) {
        m_commands.push_back(command);
        m_texts.push_back(TxLoadString(command));
    }
    const std::pair<UINT, UINT> directions[] = {{kAlongZ, kTextAlongZ}, {kAlongY, kTextAlongY}, {kAlongX, kTextAlongX}};
    for (const auto& [command, words] : directions) {
        m_commands.push_back(command);
        m_texts.push_back(TxLoadString(words));
    }
}

UINT CRulerMenuProp::Command(int index) const
{
    // The 0 for a bad index matches no case in CRuler::OnMenu, so such a choice ends there without
    // sending anything.
    return index >= 0 && index < static_cast<int>(m_commands.size()) ? m_commands[static_cast<size_t>(index)] : 0;
}

CRuler::CRuler(TxViewToolServices services, std::function<void(bool)> setPickMode, std::function<void()> ended,
               std::function<long()> activeView, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services)), m_setPickMode(std::move(setPickMode)),
      m_ended(std::move(ended)), m_activeView(std::move(activeView)), m_settings(std::make_unique<tagGUIPackParams>())
{
}

CRuler::~CRuler()
{
    // OnCancel ends the engine's ruler itself and clears the flag, so this covers only a window
    // destroyed without being cancelled.
    if (m_bRulerOn)
        guiTermRuler();
}

std::wstring CRuler::FormCancelText() { return TxLoadString(kTextClose); }

BOOL CRuler::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    guiInitRuler();
    m_bRulerOn = true;
    guiGetRulerInfo(m_settings.get());
    // Polar is the fallback: switches that match neither of the first two patterns also show as
    // polar, though the engine keeps its own values until a mode is clicked.
    int mode = 2;
    for (int m = 0; m < 2; ++m)
        if (std::equal(kPatterns[m], kPatterns[m] + 4, m_settings->ints))
            mode = m;
    for (int m = 0; m < 3; ++m)
        Control(kModes[m]).checked = m == mode;
    wchar_t step[32];
    std::swprintf(step, std::size(step), L"%.1lf", 10.0);
    Control(kStep).text = step;
    Control(kMenu).items = m_menu.Texts();
    ShowSettings();
    if (m_services.redrawViews)
        m_services.redrawViews();
    return TRUE;
}

void CRuler::ShowPoint(UINT firstId, const txpos& point)
{
    Control(firstId).text = TxViewToolNumber(m_services, point.x);
    Control(firstId + 1).text = TxViewToolNumber(m_services, point.y);
    Control(firstId + 2).text = TxViewToolNumber(m_services, point.z);
}

txpos CRuler::ReadPoint(UINT firstId)
{
    // Relies on the three edits having consecutive ids, as ShowPoint does: kOrigin covers 3210 to
    // 3212 and kDirection 3213 to 3215. The numbers come from the text shown, not from the
    // settings copy.
    return {TxLeadingNumber(Control(firstId).text), TxLeadingNumber(Control(firstId + 1).text),
            TxLeadingNumber(Control(firstId + 2).text)};
}

void CRuler::ShowTicks()
{
    const GuiRuler ruler{std::as_const(*m_settings)};
    for (int i = 0; i < 4; ++i) {
        wchar_t tick[32];
        // The cast drops the fraction, so a spacing of 12.5 shows as 12. ApplySettings compares
        // against the same truncation, and the two must stay alike.
        std::swprintf(tick, std::size(tick), L"%ld", static_cast<long>(ruler.tick(kTickSlots[i])));
        Control(kTicks + static_cast<UINT>(i)).text = tick;
    }
}

void CRuler::ShowLength()
{
    Control(kLength).text = TxViewToolNumber(m_services, GuiRuler{std::as_const(*m_settings)}.length());
}

void CRuler::ShowSettings()
{
    const GuiRuler ruler{std::as_const(*m_settings)};
    ShowTicks();
    ShowPoint(kOrigin, {ruler.origin(0), ruler.origin(1), ruler.origin(2)});
    ShowPoint(kDirection, {ruler.direction(0), ruler.direction(1), ruler.direction(2)});
    ShowLength();
    // A COLORREF holds red in its low byte, then green, then blue: 1, 0.5 and 0 give 255, 128 and
    // 0, packed as 0x0080FF.
    Control(kColour).color = colourByte(ruler.colour(0)) | (colourByte(ruler.colour(1)) << 8) | (colourByte(ruler.colour(2)) << 16);
}

double CRuler::Step() { return TxLeadingNumber(Control(kStep).text); }

// Moves one group from the controls into the copy, marks it in groups(), sends the copy and reads
// it back. Callers change the controls first, because the values are taken from there. An unknown
// group returns before anything is sent.
void CRuler::ApplySettings(int group)
{
    const GuiRuler ruler{*m_settings};
    switch (group) {
    case kGroupSwitches:
        // Expects one checked mode, which OnInitDialog and FormClicked arrange. The copy writes
        // four values starting at scale(0), so those four must lie next to each other.
        for (int m = 0; m < 3; ++m)
            if (Control(kModes[m]).checked)
                std::copy(kPatterns[m], kPatterns[m] + 4, &ruler.scale(0));
        break;
    case kGroupTicks:
        // the edits show whole numbers: a pitch the length made fractional stays as it is
        // until its edit shows another number
        for (int i = 0; i < 4; ++i) {
            double& tick = ruler.tick(kTickSlots[i]);
            const auto typed = static_cast<double>(TxLeadingWholeNumber(Control(kTicks + static_cast<UINT>(i)).text));
            // With 12.5 stored and 12 shown, reading 12 leaves 12.5 alone, while 13 replaces it.
            // Without the test, editing one spacing would cut the fractions off the other three.
            if (typed != std::trunc(tick))
                tick = typed;
        }
        break;
    case kGroupPlace: {
        // All seven edits of the group are read at each send, so a change to one carries the
        // others along as they are shown.
        const txpos o = ReadPoint(kOrigin), d = ReadPoint(kDirection);
        ruler.origin(0) = o.x, ruler.origin(1) = o.y, ruler.origin(2) = o.z;
        ruler.direction(0) = d.x, ruler.direction(1) = d.y, ruler.direction(2) = d.z;
        ruler.length() = TxLeadingNumber(Control(kLength).text);
        break;
    }
    case kGroupColour: {
        const COLORREF c = Control(kColour).color;
        ruler.colour(0) = colourWord(c & 0xFF);
        ruler.colour(1) = colourWord((c >> 8) & 0xFF);
        ruler.colour(2) = colourWord((c >> 16) & 0xFF);
        break;
    }
    default: return;
    }
    ruler.groups() = static_cast<int16_t>(group);
    guiSetRulerInfo(m_settings.get());
    // the length and the coarse pitch are one setting: show the one the engine derived
    guiGetRulerInfo(m_settings.get());
    // Only the other side of the linked pair is rewritten. After a place change the length edit
    // keeps its text, and OnButton calls ShowLength itself where it wants the engine's value.
    if (group == kGroupPlace)
        ShowTicks();
    else if (group == kGroupTicks)
        ShowLength();
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CRuler::MoveOrigin(const txpos& offset)
{
    txpos moved = offset;
    // Converts the offset in place from the ruler's axes; a nonzero result leaves the origin
    // untouched and sends nothing. The converted offset is then added to the origin read from the
    // edits.
    if (guiConvertPosRuler(&moved) != 0)
        return;
    const txpos o = ReadPoint(kOrigin);
    ShowPoint(kOrigin, {o.x + moved.x, o.y + moved.y, o.z + moved.z});
    ApplySettings(kGroupPlace);
}

void CRuler::OnButton(UINT id)
{
    const double s = Step();
    switch (id) {
    case kLeft: MoveOrigin({-s, 0, 0}); break;
    case kRight: MoveOrigin({s, 0, 0}); break;
    case kAhead: MoveOrigin({0, s, 0}); break;
    case kBack: MoveOrigin({0, -s, 0}); break;
    case kLonger:
    case kShorter:
        // A length of 100 with a step of 10 becomes 110 or 90. The sum goes into the edit first
        // because ApplySettings reads it from there.
        Control(kLength).text = TxViewToolNumber(m_services, TxLeadingNumber(Control(kLength).text) + (id == kLonger ? s : -s));
        ApplySettings(kGroupPlace);
        ShowLength(); // a length of zero or less is refused
        break;
    case kStraight: {
        // Without a callback the view counts as -1, and a negative view skips the turn; the redraw
        // still runs.
        const long view = m_activeView ? m_activeView() : -1;
        if (view >= 0)
            guiStraightViewRuler(view);
        if (m_services.redrawViews)
            m_services.redrawViews();
        break;
    }
    default: break;
    }
}

void CRuler::OnMenu(UINT id, int item)
{
    if (id != kMenu)
        return;
    // Each entry fills only the origin or the direction edits, then shares the one send at the
    // end. A cancelled chooser returns early, leaving edits and engine as they were.
    switch (m_menu.Command(item)) {
    case CRulerMenuProp::kZeroPoint: ShowPoint(kOrigin, {0, 0, 0}); break;
    case CRulerMenuProp::kWorkCoordinate: {
        CWCoordSelect chooser;
        if (chooser.DoModal() != IDOK)
            return;
        ShowPoint(kOrigin, chooser.m_vPos);
        break;
    }
    case CRulerMenuProp::kStockPoint: {
        CWorkPosSelect chooser;
        if (chooser.DoModal() != IDOK)
            return;
        ShowPoint(kOrigin, chooser.m_result);
        break;
    }
    case CRulerMenuProp::kAlongZ: ShowPoint(kDirection, {0, 0, 1}); break;
    case CRulerMenuProp::kAlongY: ShowPoint(kDirection, {0, 1, 0}); break;
    case CRulerMenuProp::kAlongX: ShowPoint(kDirection, {1, 0, 0}); break;
    default: return;
    }
    ApplySettings(kGroupPlace);
}

void CRuler::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kModeHalfPolar || id == kModeSquare || id == kModePolar) {
        // Makes the three buttons exclusive before the send, since ApplySettings looks for the
        // checked one.
        for (UINT mode : kModes)
            Control(mode).checked = mode == id;
        ApplySettings(kGroupSwitches);
    } else if (id == kPick && m_setPickMode) {
        m_setPickMode(Control(kPick).checked);
    }
}

void CRuler::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // The second range runs from 3210 to 3216, taking in origin, direction and length. The step
    // edit lies outside both ranges, so typing there sends nothing; Step reads it at the next
    // button press.
    if (id >= kTicks && id < kTicks + 4)
        ApplySettings(kGroupTicks);
    else if (id >= kOrigin && id <= kLength)
        ApplySettings(kGroupPlace);
}

void CRuler::FormColored(UINT id, COLORREF color)
{
    CTxFormDialog::FormColored(id, color);
    if (id == kColour)
        ApplySettings(kGroupColour);
}

void CRuler::TakePickedPoint()
{
    auto picked = std::make_unique<tagGUIPackParams>();
    const GuiRulerPick pick{*picked};
    const GuiPackCounts count{*picked};
    // One point replaces the origin alone, and exactly two also bring a direction from the normal.
    // A failed or empty pick leaves the edits as they are, but the pick mode is still ended below.
    if (guiPickedRuler(picked.get()) == 0 && count.points() >= 1) {
        ShowPoint(kOrigin, {pick.point(0), pick.point(1), pick.point(2)});
        if (count.points() == 2)
            ShowPoint(kDirection, {pick.normal(0), pick.normal(1), pick.normal(2)});
    }
    if (m_setPickMode)
        m_setPickMode(false);
    ShowStatesAgain();
}

void CRuler::SetPickPressed(bool pressed)
{
    // Sets only the button's state and does not call m_setPickMode, so the frame can report a mode
    // change without setting off another.
    Control(kPick).checked = pressed;
    ShowStatesAgain();
}

void CRuler::OnCancel()
{
    // Stays set through the callbacks below, so code they reach can tell through ClosingItself
    // that this handler is still running.
    m_bClosingItself = true;
    if (Control(kPick).checked && m_setPickMode)
        m_setPickMode(false);
    if (!IsEnded())
        EndDialog(IDCANCEL);
    guiTermRuler();
    // Cleared right after the engine's ruler ends, so the destructor does not end it a second
    // time.
    m_bRulerOn = false;
    // The callback must leave this object alive, because m_services and m_bClosingItself are still
    // used after it returns. The redraw comes after guiTermRuler so that the views are drawn with
    // the ruler already ended.
    if (m_ended)
        m_ended();
    if (m_services.redrawViews)
        m_services.redrawViews();
    m_bClosingItself = false;
}
