// The chuck shape dialog as a form: kind buttons and value rows for the chuck and its jaws.
#include "workdlg/chuck_jaw_shape_dlg.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "gui_messages.h"
#include "gui_view.h"
#include "foundation/shell_status.h"
#include "gui_work_views.h"
#include "string_table.h"
#include "workdlg/setup_format.h"
#include "workdlg/wrkjig_item_dlg.h"

namespace {

using D = CSelectChuckJawShape;
constexpr UINT kTextCaption = 718, kTextShape = 1451, kTextChuck = 20612, kTextJaws = 20621, kTextJawsOn = 2368,
               kTextBar = 20156, kTextBlockJaws = 20155, kTextOuterJaws = 20227, kTextInnerJaws = 20624,
               kTextFile = 20292, kTextFailed = 40000;

#include "workdlg/chuck_jaw_shape_dlg.txres.inc"

constexpr const wchar_t* kJawWidth = L"Width of a jaw";
constexpr const wchar_t* kJawCount = L"Number of jaws";
constexpr const wchar_t* kGrip = L"Diameter of the gripping face";
constexpr const wchar_t* kBack = L"Diameter of the jaw's back";
constexpr const wchar_t* kLength = L"Length";

// Each row gives the name, label, starting value, position among the block's doubles, and whether
// the value is a whole number. The kinds share positions: width at 0, diameters from 1, lengths
// from 5, the jaw count at 8. Positions 7 and 9 belong to the placement, so a new jaw value must
// not use them.
constexpr TxShapeValue kBarValues[] = {{L"D1", L"Diameter", 100.0, 1, false}, {L"L", kLength, 100.0, 5, false}};
constexpr TxShapeValue kBlockValues[] = {{L"W", kJawWidth, 10.0, 0, false}, {L"N", kJawCount, 3, 8, true},
                                         {L"D1", kGrip, 15.0, 1, false},    {L"D2", kBack, 35.0, 2, false},
                                         {L"L", kLength, 25.0, 5, false}};
constexpr TxShapeValue kSteppedValues[] = {{L"W", kJawWidth, 10.0, 0, false},
                                           {L"N", kJawCount, 3, 8, true},
                                           {L"D1", L"Diameter 1", 10.0, 1, false},
                                           {L"D2", L"Diameter 2", 25.0, 2, false},
                                           {L"D3", L"Diameter 3 (of the jaw's back)", 40.0, 3, false},
                                           {L"L1", L"Length 1", 10.0, 5, false},
                                           {L"L2", L"Length 2", 25.0, 6, false}};
constexpr TxShapeValue kDxfJawValues[] = {{L"W", kJawWidth, 10.0, 0, false}, {L"N", kJawCount, 3, 8, true}};
// Supplies only the texts of the placement rows. SetParams and PartBlock address positions 7 and 9
// by literal, so a change here has to be made there too.
constexpr TxShapeValue kPlacement[] = {{L"P", L"Position of the jaws along the chuck", 100.0, 7, false},
                                       {L"A", L"Turn of the jaws (degrees)", 0.0, 9, false}};

// A kind's place in this table is its number everywhere: it indexes m_chucks and is what
// m_nChuckKind holds. The bar chuck must stay first, because UpdatePreviewFacet reads the length
// from m_chucks[0]. A nonzero last field marks a kind that is built from a file.
constexpr TxChuckPartKind kChucks[] = {
    {2341, 16642, L"Bar chuck", kBarValues, 0},
    {2342, 17280, L"DXF", {}, 12},
    {2369, 17024, L"STL", {}, 8},
};
// The first entry is the kind selected while the jaws are off. A new kind also needs the literal 5
// in kItems raised, both in the array size and in the button loop, and its row must stay clear of
// the others in that column.
constexpr TxChuckPartKind kJaws[] = {
    {2343, 21765, L"Block jaws", kBlockValues, 0},
    {2344, 20743, L"Stepped jaws gripping outside", kSteppedValues, 0},
    {2345, 20999, L"Stepped jaws gripping inside", kSteppedValues, 0},
    {2346, 22144, L"DXF", kDxfJawValues, 12},
    {2370, 21634, L"STL", {}, 8},
};

// Chuck buttons and values on the left, the jaw kinds beside them, the jaws' values on the
// right, the preview below the chuck.
using K = TxFormKind;
constexpr auto kItems = [] {
    // The size is the sum of the groups added below, in the same order. Adding an item without
    // raising it indexes past the array, which the compiler rejects in a constant expression; a
    // size that is too large compiles and leaves empty items at the end.
    std::array<TxFormItem, 2 + 3 + 2 * 2 + 1 + 1 + 5 + 2 * D::kMaxValues + 1 + 2 * D::kPlacementValues + 1> items{};
    size_t n = 0;
    items[n++] = {D::kChuckLabel, K::Label, 0, 0, 0, 1, 2};
    items[n++] = {D::kJawsLabel, K::Label, 0, 0, 2, 1, 2};
    // A radio button's text id is its own control id; g_kindNamesAdded supplies the strings under
    // those ids.
    for (size_t b = 0; b < 3; ++b)
        items[n++] = {kChucks[b].button, K::RadioButton, kChucks[b].button, 1 + static_cast<int>(b), 0, 1, 2};
    for (size_t v = 0; v < 2; ++v) {
        items[n++] = {static_cast<UINT>(D::kChuckValueLabel + v), K::Label, 0, 4 + static_cast<int>(v), 0};
        items[n++] = {static_cast<UINT>(D::kChuckValue + v), K::Edit, 0, 4 + static_cast<int>(v), 1};
    }
    items[n++] = {D::kChuckFile, K::BrowseEdit, kTextFile, 7, 0, 1, 2}; // below the jaw kinds' column
    items[n++] = {D::kJawsOn, K::CheckBox, kTextJawsOn, 1, 2, 1, 2};
    for (size_t b = 0; b < 5; ++b)
        items[n++] = {kJaws[b].button, K::RadioButton, kJaws[b].button, 2 + static_cast<int>(b), 2, 1, 2};
    // Value rows begin at row 1 and the jaw file sits on row 8, so there is room for seven values,
    // as many as the stepped jaws use.
    for (size_t v = 0; v < D::kMaxValues; ++v) {
        items[n++] = {static_cast<UINT>(D::kJawValueLabel + v), K::Label, 0, 1 + static_cast<int>(v), 4};
        items[n++] = {static_cast<UINT>(D::kJawValue + v), K::Edit, 0, 1 + static_cast<int>(v), 5};
    }
    items[n++] = {D::kJawFile, K::BrowseEdit, kTextFile, 8, 4, 1, 2};
    for (size_t v = 0; v < D::kPlacementValues; ++v) {
        items[n++] = {static_cast<UINT>(D::kPlaceLabel + v), K::Label, 0, 9 + static_cast<int>(v), 4};
        items[n++] = {static_cast<UINT>(D::kPlaceValue + v), K::Edit, 0, 9 + static_cast<int>(v), 5};
    }
    items[n++] = {D::kPreview, K::Preview, 0, 8, 0, 4, 4};
    return items;
}();
const TxFormTables g_tables{{}, {{D::IDD, kTextCaption, kItems}}};

// Runs during static initialisation, so the names are registered before a dialog can ask for them.
// The flag exists only to trigger the call.
[[maybe_unused]] const bool g_kindNamesAdded = [] {
    static std::vector<TxStringEntry> names;
    for (const auto& k : kChucks)
        names.push_back({k.button, k.name});
    for (const auto& k : kJaws)
        names.push_back({k.button, k.name});
    AfxAddStrings(names);
    return true;
}();

// Turns an engine shape code into a table index. Callers test the result for >= 0, so an unknown
// code counts as no kind.
template <size_t N>
int indexOfCode(const TxChuckPartKind (&kinds)[N], int32_t code)
{
    for (size_t i = 0; i < N; ++i)
        if (kinds[i].code == code)
            return static_cast<int>(i);
    return kShellNoIndex;
}

std::wstring fileOf(const tagGUIPackParams& block)
{
    const GuiPackShape shape{block};
    return std::wstring(shape.file(), wcsnlen(shape.file(), kGuiPathChars));
}

// Strips trailing blanks from the loaded string, because the callers put a bracket directly after
// it.
std::wstring groupName(UINT group)
{
    std::wstring name = TxLoadString(group);
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    return name;
}

std::wstring groupLabel(UINT group) { return TxLoadString(kTextShape) + L" (" + groupName(group) + L")"; }

} // namespace

