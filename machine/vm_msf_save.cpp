// Writes a machine model out as a current-generation machine file. The whole text is
// built first so that a line too long for the reader refuses the save before anything
// is written; the text file then replaces the target only when it closes, so a failed
// save leaves the previous file as it was.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "plat_files.h"
#include "sl_files.h"
#include "sl_text_items.h"
#include "sl_timing.h"
#include "tx_file.h"
#include "txl_paths.h"
#include "vm_msf_reader.h"

namespace {

// Collects the file as a list of lines in MsfWriter, in the order header, machine-wide lines,
// component blocks, axis blocks, and writes them in one go at the end. Line takes the spelling of
// a keyword from the table the loader also uses, so codes and the order of values must agree with
// the handlers there. Many values at zero or at a load default get no line. The limit is one less
// than kMsfLineChars because the reader's buffer also holds the terminator.
constexpr long kMaxLineChars = 255;

struct MsfWriter {
    tagVmMchStructures* vm;
    const wchar_t* path;
    long options;
    // Ten to the power of minus the model's decimals: with 3 decimals, 0.0004 counts as zero and
    // 0.02 does not.
    double tolerance;
    std::vector<std::wstring> lines;
};

bool Unindented(long code)
{
    static const long kCodes[] = {1000, 1047, 1250, 1016, 10000, 1001, 1002, 3101, 3107};
    for (long c : kCodes)
        if (c == code)
            return true;
    return false;
}

// The indentation is for the eye only, since the reader splits at blanks, but it counts towards
// the line limit, as do the three tabs before the values.
void Line(MsfWriter& w, long code, const std::wstring& values = L"")
{
    const wchar_t* keyword = slWhichWord2(g_msfKeywords, code);
    std::wstring line = Unindented(code) ? L"" : L"   ";
    line += keyword != nullptr ? keyword : L"";
    if (!values.empty())
        line += L"\t\t\t" + values;
    w.lines.push_back(line);
}

// numberFormat belongs to the model and must hold exactly one conversion, for a double; any other
// conversion is undefined behaviour.
std::wstring Real(const MsfWriter& w, double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, w.vm->numberFormat, value);
    return text;
}

std::wstring Reals(const MsfWriter& w, const double* v, int count)
{
    std::wstring out;
    for (int i = 0; i < count; ++i)
        out += (i > 0 ? L" " : L"") + Real(w, v[i]);
    return out;
}

std::wstring Pos(const MsfWriter& w, const txpos& p)
{
    const double v[3] = {p.x, p.y, p.z};
    return Reals(w, v, 3);
}

bool IsZero(const MsfWriter& w, double value)
{
    return std::fabs(value) < w.tolerance;
}

bool AnyNonZero(const MsfWriter& w, const double* v)
{
    return !IsZero(w, v[0]) || !IsZero(w, v[1]) || !IsZero(w, v[2]);
}

bool AnyNonZero(const MsfWriter& w, const txpos& p)
{
    const double v[3] = {p.x, p.y, p.z};
    return AnyNonZero(w, v);
}

std::wstring Whole(long value)
{
    return std::to_wstring(value);
}

std::wstring Quoted(const wchar_t* text)
{
    wchar_t out[260] = {};
    wchar_t copy[260] = {};
    vmCopyText(copy, text, 260);
    slMakePathForWrite(out, 260, copy);
    return out;
}

std::wstring YesNo(short on)
{
    return on != 0 ? L"YES " : L"NO ";
}

std::wstring AxisDirectionName(long direction)
{
    wchar_t name[256] = {};
    vmlConvAxisDirStr(direction, name);
    return name;
}

// --- machine-wide lines -------------------------------------------------------------------

void WriteHeader(MsfWriter& w, const wchar_t* date)
{
    // Must stay the first line and carry a single value: the loader recognises the current format
    // by a first line of exactly two items.
    Line(w, 10000, L"2.0");
    const std::wstring dashes = L"# ---------------------------------------------------------";
    w.lines.push_back(dashes);
    w.lines.push_back(L"# FILE : MSFX file for DivevivUvazeva");
    w.lines.push_back(std::wstring(L"# DATE : ") + date);
    w.lines.push_back(dashes);
}

