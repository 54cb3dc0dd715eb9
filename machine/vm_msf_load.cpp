// Loading a machine file into an instance: reading the lines through the keyword table,
// then checking and completing what was read (identifiers, parents, the tree and its
// groups, the axes' members, shapes and poses). Every failure after the instance was
// created empties the slot again.
#include <cstring>
#include <cwchar>
#include <string>

#include "sl_files.h"
#include "sl_text_items.h"
#include "tx_file.h"
#include "vm_msf_reader.h"

namespace {

// Turns a machine file into a filled instance in two stages: ReadFile hands each line to a keyword
// handler, then CompleteMachine makes a linked tree with checked groups and built frames from what
// was read. Line, items and open-block flags reach the handlers through the shared g_msf, not
// through arguments. This pointer must be stored with vmlSetExtIF beforehand, as legacy files are
// refused without it; a load that succeeds, or gets no path, sets it back to null.
tagExtInterfaces* g_extInterface = nullptr;

// Reads the next line, keeping at most 255 characters; tabs become blanks so that the
// items split on them and the stored text shows them as blanks.
bool NextLine(CTxFile& file, wchar_t* line)
{
    std::wstring text;
    if (!file.ReadLine(text))
        return false;
    if (!text.empty() && text.back() == L'\r')
        text.pop_back();
    vmCopyText(line, text.c_str(), kMsfLineChars);
    for (wchar_t* c = line; *c != L'\0'; ++c)
        if (*c == L'\t')
            *c = L' ';
    return true;
}

// Only a line of exactly two items, the first being the keyword with code 10000, means the current
// format; the second item is not examined. An empty line, or one with a third item, makes the file
// legacy.
long FormatOfFirstLine(wchar_t* line)
{
    static tagSLitem items[kSlItemsPerLine];
    const int count = slGetItem(line, items, L'#');
    if (count != 2)
        return kMsfFormatLegacy;
    const long row = slWhichWord(g_msfKeywords, items[0].text);
    return row >= 0 && g_msfKeywords[row].code == 10000 ? kMsfFormatCurrent : kMsfFormatLegacy;
}

long HandleLine()
{
    g_msf.itemCount = slGetItem(g_msf.line, g_msf.items, L'#');
    if (g_msf.itemCount <= 0)
        return kVmlOk;
    const long row = slWhichWord(g_msfKeywords, g_msf.items[0].text);
    // The flags are a mask of the formats that know the keyword. An unknown keyword, or one of the
    // other format, is passed over without a warning.
    if (row < 0 || (g_msfKeywords[row].flags & static_cast<uint32_t>(g_msf.format)) == 0)
        return kVmlOk;
    g_msf.row = row;
    const MsfContext context = MsfRowContext(row);
    // The comma expression records the warning and then yields kVmlOk, so a misplaced line is
    // dropped and reading goes on.
    if (context == kMsfComponent && !g_msf.compOpen)
        return vmAddError(g_msf.vm, kVmlWarnOutsideComp, 4, g_msf.lineNumber, g_msf.line), kVmlOk;
    if (context == kMsfAxis && !g_msf.axisOpen)
        return vmAddError(g_msf.vm, kVmlWarnOutsideAxis, 4, g_msf.lineNumber, g_msf.line), kVmlOk;
    if (g_msfKeywords[row].handler == nullptr)
        return vmAddError(g_msf.vm, kVmlWarnNoReading, 4, g_msf.lineNumber, g_msf.line), kVmlOk;
    const auto handler = reinterpret_cast<long (*)()>(g_msfKeywords[row].handler);
    return handler();
}

void ApplyInterface(tagVmMchStructures* vm, const tagExtInterfaces* ext)
{
    txpos angles = {0, 0, 0};
    switch (ext->orientation) {
    case -3: angles = {0, 90, 0}; break;
    case -2: angles = {90, 0, 0}; break;
    case -1: angles = {180, 0, 0}; break;
    case 2: angles = {-90, 0, 0}; break;
    case 3: angles = {0, -90, 0}; break;
    default: break;
    }
    vmSetMachineAxisAngles(vm, angles);
    for (int i = 0; i < 3; ++i) {
        const long a = ext->reversedAxes[i];
        if (a < 0 || a >= kVmMainAxes || ext->reverseFlags[i] != 1)
            continue;
        tagVmAxis& axis = vm->axes[a];
        if (!vmIsRotaryDirection(axis.direction))
            continue;
        // An odd direction code moves up one and an even one down one, so 7 becomes 8 and 8
        // becomes 7. The stroke is mirrored with it: -30 to 120 becomes -120 to 30, which keeps
        // the minimum at the lower end.
        axis.direction += (axis.direction % 2 == 1) ? 1 : -1;
        const double low = axis.strokeMin;
        axis.strokeMin = -axis.strokeMax;
        axis.strokeMax = -low;
    }
}

// Reads the file's lines; the number of components closed, or a stopping status.
long ReadFile(tagVmMchStructures* vm, const wchar_t* path)
{
    vmClearLoadError();
    long format = 0;
    const long version = vmlGetMsfFileVersion(path, &format);
    if (version < 0)
        return version;
    if (format == kMsfFormatLegacy && g_extInterface == nullptr)
        return kVmlErrNoExtIF;
    CTxFile file(932);
    if (!file.OpenIfExists(path))
        return kVmlErrOpen;
    g_msf = {};
    g_msf.vm = vm;
    g_msf.format = format;
    g_msf.ext = g_extInterface;
    MsfResetLegacyRefs();
    g_msf.lineNumber = 1;
    long result = kVmlOk;
    while (NextLine(file, g_msf.line)) {
        // The line number grows only after a line succeeded, so on a stop it still names the line
        // that caused it. A stopping status has to be negative, since vmlLoadVM takes zero or more
        // as a count of closed components.
        result = HandleLine();
        if (result != kVmlOk)
            break;
        ++g_msf.lineNumber;
    }
    file.Close();
    if (result != kVmlOk) {
        if (!g_msf.quietStop)
            vmSetLoadError(result, 4, g_msf.lineNumber, g_msf.line);
        return result;
    }
    // Comes after the last line because it rewrites directions and strokes set by the file, and
    // before CompleteMachine builds the axis frames.
    if (g_extInterface != nullptr)
        ApplyInterface(vm, g_extInterface);
    return g_msf.closedCount;
}

} // namespace