std::span<const TxChuckPartKind> CSelectChuckJawShape::ChuckKinds() { return kChucks; }
std::span<const TxChuckPartKind> CSelectChuckJawShape::JawKinds() { return kJaws; }

// Covers a dialog destroyed without OnOK or OnCancel; after either of them this is a repeated
// Term.
CSelectChuckJawShape::~CSelectChuckJawShape() { m_preview.Term(); }

// Copies only the positions the kind names and leaves the rest of the part alone. Whole numbers
// are truncated, so a jaw count of 3.7 becomes 3. The counts are not checked here; SetParams does
// that first with fits.
void CSelectChuckJawShape::Fill(PartState& part, const TxChuckPartKind& kind, const tagGUIPackParams& block)
{
    const GuiPackShape shape{block};
    for (const TxShapeValue& v : kind.values)
        part.values[v.index] = v.integer ? static_cast<double>(static_cast<long>(shape.value(v.index))) : shape.value(v.index);
    if (kind.fileKind)
        part.file = fileOf(block);
}

// Loads both blocks into the dialog's state and shows them. Values of kinds the blocks don't name
// go back to their starting values, so earlier edits are dropped.
int CSelectChuckJawShape::SetParams(const tagGUIPackParams* chuck, const tagGUIPackParams* jaws)
{
    if (!chuck || !jaws)
        return kShellFailed;
    const GuiPackCounts jawCount{*jaws};
    const GuiPackShape chuckShape{*chuck};
    const GuiPackShape jawShape{*jaws};
    // every kind starts from its own values; the blocks then fill the kinds they name
    for (size_t k = 0; k < std::size(kChucks); ++k) {
        m_chucks[k] = {};
        for (const TxShapeValue& v : kChucks[k].values)
            m_chucks[k].values[v.index] = v.initial;
    }
    for (size_t k = 0; k < std::size(kJaws); ++k) {
        m_jaws[k] = {};
        for (const TxShapeValue& v : kJaws[k].values)
            m_jaws[k].values[v.index] = v.initial;
    }
    // A block fits when it declares enough doubles to cover the kind's highest position, plus a
    // path for file kinds. Block jaws use position 8 for the count, so they need at least 9
    // doubles.
    const auto fits = [](const TxChuckPartKind& kind, const tagGUIPackParams& block) {
        const GuiPackCounts count{block};
        for (const TxShapeValue& v : kind.values)
            if (v.index >= count.dbls())
                return false;
        return !kind.fileKind || count.paths() >= 1;
    };
    // An unknown chuck code is not an error: the kind chosen before stays selected, with its
    // starting values.
    const int chuckKind = indexOfCode(kChucks, chuckShape.code());
    if (chuckKind >= 0) {
        if (!fits(kChucks[chuckKind], *chuck))
            return kShellFailed;
        Fill(m_chucks[chuckKind], kChucks[chuckKind], *chuck);
        m_nChuckKind = chuckKind;
    }
    // Code 0 is how GetParams writes "no jaws"; an unknown code is treated the same way.
    const int jawKind = jawShape.code() != 0 ? indexOfCode(kJaws, jawShape.code()) : kShellNoIndex;
    m_bJawsOn = jawKind >= 0;
    // Keeps the index valid even with the jaws off, since ShowJaws, PartBlock and GetParams look
    // the kind up regardless.
    m_nJawKind = 0;
    if (jawKind >= 0) {
        // The turn of the jaws is at position 9, so jaws need at least 10 doubles, one more than
        // their own values require.
        if (!fits(kJaws[jawKind], *jaws) || jawCount.dbls() <= 9)
            return kShellFailed;
        Fill(m_jaws[jawKind], kJaws[jawKind], *jaws);
        m_place[0] = jawShape.value(7);
        m_place[1] = jawShape.value(9);
        m_nJawKind = jawKind;
    }
    ShowChuck();
    ShowJaws();
    return 0;
}

