// The attachment list of a channel and its file: "IDX<n> KIND numbers files [name]" record
// lines, each followed by its "<" option lines; paths relative to the file's folder.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "plat_files.h"
#include "sl_angle.h"
#include "sl_files.h"
#include "sl_matrix.h"
#include "sl_text_items.h"
#include "tooldata/attach/attach_records.h"
#include "tooldata/keyword_tables.h"
#include "tooldata/numbered_list.h"
#include "tooldata/reader_support.h"
#include "tooldata/writer_support.h"
#include "txl_attach.h"
#include "txl_paths.h"

// The table is searched both ways: ReadRecordItems turns a keyword into a kind, and RecordText
// turns a kind back into its keyword. A kind without an entry here can be neither read nor saved.
// The null entry ends the table.
const tagToolDefLang txl_attachdeflang[] = {
    {L"IDX_STDTYPE_1", kAttachStdType1},          {L"IDX_STDTYPE_2", kAttachStdType2},
    {L"IDX_STL", kAttachIdxStl},                  {L"IDX_STEP", kAttachIdxStep},
    {L"IDX_UNIVERSAL", kAttachUniversal},         {L"IDX_UNIV_PDIF", kAttachUnivPdif},
    {L"IDX_UNIV_EX", kAttachUnivEx},              {L"IDX_UNIVERSAL_STEP", kAttachUniversalStep},
    {L"IDX_UNIV_PDIF_STEP", kAttachUnivPdifStep}, {L"IDX_UNIV_EX_STEP", kAttachUnivExStep},
    {L"ATT_STD_STL", kAttachStdStl},              {L"ATT_STD_STEP", kAttachStdStep},
    {L"ATT_STD_BOX", kAttachStdBox},              {L"ATT_STD_CYL", kAttachStdCyl},
    {L"IDX_NOTDEFTYPE", kAttachNotDefined},       {nullptr, 0},
};

// The codes are the case labels of ReadOptionLine, and RecordText writes the same keywords as
// literals, so a change here has to be made in both places.
const tagToolDefLang txl_appendattdeflang[] = {{L"FIX_STL", 0}, {L"C_PHASE", 1}, {L"STEP_OPTION", 2}, {nullptr, 0}};

