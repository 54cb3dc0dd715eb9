// The machine-file keyword table and its handlers. Each handler carries out one line
// from the reader's state: 0 lets the load go on, any other value ends it. Warnings go
// to the machine's error list with the line number and text.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "sl_matrix.h"
#include "sl_text_items.h"
#include "txl_paths.h"
#include "vm_msf_reader.h"

// Maps each keyword of a machine file to a handler that takes its values from the shared reader
// state g_msf and writes them into the machine or the open component. A component block fills its
// node directly, while axis data waits in pending records until the closing line commits it to the
// machine's axis tables. Because later lines build on what earlier ones left in g_msf, their order
// matters: a block must be open before its lines, and a rotary station line comes before the set
// points of its component. Keywords and their contexts sit in two tables matched by row. With a
// single global state, only one load can run at a time.
MsfReaderState g_msf = {};

namespace {

using Handler = long (*)();

// Item 0 is the keyword itself, so a line of four items has three values, numbered from 1.
long Values()
{
    return g_msf.itemCount - 1;
}
// There is no range check here; callers compare k with Values() first.
const wchar_t* Value(long k)
{
    return g_msf.items[k].text;
}
double Real(long k)
{
    return vmReadReal(Value(k));
}
long Whole(long k)
{
    return vmReadWhole(Value(k));
}
// Compares with whatever word is passed, not just YES, and the match is exact: "yes" does not
// equal "YES".
bool IsYes(long k, const wchar_t* word)
{
    return std::wcscmp(Value(k), word) == 0;
}
// Follows g_msf.current without a test, so it is meant for lines inside a component, after
// OnCompStart has set the node.
tagVmComponents* Comp()
{
    return g_msf.current->comp;
}

// Returns kVmlOk so that a handler can end with "return Warn(...)" and still let the load go on.
long Warn(long code)
{
    vmAddError(g_msf.vm, code, 4, g_msf.lineNumber, g_msf.line);
    return kVmlOk;
}

// Reads three reals when the line has them; one or two values are a warning.
bool ThreeReals(double* out)
{
    if (Values() >= 3) {
        for (int i = 0; i < 3; ++i)
            out[i] = Real(i + 1);
        return true;
    }
    // A line with no values at all returns false without a warning. In both failing cases out is
    // left as it was.
    if (Values() >= 1)
        Warn(kVmlWarnFewValues);
    return false;
}

// Reads into a local array first, so *out keeps its earlier value unless all three numbers are
// there.
bool ThreeRealsPos(txpos* out)
{
    double v[3];
    if (!ThreeReals(v))
        return false;
    *out = {v[0], v[1], v[2]};
    return true;
}

// Gives 0 for a word that is not in the table; callers use 0 as "no special kind".
long SpecialKindOf(const wchar_t* name)
{
    static const struct {
        const wchar_t* name;
        long kind;
    } kKinds[] = {{L"WORK", kVmSpecWork},     {L"FIXTURE", kVmSpecFixture}, {L"TOOL", kVmSpecTool},
                  {L"HOLDER", kVmSpecHolder}, {L"ATT", kVmSpecAttachment}};
    for (const auto& k : kKinds)
        if (std::wcscmp(k.name, name) == 0)
            return k.kind;
    return 0;
}

// The three kinds a COMP_SETPOINT line may name. The result 0 stands for an unknown word, which
// OnSetPoint refuses.
long SetPointKindOf(const wchar_t* name)
{
    if (std::wcscmp(name, L"TOOL") == 0)
        return kVmTypeTool;
    if (std::wcscmp(name, L"WORK") == 0)
        return kVmTypeWork;
    if (std::wcscmp(name, L"SUB") == 0)
        return kVmTypeSub;
    return 0;
}

// Uses only the angles of the slot, not its point, so it has to run again whenever the angles
// change.
void BuildSlotMatrix(tagVmSetSpecSlot* slot)
{
    const double a[3] = {slot->angles.x, slot->angles.y, slot->angles.z};
    slot->matrix = vmAnglesMatrixXYZ(a);
}

tagVmSetSpecSlot* NewSlot()
{
    auto* slot = static_cast<tagVmSetSpecSlot*>(std::calloc(1, sizeof(tagVmSetSpecSlot)));
    // calloc leaves the matrix all zero, so it is reset on its own before the slot is handed out.
    if (slot != nullptr)
        slM4x4pReset(&slot->matrix);
    return slot;
}

// Creates the array of slot pointers, all null; the slots themselves come later through
// ReplaceSlot. It overwrites comp->slots without freeing it, so callers make sure that slotCount
// is 0 first. The count is set only once the array exists, which keeps the two in step when memory
// runs out.
long AllocSlots(tagVmComponents* comp, long count)
{
    comp->slots = static_cast<tagVmSetSpecSlot**>(std::calloc(static_cast<size_t>(count), sizeof(tagVmSetSpecSlot*)));
    if (comp->slots == nullptr)
        return kVmlErrMemory;
    comp->slotCount = count;
    return kVmlOk;
}

// Puts a new slot at the index, replacing one there.
tagVmSetSpecSlot* ReplaceSlot(tagVmComponents* comp, long index)
{
    tagVmSetSpecSlot* slot = NewSlot();
    if (slot == nullptr)
        return nullptr;
    // The old slot is freed only after the new one was allocated, so a failure leaves the
    // component as it was. Freeing a null entry does nothing. Pointers to the old slot are invalid
    // from here on.
    std::free(comp->slots[index]);
    comp->slots[index] = slot;
    return slot;
}

// Shape file paths are joined to the machine file's folder unless absolute.
void StorePath(wchar_t* out, const wchar_t* path)
{
    wchar_t joined[260] = {};
    if (txlGetCombinePath(joined, 260, g_msf.vm->msfFolder, path) != 0)
        joined[0] = L'\0';
    // When the path cannot be joined, an empty text is stored rather than a partial one, and the
    // load goes on.
    vmCopyText(out, joined, 260);
}

// Copies a pending axis into the machine's table. The reset comes first because it would otherwise
// wipe the values set below it; for the same reason components are bound to the axis only after
// this call.
void CommitAxis(tagVmAxis* axis, const MsfPendingAxis& pending, long direction)
{
    vmResetAxis(axis);
    axis->direction = direction;
    std::memcpy(axis->frameAngles, pending.frameAngles, sizeof(axis->frameAngles));
    axis->strokeMin = pending.strokeMin;
    axis->strokeMax = pending.strokeMax;
    // The limit is switched on only if the file asked for the check and the range reaches the
    // tolerance. A range of 0 to 0 with a positive tolerance therefore leaves the axis unlimited.
    // A reversed range, such as 100 to 0, gives -100 and is also left without a limit.
    axis->strokeLimitOn =
        pending.strokeCheck && pending.strokeMax - pending.strokeMin >= g_msf.vm->strokeTolerance ? 1 : 0;
    vmCopyText(axis->name, pending.name, 64);
}

// --- machine-wide keywords ----------------------------------------------------------------

long OnMachineName()
{
    vmCopyText(g_msf.vm->machineName, Values() >= 1 ? Value(1) : L"", 256);
    return kVmlOk;
}

long OnColMinMargin()
{
    if (Values() < 1)
        return kVmlOk;
    tagVmOptions& options = g_msf.vm->options;
    const double m = Real(1) > 0.1 ? Real(1) : 0.1;
    options.secondMargin = m;
    if (2.0 * m > options.firstMargin)
        options.firstMargin = 2.0 * m;
    return kVmlOk;
}

long OnCollisionMargin()
{
    if (Values() >= 1)
        g_msf.vm->options.firstMargin = Real(1);
    return kVmlOk;
}

long OnTransparency()
{
    if (Values() < 1)
        return kVmlOk;
    long percent = Whole(1);
    // Clamped before use so that the opacity stays within 0 to 1: 30 gives 0.7, and 150 counts as
    // 100 and gives 0.
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    g_msf.vm->options.transparency = percent;
    g_msf.vm->options.opacity = 1.0f - static_cast<float>(percent) / 100.0f;
    return kVmlOk;
}

long OnMachineAxisAngle()
{
    txpos angles;
    if (ThreeRealsPos(&angles))
        vmSetMachineAxisAngles(g_msf.vm, angles);
    return kVmlOk;
}

// Unlike most machine-wide lines, a version line without its value ends the load.
long OnVersion()
{
    if (Values() < 1)
        return kVmlErrFewItems;
    g_msf.vm->msfVersion = static_cast<float>(Real(1));
    return kVmlOk;
}

// The texture lines stop the load on a number outside 1..4 without a load-error entry.
bool TextureNumber(long* number)
{
    if (Values() < 1)
        return false;
    *number = Whole(1);
    // False has two meanings for the callers. Without a value quietStop stays unset and they
    // return kVmlOk, ignoring the line; with a bad number it is set and they return kVmlErrValue.
    if (*number < 1 || *number > 4) {
        g_msf.quietStop = true;
        return false;
    }
    return true;
}

long OnTextureFile()
{
    long n = 0;
    if (!TextureNumber(&n))
        return g_msf.quietStop ? kVmlErrValue : kVmlOk;
    // Texture numbers count from 1 and the array from 0. A line with a number but no file name
    // clears that entry.
    vmCopyText(g_msf.vm->textureFiles[n - 1], Values() >= 2 ? Value(2) : L"", 260);
    return kVmlOk;
}

// Shared by the three keywords for work, chuck and jaw, which pass 0, 1 and 2 as the array index.
// The mode is taken only from a line of exactly two values.
long OnMachineTexture(long which)
{
    long n = 0;
    if (!TextureNumber(&n))
        return g_msf.quietStop ? kVmlErrValue : kVmlOk;
    g_msf.vm->textureNumbers[which] = n;
    if (Values() == 2)
        g_msf.vm->textureModes[which] = Whole(2);
    return kVmlOk;
}
long OnWorkTexture() { return OnMachineTexture(0); }
long OnChuckTexture() { return OnMachineTexture(1); }
long OnJawTexture() { return OnMachineTexture(2); }

// Walks the line from left to right, gathering ids and handing a copy of the list to each kind
// word it meets. The list is not emptied in between, so "3 5 TOOL 2 7 WORK 1" gives TOOL 2 the ids
// 3 and 5, and WORK 1 the ids 3, 5 and 7.
long OnSameGroupIds()
{
    tagVmSameGrpCol collected = {};
    for (long k = 1; k <= Values(); ++k) {
        const wchar_t* v = Value(k);
        if (v[0] >= L'0' && v[0] <= L'9') {
            const long id = Whole(k);
            bool known = false;
            for (int i = 0; i < collected.count; ++i)
                known = known || collected.ids[i] == id;
            // Ids outside 1..99, repeated ids and ids beyond the list's room are dropped without a
            // warning.
            if (id >= 1 && id <= 99 && !known && collected.count < kVmSameGroupIds)
                collected.ids[collected.count++] = static_cast<int32_t>(id);
            continue;
        }
        const long kind = SpecialKindOf(v);
        if (kind == 0)
            continue;
        // The item after a kind word is its index, not an id, so k moves past it. A kind word at
        // the end of the line gets index 0.
        const long index = k < Values() ? Whole(k + 1) : 0;
        ++k;
        const long slot = vmSameGroupSlot(kind, index);
        // The first list for a slot wins; a later line for the same kind and index is ignored and
        // nothing is freed.
        if (slot < 0 || g_msf.vm->sameGroupLists[slot] != nullptr)
            continue;
        auto* list = static_cast<tagVmSameGrpCol*>(std::malloc(sizeof(tagVmSameGrpCol)));
        if (list == nullptr)
            return kVmlErrMemory;
        *list = collected;
        // The machine keeps the pointer to this malloc block, so it must not be freed here.
        g_msf.vm->sameGroupLists[slot] = list;
    }
    return kVmlOk;
}

// Touch directions by code; row 0 is no direction.
tagSLdeflang kTouch[] = {
    {L"", 0, nullptr, 0},     {L"+GX", 1, nullptr, 0},  {L"-GX", 2, nullptr, 0},  {L"+GY", 3, nullptr, 0},
    {L"-GY", 4, nullptr, 0},  {L"+GZ", 5, nullptr, 0},  {L"-GZ", 6, nullptr, 0},  {L"+GA", 7, nullptr, 0},
    {L"-GA", 8, nullptr, 0},  {L"+GB", 9, nullptr, 0},  {L"-GB", 10, nullptr, 0}, {L"+GC", 11, nullptr, 0},
    {L"-GC", 12, nullptr, 0}, {nullptr, 0, nullptr, 0},
};

// Handles a machine-wide line that refers to the component opened last, which OnCompEnd leaves in
// g_msf.current. It has to follow that component's block in the file. For "+GX 4 5" the direction
// becomes 1 and the companions 4, 5 and -1.
long OnTouchStock()
{
    // Four or more values leave the earlier touch settings untouched. The limit also keeps the
    // companion loop inside its array, since at most two numbers can follow the direction.
    if (Values() >= 4)
        return kVmlOk;
    tagVmMchStructures* vm = g_msf.vm;
    vm->touchComp = g_msf.current;
    vm->touchDirection = -1;
    if (Values() < 1)
        return kVmlOk;
    const long row = slWhichWord(kTouch, g_msf.items[1].text);
    // Row 0 is the empty word, so it is treated like a word that was not found and the direction
    // stays -1.
    if (row <= 0)
        return kVmlOk;
    vm->touchDirection = kTouch[row].code;
    vm->touchCompanions[0] = vm->touchCompanions[1] = vm->touchCompanions[2] = -1;
    for (long k = 2; k <= Values(); ++k)
        vm->touchCompanions[k - 2] = Whole(k);
    return kVmlOk;
}

// Any turret keyword ends the load, whatever its values.
long OnTurret()
{
    return kVmlErrTurret;
}

// For keywords that are accepted and have no effect, so that files using them still load.
long OnNothing()
{
    return kVmlOk;
}

// --- component block ----------------------------------------------------------------------

long OnCompStart()
{
    // Blocks do not nest. The test comes before a node is created, so a stray start line adds
    // nothing to the machine.
    if (g_msf.compOpen)
        return kVmlErrCompBlock;
    tagVmCompNode* node = vmNewCompNode(g_msf.vm);
    if (node == nullptr)
        return kVmlErrMemory;
    // Until its line gives one, the block's id is outside every valid range.
    node->id = -1;
    g_msf.current = node;
    g_msf.compOpen = true;
    // Cleared for each block, so that an id from an earlier block cannot satisfy the check in
    // OnCompEnd.
    g_msf.idGiven = g_msf.parentGiven = false;
    return kVmlOk;
}

// A line without a value is only a warning here, but idGiven stays false, and unless another line
// gives the id OnCompEnd ends the load.
long OnCompId()
{
    if (Values() < 1)
        return Warn(kVmlWarnFewValues);
    g_msf.current->id = Whole(1);
    g_msf.idGiven = true;
    return kVmlOk;
}

long OnParentId()
{
    if (Values() < 1)
        return Warn(kVmlWarnFewValues);
    // The word ROOT stands for parent 0; anything else is read as a number.
    g_msf.current->parentId = IsYes(1, L"ROOT") ? 0 : Whole(1);
    g_msf.parentGiven = true;
    return kVmlOk;
}

// Numbers the name by the blocks closed so far, so an unnamed block that follows two closed ones
// becomes Component2.
void DefaultName(tagVmComponents* comp)
{
    std::swprintf(comp->name, 64, L"Component%ld", g_msf.closedCount);
}

long OnCompName()
{
    if (Values() >= 1)
        vmCopyText(Comp()->name, Value(1), 64);
    else
        DefaultName(Comp());
    return kVmlOk;
}

// The result of the read is not needed: with fewer than three values the offset keeps its earlier
// value and the warning has already been given.
long OnCompOffset()
{
    ThreeRealsPos(&Comp()->offset);
    return kVmlOk;
}

long OnCompOffsetAngle()
{
    double v[3];
    if (ThreeReals(v))
        std::memcpy(Comp()->anchorAngles, v, sizeof(v));
    return kVmlOk;
}

long OnCompColor()
{
    double v[3];
    if (ThreeReals(v))
        for (int i = 0; i < 3; ++i)
            Comp()->colour[i] = static_cast<float>(v[i]);
    return kVmlOk;
}

long OnCompCtrlPoint()
{
    ThreeRealsPos(&Comp()->controlPoint);
    return kVmlOk;
}

long OnCollisionCheck()
{
    // Any word other than YES switches the check off, while a line without a value leaves the
    // setting as it was.
    if (Values() >= 1)
        Comp()->checkEnabled = IsYes(1, L"YES") ? 1 : 0;
    return kVmlOk;
}

long OnCompShow()
{
    if (Values() >= 1) {
        Comp()->show = IsYes(1, L"YES") ? 1 : 0;
        // The current display state follows the file's setting, so the two start out equal.
        Comp()->showState = Comp()->show;
    }
    return kVmlOk;
}

long OnCompTransparent()
{
    if (Values() >= 1)
        Comp()->transparent = IsYes(1, L"YES") ? 1 : 0;
    return kVmlOk;
}

long OnCompType()
{
    // A single unknown word sets the kind to 0; a line with no value or several leaves it alone.
    if (Values() == 1)
        Comp()->specialKind = SpecialKindOf(Value(1));
    return kVmlOk;
}

// Further lines extend the list; it holds at most 30 ids.
long OnNotCollisionIds()
{
    tagVmComponents* comp = Comp();
    // Once the list is full the remaining ids are dropped without a warning.
    for (long k = 1; k <= Values() && comp->noCollisionCount < kVmNoCollisionSlots; ++k)
        comp->noCollisionIds[comp->noCollisionCount++] = Whole(k);
    return kVmlOk;
}

long OnCompTexture()
{
    long n = 0;
    if (!TextureNumber(&n))
        return g_msf.quietStop ? kVmlErrValue : kVmlOk;
    Comp()->textureNumber = n;
    if (Values() == 2)
        Comp()->textureMode = Whole(2);
    return kVmlOk;
}

// Describes where the values of one shape go. For code 0x2103 the values 10, 20 and 30 land in
// parameters 0, 1 and 4, and the shape size becomes 10, 20, 30. For 0x2202 the two values go to
// parameters 1 and 5, and the x size is zero.
struct PrimLayout {
    long code;
    signed char slots[8];  // P slot of v1, v2, ... (-1 ends)
    signed char size[3];   // value number giving x, y, z of the shape size (0: zero)
};
constexpr PrimLayout kPrimLayouts[] = {
    {0x2103, {0, 1, 4, -1}, {1, 2, 3}},
    {0x2202, {1, 5, -1}, {0, 1, 2}},
    {0x2304, {1, 2, 5, 10, 11, -1}, {0, 1, 3}},
    {0x2403, {1, 2, 5, -1}, {0, 1, 3}},
    {0x2506, {1, 2, 3, 5, 10, 11, -1}, {0, 1, 4}},
    {0x2604, {1, 5, 8, 9, -1}, {0, 1, 2}},
    {0x2707, {1, 2, 5, 8, 9, 10, 11, -1}, {0, 1, 3}},
    {0x2805, {1, 2, 5, 8, 9, -1}, {0, 1, 3}},
    {0x2908, {1, 2, 3, 5, 8, 9, 10, 11}, {0, 1, 4}},
    {0x2A02, {1, 12, -1}, {0, 1, 2}},
    {0x2B05, {1, 12, 2, 10, 11, -1}, {0, 1, 2}},
};

// Reads the shape name, then either a file path or a row of numbers. The low byte of the code
// decides: 0x80 means the shape comes from a file, any other value is the count of numbers needed,
// such as 3 for 0x2103.
long PrimTypeCurrent(tagVmComponents* comp)
{
    const long code = vmlConvPrimTypeID(Value(1));
    // Codes 5 and 6 are turned cylinders that only the legacy branch of OnPrimType translates, so
    // here they are refused like an unknown name.
    if (code <= 0 || code == 5 || code == 6)
        return kVmlErrValue;
    const long values = Values() - 1; // after the name
    if ((code & 0xFF) == 0x80) {
        if (values < 1)
            return Warn(kVmlWarnFewValues);
        StorePath(comp->shapeFile, Value(2));
        if (code == kVmShapeStep) {
            // The two numbers after a step file's path are optional and count as 0 when absent.
            comp->shapeParams[1] = values >= 2 ? Real(3) : 0.0;
            comp->shapeParams[2] = values >= 3 ? Real(4) : 0.0;
        }
        comp->shapeCode = code;
        return kVmlOk;
    }
    const long needed = code & 0xFF;
    // Too few numbers leave the shape as kVmShapeNone, which OnPrimType set beforehand, so a
    // half-filled shape is not used.
    if (values < needed)
        return Warn(kVmlWarnFewValues);
    for (const PrimLayout& layout : kPrimLayouts) {
        if (layout.code != code)
            continue;
        // Value 1 is the shape name, so the first number is value 2, hence k + 2. The -1 ends a
        // short slot list; the test against 8 is needed for the row that fills all its slots and
        // has no -1.
        for (long k = 0; k < needed && k < 8 && layout.slots[k] >= 0; ++k)
            comp->shapeParams[layout.slots[k]] = Real(k + 2);
        // A 0 in the layout means a zero size; other numbers count from 1, and the extra 1 again
        // skips the name.
        for (int i = 0; i < 3; ++i)
            comp->shapeSize[i] = layout.size[i] > 0 ? Real(layout.size[i] + 1) : 0.0;
    }
    comp->shapeCode = code;
    return kVmlOk;
}

long OnPrimType()
{
    tagVmComponents* comp = Comp();
    // Cleared first, so a line that turns out to be unusable leaves the component without a shape
    // instead of with an earlier one.
    comp->shapeCode = kVmShapeNone;
    if (g_msf.format == kMsfFormatCurrent)
        return Values() < 1 ? kVmlOk : PrimTypeCurrent(comp);
    if (Values() != 1)
        return kVmlOk;
    const long code = vmlConvPrimTypeID(Value(1));
    // Codes 5 and 6 have no shape of their own. Both become the plain cylinder, turned by 90
    // degrees in the first angle or by -90 in the second.
    if (code == 5) {
        comp->shapeCode = kVmShapeCylinder;
        comp->anchorAngles[0] = 90.0;
    } else if (code == 6) {
        comp->shapeCode = kVmShapeCylinder;
        comp->anchorAngles[1] = -90.0;
    } else if (code > 0) {
        comp->shapeCode = code;
    }
    return kVmlOk;
}

// Reads the kind, a carrier number, a point and a slot index, of which only the kind is required.
// A plain component gets its single slot here; a station component already has its slots from
// OnRotStation, and the line fills one of them. That is why the station line must come first.
long OnSetPoint()
{
    if (Values() < 1)
        return kVmlErrFewItems;
    const long kind = SetPointKindOf(Value(1));
    if (kind == 0)
        return kVmlErrValue;
    tagVmComponents* comp = Comp();
    // Each mask takes in three of the top four bits and leaves out one: 0x2 for TOOL, 0x1 for
    // WORK, 0x4 for SUB. If any masked bit is already set, the component has another role and the
    // line is refused.
    const long conflicts = kind == kVmTypeTool ? 0xd0000000L : (kind == kVmTypeWork ? 0xe0000000L : 0xb0000000L);
    if ((comp->typeWord & conflicts) != 0)
        return kVmlErrSetUpKind;
    const long carrier = Values() >= 2 ? Whole(2) : 0;
    txpos point = {0, 0, 0};
    // The point is taken only when all three coordinates are there; otherwise it is the origin.
    if (Values() >= 5)
        point = {Real(3), Real(4), Real(5)};
    long slotIndex = Values() >= 6 ? Whole(6) : 0;
    const bool station = (comp->typeWord & kVmTypeStationBits) != 0;
    if (kind == kVmTypeWork && (station || comp->slotCount > 0))
        return kVmlErrValue;
    if (station) {
        g_msf.specialAxisNumber = carrier + 2;
        if (g_msf.specialAxisNumber < 0 || g_msf.specialAxisNumber >= kVmSpecialAxes)
            return kVmlErrAxisNumber;
    } else {
        // A component without a station can have one set point only, since a second line finds the
        // slot array in place.
        if (comp->slotCount > 0)
            return kVmlErrValue;
        const long allocated = AllocSlots(comp, 1);
        if (allocated != kVmlOk)
            return allocated;
        // The index from the line is ignored without a station, because there is just slot 0.
        slotIndex = 0;
    }
    if (slotIndex < 0 || slotIndex >= comp->slotCount)
        return kVmlErrValue;
    comp->typeWord |= kind;
    tagVmSetSpecSlot* slot = ReplaceSlot(comp, slotIndex);
    if (slot == nullptr)
        return kVmlErrMemory;
    slot->point = point;
    // The carrier is kept in the low 16 bits of the type word, where CommitStation reads it back
    // at the end of the block.
    comp->typeWord |= carrier & 0xFFFF;
    // A SUB point does not become the base slot; it only marks that no slot is active.
    if (kind == kVmTypeSub)
        comp->activeSlot = -1;
    else
        comp->baseSlot = slotIndex;
    return kVmlOk;
}

// Needs the slots that OnRotStation allocated, so it is refused on a component without a station
// or with an index outside the array.
long OnStation()
{
    if (Values() < 2)
        return kVmlErrFewItems;
    tagVmComponents* comp = Comp();
    const long index = Whole(1);
    if ((comp->typeWord & kVmTypeStationBits) == 0 || comp->slotCount < 1 || index < 0 || index >= comp->slotCount)
        return kVmlErrValue;
    tagVmSetSpecSlot* slot = comp->slots[index];
    // Slots that no set point has filled are still null and are created on demand; an existing one
    // keeps its point and only gets a new difference.
    if (slot == nullptr) {
        slot = ReplaceSlot(comp, index);
        if (slot == nullptr)
            return kVmlErrMemory;
    }
    slot->difference = Real(2);
    if ((comp->typeWord & kVmTypeRotStation) != 0)
        vmTurnSlotFromBase(comp, slot);
    return kVmlOk;
}

// Takes a pivot, a rotary direction and up to three optional angles. It must come before any set
// point, as a component that already has slots is refused. Work components are refused too.
long OnRotStation()
{
    if (Values() < 4)
        return kVmlErrFewItems;
    tagVmComponents* comp = Comp();
    const long direction = vmlConvAxisDirID(Value(4));
    if (comp->slotCount > 0 || (comp->typeWord & (kVmTypeWork | kVmTypeSlideStation)) != 0 ||
        !vmIsRotaryDirection(direction))
        return kVmlErrValue;
    const long allocated = AllocSlots(comp, kVmMaxSetUpSlots);
    if (allocated != kVmlOk)
        return allocated;
    comp->stationPivot = {Real(1), Real(2), Real(3)};
    comp->stationDirection = direction;
    comp->stationAngles = {Values() >= 5 ? Real(5) : 0.0, Values() >= 6 ? Real(6) : 0.0,
                           Values() >= 7 ? Real(7) : 0.0};
    comp->typeWord |= kVmTypeRotStation;
    // The axis data is also kept in the reader state, because the axis it belongs to is known only
    // from the carrier of the set point. CommitStation brings the two together when the block
    // closes.
    MsfPendingAxis& axis = g_msf.stationAxis;
    axis = {};
    axis.direction = direction;
    axis.frameAngles[0] = comp->stationAngles.x;
    axis.frameAngles[1] = comp->stationAngles.y;
    axis.frameAngles[2] = comp->stationAngles.z;
    g_msf.stationPivot = comp->stationPivot;
    return kVmlOk;
}

// --- legacy component keywords ------------------------------------------------------------

long OnCompSize()
{
    tagVmComponents* comp = Comp();
    // Three values fill parameters 0, 1 and 4, two values fill 1 and 5: the same places as the
    // layouts 0x2103 and 0x2202 use in the current format. Any other count is ignored.
    if (Values() == 3) {
        comp->shapeSize[0] = comp->shapeParams[0] = Real(1);
        comp->shapeSize[1] = comp->shapeParams[1] = Real(2);
        comp->shapeSize[2] = comp->shapeParams[4] = Real(3);
    } else if (Values() == 2) {
        comp->shapeSize[0] = 0.0;
        comp->shapeSize[1] = comp->shapeParams[1] = Real(1);
        comp->shapeSize[2] = comp->shapeParams[5] = Real(2);
    }
    return kVmlOk;
}

// The position in the list is the stored number, so the order of the names must not change:
// TOP-CENTER-CENTER gives 2. A missing or unknown name gives 0, the centre.
long AnchorIndex()
{
    static const wchar_t* const kAnchors[] = {
        L"CENTER-CENTER-CENTER", L"BOTTOM-CENTER-CENTER", L"TOP-CENTER-CENTER",  L"BOTTOM-FRONT-LEFT",
        L"BOTTOM-FRONT-RIGHT",   L"BOTTOM-BACK-RIGHT",    L"BOTTOM-BACK-LEFT",   L"CENTER-FRONT-LEFT",
        L"CENTER-FRONT-RIGHT",   L"CENTER-BACK-RIGHT",    L"CENTER-BACK-LEFT",   L"TOP-FRONT-LEFT",
        L"TOP-FRONT-RIGHT",      L"TOP-BACK-RIGHT",       L"TOP-BACK-LEFT",      L"BOTTOM-FRONT-CENTER",
        L"BOTTOM-CENTER-RIGHT",  L"BOTTOM-BACK-CENTER",   L"BOTTOM-CENTER-LEFT", L"TOP-FRONT-CENTER",
        L"TOP-CENTER-RIGHT",     L"TOP-BACK-CENTER",      L"TOP-CENTER-LEFT",    L"CENTER-FRONT-CENTER",
        L"CENTER-CENTER-RIGHT",  L"CENTER-BACK-CENTER",   L"CENTER-CENTER-LEFT",
    };
    if (Values() == 1)
        for (long i = 0; i < 27; ++i)
            if (std::wcscmp(kAnchors[i], Value(1)) == 0)
                return i;
    return 0;
}
long OnOwnAnchor()
{
    Comp()->ownAnchor = AnchorIndex();
    return kVmlOk;
}
long OnParentAnchor()
{
    Comp()->parentAnchor = AnchorIndex();
    return kVmlOk;
}

long OnFacetFile()
{
    if (Values() >= 1)
        StorePath(Comp()->shapeFile, Value(1));
    return kVmlOk;
}

// Legacy set points: one slot at index 0. typeWord 0 leaves the type word alone.
long LegacySetPoint(long typeWord, bool pointOptional)
{
    tagVmComponents* comp = Comp();
    if (comp->slotCount < 1) {
        const long allocated = AllocSlots(comp, 1);
        if (allocated != kVmlOk)
            return allocated;
    }
    // A repeated line frees the earlier slot and starts again from an empty one, so nothing of the
    // first point or its angles remains.
    tagVmSetSpecSlot* slot = ReplaceSlot(comp, 0);
    if (slot == nullptr)
        return kVmlErrMemory;
    comp->baseSlot = 0;
    // Assigned, not combined: a tool or work line replaces the whole type word, and the last such
    // line counts.
    if (typeWord != 0)
        comp->typeWord = typeWord;
    // A work line with a single value is accepted and keeps the point at the origin. A line with
    // no value still fails the test below.
    if (pointOptional && Values() == 1)
        return kVmlOk;
    if (Values() < 3)
        return kVmlErrFewItems;
    slot->point = {Real(1), Real(2), Real(3)};
    if (Values() >= 6)
        slot->angles = {Real(4), Real(5), Real(6)};
    BuildSlotMatrix(slot);
    return kVmlOk;
}
long OnToolSetPoint() { return LegacySetPoint(kVmTypeTool, false); }
long OnWorkSetPoint() { return LegacySetPoint(kVmTypeWork, true); }
long OnChuckPoint() { return LegacySetPoint(0, false); }

// The reference 0..2 of a legacy axis family row, from the code's distance to row 1.
MsfLegacyAxisRef& LegacyRef(long firstCode)
{
    // The codes of one family lie 5 apart, so for 2118, 2123 and 2128 the distance to the first
    // gives 0, 1 and 2. New codes must keep this spacing. The row is that of the line being
    // handled.
    const long reference = (g_msfKeywords[g_msf.row].code - firstCode) / 5;
    return g_msf.legacy[reference < 0 ? 0 : (reference > 2 ? 2 : reference)];
}

// Looks the axis up by name in the interface data. If there is no such data or no such name, the
// reference is not marked as defined and CommitLegacyRefs passes over it; no warning is given.
long OnLegacyAxis()
{
    if (Values() < 1)
        return Warn(kVmlWarnFewValues);
    MsfLegacyAxisRef& ref = LegacyRef(2118);
    const tagExtInterfaces* ext = g_msf.ext;
    for (long k = 0; ext != nullptr && k < kVmMainAxes; ++k)
        if (std::wcscmp(ext->axes[k].name, Value(1)) == 0) {
            ref.defined = true;
            ref.axisNumber = k;
            ref.direction = ext->axes[k].direction;
            break;
        }
    return kVmlOk;
}

// The numbered form takes the direction of the interface axis it binds.
long OnLegacyAxisMpx()
{
    if (Values() < 1)
        return Warn(kVmlWarnFewValues);
    const long k = Whole(1);
    if (k < 1 || k > kVmMainAxes)
        return kVmlErrAxisNumber;
    MsfLegacyAxisRef& ref = LegacyRef(2018);
    ref.defined = true;
    // The file counts axes from 1, the tables from 0. Without interface data the direction is 0.
    ref.axisNumber = k - 1;
    ref.direction = g_msf.ext != nullptr ? g_msf.ext->axes[k - 1].direction : 0;
    return kVmlOk;
}

// Serves both spellings of the keyword: the numbered form reads whole numbers, the other one
// reals. The first code of each family is passed so that LegacyRef can find the reference.
long LegacyMinMax(long firstCode, bool whole)
{
    if (Values() < 2)
        return kVmlOk;
    MsfLegacyAxisRef& ref = LegacyRef(firstCode);
    ref.strokeMin = whole ? static_cast<double>(Whole(1)) : Real(1);
    ref.strokeMax = whole ? static_cast<double>(Whole(2)) : Real(2);
    return kVmlOk;
}
long OnLegacyMinMax() { return LegacyMinMax(2120, false); }
long OnLegacyMinMaxMpx() { return LegacyMinMax(2020, true); }

long LegacyCenter(long firstCode, bool whole)
{
    if (Values() < 3)
        return kVmlOk;
    MsfLegacyAxisRef& ref = LegacyRef(firstCode);
    auto read = [whole](long k) { return whole ? static_cast<double>(Whole(k)) : Real(k); };
    ref.pivot = {read(1), read(2), read(3)};
    return kVmlOk;
}
long OnLegacyCenter() { return LegacyCenter(2121, false); }
long OnLegacyCenterMpx() { return LegacyCenter(2021, true); }

// --- closing a component block ------------------------------------------------------------

long CommitLegacyRefs(tagVmCompNode* node)
{
    tagVmMchStructures* vm = g_msf.vm;
    for (MsfLegacyAxisRef& ref : g_msf.legacy) {
        if (!ref.defined)
            continue;
        tagVmAxis& axis = vm->axes[ref.axisNumber];
        // A direction other than 0 marks an axis that is already in use. The later binding wins: a
        // warning is given and the earlier components are taken off the axis.
        if (axis.direction != 0) {
            Warn(kVmlWarnAxisRebound);
            vmAxisClearComps(&axis);
        } else {
            vmResetAxis(&axis);
        }
        axis.direction = ref.direction;
        axis.frameAngles[0] = axis.frameAngles[1] = axis.frameAngles[2] = 0.0;
        axis.strokeMin = ref.strokeMin;
        axis.strokeMax = ref.strokeMax;
        axis.strokeLimitOn = ref.strokeMax - ref.strokeMin >= vm->strokeTolerance ? 1 : 0;
        if (vmAxisSetComp(&axis, node->id, ref.pivot) != kVmlOk)
            return kVmlErrMemory;
        // Cleared once it is used, so that the next component does not bind the same axis again.
        ref = {false, 0, -1, 0.0, 0.0, {0, 0, 0}};
    }
    return kVmlOk;
}

// Sets up the special axis of a rotary station. Components that lack either a tool or work role or
// a station are passed over with kVmlOk.
long CommitStation(tagVmCompNode* node)
{
    const long typeWord = node->comp->typeWord;
    if ((typeWord & (kVmTypeTool | kVmTypeWork)) == 0 || (typeWord & kVmTypeStationBits) == 0)
        return kVmlOk;
    // The carrier plus 2 is the index of the special axis: carrier 1 gives index 3, which an
    // SPAXIS_START line reaches with the number 103.
    const long number = (typeWord & 0xFFFF) + 2;
    if (number < 0 || number >= kVmSpecialAxes)
        return kVmlErrAxisNumber;
    tagVmAxis& axis = g_msf.vm->specialAxes[number];
    CommitAxis(&axis, g_msf.stationAxis, g_msf.stationAxis.direction);
    // Decided again from the range alone, because CommitAxis also asks for strokeCheck.
    axis.strokeLimitOn = g_msf.stationAxis.strokeMax - g_msf.stationAxis.strokeMin >= g_msf.vm->strokeTolerance;
    return vmAxisSetComp(&axis, node->id, g_msf.stationPivot);
}

// Closes the block and commits what was gathered for it. Id and parent are checked first, since
// the commit binds axes to the node's id. The node itself was filled line by line, so an error
// here leaves it with the values read so far.
long OnCompEnd()
{
    if (!g_msf.compOpen)
        return kVmlErrCompBlock;
    g_msf.compOpen = false;
    if (!g_msf.idGiven || !g_msf.parentGiven)
        return kVmlErrCompIncomplete;
    tagVmCompNode* node = g_msf.current;
    if (node->comp->name[0] == L'\0')
        DefaultName(node->comp);
    // Only one of the two can apply, as legacy files use axis references and current ones use
    // station lines.
    const long committed = g_msf.format == kMsfFormatLegacy ? CommitLegacyRefs(node) : CommitStation(node);
    if (committed != kVmlOk)
        return committed;
    ++g_msf.closedCount;
    g_msf.idGiven = g_msf.parentGiven = false;
    g_msf.specialAxisNumber = 0;
    // Station and member data are cleared so that they do not leak into the next component.
    g_msf.stationAxis = {};
    g_msf.memberCount = 0;
    return kVmlOk;
}

// --- axis blocks --------------------------------------------------------------------------

long OnAxisStart()
{
    if (g_msf.axisOpen)
        return kVmlErrAxisBlock;
    if (Values() < 1)
        return kVmlErrFewItems;
    // AXIS_START and SPAXIS_START share this handler and are told apart by the code of the row.
    const bool special = g_msfKeywords[g_msf.row].code == 3111;
    const long n = Whole(1);
    // Main axes count from 1 and special axes from 100, so AXIS_START 3 gives index 2 and
    // SPAXIS_START 103 gives index 3.
    const long number = special ? n - 100 : n - 1;
    if (number < 0 || number >= (special ? kVmSpecialAxes : kVmMainAxes))
        return kVmlErrAxisNumber;
    MsfPendingAxis& axis = g_msf.axis;
    axis = {};
    axis.number = number;
    axis.special = special;
    // The value -1 means that no AXIS_MOVE line has come yet; OnAxisEnd refuses an axis still in
    // that state.
    axis.direction = -1;
    // The stroke check is on unless an AXIS_LIMIT line says otherwise.
    axis.strokeCheck = true;
    g_msf.memberCount = 0;
    g_msf.axisOpen = true;
    return kVmlOk;
}

long OnAxisName()
{
    vmCopyText(g_msf.axis.name, Values() >= 1 ? Value(1) : L"", 64);
    return kVmlOk;
}

long OnAxisMove()
{
    if (Values() < 1)
        return kVmlOk;
    const long direction = vmlConvAxisDirID(Value(1));
    if (direction < 0)
        return kVmlErrValue;
    MsfPendingAxis& axis = g_msf.axis;
    axis.direction = direction;
    // The frame angles count only when all three follow the direction; with one or two of them,
    // all become zero.
    for (int i = 0; i < 3; ++i)
        axis.frameAngles[i] = Values() >= 4 ? Real(i + 2) : 0.0;
    return kVmlOk;
}

long OnAxisLimit()
{
    if (Values() < 1)
        return kVmlOk;
    MsfPendingAxis& axis = g_msf.axis;
    axis.strokeCheck = IsYes(1, L"ON");
    // The range is stored even when the check is off. ON with only one end of the range gives a
    // warning and keeps the earlier range.
    if (Values() >= 3) {
        axis.strokeMin = Real(2);
        axis.strokeMax = Real(3);
    } else if (axis.strokeCheck && Values() == 2) {
        Warn(kVmlWarnFewValues);
    }
    return kVmlOk;
}

long OnAxisComp()
{
    if (Values() < 1)
        return kVmlOk;
    // The block has room for 99 components; a longer list is a broken file, not a
    // list to shorten silently.
    if (g_msf.memberCount >= kMsfPendingMembers)
        return kVmlErrValue;
    // Members wait here until the block closes, because CommitAxis resets the axis before they can
    // be bound.
    MsfPendingMember& m = g_msf.members[g_msf.memberCount++];
    m.id = Whole(1);
    m.pivot = Values() >= 4 ? txpos{Real(2), Real(3), Real(4)} : txpos{0, 0, 0};
    return kVmlOk;
}

// Closes either kind of axis block; the opening line decides which table is used, not the closing
// keyword.
long OnAxisEnd()
{
    if (!g_msf.axisOpen)
        return kVmlErrAxisBlock;
    g_msf.axisOpen = false;
    const MsfPendingAxis& pending = g_msf.axis;
    if (pending.direction < 0)
        return kVmlErrAxisNoMove;
    tagVmAxis& axis = pending.special ? g_msf.vm->specialAxes[pending.number] : g_msf.vm->axes[pending.number];
    // In contrast to the legacy references, a second definition of an axis ends the load here.
    if (axis.direction != 0)
        return kVmlErrAxisTaken;
    CommitAxis(&axis, pending, pending.direction);
    // An axis with direction 0 is stored with its name and strokes, but its listed components are
    // not bound.
    if (pending.direction != 0)
        for (long i = 0; i < g_msf.memberCount; ++i)
            if (vmAxisSetComp(&axis, g_msf.members[i].id, g_msf.members[i].pivot) != kVmlOk)
                return kVmlErrMemory;
    g_msf.memberCount = 0;
    return kVmlOk;
}

// These marks tell in which format a keyword is valid. kBoth contains the bits of the other two,
// so a test against either format's bit matches it.
constexpr uint32_t kBoth = 0xff000000u;
constexpr uint32_t kCurrent = 0x20000000u;
constexpr uint32_t kLegacy = 0x10000000u;

// The keyword table holds plain void pointers. Whoever calls an entry must cast it back to exactly
// this function type.
void* H(Handler handler)
{
    return reinterpret_cast<void*>(handler);
}

// Holds one context per row of g_msfKeywords, matched by position alone. A keyword inserted or
// moved there needs the same change here, or all rows after it get the wrong context.
const MsfContext kContexts[] = {
    kMsfTop,       kMsfTop,       kMsfBlock,     kMsfBlock,     kMsfComponent, kMsfComponent, kMsfComponent,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfTop,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfTop,       kMsfComponent, kMsfTop,
    kMsfTop,       kMsfTop,       kMsfTop,       kMsfTop,       kMsfTop,       kMsfTop,       kMsfTop,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfBlock,     kMsfAxis,
    kMsfAxis,      kMsfAxis,      kMsfBlock,     kMsfAxis,      kMsfBlock,     kMsfBlock,     kMsfTop,
    // rows 43..76: the legacy component keywords
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent,
    kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent, kMsfComponent,
    kMsfTop,       kMsfTop,       kMsfTop,
};

} // namespace