// Builds the engine's block for the selected kind, slot 0 being the chuck and slot 1 the jaws. The
// preview and GetParams both use it, so what is handed on has the same form as what was previewed.
tagGUIPackParams CSelectChuckJawShape::PartBlock(int slot) const
{
    const TxChuckPartKind& kind = slot == 0 ? kChucks[m_nChuckKind] : kJaws[m_nJawKind];
    const PartState& part = slot == 0 ? m_chucks[m_nChuckKind] : m_jaws[m_nJawKind];
    tagGUIPackParams block{};
    const GuiPackCounts count{block};
    const GuiPackShape shape{block};
    count.ints() = 1;
    // Declares all the shape's doubles, not just the ones the kind uses; those it doesn't use stay
    // zero.
    count.dbls() = kWrkShapeDims;
    shape.code() = kind.code;
    for (const TxShapeValue& v : kind.values)
        shape.value(v.index) = part.values[v.index];
    if (kind.fileKind) {
        TxCopyToField(part.file, shape.file(), kGuiPathChars);
        count.paths() = 1;
    }
    if (slot == 1) {
        shape.value(7) = m_place[0];
        shape.value(9) = m_place[1];
    }
    return block;
}

// Whether a shape can be handed on depends on its last preview build, recorded in the two failure
// flags; a jaw failure counts only while the jaws are on. The checks come before any write, so a
// refusal leaves both blocks unchanged.
int CSelectChuckJawShape::GetParams(tagGUIPackParams* chuck, tagGUIPackParams* jaws) const
{
    if (!chuck || !jaws || m_bChuckFailed || (m_bJawsOn && m_bJawFailed))
        return kShellFailed;
    const GuiPackCounts chuckCount{*chuck};
    const GuiPackCounts jawCount{*jaws};
    const GuiPackShape chuckShape{*chuck};
    *chuck = PartBlock(0);
    // names the jaw kind even without jaws, as the chuck's summary
    const std::wstring text = groupName(kTextChuck) + L" (" + kChucks[m_nChuckKind].name + L") / " +
                              groupName(kTextJaws) + L" (" + kJaws[m_nJawKind].name + L")";
    // Must follow the assignment of the whole chuck block, which would otherwise overwrite the
    // text.
    TxCopyToField(text, chuckShape.kindName(), kGuiTextChars);
    chuckCount.texts() = 1;
    if (m_bJawsOn) {
        *jaws = PartBlock(1);
    } else {
        *jaws = tagGUIPackParams{};
        // A zeroed block with one integer declared carries code 0, which SetParams reads back as
        // jaws off.
        jawCount.ints() = 1;
    }
    return 0;
}