namespace {

// Tolerance angles are held in radians, so this ceiling is 30 degrees in that unit.
constexpr double kMaxAngTol = 0.5235987755982988; // pi/6
// Passed as the size of the record's path slots, terminator included, so each slot of
// tagAttachParam::paths must hold at least this many characters.
constexpr int kPathChars = 260;

// The items of a kind's record line: numbers, files, and whether a tilt may follow.
struct RecordLayout {
    int numbers;
    // Paths that go to paths[0] onwards. The third slot is not counted here, because it travels on
    // a FIX_STL option line.
    int files;
    bool tilt;
};

// Reader and writer share these counts, so they stay in step; changing one shifts the items after
// it and makes existing files read wrongly. For kAttachStdCyl the numbers are items 2 to 8, the
// optional tilt is item 9 and the name follows.
RecordLayout LayoutOf(int32_t kind)
{
    switch (kind) {
    case kAttachStdType1: return {8, 0, false};
    case kAttachStdType2: return {6, 0, false};
    // The six numbers fill params[0] to params[5]. The phase in params[6] has its own C_PHASE
    // option line.
    case kAttachIdxStl: case kAttachIdxStep: return {6, 1, false};
    case kAttachStdStl: case kAttachStdStep: return {0, 1, true};
    case kAttachStdBox: return {8, 0, true};
    case kAttachStdCyl: return {7, 0, true};
    case kAttachUniversal: case kAttachUniversalStep: return {3, 2, false};
    case kAttachUnivPdif: case kAttachUnivPdifStep: return {4, 2, false};
    case kAttachUnivEx: case kAttachUnivExStep: return {11, 2, false};
    default: return {0, 0, false};
    }
}

// Index of the phase or Z rotation brought into 0..360, or -1.
int PhaseIndex(int32_t kind)
{
    // The two index kinds fall to the default because their phase is not on the record line;
    // ReadOptionLine brings it into range when C_PHASE is read.
    switch (kind) {
    case kAttachStdType1: case kAttachStdBox: return 7;
    case kAttachStdType2: return 5;
    case kAttachStdCyl: return 6;
    case kAttachUniversal: case kAttachUniversalStep: case kAttachUnivPdif: case kAttachUnivPdifStep: return 2;
    case kAttachUnivEx: case kAttachUnivExStep: return 10;
    default: return kTxlNoIndex;
    }
}

// Into 0..360 by whole turns; fmod keeps a huge value from looping.
double IntoFullTurn(double degrees)
{
    // fmod of an infinity or a NaN gives a NaN, which would spread into every matrix built from
    // the angle.
    if (!std::isfinite(degrees))
        return 0.0;
    // fmod keeps the sign of its argument: 725 gives 5 at once, while -90 stays -90 and needs the
    // added turn to become 270.
    double value = std::fmod(degrees, 360.0);
    if (value < 0.0)
        value += 360.0;
    return value;
}

// With a folder the text is taken as relative to it and the status is that of the combining call;
// a null folder keeps the path as written.
long ReadPath(wchar_t* slot, const wchar_t* text, const wchar_t* folder)
{
    if (folder)
        return txlGetCombinePath(slot, kPathChars, folder, text);
    txl::CopyText(slot, kPathChars, text);
    return kTxlOk;
}

// One line cut into items, as used by both the record and the option reader. The array is
// allocated without throwing, so a null `items` is how callers recognise a lack of memory; n is
// then 0.
struct SplitItems {
    explicit SplitItems(wchar_t* text) : items(new (std::nothrow) tagSLitem[kSlItemsPerLine])
    {
        if (items)
            n = slGetItem2(text, items.get(), L'#', comment);
    }
    // An item past the end reads as empty text, which lets the readers ask for optional items
    // without checking the count first.
    const wchar_t* Item(int i) const { return i < n ? items[i].text : L""; }
    std::unique_ptr<tagSLitem[]> items;
    wchar_t comment[256] = {};
    int n = 0;
};

// Item 0 is the opening item and is not looked at here, so the same code serves lines that open
// differently. Item 1 is the kind, and `at` then walks over the numbers, files, tilt and name in
// the order RecordText writes them.
long ReadRecordItems(const SplitItems& line, tagAttachParam* r, const wchar_t* folder)
{
    const long kind = txl::FindKeywordCode(txl_attachdeflang, line.Item(1));
    if (kind < 0) {
        // The flag lets the loader tell an unknown keyword from other failures and put that
        // keyword into the fault report.
        r->badKeyword = 1;
        return kTxlErrArgument;
    }
    r->kind = static_cast<int32_t>(kind);
    if (kind == kAttachNotDefined)
        return kTxlOk;
    const RecordLayout layout = LayoutOf(r->kind);
    int at = 2;
    for (int k = 0; k < layout.numbers; ++k)
        r->params[k] = txl::ItemReal(line.Item(at++));
    long status = kTxlOk;
    // A missing file item still advances `at`, so it stays past the end of the line and no name is
    // taken.
    for (int k = 0; k < layout.files; ++k)
        if (at < line.n)
            status = ReadPath(r->paths[k], line.Item(at++), folder);
        else
            ++at;
    // The second number of this kind has a place on the line, but its value is dropped on reading.
    if (r->kind == kAttachStdType1)
        r->params[1] = 0.0;
    // Both values become the larger one: 40 and 50 are stored as 50 and 50.
    if (r->kind == kAttachStdType2)
        r->params[0] = r->params[1] = std::max(r->params[0], r->params[1]);
    // The mark tells a tilt from a name, since both are optional. ">15.0" puts 15 into params[10];
    // without the mark `at` stays put and the item is read as the name.
    if (layout.tilt && line.Item(at)[0] == L'>')
        r->params[10] = txl::ItemReal(line.Item(at++) + 1);
    if (const int phase = PhaseIndex(r->kind); phase >= 0)
        r->params[phase] = IntoFullTurn(r->params[phase]);
    if (at < line.n)
        txl::CopyText(r->name, 64, line.Item(at));
    return status;
}

// Changes a record whose main line has already been read. An option with an unknown keyword is
// skipped with kTxlOk, so it does not count as a load error.
long ReadOptionLine(const SplitItems& line, tagAttachParam* r, const wchar_t* folder)
{
    if (line.n < 1 || !r)
        return kTxlErrArgument;
    switch (txl::FindKeywordCode(txl_appendattdeflang, line.Item(1))) {
    case 0: return ReadPath(r->paths[2], line.Item(2), folder);
    case 1: r->params[6] = IntoFullTurn(txl::ItemReal(line.Item(2))); return kTxlOk;
    case 2:
        // Each slot takes a linear and an angular value, items 2 and 3 for the first and 4 and 5
        // for the second. Angles come in degrees: 45 is 0.785 radians and is cut to kMaxAngTol,
        // and negative values become 0.
        for (int slot = 0; slot < 2; ++slot) {
            const double linear = slRoundNum(txl::ItemReal(line.Item(2 + 2 * slot)), -4);
            const double angle = slRoundNum(txl::ItemReal(line.Item(3 + 2 * slot)), -4) * kPi / 180.0;
            r->linTol[slot] = std::max(linear, 0.0);
            r->angTol[slot] = std::clamp(angle, 0.0, kMaxAngTol);
        }
        return kTxlOk;
    default: return kTxlOk;
    }
}

// The reverse of ReadPath: with a folder the path is made relative to it, so a list and its solids
// can be moved together.
std::wstring PathItem(const wchar_t* path, const wchar_t* folder)
{
    wchar_t relative[kPathChars] = {};
    if (folder)
        txlGetRelativePath(relative, kPathChars, folder, path);
    else
        txl::CopyText(relative, kPathChars, path);
    wchar_t quoted[kPathChars + 2] = {};
    slMakePathForWrite(quoted, kPathChars + 2, relative);
    return quoted;
}

bool IsStepKind(int32_t kind)
{
    return kind == kAttachIdxStep || kind == kAttachStdStep || kind == kAttachUniversalStep ||
           kind == kAttachUnivPdifStep || kind == kAttachUnivExStep;
}

// Undoes the conversion made for STEP_OPTION, so a stored pi/6 is written as 30.
double Degrees4(double radians)
{
    return slRoundNum(radians * 180.0 / kPi, -4);
}

// The record line after its opening item, with its option lines.
long RecordText(const tagAttachParam& r, const wchar_t* folder, std::wstring* out)
{
    const wchar_t* keyword = txl::FindKeyword(txl_attachdeflang, r.kind);
    if (!keyword)
        return kTxlErrArgument;
    const RecordLayout layout = LayoutOf(r.kind);
    txl::Append(*out, L"%s ", keyword);
    for (int k = 0; k < layout.numbers; ++k)
        txl::Append(*out, L"%.4lf ", r.params[k]);
    for (int k = 0; k < layout.files; ++k)
        txl::Append(*out, L"%s ", PathItem(r.paths[k], folder).c_str());
    // A tilt of practically zero is left out, and the reader then goes straight on to the name.
    if (layout.tilt && std::fabs(r.params[10]) > 1e-10)
        txl::Append(*out, L">%.4lf ", r.params[10]);
    // A name with blanks is quoted so that it reads back whole.
    txl::Append(*out, std::wcschr(r.name, L' ') ? L"\"%s\" \n" : L"%s \n", r.name);
    // No layout has more than two files, so the third slot would be lost without this line.
    if (r.paths[2][0])
        txl::Append(*out, L"%c  %s %s\n", L'<', L"FIX_STL", PathItem(r.paths[2], folder).c_str());
    if (r.kind == kAttachIdxStl || r.kind == kAttachIdxStep)
        txl::Append(*out, L"%c    %s %.4lf\n", L'<', L"C_PHASE", r.params[6]);
    // Single-file STEP kinds have one solid to convert and write one tolerance pair. IsStepKind
    // below is therefore reached with the two-file kinds, which write both pairs.
    if (r.kind == kAttachIdxStep || r.kind == kAttachStdStep)
        txl::Append(*out, L"%c    %s %.4lf %.4lf\n", L'<', L"STEP_OPTION", slRoundNum(r.linTol[0], -4),
                    Degrees4(r.angTol[0]));
    else if (IsStepKind(r.kind))
        txl::Append(*out, L"%c    %s %.4lf %.4lf %.4lf %.4lf\n", L'<', L"STEP_OPTION", slRoundNum(r.linTol[0], -4),
                    Degrees4(r.angTol[0]), slRoundNum(r.linTol[1], -4), Degrees4(r.angTol[1]));
    return kTxlOk;
}

std::wstring FolderOf(const wchar_t* path)
{
    // slGetFileName is given a writable buffer, so it works on a copy and the caller's path stays
    // as it is.
    std::wstring copy = path;
    wchar_t folder[kPathChars] = {}, name[kPathChars] = {};
    slGetFileName(copy.data(), folder, kPathChars, name, kPathChars);
    return folder;
}

// The number of an "IDX<n>" item without its sign, or -1 when it is above the range.
long RecordNumber(const wchar_t* item)
{
    const wchar_t* digits = item + 3;
    if (*digits == L'-' || *digits == L'+')
        ++digits;
    long number = 0;
    for (; *digits >= L'0' && *digits <= L'9'; ++digits) {
        number = number * 10 + (*digits - L'0');
        if (number > kTxlMaxAttachNumber)
            return kTxlErrRefused; // also keeps a long digit string from overflowing
    }
    return number;
}

void noteFault(const SplitItems& line, bool unknownKind, long lineNumber, tagAttachLoadFault* fault)
{
    *fault = tagAttachLoadFault{};
    fault->line = lineNumber;
    if (unknownKind)
        txl::CopyText(fault->keyword, 64, line.Item(1));
}

} // namespace

