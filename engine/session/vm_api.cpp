// The machine-model pages' calls: thin forwards to the machine-model library with the
// loaded model, plus what the engine keeps itself: the load check's message list (worded
// from the engine's message table) and the jog steps.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

#include "core/message_defs.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/run_options.h"
#include "gui_vm.h"
#include "motion/axis_values.h"
#include "motion/vm_history.h"
#include "motion/vm_link.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

// Gives the machine-model pages access to the loaded model: a call fetches the model number,
// passes it to the machine-model library and turns the answer into the caller's record. Two lists
// are held here between calls. The check messages are copied from the library's error list and
// read back by index, and the replay frames are expanded from the recorded history before a
// position can be chosen. Jog steps are also kept here, outside the model. Several readers work on
// the current component, which guiGetSetSpecCompID can change, so the order of calls matters to
// them.
constexpr long kVmNameId = 101;
constexpr long kVmJogLinearId = 104;
constexpr long kVmJogRotaryId = 105;
// Ids above kVmNameId up to this one go to the library as model options, except the two jog steps,
// which are handled here.
constexpr long kVmLastId = 106;
constexpr long kMsgAddComponentFailed = -3202;
constexpr int32_t kFnVmApi = 358;
constexpr int32_t kShapeValueCount = 13;
constexpr int kMachineAxisCount = 15;
constexpr int32_t kGuiTextCount = 32;

// Calls visit(kind, index, entry) for each colour-group entry of the record: works and jigs
// 0 to 3, then tools, holders and attachments 0 to 11.
template <class Visit> void forEachSameGroupEntry(Visit visit)
{
    // Whole id arrays are copied in both directions, so the two layouts must have the same size.
    static_assert(sizeof(tagVmSameGrpCol::ids) == sizeof(tagGUIVmSameGrpCol::entries[0]));
    // The record has 44 entries in a fixed order: 0 to 3 and 4 to 7 from this loop, then three
    // runs of twelve starting at 8, 20 and 32. The getter and the setter both walk it, so a record
    // read by one can be handed to the other.
    for (int i = 0; i < 4; ++i) {
        visit(0x80000000L, i, i);
        visit(0x40000000L, i, 4 + i);
    }
    for (int i = 0; i < 12; ++i) {
        visit(0x08000000L, i, 8 + i);
        visit(0x04000000L, i, 20 + i);
        visit(0x02000000L, i, 32 + i);
    }
}

// What a model message is about (its kind).
constexpr long kVmErrSubjectComponent = 1, kVmErrSubjectAxis = 2, kVmErrSubjectFileLine = 4;

// Owns the check messages and counts them by kind. Each message also points to the next one, so a
// reader can follow the chain from the first; the vector alone holds ownership.
struct VmErrCheckList {
    std::vector<std::unique_ptr<tagGUIVmErrCheckMess>> messages;
    long errors = 0;
    long warnings = 0;
};

VmErrCheckList& errCheckList()
{
    static VmErrCheckList list;
    return list;
}

long vmClearErrCheckList()
{
    VmErrCheckList& list = errCheckList();
    // Frees the messages, so a pointer obtained from guiGetVmErrList is no longer valid after
    // this.
    list.messages.clear();
    list.errors = list.warnings = 0;
    return 0;
}

// The collision replay's steps and, per recorded block, the index of its last step.
struct VmReplay {
    // Owned copies, so a replay does not depend on the history staying unchanged.
    std::vector<CVmMotion> frames;
    std::vector<long> index;
};

VmReplay& vmReplay()
{
    static VmReplay replay;
    return replay;
}

int32_t messageKind(long code)
{
    // Returns 2 for an error, 1 for a warning and 0 for neither or an unknown code. The error
    // attribute is tested first and wins if a row has both.
    const MessageDefinition* row = msgFindDefinition(code);
    if (!row)
        return 0;
    if (row->attr & kAttrError)
        return 2;
    return (row->attr & kAttrWarning) ? 1 : 0;
}