// The reverse of the lookup in OnTouchStock. It starts after the empty row 0, so code 0 gives null
// like an unknown code. The text belongs to the table and must not be freed.
const wchar_t* vmTouchDirectionName(long code)
{
    for (const tagSLdeflang* row = kTouch + 1; row->keyword != nullptr; ++row)
        if (row->code == code)
            return row->keyword;
    return nullptr;
}

// LegacyRef and OnAxisStart depend on the code numbers, and kContexts depends on the order of the
// rows. COMP_ORIENTATION has a null handler, so a caller must test the pointer before using it.
// The row of nulls ends the table and has no entry in kContexts.
tagSLdeflang g_msfKeywords[] = {
    {L"VM_MACHINENAME", 1000, H(OnMachineName), kBoth},
    {L"VM_COL_MINMARGIN", 1047, H(OnColMinMargin), kBoth},
    {L"COMP_START", 1001, H(OnCompStart), kBoth},
    {L"COMP_END", 1002, H(OnCompEnd), kBoth},
    {L"COMP_ID", 1003, H(OnCompId), kBoth},
    {L"COMP_NAME", 1004, H(OnCompName), kBoth},
    {L"COMP_PRIMTYPE", 1005, H(OnPrimType), kBoth},
    {L"PARENT_ID", 1006, H(OnParentId), kBoth},
    {L"COMP_OFFSET", 1010, H(OnCompOffset), kBoth},
    {L"COMP_COLOR", 1012, H(OnCompColor), kBoth},
    {L"COLLISION_CHECK", 1013, H(OnCollisionCheck), kBoth},
    {L"COMP_SHOW", 1014, H(OnCompShow), kBoth},
    {L"COMP_TRANSPARENT", 1015, H(OnCompTransparent), kBoth},
    {L"COLCHK_SPECID", 1016, H(OnSameGroupIds), kBoth},
    {L"COMP_TYPE", 1033, H(OnCompType), kBoth},
    {L"COMP_CTRLPOINT", 1035, H(OnCompCtrlPoint), kBoth},
    {L"COMP_NOT_COLLISION_ID", 1200, H(OnNotCollisionIds), kBoth},
    {L"COMP_ORIENTATION", 1210, nullptr, kBoth},
    {L"TEXTUREFILE", 1300, H(OnTextureFile), kBoth},
    {L"COMP_TEXTURE", 1301, H(OnCompTexture), kBoth},
    {L"WORK_TEXTURE", 1302, H(OnWorkTexture), kBoth},
    {L"CHUCK_TEXTURE", 1303, H(OnChuckTexture), kBoth},
    {L"JAW_TEXTURE", 1304, H(OnJawTexture), kBoth},
    {L"VM_TOUCH_STOCK", 1043, H(OnTouchStock), kBoth},
    {L"MSFVER", 10000, H(OnVersion), kCurrent},
    {L"MSFver", 10000, H(OnVersion), kCurrent},
    {L"MCHAXIS_ANGLE", 1250, H(OnMachineAxisAngle), kCurrent},
    {L"VM_TRANSPARENCY", 1048, H(OnTransparency), kCurrent},
    {L"COMP_OFFSET_ANGLE", 1011, H(OnCompOffsetAngle), kCurrent},
    {L"COMP_SETPOINT", 1120, H(OnSetPoint), kCurrent},
    {L"COMP_STATION", 1121, H(OnStation), kCurrent},
    {L"COMP_ROTSTATION", 1122, H(OnRotStation), kCurrent},
    {L"COMP_SLIDESTATION", 1123, H(OnNothing), kCurrent},
    {L"AXIS_START", 3101, H(OnAxisStart), kCurrent},
    {L"AXIS_MOVE", 3102, H(OnAxisMove), kCurrent},
    {L"AXIS_LIMIT", 3104, H(OnAxisLimit), kCurrent},
    {L"AXIS_COMP", 3106, H(OnAxisComp), kCurrent},
    {L"AXIS_END", 3107, H(OnAxisEnd), kCurrent},
    {L"AXIS_NAME", 3108, H(OnAxisName), kCurrent},
    {L"SPAXIS_START", 3111, H(OnAxisStart), kCurrent},
    {L"SPAXIS_END", 3112, H(OnAxisEnd), kCurrent},
    {L"VM_COLLISION_MARGIN", 1046, H(OnCollisionMargin), kLegacy},
    {L"COMP_SIZE", 1007, H(OnCompSize), kLegacy},
    {L"COMP_ASSMP", 1008, H(OnOwnAnchor), kLegacy},
    {L"PARENT_ASSMP", 1009, H(OnParentAnchor), kLegacy},
    {L"COMP_FACETFILE", 1034, H(OnFacetFile), kLegacy},
    {L"COMP_TOOLSETPOINT", 1036, H(OnToolSetPoint), kLegacy},
    {L"COMP_WORKSETPOINT", 1037, H(OnWorkSetPoint), kLegacy},
    {L"COMP_CHUCKPOINT", 1061, H(OnChuckPoint), kLegacy},
    {L"COMP_CHUCKPOINT1", 1062, H(OnChuckPoint), kLegacy},
    {L"TUD_NO", 1044, H(OnNothing), kLegacy},
    {L"WRK_NO", 1045, H(OnNothing), kLegacy},
    {L"COMP_AXIS1", 2118, H(OnLegacyAxis), kLegacy},
    {L"COMP_AXIS_INIT1", 2119, H(OnNothing), kLegacy},
    {L"COMP_AXIS_MINMAX1", 2120, H(OnLegacyMinMax), kLegacy},
    {L"COMP_AXIS_CENTER1", 2121, H(OnLegacyCenter), kLegacy},
    {L"COMP_AXIS2", 2123, H(OnLegacyAxis), kLegacy},
    {L"COMP_AXIS_INIT2", 2124, H(OnNothing), kLegacy},
    {L"COMP_AXIS_MINMAX2", 2125, H(OnLegacyMinMax), kLegacy},
    {L"COMP_AXIS_CENTER2", 2126, H(OnLegacyCenter), kLegacy},
    {L"COMP_AXIS3", 2128, H(OnLegacyAxis), kLegacy},
    {L"COMP_AXIS_INIT3", 2129, H(OnNothing), kLegacy},
    {L"COMP_AXIS_MINMAX3", 2130, H(OnLegacyMinMax), kLegacy},
    {L"COMP_AXIS_CENTER3", 2131, H(OnLegacyCenter), kLegacy},
    {L"COMP_AXIS1_MPX", 2018, H(OnLegacyAxisMpx), kLegacy},
    {L"COMP_AXIS_INIT1_MPX", 2019, H(OnNothing), kLegacy},
    {L"COMP_AXIS_MINMAX1_MPX", 2020, H(OnLegacyMinMaxMpx), kLegacy},
    {L"COMP_AXIS_CENTER1_MPX", 2021, H(OnLegacyCenterMpx), kLegacy},
    {L"COMP_AXIS2_MPX", 2023, H(OnLegacyAxisMpx), kLegacy},
    {L"COMP_AXIS_INIT2_MPX", 2024, H(OnNothing), kLegacy},
    {L"COMP_AXIS_MINMAX2_MPX", 2025, H(OnLegacyMinMaxMpx), kLegacy},
    {L"COMP_AXIS_CENTER2_MPX", 2026, H(OnLegacyCenterMpx), kLegacy},
    {L"COMP_AXIS3_MPX", 2028, H(OnLegacyAxisMpx), kLegacy},
    {L"COMP_AXIS_INIT3_MPX", 2029, H(OnNothing), kLegacy},
    {L"COMP_AXIS_MINMAX3_MPX", 2030, H(OnLegacyMinMaxMpx), kLegacy},
    {L"COMP_AXIS_CENTER3_MPX", 2031, H(OnLegacyCenterMpx), kLegacy},
    {L"TURRET_STATION", 1042, H(OnTurret), kLegacy},
    {L"TURRET_TYPE", 1052, H(OnTurret), kLegacy},
    {L"TURRET_ACTV_STATION", 1100, H(OnTurret), kLegacy},
    {nullptr, 0, nullptr, 0},
};

// Checks the length of kContexts only. When a keyword is added, both tables and this number change
// together.
static_assert(sizeof(kContexts) / sizeof(kContexts[0]) == 79);

// The row counts from 0 and is not checked, so it must be that of a real keyword and not the
// closing null row.
MsfContext MsfRowContext(long row)
{
    return kContexts[row];
}

// Puts the references into the same state CommitLegacyRefs leaves behind after using one, so the
// two initial values have to stay alike.
void MsfResetLegacyRefs()
{
    for (MsfLegacyAxisRef& ref : g_msf.legacy)
        ref = {false, 0, -1, 0.0, 0.0, {0, 0, 0}};
}