long txl::ReadAttachOptionLine(wchar_t* line, tagAttachParam* record, const wchar_t* folder)
{
    const SplitItems split(line);
    if (!split.items)
        return kTxlErrNoMemory;
    return ReadOptionLine(split, record, folder);
}

long txl::AttachRecordText(const tagAttachParam& record, const wchar_t* folder, std::wstring* out)
{
    return RecordText(record, folder, out);
}

std::wstring txl::AttachFileFolder(const wchar_t* path)
{
    return FolderOf(path);
}

// An empty line is accepted and leaves the record unchanged. A null folder keeps file items as
// written.
long txlReadAttachRecord(wchar_t* line, tagAttachParam* record, const wchar_t* folder)
{
    if (!line || !record)
        return kTxlErrArgument;
    const SplitItems split(line);
    if (!split.items)
        return kTxlErrNoMemory;
    return split.n <= 0 ? kTxlOk : ReadRecordItems(split, record, folder);
}

tagAttachList* txlGetAttachList(tagAttachList** list, long number)
{
    return list ? txl::FindNumbered(*list, number) : nullptr;
}

// Returns the node already holding the number, if there is one, so numbers stay unique. A new node
// goes to the front with a null attachment, which the caller has to fill in.
tagAttachList* txlAddAttachList(tagAttachList** list, long number)
{
    if (!list)
        return nullptr;
    if (tagAttachList* existing = txlGetAttachList(list, number))
        return existing;
    tagAttachList* node = new (std::nothrow) tagAttachList{};
    if (!node)
        return nullptr;
    node->number = static_cast<int32_t>(number);
    node->next = *list;
    *list = node;
    return node;
}

