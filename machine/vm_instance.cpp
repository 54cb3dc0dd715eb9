// Machine-model instances: the four-slot table, creating and destroying an instance,
// the record's number precision, name and options, the library-wide setting word and
// the axis-direction table.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <locale.h>

#include "sl_containers.h"
#include "sl_matrix.h"
#include "sl_text_items.h"
#include "vm_internal.h"

namespace {

// The handle callers pass is the index into this table. A null slot is free; a filled one owns its
// record, which vmlCreateVM allocates and vmlDestroyVM releases.
tagVmMchStructures* g_slots[kVmSlots] = {};
// One word for the whole library, not per instance: a bit set here changes the behaviour of each
// instance, as the clamp bit does in AxisApply.
long g_generalSetting = 0;
float g_highlightColour[4] = {};
float g_arrowColour[4] = {};

// The code of each row equals its row index, and from 1 on odd codes are the plus directions and
// even codes the minus ones. Codes 1 to 6 are linear and 7 to 12 rotary, which ApplyLinear,
// ApplyRotary and vmIsRotaryDirection rely on. The closing null row is not counted in
// kAxisDirectionRows.
tagSLdeflang g_axisDirections[] = {
    {L"NO_MOVE", 0, nullptr, 0},  {L"+X_AXIS", 1, nullptr, 0},  {L"-X_AXIS", 2, nullptr, 0},
    {L"+Y_AXIS", 3, nullptr, 0},  {L"-Y_AXIS", 4, nullptr, 0},  {L"+Z_AXIS", 5, nullptr, 0},
    {L"-Z_AXIS", 6, nullptr, 0},  {L"+A_AXIS", 7, nullptr, 0},  {L"-A_AXIS", 8, nullptr, 0},
    {L"+B_AXIS", 9, nullptr, 0},  {L"-B_AXIS", 10, nullptr, 0}, {L"+C_AXIS", 11, nullptr, 0},
    {L"-C_AXIS", 12, nullptr, 0}, {nullptr, 0, nullptr, 0},
};
constexpr long kAxisDirectionRows = 13;

locale_t CLocale()
{
    // Made once on first use and kept for the life of the process, so that reading a number does
    // not build a locale each time.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

void FreeSameGroupLists(tagVmMchStructures* vm)
{
    for (auto*& list : vm->sameGroupLists) {
        std::free(list);
        list = nullptr;
    }
}

// Follows the flat nextInList chain rather than the parent and child links, so each node is
// visited once whatever the shape of the tree. The next pointer is read before the node is freed.
void FreeAllNodes(tagVmMchStructures* vm)
{
    tagVmCompNode* node = vm->compList;
    while (node != nullptr) {
        tagVmCompNode* next = node->nextInList;
        std::free(node->slotChildren);
        vmFreeComp(node->comp);
        std::free(node);
        node = next;
    }
    vm->compList = nullptr;
    // Cleared together with the list, so that it cannot go on referring to something just freed.
    vm->highlighted = nullptr;
}

} // namespace

// The status is written on both the failing and the successful paths, so a caller that gets null
// can return it as it stands.
tagVmMchStructures* vmInstance(long handle, long* status)
{
    if (handle < 0 || handle >= kVmSlots) {
        *status = kVmlErrArgument;
        return nullptr;
    }
    if (g_slots[handle] == nullptr) {
        *status = kVmlErrNoInstance;
        return nullptr;
    }
    *status = kVmlOk;
    return g_slots[handle];
}

long vmGeneralSetting()
{
    return g_generalSetting;
}

void vmResetAxis(tagVmAxis* axis)
{
    // The member list must go first: the memset below would wipe its head pointer and leak the
    // entries. The list must therefore be valid or null on entry.
    vmAxisClearComps(axis);
    std::memset(axis, 0, sizeof(*axis));
    // An all-zero matrix would collapse every point to the origin, so both frames are set to
    // identity after the memset.
    slM4x4pReset(&axis->frame);
    slM4x4pReset(&axis->frameInverse);
}

// The corners are inverted on purpose: the first point compared with them is above the maximum and
// below the minimum, and so replaces both.
void vmResetWorldBoxEmpty(tagVmMchStructures* vm)
{
    const double big = std::numeric_limits<double>::max();
    vm->worldMax = {-big, -big, -big};
    vm->worldMin = {big, big, big};
}

double vmReadReal(const wchar_t* text)
{
    if (text == nullptr)
        return 0.0;
    // The longest numeric start of the text counts and the rest is ignored: "12.5mm" reads as
    // 12.5. The decimal mark is a point whatever locale the process has set.
    const double value = wcstod_l(text, nullptr, CLocale());
    return std::isfinite(value) ? value : 0.0;
}

long vmReadWhole(const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    while (*text == L' ' || *text == L'\t')
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-')
        negative = *text++ == L'-';
    // Saturate instead of overflowing: an id of twenty digits is simply out of range.
    constexpr long kLimit = 1000000000L;
    long value = 0;
    // Reading stops at the first character that is not a digit, so "-12x" gives -12 and text
    // without digits gives 0.
    for (; *text >= L'0' && *text <= L'9'; ++text)
        value = value >= kLimit ? kLimit : value * 10 + (*text - L'0');
    return negative ? -value : value;
}

// The capacity counts wide characters, terminator included. With capacity 4, "ABCDE" becomes
// "ABC"; a null source gives an empty string, and capacity 0 leaves the buffer untouched.
void vmCopyText(wchar_t* out, const wchar_t* text, size_t capacity)
{
    if (capacity == 0)
        return;
    size_t i = 0;
    if (text != nullptr)
        for (; i + 1 < capacity && text[i] != L'\0'; ++i)
            out[i] = text[i];
    out[i] = L'\0';
}

VML_API void vmlInitDll()
{
    const float white[4] = {1, 1, 1, 1};
    const float yellow[4] = {1, 1, 0, 1};
    std::memcpy(g_highlightColour, white, sizeof(white));
    std::memcpy(g_arrowColour, yellow, sizeof(yellow));
}

// setlocale acts on the whole process. vmReadReal does not depend on it, as it parses with its own
// C locale.
VML_API void vmlSetLocale()
{
    std::setlocale(LC_ALL, "");
}

// An empty slot counts as success, which lets vmlCreateVM call this unconditionally and
// vmlUnloadVM sweep the whole table.
VML_API long vmlDestroyVM(long handle)
{
    if (handle < 0 || handle >= kVmSlots)
        return kVmlErrArgument;
    tagVmMchStructures* vm = g_slots[handle];
    if (vm == nullptr)
        return kVmlOk;
    FreeAllNodes(vm);
    vmDestroyAxisWidgets(vm);
    slDestroyBitMem(vm->idSet);
    slDestroyBitMem(vm->specIdSet);
    FreeSameGroupLists(vm);
    vmClearErrors(vm);
    // Resetting the axes is what frees their member lists; it has to happen while the record still
    // exists.
    for (tagVmAxis& axis : vm->axes)
        vmResetAxis(&axis);
    for (tagVmAxis& axis : vm->specialAxes)
        vmResetAxis(&axis);
    std::free(vm->groups);
    std::free(vm);
    g_slots[handle] = nullptr;
    return kVmlOk;
}

// A negative handle unloads every instance. A handle past the table is accepted as nothing to do,
// where vmlDestroyVM would return kVmlErrArgument.
VML_API long vmlUnloadVM(long handle)
{
    if (handle < 0) {
        long result = 0;
        for (long i = 0; i < kVmSlots; ++i)
            result |= vmlDestroyVM(i);
        return result;
    }
    if (handle >= kVmSlots)
        return kVmlOk;
    return vmlDestroyVM(handle);
}

// Handle -1 picks the lowest free slot: with 0 and 1 taken the result is 2. An explicit handle
// replaces the instance already there. Success returns the handle itself, so callers must not
// compare the result with kVmlOk.
VML_API long vmlCreateVM(long handle)
{
    if (handle == -1) {
        handle = 0;
        while (handle < kVmSlots && g_slots[handle] != nullptr)
            ++handle;
        if (handle == kVmSlots)
            return kVmlErrNoSlot;
    } else if (handle < 0 || handle >= kVmSlots) {
        return kVmlErrArgument;
    }
    const long destroyed = vmlDestroyVM(handle);
    if (destroyed != kVmlOk)
        return destroyed;
    // The zeroed memory matters: vmResetAxis walks the member list of each axis, and that list has
    // to be null on a fresh record.
    auto* vm = static_cast<tagVmMchStructures*>(std::calloc(1, sizeof(tagVmMchStructures)));
    if (vm == nullptr)
        return kVmlErrMemory;
    // Registered before it is complete, because the failure path below and vmlSetDecimalVM both
    // find the record through its slot.
    g_slots[handle] = vm;
    for (tagVmAxis& axis : vm->axes)
        vmResetAxis(&axis);
    for (tagVmAxis& axis : vm->specialAxes)
        vmResetAxis(&axis);
    vm->idSet = slCreateBitmem();
    vm->specIdSet = slCreateBitmem();
    bool built = vm->idSet != nullptr && vm->specIdSet != nullptr && slBuildBitmem(vm->idSet, 100) >= 0 &&
                 slBuildBitmem(vm->specIdSet, 100) >= 0;
    if (built) {
        slSetBitmem(vm->idSet, 0);
        tagVmCompNode* root = vmNewCompNode(vm);
        built = root != nullptr;
        if (built)
            vmCopyText(root->comp->name, L"RootComponent", 64);
    }
    if (!built) {
        // Releases whatever part was built and leaves the slot free again.
        vmlUnloadVM(handle);
        return kVmlErrMemory;
    }
    slM4x4pReset(&vm->machineAxisMatrix);
    slM4x4pReset(&vm->machineAxisInverse);
    vmCreateAxisWidgets(vm); // a widget that could not be made is not drawn
    vmlSetDecimalVM(handle, 4);
    return handle;
}

// Placement is reset from the root's first child, so an instance holding just the root skips that
// step. If it fails, the axes keep their values.
VML_API long vmlResetVM(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (vm->compList != nullptr && vm->compList->firstChild != nullptr) {
        status = ResetToPlacement(vm->compList->firstChild);
        if (status != kVmlOk)
            return status;
    }
    // Every machine axis goes back to its start: no value, no over-stroke mark; the
    // definition (direction, limits, members) stays.
    for (tagVmAxis& axis : vm->axes) {
        axis.prevValue = axis.stepValue = axis.value = 0.0;
        axis.moved = 0;
        axis.overStroke = 0;
    }
    return kVmlOk;
}

// The copy is shallow: the component list, groups and other pointers in it still belong to the
// instance. The caller must not free them, and they dangle once the instance is destroyed.
VML_API long vmlGetVmMch(long handle, tagVmMchStructures* out)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (out == nullptr)
        return kVmlErrArgument;
    *out = *vm;
    return kVmlOk;
}