BOOL CSelectChuckJawShape::OnInitDialog()
{
    Control(kChuckLabel).text = groupLabel(kTextChuck);
    Control(kJawsLabel).text = groupLabel(kTextJaws);
    static const tagGUIPackParams kNone{};
    // Without a block from the opener an all-zero one is used: its chuck code matches no kind and
    // its jaw code means off. The result is ignored, so a block that doesn't fit doesn't stop the
    // dialog from opening.
    SetParams(m_pChuckBlock ? m_pChuckBlock : &kNone, m_pJawBlock ? m_pJawBlock : &kNone);
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // Has to come before the facets are built, as they need the preview's id. A failure here is
    // reported but the dialog still opens.
    if (m_preview.Init(kPreviewKind) != 0 && m_showErrors)
        m_showErrors();
    TurnToLathePlane();
    // The chuck is built before the jaws, because the jaws' position may be measured from the
    // chuck's facet.
    UpdatePreviewFacet(0);
    UpdatePreviewFacet(1);
    return shown;
}

void CSelectChuckJawShape::TurnToLathePlane()
{
    if (m_bLathe && m_preview.PreviewId() >= 0)
        guiSetPlaneTxView(m_preview.PreviewId(), guiGetLatheMchPlane());
}

// Redraws the chuck's controls from the stored state, so the state has to be updated before this
// is called. Rows the selected kind doesn't use are disabled and blanked.
void CSelectChuckJawShape::ShowChuck()
{
    const TxChuckPartKind& kind = kChucks[m_nChuckKind];
    for (size_t b = 0; b < std::size(kChucks); ++b)
        Control(kChucks[b].button).checked = static_cast<int>(b) == m_nChuckKind;
    for (size_t v = 0; v < 2; ++v) {
        const bool used = v < kind.values.size();
        Control(static_cast<UINT>(kChuckValueLabel + v)).text =
            used ? std::wstring(kind.values[v].name) + L": " + kind.values[v].label : L" ";
        // Row v is found by adding v to the first control's id, so the ids of the value rows must
        // be consecutive.
        TxFormControl& edit = Control(static_cast<UINT>(kChuckValue + v));
        edit.enabled = used;
        edit.text = used ? TxSetupNumberText(m_chucks[m_nChuckKind].values[kind.values[v].index]) : L"";
    }
    Control(kChuckFile).enabled = kind.fileKind != 0;
    Control(kChuckFile).text = kind.fileKind ? m_chucks[m_nChuckKind].file : L"";
}