// The list owns its nodes and their attachments, so both are freed. A number that is not in the
// list is no error.
long txlDeleteAttachList(tagAttachList** list, long number)
{
    if (!list)
        return kTxlErrArgument;
    if (tagAttachList* node = txl::UnlinkNumbered(list, number)) {
        txlDestroyAttachment(node->attachment);
        delete node;
    }
    return kTxlOk;
}

long txlAllDeleteAttachList(tagAttachList** list)
{
    if (!list)
        return kTxlErrArgument;
    // The head moves on before the node is freed, because `next` is gone afterwards.
    while (tagAttachList* node = *list) {
        *list = node->next;
        txlDestroyAttachment(node->attachment);
        delete node;
    }
    return kTxlOk;
}

// Relinks the existing nodes by ascending number, so pointers to nodes stay valid.
long txlSortAttachList(tagAttachList** list)
{
    if (!list)
        return kTxlOk;
    std::vector<tagAttachList*> nodes;
    for (tagAttachList* node = *list; node; node = node->next)
        nodes.push_back(node);
    std::stable_sort(nodes.begin(), nodes.end(), [](auto* a, auto* b) { return a->number < b->number; });
    *list = nullptr;
    // Pushing to the front reverses the order, hence the walk from the back: for 1, 2, 3 the node
    // 3 is linked first and 1 ends up as the head.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        (*it)->next = *list;
        *list = *it;
    }
    return kTxlOk;
}