// newId must not belong to another component yet, or the references to both would merge and could
// not be told apart.
void vmRenameReferences(tagVmMchStructures* vm, long oldId, long newId)
{
    for (tagVmCompNode* n = vm->compList; n != nullptr; n = n->nextInList)
        if (n->id != 0 && n->parentId == oldId)
            n->parentId = newId;
    for (tagVmAxis* axes : {vm->axes, vm->specialAxes}) {
        const int count = axes == vm->axes ? kVmMainAxes : kVmSpecialAxes;
        for (int a = 0; a < count; ++a)
            if (axes[a].direction != 0)
                for (tagVmAxisComp* m = axes[a].members; m != nullptr; m = m->next)
                    if (m->id == oldId)
                        m->id = newId;
    }
}

namespace {

// Two passes, because a generated id must not take one that a later block claims. With ids 5, 120
// and 7, the first pass marks 5 and 7; the second gives 120 a new id and moves the parents and
// axis members that named it. A duplicate within 0 to 99 fails the load.
long CheckIds(tagVmMchStructures* vm)
{
    for (tagVmCompNode* n = vm->compList->nextInList; n != nullptr; n = n->nextInList) {
        if (n->id >= 0 && n->id <= 99) {
            if (vmIdInUse(vm, n->id))
                return vmSetLoadError(kVmlErrDuplicateId, 1, n->id, nullptr);
            vmMarkId(vm, n->id, true);
        }
    }
    for (tagVmCompNode* n = vm->compList->nextInList; n != nullptr; n = n->nextInList) {
        if (n->id >= 0 && n->id <= 99)
            continue;
        const long id = vmNewCompId(vm);
        if (id < 0)
            return id;
        vmMarkId(vm, id, true);
        vmRenameReferences(vm, n->id, id);
        n->id = id;
    }
    // Parents are checked once every id is known: a parent's block may come after its child's.
    for (tagVmCompNode* n = vm->compList->nextInList; n != nullptr; n = n->nextInList)
        if (n->parentId >= 0 && n->parentId <= 99 && !vmIdInUse(vm, n->parentId)) {
            // The component goes under id 0 with a warning. A parent number outside 0 to 99 that
            // no component had is not changed here; LinkTree fails on it when the lookup finds
            // nothing.
            n->parentId = 0;
            vmAddError(vm, kVmlWarnNoParent, 1, n->id, nullptr);
        }
    return kVmlOk;
}

long LinkTree(tagVmMchStructures* vm)
{
    tagVmCompNode* root = vm->compList;
    for (tagVmCompNode* n = root->nextInList; n != nullptr; n = n->nextInList) {
        tagVmCompNode* parent = vmFindComp(root, n->parentId);
        if (parent == nullptr)
            return vmSetLoadError(kVmlErrNoParent, 1, n->id, nullptr);
        if (parent == root)
            n->comp->parentAnchor = 0;
        n->parent = parent;
        n->nextSibling = nullptr;
        tagVmCompNode** tail = &parent->firstChild;
        while (*tail != nullptr)
            tail = &(*tail)->nextSibling;
        *tail = n;
    }
    // A chain of parents that loops never reaches the root: its components would hang
    // in the air, unseen by every walk.
    long count = 0;
    for (tagVmCompNode* n = root; n != nullptr; n = n->nextInList)
        ++count;
    for (tagVmCompNode* n = root->nextInList; n != nullptr; n = n->nextInList) {
        const tagVmCompNode* p = n;
        long steps = 0;
        // A real path to the root takes fewer than count steps, so the limit ends only walks that
        // go round. With two components naming each other as parent, count is 3 and the walk gives
        // up after four steps, still away from the root.
        while (p != nullptr && p != root && steps++ <= count)
            p = p->parent;
        if (p != root) {
            // Unlink the loop so that the instance can be released through its list alone.
            for (tagVmCompNode* m = root; m != nullptr; m = m->nextInList)
                m->firstChild = m->nextSibling = nullptr;
            return vmSetLoadError(kVmlErrNoParent, 1, n->id, nullptr);
        }
    }
    return kVmlOk;
}

// A group with both work and tool bits gets the kind error even if its typed count is too high as
// well. With allowSetUpErrors zero the first bad group ends the load; otherwise each bad group
// adds one entry.
long CheckGroups(tagVmMchStructures* vm, wchar_t allowSetUpErrors)
{
    for (long g = 0; g < vm->groupCount; ++g) {
        const tagVmGroupEntry& group = vm->groups[g];
        long code = 0;
        if ((group.typeWord & kVmTypeWork) != 0 && (group.typeWord & kVmTypeTool) != 0)
            code = kVmlErrSetUpKind;
        else if (group.typedCount > 1)
            code = kVmlErrSetUpCount;
        if (code == 0)
            continue;
        if (allowSetUpErrors == 0)
            return vmSetLoadError(code, 0, 0, nullptr);
        vmAddError(vm, code, 4, 0, nullptr);
    }
    return kVmlOk;
}

// The order matters: LinkTree looks parents up by id, so the ids must be settled first, and
// CheckGroups reads the groups that vmRebuildGroups sets up.
long CompleteMachine(tagVmMchStructures* vm, wchar_t allowSetUpErrors)
{
    long status = CheckIds(vm);
    if (status != kVmlOk)
        return status;
    for (tagVmAxis& axis : vm->axes)
        AxisBuildFrame(vm, &axis);
    for (tagVmAxis& axis : vm->specialAxes)
        AxisBuildFrame(vm, &axis);
    status = LinkTree(vm);
    if (status != kVmlOk)
        return status;
    status = vmRebuildGroups(vm);
    if (status != kVmlOk)
        return status;
    status = CheckGroups(vm, allowSetUpErrors);
    if (status != kVmlOk)
        return status;
    for (tagVmCompNode* n = vm->compList; n != nullptr; n = n->nextInList)
        if (vmAllocSlotChildren(n) != kVmlOk)
            return kVmlErrMemory;
    vmResetWorldBoxEmpty(vm);
    return vmWalkCompTree(kWalkBuild, vm, nullptr);
}

void ResetForLoad(tagVmMchStructures* vm)
{
    for (tagVmAxis& axis : vm->axes)
        vmResetAxis(&axis);
    for (tagVmAxis& axis : vm->specialAxes)
        vmResetAxis(&axis);
    vm->collisionFound = vm->strokeExceeded = vm->modified = 0;
    // WriteMachineLines leaves out a transparency of 50 and a second margin of 0.5 because a load
    // starts from them, so both places must change together.
    vm->options = {0, 0, 1, 3.0, 0.5, 50, 0.5f, -1};
}

long Fail(long slot, long status)
{
    vmlUnloadVM(slot);
    return status;
}

} // namespace