void appendMessage(const tagVmErrList& e)
{
    VmErrCheckList& list = errCheckList();
    auto m = std::make_unique<tagGUIVmErrCheckMess>();
    const MessageDefinition* row = msgFindDefinition(e.code);
    wchar_t subject[256];
    // Anything but 1 means there is no subject to show, which covers both an empty text and a
    // failure.
    const bool hasSubject = vmErrSubjectText(&e, subject, 256) == 1;
    const wchar_t* format = row ? langMessageText(*row) : nullptr;
    if (format) {
        // the entry's subject (component, axis, file line) is the text's value
        const MsgArg value(subject);
        const std::wstring text = hasSubject ? msgFormat(format, &value, 1) : msgTextWithoutValues(format);
        // The finished text goes through %ls, so a percent sign in it is not taken as a format.
        std::swprintf(m->text, 256, L"%ls", text.c_str());
    } else {
        // Without a text in the table the message shows its own position in the list, starting
        // with 0.
        std::swprintf(m->text, 256, L"VmErrCheckList %ld", static_cast<long>(list.messages.size()));
    }
    if (hasSubject)
        std::swprintf(m->detail, 256, L" ==> %ls", subject);
    m->code = static_cast<int32_t>(e.code);
    m->kind = row ? messageKind(e.code) : 0;
    list.errors += m->kind == 2 ? 1 : 0;
    list.warnings += m->kind == 1 ? 1 : 0;
    // The link is set before ownership moves, as m is empty after the move. The address stays
    // valid when the vector grows, because only the owning pointers are moved.
    if (!list.messages.empty())
        list.messages.back()->next = m.get();
    list.messages.push_back(std::move(m));
}

void rebuildErrCheckList(long model)
{
    // Starting from an empty list keeps a second build from doubling the messages and the counts.
    vmClearErrCheckList();
    // The second argument is 0 for the first entry and 1 for each following one; a null entry ends
    // the walk.
    for (const tagVmErrList* e = vmlGetErrList(model, 0); e; e = vmlGetErrList(model, 1))
        appendMessage(*e);
}

} // namespace

long vmErrSubjectText(const tagVmErrList* error, wchar_t* out, size_t size)
{
    // Returns 1 with a text, 0 when the entry has no subject, and kEngFailed for arguments that
    // cannot be used.
    if (!error || !out || size == 0)
        return kEngFailed;
    // Emptied first, so an unknown kind leaves an empty text and the last line returns 0.
    out[0] = L'\0';
    switch (error->kind) {
    case kVmErrSubjectComponent: {
        wchar_t name[64] = {};
        // A component whose name is empty or cannot be read is shown by its id instead.
        if (vmlGetCompName(vmModelNumber(), error->index, name) == 0 && name[0])
            std::swprintf(out, size, L"%ls", name);
        else
            std::swprintf(out, size, L"CompID : %ld", error->index);
        break;
    }
    // Axes are counted from 0 inside and shown from 1: index 2 reads "AxisNo : 3".
    case kVmErrSubjectAxis: std::swprintf(out, size, L"AxisNo : %ld", error->index + 1); break;
    case kVmErrSubjectFileLine: std::swprintf(out, size, L"%ls [ Line : %ld ]", error->text, error->index); break;
    default: break;
    }
    return out[0] ? 1 : 0;
}

long vmBuildErrCheckList()
{
    // Copies the library's present list without running the check again; guiVmErrCheck does both.
    rebuildErrCheckList(vmModelNumber());
    return 0;
}

VmJogSteps& vmJogSteps()
{
    // One set of steps for the process, so it is not replaced when another model is loaded.
    static VmJogSteps steps;
    return steps;
}

long guiInitVmErrCheck(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    const long model = vmModelNumber();
    long result = vmlGetMchName(model, params->texts[0]);
    const long axes = vmlGetAxisCount(model);
    const long components = vmlGetComponentCount(model, 1);
    const long checked = vmlGetComponentCount(model, 3);
    params->ints[0] = static_cast<int32_t>(axes);
    params->ints[1] = static_cast<int32_t>(components);
    params->ints[2] = static_cast<int32_t>(checked);
    // Keeps the first failure in the order name, axes, components, checked components. The counts
    // are already in the block by then, so on failure a negative one can stand there.
    for (long r : {axes, components, checked})
        if (result == 0 && r < 0)
            result = r;
    return result;
}