// Adds to whatever the list already holds. A bad line does not stop the load: later records are
// still read, and the first error is returned with its line in `fault`. New nodes go to the front,
// so they stand in reverse file order until sorted.
long txlLoadAttachList(tagAttachList** list, const wchar_t* path, tagAttachLoadFault* fault)
{
    if (!list || !path || !*path)
        return kTxlErrArgument;
    CTxFile file(txl::kToolDataCodePage);
    if (platIsDirectory(path) || !file.OpenIfExists(path))
        return kTxlErrOpen;
    const std::wstring folder = FolderOf(path);
    tagAttachParam* current = nullptr;
    long firstError = kTxlOk, added = 0, lineNumber = 0;
    std::wstring line;
    while (added < kTxlMaxAttachments && file.ReadLine(line)) {
        ++lineNumber;
        // The splitter gets a writable, terminated copy, cut to 2559 characters plus the
        // terminator.
        std::vector<wchar_t> text(line.begin(), line.begin() + std::min<size_t>(line.size(), 2559));
        text.push_back(L'\0');
        const SplitItems split(text.data());
        long status = kTxlOk;
        bool unknownKind = false;
        if (split.n <= 0)
            continue;
        if (split.Item(0)[0] == L'<') {
            if (current)
                status = ReadOptionLine(split, current, folder.c_str());
        } else if (std::wcsncmp(split.Item(0), L"IDX", 3) == 0) {
            const long number = RecordNumber(split.Item(0));
            if (number < 0)
                continue;
            // Cleared before the duplicate check, so the option lines of a skipped duplicate do
            // not change the record before it. The first record with a number wins.
            current = nullptr;
            if (txlGetAttachList(list, number))
                continue;
            tagAttachment* attachment = txlCreateAttachment();
            if (!attachment) {
                // Running out of memory empties the whole list, including nodes it held before
                // this call.
                txlAllDeleteAttachList(list);
                return kTxlErrNoMemory;
            }
            status = ReadRecordItems(split, attachment->param, folder.c_str());
            unknownKind = attachment->param->badKeyword != 0;
            // An IDX_NOTDEFTYPE record reads without error but gets no node. The duplicate check
            // above ensures that the node is a new one, so no attachment is overwritten.
            tagAttachList* node = status == kTxlOk && attachment->param->kind != kAttachNotDefined
                                      ? txlAddAttachList(list, number)
                                      : nullptr;
            if (!node) {
                txlDestroyAttachment(attachment);
            } else {
                node->attachment = attachment;
                // Option lines that follow are applied to this record, which the node now owns.
                current = attachment->param;
                ++added;
            }
        }
        if (status != kTxlOk && firstError == kTxlOk) {
            firstError = status;
            if (fault)
                noteFault(split, unknownKind, lineNumber, fault);
        }
    }
    file.Close();
    return firstError;
}

// The text is complete before the file is opened. A record whose kind has no keyword is left out
// and its error returned after the rest is written, unless opening or closing the file fails,
// which takes precedence.
long txlSaveAttachList(tagAttachList** list, const wchar_t* path)
{
    if (!list || !path || !*path)
        return kTxlErrArgument;
    const std::wstring folder = FolderOf(path);
    std::wstring text;
    long status = kTxlOk;
    for (const tagAttachList* node = *list; node; node = node->next) {
        if (!node->attachment || !node->attachment->param)
            continue;
        std::wstring record = TxFormatString(L"%s%ld ", L"IDX", static_cast<long>(node->number));
        const long written = RecordText(*node->attachment->param, folder.c_str(), &record);
        if (written == kTxlOk)
            text += record;
        else
            status = written;
    }
    CTxFile file(txl::kToolDataCodePage);
    const long opened = txl::OpenToolDataWriter(file, path);
    if (opened != kTxlOk)
        return opened;
    file.WriteTextStr(text);
    const long closed = txl::CloseToolDataWriter(file);
    return closed != kTxlOk ? closed : status;
}