void WriteMachineLines(MsfWriter& w)
{
    tagVmMchStructures* vm = w.vm;
    if (vm->machineName[0] != L'\0')
        Line(w, 1000, Quoted(vm->machineName));
    if (vm->options.transparency != 50)
        Line(w, 1048, Whole(vm->options.transparency));
    const double angles[3] = {vm->machineAxisAngles.x, vm->machineAxisAngles.y, vm->machineAxisAngles.z};
    if (AnyNonZero(w, angles))
        Line(w, 1250, Reals(w, angles, 3));
    // This changes the model itself, not just the text: a margin of 0.02 becomes 0.1 and is then
    // written, as it differs from 0.5. That comparison uses 1e-10 and not w.tolerance, so 0.5004
    // still gets a line.
    if (vm->options.secondMargin < 0.1 + 1e-10)
        vm->options.secondMargin = 0.1;
    if (std::fabs(vm->options.secondMargin - 0.5) > 1e-10)
        Line(w, 1047, Real(w, vm->options.secondMargin));
}

// Ids that no longer belong to a component are dropped, and a list left with none gets no line.
// The ids come first, then kind and index, as in 3 7 TOOL 2.
void WriteSameGroupList(MsfWriter& w, const wchar_t* kind, long flags, long index)
{
    const long slot = vmSameGroupSlot(flags, index);
    const tagVmSameGrpCol* list = slot >= 0 ? w.vm->sameGroupLists[slot] : nullptr;
    if (list == nullptr)
        return;
    std::wstring values;
    for (int i = 0; i < list->count; ++i)
        if (vmFindComp(w.vm->compList, list->ids[i]) != nullptr)
            values += Whole(list->ids[i]) + L" ";
    if (!values.empty())
        Line(w, 1016, values + kind + L" " + Whole(index));
}

void WriteSameGroupLists(MsfWriter& w)
{
    for (long i = 0; i < 4; ++i) {
        WriteSameGroupList(w, L"WORK", kVmSpecWork, i);
        WriteSameGroupList(w, L"FIXTURE", kVmSpecFixture, i);
    }
    for (long i = 0; i < 12; ++i) {
        WriteSameGroupList(w, L"TOOL", kVmSpecTool, i);
        WriteSameGroupList(w, L"HOLDER", kVmSpecHolder, i);
        WriteSameGroupList(w, L"ATT", kVmSpecAttachment, i);
    }
}

void WriteTextureLines(MsfWriter& w)
{
    for (long n = 0; n < 4; ++n)
        if (w.vm->textureFiles[n][0] != L'\0')
            Line(w, 1300, Whole(n + 1) + L" " + Quoted(w.vm->textureFiles[n]));
    for (long which = 0; which < 3; ++which) {
        const long number = w.vm->textureNumbers[which];
        // Texture numbers count from 1 in the file, while textureFiles counts from 0. Any number
        // outside 1 to 4 means no texture here; with which at 1, number 3 and mode 0, code 1303
        // gets the values 3 0.
        if (number >= 1 && number <= 4)
            Line(w, 1302 + which, Whole(number) + L" " + Whole(w.vm->textureModes[which]));
    }
}

// --- component block ----------------------------------------------------------------------

const wchar_t* SpecialKindName(long kind)
{
    // Only bits 21 and up select the kind; the mask drops the lower ones. A null result makes
    // WriteComponent leave the line out.
    switch (kind & static_cast<long>(0xffe00000)) {
    case kVmSpecWork: return L"WORK";
    case kVmSpecFixture: return L"FIXTURE";
    case kVmSpecTool: return L"TOOL";
    case kVmSpecHolder: return L"HOLDER";
    case kVmSpecAttachment: return L"ATT";
    default: return nullptr;
    }
}

// The slots are indexes into shapeParams in the order the values go on the line, which need not
// ascend: 0x2B05 writes 1, 12, 2, 10, 11. A row that fills all eight has no -1, so the loop over
// them must also stop at 8.
struct PrimValues {
    long code;
    signed char slots[8]; // -1 ends
};
constexpr PrimValues kPrimValues[] = {
    {0x2103, {0, 1, 4, -1}},
    {0x2202, {1, 5, -1}},
    {0x2304, {1, 2, 5, 10, 11, -1}},
    {0x2403, {1, 2, 5, -1}},
    {0x2506, {1, 2, 3, 5, 10, 11, -1}},
    {0x2604, {1, 5, 8, 9, -1}},
    {0x2707, {1, 2, 5, 8, 9, 10, 11, -1}},
    {0x2805, {1, 2, 5, 8, 9, -1}},
    {0x2908, {1, 2, 3, 5, 8, 9, 10, 11}},
    {0x2A02, {1, 12, -1}},
    {0x2B05, {1, 12, 2, 10, 11, -1}},
};