// The result is either the flag, which setters such as vmlSetMchName raise to 1, or an error code
// when there is no instance.
VML_API long vmlCheckModified(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    return vm == nullptr ? status : vm->modified;
}

// With 3 decimals the stroke tolerance becomes 0.001 and the number format "%.3lf". AxisApply uses
// that tolerance, so the precision also decides when an axis counts as over its limit. An empty
// slot returns kVmlOk and nothing is stored.
VML_API long vmlSetDecimalVM(long handle, long decimals)
{
    if (handle < 0 || handle >= kVmSlots || decimals < 0)
        return kVmlErrArgument;
    tagVmMchStructures* vm = g_slots[handle];
    if (vm == nullptr)
        return kVmlOk;
    vm->decimals = decimals;
    vm->strokeTolerance = std::pow(10.0, -static_cast<double>(decimals));
    std::swprintf(vm->numberFormat, 16, L"%%.%ldlf", decimals);
    return kVmlOk;
}

// For an empty slot the result is kVmlOk but the tolerance is not written, so the caller should
// initialise it.
VML_API long vmlGetDecimalVM(long handle, double* tolerance)
{
    if (handle < 0 || handle >= kVmSlots || tolerance == nullptr)
        return kVmlErrArgument;
    if (g_slots[handle] != nullptr)
        *tolerance = g_slots[handle]->strokeTolerance;
    return kVmlOk;
}