long guiClearVmErrList()
{
    // Both lists have to go: with the library's entries left, the next build would bring the
    // messages back.
    vmlClearErrorList(vmModelNumber());
    vmClearErrCheckList();
    return 0;
}

long guiVmErrCheck()
{
    const long model = vmModelNumber();
    const long found = vmlErrorCheck(model);
    // With nothing found, or on failure, the messages of an earlier check stay in the list.
    if (found < 1)
        return found;
    rebuildErrCheckList(model);
    return static_cast<long>(errCheckList().messages.size());
}

long guiGetVmErrListCount(long kind)
{
    const VmErrCheckList& list = errCheckList();
    // Any kind other than 1 or 2 gets the total. It includes messages that are neither warning nor
    // error, so it can exceed the sum of the two.
    return kind == 1 ? list.warnings : kind == 2 ? list.errors : static_cast<long>(list.messages.size());
}

tagGUIVmErrCheckMess* guiGetVmErrList(long n)
{
    const VmErrCheckList& list = errCheckList();
    // The list keeps ownership; the pointer lasts until the list is next cleared or rebuilt. An
    // index out of range gives null.
    return n >= 0 && n < static_cast<long>(list.messages.size()) ? list.messages[static_cast<size_t>(n)].get()
                                                                  : nullptr;
}

long guiCheckVmModified()
{
    const long model = vmModelNumber();
    // Without a model, or with one that has no components, the answer is 0 and the library's check
    // is not called.
    return model >= 0 && vmlGetComponentCount(model, 1) >= 1 ? vmlCheckModified(model) : 0;
}

long guiSetVmProperty(const wchar_t* text, long id)
{
    if (!text)
        return kEngFailed;
    switch (id) {
    case kVmNameId: return vmlSetMchName(vmModelNumber(), text);
    // wcstod yields 0 for text that does not start with a number, and that becomes the step.
    case kVmJogLinearId: vmJogSteps().linear = std::wcstod(text, nullptr); return 0;
    case kVmJogRotaryId: vmJogSteps().rotary = std::wcstod(text, nullptr); return 0;
    // Leaves 102, 103 and 106 for the library; any other id is ignored and answered with 0.
    default: return id > kVmNameId && id <= kVmLastId ? vmlSetVmOption(vmModelNumber(), text, id) : 0;
    }
}

long guiSetVmCompProperty(long component, const wchar_t* text, long property)
{
    if (!text)
        return kEngFailed;
    const long result = vmlSetCompProperty(vmModelNumber(), component, text, property);
    // These properties can change the extent of the model, so the view depth is fitted again.
    if (property >= 6 && property <= 11) // the component's placement and size
        VmFitViewDepth();
    return result;
}

long guiSetMoveAxisProperty(long axis, const wchar_t* text, long property)
{
    if (!text)
        return kEngFailed;
    const long result = vmlSetAxisProperty(vmModelNumber(), axis, text, property);
    if (result >= 0)
        vmReadAxisFlags(); // the engine's copy of the stroke-limit switches follows the edit
    return result;
}

long guiDeleteMoveAxisComp(long axis, long component)
{
    return vmlDeleteAxisComponet(vmModelNumber(), axis, component);
}

long guiSetVmMchAxisAngle(txpos* angles) { return vmlSetMchAxisAngle(vmModelNumber(), angles); }

long guiAddVmComp(long parent)
{
    const long result = vmlAddComponet(vmModelNumber(), parent);
    // The failure is reported as a message and also returned; a result of 0 or more passes through
    // unchanged.
    if (result < 0)
        msgReport(kMsgAddComponentFailed, result, msgLocation(kFnVmApi, 3), kMsgNoBlockPosition);
    VmFitViewDepth();
    return result;
}

long guiDeleteVmComp(long component)
{
    const long result = vmlDeleteComponent(vmModelNumber(), component);
    VmFitViewDepth();
    return result;
}

