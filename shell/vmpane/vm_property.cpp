// The machine-model property grid over the engine's machine and component properties.
#include "vmpane/vm_property.h"

#include <cstdio>
#include <functional>
#include <span>

#include "gui_vm_views.h"
#include "modal_host.h"
#include "tx_format.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_strings.h"
#include "workdlg/setup_format.h"
#include "vmpane/vm_comp_shape.h"
#include "workdlg/shape_kinds.h"

namespace {

// Builds a grid of property leaves from constant tables and keeps it in step with the engine's
// machine and component properties. A leaf's numeric id selects its value, its editing rule and
// the engine setter. UpdateProperty reads the engine's current object, ShowValues fills the leaves
// and ApplyVisibility picks the groups that fit. An edit travels the other way: OnPropertyChanged
// has EngineText check and convert the text, then sends it on by id, or puts back the text kept in
// m_shownValues when EngineText refuses it. BuildGroups has to run before leaves can be found or
// shown.
enum class ValueKind { Text, Number, Slider, Switch, Choice, Fixed };

// One table row per leaf. The id is also the property number passed to the engine's setters, so it
// cannot be renumbered freely. The kind decides both how newGroup builds the item and how
// EngineText reads an edit.
struct LeafSpec {
    DWORD_PTR id;
    UINT label;            // 0: the literal label
    const wchar_t* literal;
    UINT description;
    ValueKind kind;
};

constexpr wchar_t kOn[] = L"ON", kOff[] = L"OFF";
constexpr size_t kNameLimit = 64, kNameCut = 62;
constexpr double kLeast102 = 0.1;
constexpr long kMostTransparency = 100;
// Edits with ids in this range go to the machine's setter, all others to the component's, so the
// id of a new leaf decides where its value is sent.
constexpr DWORD_PTR kFirstMachineId = 100, kLastMachineId = 199;
// The read-only positions, refreshed on their own after a move: 24 to 26 hold the set-up point, 27
// to 29 the machine position.
constexpr DWORD_PTR kFirstPositionId = 24, kLastPositionId = 29;
constexpr DWORD_PTR kIdShape = 3, kIdName = 4, kIdMachineName = 101, kIdMargin = 102, kIdFilter = 103, kIdTransparency = 106;

constexpr LeafSpec kMachineLeaves[] = {
    {kIdMachineName, 20327, nullptr, 20353, ValueKind::Text},
    {kIdMargin, 20329, nullptr, 20483, ValueKind::Number},
};
constexpr LeafSpec kDisplayLeaves[] = {
    {kIdFilter, 20330, nullptr, 20354, ValueKind::Choice},
    {kIdTransparency, 20085, nullptr, 20476, ValueKind::Slider},
};
constexpr LeafSpec kComponentLeaves[] = {
    {1, 0, L"ID", 20356, ValueKind::Fixed},        {2, 0, nullptr, 20357, ValueKind::Fixed},
    {kIdName, 20327, nullptr, 20358, ValueKind::Text}, {22, 20331, nullptr, 20359, ValueKind::Switch},
    {23, 20060, nullptr, 20360, ValueKind::Switch},   {21, 20071, nullptr, 20389, ValueKind::Switch},
    {5, 337, nullptr, 20361, ValueKind::Fixed},       {kIdShape, 1451, nullptr, 20490, ValueKind::Fixed},
};
constexpr LeafSpec kOffsetLeaves[] = {{6, 0, L"X", 20362, ValueKind::Number},
                                      {7, 0, L"Y", 20362, ValueKind::Number},
                                      {8, 0, L"Z", 20362, ValueKind::Number}};
constexpr LeafSpec kRotationLeaves[] = {{9, 0, L"A", 20491, ValueKind::Number},
                                        {10, 0, L"B", 20491, ValueKind::Number},
                                        {11, 0, L"C", 20491, ValueKind::Number}};
constexpr LeafSpec kPositionLeaves[] = {{27, 0, L"X", 20510, ValueKind::Fixed},
                                        {28, 0, L"Y", 20510, ValueKind::Fixed},
                                        {29, 0, L"Z", 20510, ValueKind::Fixed}};
constexpr LeafSpec kSetupPointLeaves[] = {{24, 0, L"X", 20511, ValueKind::Fixed},
                                          {25, 0, L"Y", 20511, ValueKind::Fixed},
                                          {26, 0, L"Z", 20511, ValueKind::Fixed}};

// The two position tables are not searched; their ids fall through to Fixed, the same kind their
// rows give. A new table with editable leaves must join this list, or EngineText turns its edits
// down.
ValueKind kindOf(DWORD_PTR id)
{
    for (auto leaves : {std::span<const LeafSpec>(kMachineLeaves), std::span<const LeafSpec>(kDisplayLeaves),
                        std::span<const LeafSpec>(kComponentLeaves), std::span<const LeafSpec>(kOffsetLeaves),
                        std::span<const LeafSpec>(kRotationLeaves)})
        for (const LeafSpec& leaf : leaves)
            if (leaf.id == id)
                return leaf.kind;
    return ValueKind::Fixed;
}

std::wstring leafLabel(const LeafSpec& leaf)
{
    if (leaf.literal)
        return leaf.literal;
    if (leaf.label == 0) // the parent's id
        return TxFormatString(L"%lsID", VmText(20332).c_str());
    return VmText(leaf.label);
}

// Makes one item per row and hands each to the group. A table with a Choice row needs choices to
// point to three texts, as the call for kDisplayLeaves does; the other calls leave it null because
// nothing reads it there.
CMFCPropertyGridProperty* newGroup(const std::wstring& name, std::span<const LeafSpec> leaves,
                                   const std::wstring* choices = nullptr)
{
    auto* group = new CMFCPropertyGridProperty(name);
    for (const LeafSpec& leaf : leaves) {
        CMFCPropertyGridProperty* item = nullptr;
        // Tested by id before the kind: the shape row is Fixed, so its text cannot be typed, yet
        // it needs the item class whose dialog supplies a whole shape record.
        if (leaf.id == kIdShape)
            item = new CVmShapeDlgProp(leafLabel(leaf), VmText(leaf.description), leaf.id);
        else if (leaf.kind == ValueKind::Slider)
            item = new CTxSliderProp(leafLabel(leaf), 0, VmText(leaf.description), leaf.id);
        else
            item = new CMFCPropertyGridProperty(leafLabel(leaf), L"", VmText(leaf.description), leaf.id);
        if (leaf.kind == ValueKind::Fixed)
            item->AllowEdit(FALSE);
        if (leaf.kind == ValueKind::Switch) {
            item->AddOption(kOn);
            item->AddOption(kOff);
            item->SetValueText(kOn);
        }
        if (leaf.kind == ValueKind::Choice)
            for (int i = 0; i < 3; ++i)
                item->AddOption(choices[i]);
        group->AddSubItem(item);
    }
    return group;
}

std::wstring numberText(double value) { return TxSetupNumberText(value); }

std::wstring colourText(uint32_t colour)
{
    // The lowest byte comes first: 0x00FF8040 gives "64, 128, 255".
    return TxFormatString(L"%u, %u, %u", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}

// Descends through nested groups, such as the offsets and rotations inside the placement group.
// The visitor gets leaves only, never a group.
void forEachLeaf(CMFCPropertyGridProperty& property, const std::function<void(CMFCPropertyGridProperty&)>& visit)
{
    if (!property.IsGroup()) {
        visit(property);
        return;
    }
    for (int i = 0; i < property.GetSubItemsCount(); ++i)
        forEachLeaf(*property.GetSubItem(i), visit);
}

} // namespace

CVmProperty::CVmProperty()
{
    // The order matters: a text's index here is the number exchanged with the engine, written by
    // EngineText and read back by ShowValues.
    m_strOptions[0] = VmText(1896);
    m_strOptions[1] = VmText(20243);
    m_strOptions[2] = VmText(20331);
}

void CVmProperty::Attach(CVmPaneHost* host, std::function<void()> rebuildTree, std::function<void()> refreshPosition)
{
    m_pHost = host;
    m_rebuildTree = std::move(rebuildTree);
    m_refreshPosition = std::move(refreshPosition);
}

void CVmProperty::BuildGroups()
{
    // Painting stays off until the groups are added and their visibility is settled, so half-built
    // states are not drawn.
    SetRedraw(FALSE);
    RemoveAll();
    EnableHeaderCtrl(FALSE, L"Property", L"Value");
    m_nCompId = 0;
    EnableDescriptionArea(TRUE);
    SetVSDotNetLook(TRUE);
    MarkModifiedProperties(FALSE, FALSE);
    m_pMachineGroup = newGroup(L"Machine model", kMachineLeaves);
    m_pDisplayGroup = newGroup(VmText(20060), kDisplayLeaves, m_strOptions);
    m_pComponentGroup = newGroup(VmText(20330), kComponentLeaves);
    m_pPlacementGroup = new CMFCPropertyGridProperty(VmText(20333));
    m_pPlacementGroup->AddSubItem(newGroup(VmText(1941), kOffsetLeaves));
    m_pPlacementGroup->AddSubItem(newGroup(VmText(20502), kRotationLeaves));
    m_pPositionGroup = new CMFCPropertyGridProperty(VmText(20171));
    m_pPositionGroup->AddSubItem(newGroup(VmText(20172), kPositionLeaves));
    // Kept in a member of its own because ApplyVisibility shows or hides it apart from the group
    // that contains it.
    m_pSetupPointGroup = newGroup(VmText(20066), kSetupPointLeaves);
    m_pPositionGroup->AddSubItem(m_pSetupPointGroup);
    for (CMFCPropertyGridProperty* group :
         {m_pMachineGroup, m_pDisplayGroup, m_pComponentGroup, m_pPlacementGroup, m_pPositionGroup})
        AddProperty(group);
    // With the id reset to 0 above, a loaded model starts on the machine's groups.
    ApplyVisibility();
    SetRedraw(TRUE);
    Invalidate();
}

// Walks every leaf without stopping early, so if two leaves shared an id the last one would be
// returned; ids have to stay unique across the tables.
CMFCPropertyGridProperty* CVmProperty::FindProperty(DWORD_PTR id) const
{
    CMFCPropertyGridProperty* found = nullptr;
    for (int i = 0; i < GetPropertyCount(); ++i)
        forEachLeaf(*GetProperty(i), [&](CMFCPropertyGridProperty& leaf) {
            if (leaf.GetData() == id)
                found = &leaf;
        });
    return found;
}

long CVmProperty::UpdateProperty()
{
    m_params = {};
    SetRedraw(FALSE);
    const long current = guiGetCurVmCompID();
    long result = 0;
    if (current > 0) {
        // Read into a fresh record that replaces the old one only on success, so a failed read
        // leaves the previous record and m_nCompId matching each other.
        auto record = std::make_unique<tagGUIVmCompProperty>();
        result = guiGetVmCompProperty(record.get());
        if (result == 0) {
            m_pCompRecord = std::move(record);
            m_nCompId = m_pCompRecord->id;
            ShowValues();
        }
    } else {
        m_nCompId = 0;
        result = guiGetVmProperty(&m_params);
        const GuiVmProperty vm{m_params};
        if (result == 0) {
            // The last character is forced to zero before the buffer is turned into a string.
            vm.machineName()[kGuiTextChars - 1] = 0;
            m_strMachineName = vm.machineName();
            m_dValue102 = vm.option102();
            m_nIndex103 = vm.drawingFilter();
            m_nValue106 = vm.transparency();
            ShowValues();
        }
    }
    // Also runs after a failed read, so that the groups are hidden when the model is no longer
    // loaded.
    ApplyVisibility();
    SetRedraw(TRUE);
    Invalidate();
    return result;
}

void CVmProperty::SetShown(CMFCPropertyGridProperty& property, std::wstring value)
{
    // This copy is what a refused edit returns to. It is taken before value is moved into the
    // property, which would leave nothing to store.
    m_shownValues[property.GetData()] = value;
    property.SetValueText(std::move(value));
}

void CVmProperty::ShowValues(bool positionsOnly)
{
    const tagGUIVmCompProperty* record = m_pCompRecord.get();
    for (int i = 0; i < GetPropertyCount(); ++i)
        forEachLeaf(*GetProperty(i), [&](CMFCPropertyGridProperty& leaf) {
            const DWORD_PTR id = leaf.GetData();
            // A position refresh skips the other ids, leaving their texts and stored copies alone.
            if (positionsOnly && (id < kFirstPositionId || id > kLastPositionId))
                return;
            switch (id) {
            case kIdMachineName: SetShown(leaf, m_strMachineName); return;
            case kIdMargin: SetShown(leaf, numberText(m_dValue102)); return;
            case kIdFilter:
                // An index outside 0 to 2 shows as empty text instead of reading past the three
                // options.
                SetShown(leaf, m_nIndex103 >= 0 && m_nIndex103 < 3 ? m_strOptions[m_nIndex103] : std::wstring());
                return;
            case kIdTransparency: SetShown(leaf, std::to_wstring(m_nValue106)); return;
            default: break;
            }
            // The machine values above come from members and need no record; everything below
            // does, and no component may have been read yet.
            if (!record || id >= kFirstMachineId)
                return;
            const double* offsets = record->offset;
            const double* rotations = record->rotation;
            switch (id) {
            case 1: SetShown(leaf, std::to_wstring(record->id)); break;
            case 2: SetShown(leaf, std::to_wstring(record->parent)); break;
            case 3: {
                const TxShapeKind* kind = TxFindShapeKind(record->shapeCode);
                SetShown(leaf, kind ? kind->name : L"");
                break;
            }
            case kIdName: {
                // The length is bounded by the 64-character limit, so a name that fills its buffer
                // without a terminator is still read correctly.
                std::wstring name(record->name, wcsnlen(record->name, kNameLimit));
                SetShown(leaf, name);
                break;
            }
            case 5: SetShown(leaf, colourText(record->colour)); break;
            // The id gives the array index: 7 is the Y offset, offsets[1]. The rotations do the
            // same from 9, so 11 reads rotations[2].
            case 6: case 7: case 8: SetShown(leaf, numberText(offsets[id - 6])); break;
            case 9: case 10: case 11: SetShown(leaf, numberText(rotations[id - 9])); break;
            case 21: SetShown(leaf, record->transparent ? kOn : kOff); break;
            case 22: SetShown(leaf, record->checked ? kOn : kOff); break;
            case 23: SetShown(leaf, record->shown ? kOn : kOff); break;
            case 24: SetShown(leaf, numberText(record->setupPosition.x)); break;
            case 25: SetShown(leaf, numberText(record->setupPosition.y)); break;
            case 26: SetShown(leaf, numberText(record->setupPosition.z)); break;
            case 27: SetShown(leaf, numberText(record->machinePosition.x)); break;
            case 28: SetShown(leaf, numberText(record->machinePosition.y)); break;
            case 29: SetShown(leaf, numberText(record->machinePosition.z)); break;
            default: break;
            }
        });
}

void CVmProperty::ApplyVisibility()
{
    // The groups are created together, so one null pointer means that BuildGroups has not run.
    if (!m_pMachineGroup)
        return;
    CMFCPropertyGridProperty* groups[] = {m_pMachineGroup, m_pDisplayGroup, m_pComponentGroup, m_pPlacementGroup,
                                          m_pPositionGroup};
    // Without a host, or with no model loaded, every group is hidden along with the description
    // area.
    const bool loaded = m_pHost && m_pHost->ModelLoaded();
    EnableDescriptionArea(loaded ? TRUE : FALSE);
    if (!loaded) {
        for (CMFCPropertyGridProperty* group : groups)
            group->Show(FALSE);
        return;
    }
    const bool machine = m_nCompId == 0;
    // A special component shows only its id, its parent's id and its name, the name disabled; the
    // placement and position groups disappear as a whole.
    const bool special = !machine && m_pCompRecord && m_pCompRecord->specialKind != 0;
    m_pMachineGroup->Show(machine);
    m_pDisplayGroup->Show(machine);
    m_pComponentGroup->Show(!machine);
    m_pPlacementGroup->Show(!machine && !special);
    m_pPositionGroup->Show(!machine && !special);
    if (machine)
        return;
    // The result is used without a null test here and in the loop below, so these ids must remain
    // in kComponentLeaves.
    FindProperty(kIdName)->Enable(!special);
    for (DWORD_PTR id : {22u, 23u, 21u, 5u, 3u})
        FindProperty(id)->Show(!special);
    // Takes effect inside the position group, so a special component does not show it whatever its
    // setupKind.
    m_pSetupPointGroup->Show(m_pCompRecord && m_pCompRecord->setupKind != 0);
}

void CVmProperty::UpdateMachinePosition()
{
    // The engine updates the kept record in place, so one must have been read before. On failure
    // the grid keeps the positions it shows.
    if (!m_pCompRecord || guiGetVmCompMchPos(m_pCompRecord.get()) != 0)
        return;
    ShowValues(true);
    Invalidate();
}

// A shape the model refuses leaves the item as it was; one it takes is shown as read back.
void CVmProperty::ApplyShape(CVmShapeDlgProp& property)
{
    // A local copy, because the engine takes a pointer to a record it may write to.
    tagGUIPackParams shape = property.Shape();
    if (guiSetVmCompShape(m_nCompId, &shape) < 0) {
        property.SetValueText(property.ShownBefore());
        Invalidate();
    } else {
        // Reading everything back shows the shape as the model holds it, which refreshes the
        // stored texts as well.
        UpdateProperty();
    }
    if (m_pHost) {
        m_pHost->ShowErrorList();
        m_pHost->RedrawViews();
    }
}

void CVmProperty::Refuse(UINT message, const std::wstring& typed) { VmRefuse(message, typed); }

// Starts from the text in the grid and rewrites it for the engine. It may also change what the
// grid shows, when a name is cut or a number is put in standard form, so the caller must take the
// shown text from the property and not from text.
bool CVmProperty::EngineText(CMFCPropertyGridProperty& property, std::wstring& text)
{
    const DWORD_PTR id = property.GetData();
    text = property.GetValue();
    switch (kindOf(id)) {
    case ValueKind::Text:
        if (text.empty()) {
            Refuse(IDS_VM_NAME_REFUSED, text);
            return false;
        }
        // A name of 63 characters passes whole; one of 64 or more is cut to 62, and the grid shows
        // the cut name.
        if (text.size() >= kNameLimit) {
            text.resize(kNameCut);
            property.SetValueText(text);
        }
        return true;
    case ValueKind::Number: {
        double value = 0;
        if (!TxReadWholeNumber(text, value)) {
            Refuse(IDS_VM_NUMBER_REFUSED, text);
            return false;
        }
        // Raised without a message: 0.05 typed for id 102 becomes 0.1, and the engine receives
        // "0.100000".
        if (id == kIdMargin && value < kLeast102)
            value = kLeast102;
        property.SetValueText(numberText(value));
        text = TxFormatString(L"%.6f", value);
        return true;
    }
    case ValueKind::Slider: {
        double value = 0;
        // The cast comparison turns down fractions, so 50 passes while 50.5, -1 and 101 are
        // refused.
        if (!TxReadWholeNumber(text, value) || value != static_cast<long>(value) || value < 0 ||
            value > kMostTransparency) {
            Refuse(IDS_VM_WHOLE_REFUSED, text);
            return false;
        }
        return true;
    }
    // The engine takes a switch as "-1" for on and "0" for off; any text other than ON counts as
    // off.
    case ValueKind::Switch: text = text == kOn ? L"-1" : L"0"; return true;
    case ValueKind::Choice:
        for (int i = 0; i < 3; ++i)
            if (text == m_strOptions[i]) {
                text = std::to_wstring(i);
                return true;
            }
        // A text outside the three options is dropped without a message, and the caller restores
        // the old one.
        return false;
    case ValueKind::Fixed: return false;
    }
    return false;
}

void CVmProperty::OnPropertyChanged(CMFCPropertyGridProperty* property)
{
    CTxPropertyGridCtrl::OnPropertyChanged(property);
    if (!property)
        return;
    const DWORD_PTR id = property->GetData();
    // The shape leaf leaves here, before EngineText: its kind is Fixed, so the check below would
    // reject it.
    if (id == kIdShape) {
        ApplyShape(static_cast<CVmShapeDlgProp&>(*property));
        return;
    }
    std::wstring text;
    if (!EngineText(*property, text)) {
        // Back to the last text stored for this id; the engine has not been called, so there is
        // nothing to undo there.
        property->SetValueText(m_shownValues[id]);
        Invalidate();
        return;
    }
    if (id >= kFirstMachineId && id <= kLastMachineId) {
        if (guiSetVmProperty(text.c_str(), static_cast<long>(id)) == 0) {
            // What is stored is the text the grid now shows, not the converted one: for a switch
            // "ON", not "-1".
            m_shownValues[id] = property->GetValue();
            // The tree shows names, so a rename rebuilds it. The pane's hook also runs
            // UpdateProperty, which rewrites the leaves' values but does not recreate them, so
            // property stays valid.
            if (id == kIdMachineName && m_rebuildTree)
                m_rebuildTree();
        }
    } else if (guiSetVmCompProperty(m_nCompId, text.c_str(), static_cast<long>(id)) == 0) {
        m_shownValues[id] = property->GetValue();
        if (id == kIdName && m_rebuildTree)
            m_rebuildTree();
        // An edit such as a new offset can move the component, so its positions are read again
        // after each accepted component change.
        if (m_refreshPosition)
            m_refreshPosition();
    }
    Invalidate();
    if (m_pHost) {
        // Reached whether or not the engine accepted the value, so its messages about a rejected
        // one are shown too.
        m_pHost->ShowErrorList();
        m_pHost->RedrawViews();
    }
}