VML_API long vmlSetMchName(long handle, const wchar_t* name)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (name == nullptr)
        return kVmlErrArgument;
    vmCopyText(vm->machineName, name, 256);
    vm->modified = 1;
    return kVmlOk;
}

// The caller's buffer needs room for 256 wide characters. An empty slot answers 1 here, not
// kVmlErrNoInstance.
VML_API long vmlGetMchName(long handle, wchar_t* name)
{
    if (handle < 0 || handle >= kVmSlots || name == nullptr)
        return kVmlErrArgument;
    if (g_slots[handle] == nullptr)
        return 1;
    vmCopyText(name, g_slots[handle]->machineName, 256);
    return kVmlOk;
}

VML_API long vmlGetVmOption(long handle, tagVmOptions* out)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (out == nullptr)
        return kVmlErrArgument;
    *out = vm->options;
    return kVmlOk;
}

// An unknown code changes nothing and still returns kVmlOk.
VML_API long vmlSetVmOption(long handle, const wchar_t* value, long code)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (value == nullptr)
        return kVmlErrArgument;
    tagVmOptions& options = vm->options;
    switch (code) {
    case 102:
        options.secondMargin = vmReadReal(value);
        // The first stage must look at least twice as far as the second.
        options.firstMargin = 2.0 * options.secondMargin >= options.firstMargin ? 2.0 * options.secondMargin : 3.0;
        vm->modified = 1;
        break;
    case 103:
        options.drawFilter = static_cast<short>(vmReadWhole(value));
        break;
    case 106: {
        long percent = vmReadWhole(value);
        // Clamped to 0..100 so that opacity stays within 0 and 1: 30 gives 0.7, while 150 is
        // stored as 100 and gives 0.
        percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
        options.transparency = percent;
        options.opacity = 1.0f - static_cast<float>(percent) / 100.0f;
        vm->modified = 1;
        break;
    }
    default:
        break;
    }
    return kVmlOk;
}