long guiMoveVmComp(long component, long newParent) { return vmlMoveComponent(vmModelNumber(), component, newParent); }

long guiSetVmCompShape(long component, tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    // The library takes the code by address as a long, while the block holds 32-bit integers,
    // hence the local copy.
    long code = params->ints[0];
    const long result = vmlSetCompShapeProperty(vmModelNumber(), component, &code, params->dbls, params->paths[0]);
    // The error text names the component, for example "Component ID 12", since the status alone
    // does not say which one failed.
    if (result != 0) {
        wchar_t detail[48];
        std::swprintf(detail, 48, L"Component ID %ld", component);
        ncSetErrorText(detail);
    }
    VmFitViewDepth();
    return result;
}

long guiSetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* item)
{
    return item ? vmlSetAxisComponet(vmModelNumber(), axis, item->component, &item->position) : kEngFailed;
}

long guiSetShowMoveAxis(long axis) { return vmlSetShowAxisNo(vmModelNumber(), axis); }

long guiSetVmSameCol(tagGUIVmSameGrpCol* groups)
{
    if (!groups)
        return 0;
    const long model = vmModelNumber();
    forEachSameGroupEntry([&](long kind, int index, int entry) {
        // A fresh, zeroed list for each entry, so nothing carries over from the one before.
        tagVmSameGrpCol list{};
        std::copy(std::begin(groups->entries[entry]), std::end(groups->entries[entry]), list.ids);
        list.count = groups->counts[entry];
        vmlSetSameGrpCol(model, kind, index, &list);
    });
    return 0;
}

long guiGetVmSameCol(tagGUIVmSameGrpCol* groups)
{
    if (!groups)
        return 0;
    const long model = vmModelNumber();
    forEachSameGroupEntry([&](long kind, int index, int entry) {
        tagVmSameGrpCol list{};
        int32_t(&ids)[32] = groups->entries[entry];
        // A group that is empty or cannot be read is cleared in the caller's record, so old ids do
        // not survive there.
        if (vmlGetSameGrpCol(model, kind, index, &list) != 0 || list.count < 1) {
            std::fill(std::begin(ids), std::end(ids), 0);
            groups->counts[entry] = 0;
            return;
        }
        std::copy(std::begin(list.ids), std::end(list.ids), ids);
        groups->counts[entry] = list.count;
    });
    return 0;
}

long guiGetVmCompShape(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    long code = 0;
    // Reads the current component, as the call has no id of its own; that component has to be
    // chosen first.
    const long result =
        vmlGetCompShapeProperty(vmModelNumber(), vmCurrentComp(), &code, params->dbls, params->paths[0]);
    if (result != 0)
        return result;
    // The lead counts tell the reader how much of the block is filled: one integer, 13 doubles and
    // one path. After a failure they are left alone.
    params->leadInts[0] = 1;
    params->ints[0] = static_cast<int32_t>(code);
    params->leadInts[2] = kShapeValueCount;
    params->leadInts[4] = 1;
    return 0;
}

long guiGetVmAxisAddr(wchar_t (*names)[8])
{
    if (!names)
        return kEngFailed;
    // Each address is handed back empty; the caller's array must have room for all 15 axes.
    for (int axis = 0; axis < kMachineAxisCount; ++axis)
        names[axis][0] = L'\0';
    return 0;
}

long guiGetMoveDirType(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    int32_t n = 0;
    long code = 0;
    wchar_t keyword[256];
    wchar_t rotary = 0;
    // The limit is tested first, so the library is never asked for a row the block cannot hold. A
    // result of 0 or less ends the table.
    while (n < kGuiTextCount && vmlGetMoveDirDefLang(n, &code, keyword, &rotary) > 0) {
        params->ints[n] = static_cast<int32_t>(code);
        std::swprintf(params->texts[n], kGuiTextChars, L"%ls", keyword);
        params->flags[n] = rotary ? 1 : 0;
        ++n;
    }
    // Integers, texts and flags are filled side by side, so they share one count.
    params->leadInts[0] = params->leadInts[3] = params->leadInts[5] = n;
    return 0;
}

long guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* item, long k)
{
    if (!item)
        return kEngFailed;
    long id = 0;
    txpos point{};
    const long result = vmlGetAxisComponet(vmModelNumber(), axis, k, &id, &point);
    // Only 1 means that a component was found at place k; any other result goes back with the item
    // untouched.
    if (result != 1)
        return result;
    item->component = static_cast<int32_t>(id);
    item->position = point;
    // Emptied first, so a name that cannot be read does not leave the previous component's name.
    item->name[0] = L'\0';
    vmlGetCompName(vmModelNumber(), id, item->name);
    return 1;
}

long guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* property)
{
    if (!property)
        return kEngFailed;
    tagVmAxisElms e{};
    const long result = vmlGetAxisProperty(vmModelNumber(), axis, &e);
    if (result != 0)
        return result;
    property->direction = static_cast<int32_t>(e.direction);
    property->lower = e.strokeMin;
    property->upper = e.strokeMax;
    std::copy(std::begin(e.frameAngles), std::end(e.frameAngles), property->angles);
    property->limitOn = e.strokeLimitOn;
    std::swprintf(property->name, 64, L"%ls", e.name ? e.name : L"");
    // With this switch on, the limits held by the engine replace the ones just read from the
    // model. An axis without limits then shows 0 for both bounds.
    if (guiGetAxisLimitByMch()) {
        // the model's axes are the definition's, in the same order
        double lower = 0.0, upper = 0.0;
        property->limitOn = vmGetAxisLimits(static_cast<int>(axis), &lower, &upper) ? 1 : 0;
        property->lower = property->limitOn ? lower : 0.0;
        property->upper = property->limitOn ? upper : 0.0;
    }
    return 0;
}

// Switch 7 of the temporary environment settings.
bool guiGetAxisLimitByMch() { return runOptions().debug.switches[6] != 0; }

// Reads the setting in force, not the staged one: a value given to SetAllColCheck shows here only
// after Apply.
int16_t CVmSettingParam::GetAllColCheck() const { return (vmlGetGeneralSetting() & 1) != 0 ? 1 : 0; }

void CVmSettingParam::SetAllColCheck(int16_t on)
{
    // Staged only. The pending bit tells Apply that this value was really set, so an untouched
    // field never overwrites the live one.
    allColCheck_ = on;
    pending_ |= kAllColCheck;
}

int16_t CVmSettingParam::GetReplay() const { return vmReplaySettings().replay; }

void CVmSettingParam::SetReplay(int16_t on)
{
    replay_ = on;
    pending_ |= kReplay;
}

long CVmSettingParam::GetMaxReplayCount() const { return VmReplaySettings::kMaxReplayCount; }

long CVmSettingParam::GetReplayCount() const { return vmReplaySettings().replayCount; }

long CVmSettingParam::SetReplayCount(long count)
{
    // A negative count becomes 1, 0 stays 0, and a count above the maximum is cut to it. The
    // caller gets the adjusted value back.
    replayCount_ = count < 0 ? 1 : std::min(count, VmReplaySettings::kMaxReplayCount);
    pending_ |= kReplayCount;
    return replayCount_;
}

void CVmSettingParam::Apply(long mask)
{
    // Takes only settings that are both staged and asked for; the others stay pending for a later
    // call.
    const long apply = pending_ & mask;
    // Bit 0 is the only one this class owns, so the rest is read back and kept: 6 becomes 7 when
    // switched on, and 7 becomes 6 when switched off.
    if (apply & kAllColCheck)
        vmlSetGeneralSetting(allColCheck_ ? (vmlGetGeneralSetting() | 1) : (vmlGetGeneralSetting() & ~1L));
    if (apply & kReplay) {
        // Switching replay off also discards the recorded history, so guiStartVmMotionReplay then
        // has nothing to expand.
        vmReplaySettings().replay = replay_;
        if (!replay_)
            vmHistoryClear();
    }
    if (apply & kReplayCount)
        vmReplaySettings().replayCount = replayCount_;
    pending_ &= ~apply;
}