// Only the pointer is kept, so the caller's structure must stay alive until the load is over, and
// it has to be set again for the next legacy load.
VML_API long vmlSetExtIF(tagExtInterfaces* interfaces)
{
    g_extInterface = interfaces;
    return kVmlOk;
}

VML_API long vmlGetMsfFileVersion(const wchar_t* path, long* formatWord)
{
    if (path == nullptr || formatWord == nullptr)
        return kVmlErrArgument;
    CTxFile file(932);
    if (!file.OpenIfExists(path) || TxIsDirectory(path))
        return kVmlErrOpen;
    wchar_t line[kMsfLineChars] = {};
    if (!NextLine(file, line)) {
        file.Close();
        return kVmlErrNoFirstLine;
    }
    file.Close();
    *formatWord = FormatOfFirstLine(line);
    return kVmlOk;
}

VML_API long vmlLoadVM(const wchar_t* path, long slot, wchar_t allowSetUpErrors)
{
    vmClearLoadError(); // the reason read back is this load's, even when no file is read
    wchar_t file[260] = {};
    vmCopyText(file, path != nullptr ? path : L"", 260);
    // A negative result means there is no instance to release, hence the plain return; failures
    // further down go through Fail.
    slot = vmlCreateVM(slot);
    if (slot < 0)
        return slot;
    long status = 0;
    tagVmMchStructures* vm = vmInstance(slot, &status);
    ResetForLoad(vm);
    if (file[0] == L'\0') {
        vm->worldMin = {-100, -100, -100};
        vm->worldMax = {100, 100, 100};
        g_extInterface = nullptr;
        return slot;
    }
    wchar_t name[260] = {};
    if (slGetFileName(file, vm->msfFolder, 260, name, 260) < 0)
        return Fail(slot, kVmlErrArgument);
    const long read = ReadFile(vm, file);
    if (read < 0)
        return Fail(slot, read);
    status = CompleteMachine(vm, allowSetUpErrors);
    if (status != kVmlOk)
        return Fail(slot, status);
    vm->modified = 0;
    g_extInterface = nullptr;
    return slot;
}

// Gives the folder that vmlLoadVM split off, without the file name. The buffer must have room for
// 260 characters.
VML_API long vmlGetMsfFilePath(long slot, wchar_t* buffer)
{
    if (buffer == nullptr)
        return kVmlErrArgument;
    long status = 0;
    tagVmMchStructures* vm = vmInstance(slot, &status);
    if (vm == nullptr)
        return status;
    vmCopyText(buffer, vm->msfFolder, 260);
    return kVmlOk;
}