VML_API void vmlSetGeneralSetting(long word)
{
    g_generalSetting = word;
}

// Toggles rather than sets: word 5 with bits 1 becomes 4, and the same call again brings back 5.
VML_API void vmlChangeGeneralSetting(long bits)
{
    g_generalSetting ^= bits;
}

VML_API long vmlGetGeneralSetting()
{
    return g_generalSetting;
}

VML_API long vmlConvAxisDirID(const wchar_t* keyword)
{
    if (keyword == nullptr)
        return kVmlErrArgument;
    return slWhichWord(g_axisDirections, const_cast<wchar_t*>(keyword));
}

// Code 5 gives "+Z_AXIS". An unknown code leaves an empty string and still returns kVmlOk, so
// callers must look at the text.
VML_API long vmlConvAxisDirStr(long code, wchar_t* keyword)
{
    if (keyword == nullptr)
        return kVmlErrArgument;
    keyword[0] = L'\0';
    for (long row = 0; row < kAxisDirectionRows; ++row)
        if (g_axisDirections[row].code == code) {
            vmCopyText(keyword, g_axisDirections[row].keyword, 256);
            break;
        }
    return kVmlOk;
}

// Made for listing the table: call with row 0, 1, 2 and so on until it returns 0. Each output may
// be null. Row 7 gives code 7, "+A_AXIS" and rotary 1.
VML_API long vmlGetMoveDirDefLang(long row, long* code, wchar_t* keyword, wchar_t* rotary)
{
    if (row < 0 || row >= kAxisDirectionRows)
        return 0;
    const tagSLdeflang& entry = g_axisDirections[row];
    if (code != nullptr)
        *code = entry.code;
    if (keyword != nullptr)
        vmCopyText(keyword, entry.keyword, 256);
    if (rotary != nullptr)
        *rotary = vmIsRotaryDirection(entry.code) ? 1 : 0;
    return 1;
}