long guiStartVmMotionReplay()
{
    VmReplay& r = vmReplay();
    // Cleared before the checks, so a call that finds no model or no history leaves no frames of
    // an earlier replay behind.
    r.frames.clear();
    r.index.clear();
    if (vmModelNumber() < 0 || vmHistory().EntryCount() == 0)
        return 0;
    // The first index is the start frame; Expand is handed the index list to add to.
    r.index.push_back(0);
    vmHistory().Expand(&r.frames, &r.index);
    // the replay ends on the last state recorded, where the collision was found
    r.frames.push_back(*vmHistory().Last());
    // The last index has to name the frame just added. If Expand leaves 7 frames and the indices
    // 0, 3, 6, the extra frame makes 8 and the 6 becomes 7. If only the 0 is there, the new index
    // is appended instead, so start and end are both present.
    if (r.index.size() > 1)
        r.index.back() = static_cast<long>(r.frames.size()) - 1;
    else
        r.index.push_back(static_cast<long>(r.frames.size()) - 1);
    return static_cast<long>(r.frames.size());
}

long guiGetVmMotionIndex(std::vector<long>& out)
{
    // Appends to what the caller's vector already holds, and the returned size counts those
    // entries too.
    out.insert(out.end(), vmReplay().index.begin(), vmReplay().index.end());
    return static_cast<long>(out.size());
}

long guiSetVmMotionReplayPos(long frame)
{
    if (vmModelNumber() < 0)
        return kEngFailed;
    const VmReplay& r = vmReplay();
    // A frame outside the replay is not an error: nothing moves and 0 is returned, the same as for
    // a move made.
    if (frame < 0 || frame >= static_cast<long>(r.frames.size()))
        return 0;
    const CVmMotion step = r.frames[static_cast<size_t>(frame)];
    // One step holds two runs of axis values back to back; the second starts kMachineAxes places
    // after the first.
    guiSetVmAxisVal(step.values.data(), step.values.data() + kMachineAxes, 1);
    return 0;
}

namespace {

// The two side bits below, taken together.
constexpr long kSetupMask = 0x30000000;
constexpr long kSetupToolSide = 0x20000000, kSetupWorkSide = 0x10000000;

} // namespace

long guiGetVmCompMchPos(tagGUIVmCompProperty* record)
{
    if (!record)
        return kEngFailed;
    const long model = vmModelNumber(), id = vmCurrentComp();
    // On failure the function returns before the setup fields are cleared, so they still hold what
    // the caller had.
    if (const long status = vmlGetVmCompMchPos(model, id, &record->machinePosition, nullptr); status != 0)
        return status;
    // Cleared first, so a component without a setup specification reads as kind 0, type 0 and a
    // zero position.
    record->setupKind = 0;
    record->setupType = 0;
    record->setupPosition = {};
    long type = 0;
    if (vmlGetCompSetSpec(model, id, kSetupMask) >= 1 && vmlGetCompSetSpecType(model, id, &type) == 0) {
        // The tool side is tested first and gives 2, the work side gives 1. The low 16 bits are
        // the type: 0x20000003 becomes kind 2, type 3.
        record->setupKind = (type & kSetupToolSide) ? 2 : (type & kSetupWorkSide) ? 1 : 0;
        record->setupType = static_cast<int32_t>(type & 0xFFFF);
        vmlGetCompSetSpecPointMchPos(model, id, 0, &record->setupPosition, nullptr);
    }
    return 0;
}