// With the jaws off the fields are blanked but m_jaws and m_place keep their values, so switching
// the jaws on again brings them back.
void CSelectChuckJawShape::ShowJaws()
{
    const TxChuckPartKind& kind = kJaws[m_nJawKind];
    Control(kJawsOn).checked = m_bJawsOn;
    for (size_t b = 0; b < std::size(kJaws); ++b) {
        Control(kJaws[b].button).checked = static_cast<int>(b) == m_nJawKind;
        Control(kJaws[b].button).enabled = m_bJawsOn;
    }
    for (size_t v = 0; v < kMaxValues; ++v) {
        const bool used = v < kind.values.size();
        Control(static_cast<UINT>(kJawValueLabel + v)).text =
            used && m_bJawsOn ? std::wstring(kind.values[v].name) + L": " + kind.values[v].label : L" ";
        TxFormControl& edit = Control(static_cast<UINT>(kJawValue + v));
        edit.enabled = used && m_bJawsOn;
        // An unused row has no entry in kind.values, so the lookup is made only for used ones.
        const double value = used ? m_jaws[m_nJawKind].values[kind.values[v].index] : 0.0;
        edit.text = !used || !m_bJawsOn       ? L""
                    : kind.values[v].integer ? std::to_wstring(static_cast<long>(value))
                                             : TxSetupNumberText(value);
    }
    Control(kJawFile).enabled = m_bJawsOn && kind.fileKind != 0;
    Control(kJawFile).text = m_bJawsOn && kind.fileKind ? m_jaws[m_nJawKind].file : L"";
    for (size_t v = 0; v < kPlacementValues; ++v) {
        Control(static_cast<UINT>(kPlaceLabel + v)).text =
            m_bJawsOn ? std::wstring(kPlacement[v].name) + L": " + kPlacement[v].label : L" ";
        TxFormControl& edit = Control(static_cast<UINT>(kPlaceValue + v));
        edit.enabled = m_bJawsOn;
        edit.text = m_bJawsOn ? TxSetupNumberText(m_place[v]) : L"";
    }
}

// Each kind has its own values, so going back to one shows what was last entered for it. The jaws'
// position is not recalculated here; FormTyped requests that when the chuck's length or file
// changes.
void CSelectChuckJawShape::SelectChuckKind(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kChucks)))
        return;
    m_nChuckKind = index;
    ShowChuck();
    UpdatePreviewFacet(0);
}

void CSelectChuckJawShape::SelectJawKind(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kJaws)) || !m_bJawsOn)
        return;
    m_nJawKind = index;
    ShowJaws();
    UpdatePreviewFacet(1);
}

// Switching on builds the jaw facet, and also applies a position change left pending while they
// were off; switching off removes the facet.
void CSelectChuckJawShape::SetJawsOn(bool on)
{
    m_bJawsOn = on;
    ShowJaws();
    UpdatePreviewFacet(1);
}

// Rebuilds one part in the preview and records whether the engine could build it, which later
// decides whether GetParams succeeds. Call it after each change to a part's values.
void CSelectChuckJawShape::UpdatePreviewFacet(int slot)
{
    const long preview = m_preview.PreviewId();
    if (slot == 1 && !m_bJawsOn) {
        if (preview >= 0)
            guiDestroyPreviewFacet(preview, 1);
        // Jaws that are switched off can't block OK, so an earlier failure is forgotten.
        m_bJawFailed = false;
    } else {
        if (slot == 1 && m_bLengthToJaws) {
            // the jaws sit on the chuck's face: its length, or a file chuck's extent along Z
            double length = m_chucks[0].values[5];
            // A chuck built from a file has no length value, so its size along Z is measured in
            // the preview: from -20 to 80 gives 100. If it can't be measured, the jaws stay where
            // they are.
            txpos min{}, max{};
            if (kChucks[m_nChuckKind].fileKind && preview >= 0 && guiGetPreviewFacetMinMax(preview, 0, &min, &max) == 0)
                length = max.z - min.z;
            else if (kChucks[m_nChuckKind].fileKind)
                length = m_place[0];
            m_place[0] = length;
            // The request is used up once, so a position typed by the user afterwards holds until
            // the chuck's length or file changes again.
            m_bLengthToJaws = false;
            // Puts the new position into its field before the block is built from the same
            // m_place.
            ShowJaws();
        }
        tagGUIPackParams block = PartBlock(slot);
        // Having no preview counts as a failure too, so such a shape can't be confirmed with OK.
        const bool failed = preview < 0 || guiCreatePreviewFacet(preview, slot, &block) != 0;
        (slot == 0 ? m_bChuckFailed : m_bJawFailed) = failed;
        if (!failed) {
            const COLORREF color = slot == 0 ? kChuckColor : kJawColor;
            guiSetPreviewFacetColor(preview, slot, GetRValue(color), GetGValue(color), GetBValue(color));
        } else if (preview >= 0 && m_showErrors && guiGetErrorCount() > 0) {
            m_showErrors();
        }
    }
    if (preview >= 0)
        m_preview.ApplyFit(true);
}