// Option bit 1 copies the shape file into the folder of the saved file and names the copy; bit 2
// makes the path relative to the saved file. With both set, the relative path is that of the copy,
// so the order of the two steps matters. If no relative path can be formed, the path stays as it
// was.
std::wstring ShapeFilePath(const MsfWriter& w, const tagVmComponents* comp)
{
    std::wstring path = comp->shapeFile;
    const std::wstring folder = platFolderOf(w.path);
    if ((w.options & 1) != 0) {
        const wchar_t* slash = std::wcsrchr(comp->shapeFile, L'/');
        const std::wstring name = slash != nullptr ? slash + 1 : comp->shapeFile;
        txlCopyFile(comp->shapeFile, folder.c_str(), name.c_str());
        path = folder + L"/" + name;
    }
    if ((w.options & 2) != 0) {
        wchar_t relative[260] = {};
        if (txlGetRelativePath(relative, 260, w.path, path.c_str()) == 0 && relative[0] != L'\0')
            path = relative;
    }
    return path;
}

void WriteShapeLine(MsfWriter& w, const tagVmComponents* comp)
{
    const long code = comp->shapeCode;
    wchar_t name[256] = {};
    vmlConvPrimTypeStr(code, name);
    // A low byte of 0x80 marks a shape that comes from a file, so its line holds a path instead of
    // dimensions. Other codes need a row in kPrimValues; a code without one gets no shape line.
    if ((code & 0xFF) == 0x80 && name[0] != L'\0') {
        std::wstring values = std::wstring(name) + L" " + Quoted(ShapeFilePath(w, comp).c_str());
        // The two values are written together even if just one is nonzero, so that the position of
        // each on the line stays fixed.
        if (code == kVmShapeStep && (!IsZero(w, comp->shapeParams[1]) || !IsZero(w, comp->shapeParams[2])))
            values += L" " + Real(w, comp->shapeParams[1]) + L" " + Real(w, comp->shapeParams[2]);
        Line(w, 1005, values);
        return;
    }
    for (const PrimValues& prim : kPrimValues) {
        if (prim.code != code)
            continue;
        std::wstring values = name;
        for (int k = 0; k < 8 && prim.slots[k] >= 0; ++k)
            values += L" " + Real(w, comp->shapeParams[prim.slots[k]]);
        Line(w, 1005, values);
    }
}

const wchar_t* SetPointKindName(long typeWord)
{
    if ((typeWord & kVmTypeWork) != 0)
        return L"WORK";
    if ((typeWord & kVmTypeTool) != 0)
        return L"TOOL";
    if ((typeWord & kVmTypeSub) != 0)
        return L"SUB";
    return nullptr;
}

const tagVmSetSpecSlot* SlotAt(const tagVmComponents* comp, long index)
{
    return index >= 0 && index < comp->slotCount ? comp->slots[index] : nullptr;
}