long guiGetVmCompProperty(tagGUIVmCompProperty* record)
{
    if (!record)
        return kEngFailed;
    const long model = vmModelNumber(), id = vmCurrentComp();
    tagVmComponents comp{};
    if (const long status = vmlGetVmComp(model, id, &comp); status != 0)
        return status;
    long values[4] = {};
    // The order fixes the use below: parent, special kind, active slot, active setup.
    const long codes[4] = {2, 18, 19, 20};
    // Everything that can fail here is read before the record is reset, so an error up to this
    // point leaves the caller's record as it was.
    for (int i = 0; i < 4; ++i)
        if (const long status = vmlGetCompPropN(model, id, &values[i], codes[i]); status != 0)
            return status;
    *record = tagGUIVmCompProperty{};
    record->id = static_cast<int32_t>(id);
    record->parent = static_cast<int32_t>(values[0]);
    record->shapeCode = static_cast<int32_t>(comp.shapeCode);
    // The special kind is passed on only for ids from 1000 up; lower ones report 0.
    record->specialKind = id >= 1000 ? static_cast<int32_t>(values[1]) : 0;
    uint32_t colour = 0;
    // Packs the three channels with the first in the lowest byte: 1.0, 0.5, 0.0 gives 255, 128, 0,
    // that is 0x0080FF. The clamp keeps an out-of-range channel from spilling into its neighbour's
    // byte.
    for (int c = 0; c < 3; ++c)
        colour |= static_cast<uint32_t>(std::lround(std::clamp(comp.colour[c], 0.0f, 1.0f) * 255)) << (8 * c);
    record->colour = colour;
    record->shown = comp.show;
    record->checked = comp.checkEnabled;
    record->transparent = comp.transparent;
    std::wcsncpy(record->name, comp.name, 63);
    std::wcsncpy(record->file, comp.shapeFile, 259);
    for (int i = 0; i < 3; ++i)
        record->rotation[i] = comp.anchorAngles[i];
    record->offset[0] = comp.offset.x;
    record->offset[1] = comp.offset.y;
    record->offset[2] = comp.offset.z;
    record->activeSlot = static_cast<int32_t>(values[2]);
    record->activeSetup = static_cast<int16_t>(values[3]);
    // The position comes last, as the reset above would wipe it. If it fails, its status is
    // returned although the other fields are already filled.
    return guiGetVmCompMchPos(record);
}

long guiGetVmProperty(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    const long model = vmModelNumber();
    tagVmOptions options{};
    if (const long status = vmlGetVmOption(model, &options); status != 0)
        return status;
    if (const long status = vmlGetMchName(model, block->texts[0]); status != 0)
        return status;
    block->flags[0] = options.collisionCheckOn;
    block->flags[1] = options.drawFilter;
    block->dbls[0] = options.secondMargin;
    // The jog steps come from this file's own store, where guiSetVmProperty puts them, not from
    // the model's options.
    block->dbls[1] = vmJogSteps().linear;
    block->dbls[2] = vmJogSteps().rotary;
    block->ints[0] = static_cast<int32_t>(options.transparency);
    return 0;
}

long guiGetVmCompSetSpecCnt(long id) { return vmlGetCompSetSpec(vmModelNumber(), id, kSetupMask); }

long guiGetSetSpecCompID(long kind, long index)
{
    if (kind != 0 && kind != 1)
        return kEngFailed;
    const long id = vmlGetVmSetSpecCompID(vmModelNumber(), kind == 0 ? kSetupToolSide : kSetupWorkSide, index);
    // A component that is found also becomes the current one, so guiGetVmCompProperty and
    // guiGetVmCompShape then describe it. With an id of 0 or less the current component stays.
    if (id > 0)
        vmCurrentComp() = id;
    return id;
}

long guiGetVmGroupEntryInfo(long group, long* topId, long* kind)
{
    long type = 0;
    const long status = vmlGetGroupEntryInfo(vmModelNumber(), group, topId, &type);
    if (status == 0 && kind) {
        // Uses the numbering of guiGetSetSpecCompID, 0 for the tool side and 1 for the work side,
        // which differs from setupKind in the component record. Both bits together give 2, neither
        // gives -1. The caller may pass a null kind when it only wants the top id.
        const long setup = type & kSetupMask;
        *kind = setup == kSetupWorkSide ? 1 : setup == kSetupToolSide ? 0 : setup != 0 ? 2 : -1;
    }
    return status;
}

long guiGetVmGroupEntryCompID(long kind, long number) { return vmlGetGroupEntryCompID(vmModelNumber(), kind, number); }

long guiGetVmSpecChildCompID(long id, long slot, long index)
{
    return vmlGetSpecChildCompID(vmModelNumber(), id, slot, index);
}