// The base class handles the click first, as the code below reads the control's resulting state.
// Comparing with the stored kind means a click on the button already chosen rebuilds nothing.
void CSelectChuckJawShape::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    for (size_t b = 0; b < std::size(kChucks); ++b)
        if (id == kChucks[b].button && Control(id).checked && static_cast<int>(b) != m_nChuckKind)
            SelectChuckKind(static_cast<int>(b));
    for (size_t b = 0; b < std::size(kJaws); ++b)
        if (id == kJaws[b].button && Control(id).checked && static_cast<int>(b) != m_nJawKind)
            SelectJawKind(static_cast<int>(b));
    if (id == kJawsOn && Control(id).checked != m_bJawsOn)
        SetJawsOn(Control(id).checked);
    // A file control's click is passed on as typed text. FormTyped compares it with the stored
    // path, so an unchanged file isn't loaded again.
    if (id == kChuckFile || id == kJawFile)
        FormTyped(id, Control(id).text);
}

// Stores the entry in the selected kind's state and rebuilds the part it belongs to. The upper
// bound of each id range is the number of values the kind has, so a file chuck, which has none,
// accepts no value edits.
void CSelectChuckJawShape::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    const TxChuckPartKind& chuck = kChucks[m_nChuckKind];
    const TxChuckPartKind& jaw = kJaws[m_nJawKind];
    const auto number = [&](const TxShapeValue& v) {
        const double value = TxSetupNumber(text);
        return v.integer ? static_cast<double>(static_cast<long>(value)) : value;
    };
    if (id >= kChuckValue && id < kChuckValue + chuck.values.size()) {
        const TxShapeValue& v = chuck.values[id - kChuckValue];
        m_chucks[m_nChuckKind].values[v.index] = number(v);
        UpdatePreviewFacet(0);
        // Position 5 is the bar chuck's length. Changing it from 100 to 120 moves the jaws to 120,
        // whereas a new diameter leaves them in place.
        if (v.index == 5) {
            // kept for the next jaw build when the jaws are off now
            m_bLengthToJaws = true;
            UpdatePreviewFacet(1);
        }
    } else if (id == kChuckFile && chuck.fileKind && text != m_chucks[m_nChuckKind].file) {
        m_chucks[m_nChuckKind].file = text;
        // The new file's facet must exist before the jaws are rebuilt, since their position is
        // measured from it.
        UpdatePreviewFacet(0);
        m_bLengthToJaws = true;
        UpdatePreviewFacet(1);
    } else if (id >= kJawValue && id < kJawValue + jaw.values.size() && m_bJawsOn) {
        const TxShapeValue& v = jaw.values[id - kJawValue];
        m_jaws[m_nJawKind].values[v.index] = number(v);
        UpdatePreviewFacet(1);
    } else if (id == kJawFile && jaw.fileKind && m_bJawsOn && text != m_jaws[m_nJawKind].file) {
        m_jaws[m_nJawKind].file = text;
        UpdatePreviewFacet(1);
    } else if (id >= kPlaceValue && id < kPlaceValue + kPlacementValues && m_bJawsOn) {
        // A typed position replaces the one derived from the chuck, and the jaws can then stand
        // off its face.
        m_place[id - kPlaceValue] = TxSetupNumber(text);
        UpdatePreviewFacet(1);
    }
}

// If the opener gave both blocks they must be filled before the dialog can close with OK; with
// either missing it closes without handing anything on. After a failure, Yes leaves through
// OnCancel and No keeps the dialog open for corrections.
void CSelectChuckJawShape::OnOK()
{
    if (m_pChuckBlock && m_pJawBlock && GetParams(m_pChuckBlock, m_pJawBlock) != 0) {
        // a shape the engine cannot build is not handed on; the user may leave without it
        if (AfxMessageBox(kTextFailed, MB_YESNO | MB_ICONQUESTION) == IDYES)
            OnCancel();
        return;
    }
    // The preview is shut down before the dialog ends, as in OnCancel.
    m_preview.Term();
    EndDialog(IDOK);
}

void CSelectChuckJawShape::OnCancel()
{
    m_preview.Term();
    CTxFormDialog::OnCancel();
}