void WriteSetPoints(MsfWriter& w, const tagVmComponents* comp)
{
    const wchar_t* kind = SetPointKindName(comp->typeWord);
    // A work component always has slot 0 as its base and never counts as a station, whatever its
    // station bits say.
    const long base = (comp->typeWord & kVmTypeWork) != 0 ? 0 : comp->baseSlot;
    const tagVmSetSpecSlot* baseSlot = SlotAt(comp, base);
    if (kind == nullptr || baseSlot == nullptr)
        return;
    const std::wstring head = std::wstring(kind) + L" " + Whole(comp->typeWord & 0xFFFF) + L" " + Pos(w, baseSlot->point);
    const bool rotating = (comp->typeWord & kVmTypeRotStation) != 0 && (comp->typeWord & kVmTypeWork) == 0;
    const bool sliding = (comp->typeWord & kVmTypeSlideStation) != 0 && (comp->typeWord & kVmTypeWork) == 0;
    if (!rotating && !sliding) {
        Line(w, 1120, head + L" ");
        return;
    }
    if (rotating) {
        std::wstring station = Pos(w, comp->stationPivot) + L" " + AxisDirectionName(comp->stationDirection);
        if (AnyNonZero(w, comp->stationAngles))
            station += L" " + Pos(w, comp->stationAngles);
        Line(w, 1122, station + L" ");
    }
    Line(w, 1120, head + L" " + Whole(base) + L" ");
    // The base slot already stands on the 1120 line and is skipped. With four slots and base 1, a
    // sliding station lists 0, 2 and 3 with their points, while a rotating one starts at 1 and
    // lists 2 and 3 with their differences. If both station bits are set, the rotating form is
    // used.
    for (long i = rotating ? 1 : 0; i < comp->slotCount; ++i) {
        const tagVmSetSpecSlot* slot = SlotAt(comp, i);
        if (i == base || slot == nullptr)
            continue;
        if (rotating)
            Line(w, 1121, Whole(i) + L" " + Real(w, slot->difference) + L" ");
        else
            Line(w, 1121, Pos(w, slot->point) + L" " + Whole(i));
    }
}

std::wstring CompName(const wchar_t* name)
{
    // A name with a blank, tab or comment mark reads back whole only in quotes.
    if (std::wcspbrk(name, L" \t#") == nullptr)
        return name;
    return std::wstring(L"\"") + name + L"\"";
}

// The model holds one touch component, so at most one block gets this line. A direction without a
// keyword drops the line; a negative companion is an empty place and is skipped.
void WriteTouchLine(MsfWriter& w, const tagVmCompNode* node)
{
    const tagVmMchStructures* vm = w.vm;
    if (vm->touchComp != node)
        return;
    const wchar_t* name = vmTouchDirectionName(vm->touchDirection);
    if (name == nullptr)
        return;
    std::wstring values = std::wstring(name) + L" ";
    // The reader takes at most two companions after the direction.
    for (int i = 0; i < 2; ++i)
        if (vm->touchCompanions[i] >= 0)
            values += Whole(vm->touchCompanions[i]) + L" ";
    Line(w, 1043, values);
}

// Codes 1001 and 1002 open and close the block, and the component's lines must stay between them:
// the loader drops a component keyword outside an open block with a warning. The check, show and
// transparent lines are written for NO as well, unlike an offset or angles at zero.
void WriteComponent(MsfWriter& w, const tagVmCompNode* node)
{
    const tagVmComponents* comp = node->comp;
    w.lines.push_back(L"#");
    Line(w, 1001);
    Line(w, 1003, Whole(node->id));
    Line(w, 1006, Whole(node->parentId));
    Line(w, 1004, CompName(comp->name));
    if (const wchar_t* kind = SpecialKindName(comp->specialKind))
        Line(w, 1033, kind);
    WriteShapeLine(w, comp);
    if (AnyNonZero(w, comp->offset))
        Line(w, 1010, Pos(w, comp->offset));
    if (AnyNonZero(w, comp->anchorAngles))
        Line(w, 1011, Reals(w, comp->anchorAngles, 3));
    if (comp->slotCount > 0)
        WriteSetPoints(w, comp);
    if (AnyNonZero(w, comp->controlPoint))
        Line(w, 1035, Pos(w, comp->controlPoint) + L" ");
    const double colour[3] = {comp->colour[0], comp->colour[1], comp->colour[2]};
    Line(w, 1012, Reals(w, colour, 3));
    Line(w, 1013, YesNo(comp->checkEnabled));
    Line(w, 1014, YesNo(comp->show));
    Line(w, 1015, YesNo(comp->transparent));
    if (comp->textureNumber >= 1 && comp->textureNumber <= 4)
        Line(w, 1301, Whole(comp->textureNumber) + L" " + Whole(comp->textureMode));
    WriteTouchLine(w, node);
    if (comp->noCollisionCount > 0) {
        // The ids share one line, so a long list can refuse the whole save: 90 ids of two digits,
        // each with its blank, already take 270 characters.
        std::wstring ids;
        for (long i = 0; i < comp->noCollisionCount; ++i)
            ids += Whole(comp->noCollisionIds[i]) + L" ";
        Line(w, 1200, ids);
    }
    Line(w, 1002);
}

// A component, the subtree of its first child, its next siblings' subtrees, and only
// then the chains hanging from its set-up slots.
void WriteSubtree(MsfWriter& w, const tagVmCompNode* node)
{
    if (node == nullptr)
        return;
    // The node with id 0 and nodes with special flags get no block, but the walk still goes
    // through them, so components below them are written. Siblings come out in their order, which
    // LinkTree restores by appending.
    if (node->id != 0 && node->comp->specialFlags == 0)
        WriteComponent(w, node);
    WriteSubtree(w, node->firstChild);
    WriteSubtree(w, node->nextSibling);
    if (node->slotChildren != nullptr)
        for (long s = 0; s < node->comp->slotCount; ++s)
            WriteSubtree(w, node->slotChildren[s]);
}

// --- axis block ---------------------------------------------------------------------------

void WriteAxis(MsfWriter& w, long k)
{
    const tagVmAxis& axis = w.vm->axes[k];
    w.lines.push_back(L"#");
    Line(w, 3101, Whole(k + 1));
    if (axis.name[0] != L'\0')
        Line(w, 3108, Quoted(axis.name));
    std::wstring move = AxisDirectionName(axis.direction);
    if (AnyNonZero(w, axis.frameAngles))
        move += L" " + Reals(w, axis.frameAngles, 3);
    Line(w, 3102, move);
    const bool rotary = vmIsRotaryDirection(axis.direction);
    for (const tagVmAxisComp* m = axis.members; m != nullptr; m = m->next) {
        std::wstring member = Whole(m->id);
        // Pivots are written for rotary axes only; a member of any other axis gets just its id.
        if (rotary && AnyNonZero(w, m->pivot))
            member += L" " + Pos(w, m->pivot);
        Line(w, 3106, member);
    }
    // A stroke from 0 to 0 gets no line, whatever the limit flag says. If either end is nonzero
    // both are written, after ON or OFF.
    if (!IsZero(w, axis.strokeMin) || !IsZero(w, axis.strokeMax))
        Line(w, 3104, std::wstring(axis.strokeLimitOn != 0 ? L"ON " : L"OFF ") + Real(w, axis.strokeMin) + L" " +
                          Real(w, axis.strokeMax));
    Line(w, 3107);
}

long WriteLines(const MsfWriter& w)
{
    CTxFile file(932);
    if (!file.OpenWrite(w.path))
        return kVmlErrOpen;
    for (const std::wstring& line : w.lines)
        file.WriteTextStr(line + L"\n");
    // The result of Close decides, because the target is replaced only at that point.
    return file.Close() ? kVmlOk : kVmlErrOpen;
}

} // namespace

VML_API long vmlSaveVM(long handle, const wchar_t* path, long formatWord, long options)
{
    long status = kVmlOk;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    // Besides a path and a valid handle, a save needs the current format and at least one
    // component under the root. An invalid handle also returns kVmlErrArgument, not the status
    // from vmInstance.
    if (path == nullptr || path[0] == L'\0' || vm == nullptr || formatWord != kMsfFormatCurrent ||
        vm->compList == nullptr || vm->compList->firstChild == nullptr)
        return kVmlErrArgument;
    wchar_t date[64] = {};
    if (slGetDate(date, 64) != 0)
        return kVmlErrGeneral;
    wchar_t target[260] = {};
    vmCopyText(target, path, 260);
    MsfWriter w = {vm, target, options, std::pow(10.0, -static_cast<double>(vm->decimals)), {}};
    WriteHeader(w, date);
    WriteMachineLines(w);
    WriteSameGroupLists(w);
    WriteTextureLines(w);
    WriteSubtree(w, vm->compList);
    // Only main axes with a direction code from 1 to 12 get a block; special axes get none here.
    for (long k = 0; k < kVmMainAxes; ++k)
        if (vm->axes[k].direction >= 1 && vm->axes[k].direction <= 12)
            WriteAxis(w, k);
    for (const std::wstring& line : w.lines)
        if (static_cast<long>(line.size()) > kMaxLineChars)
            return kVmlErrArgument;
    const long written = WriteLines(w);
    // The flag is cleared only once the file is in place, so after a failed save the model keeps
    // its modified state.
    if (written == kVmlOk)
        vm->modified = 0;
    return written;
}
