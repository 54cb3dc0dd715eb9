// Tool, holder and attachment libraries: numbered entries of one kind, loaded from and saved
// to a library file (code page 932) of "/T", "/H" or "/A" lines.
#include <algorithm>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "plat_files.h"
#include "tooldata/attach/attach_records.h"
#include "tooldata/library_lines.h"
#include "tooldata/numbered_list.h"
#include "tooldata/reader_support.h"
#include "tooldata/writer_support.h"

namespace {

// Holds a library as a singly linked list of numbered entries, each owning at most one definition,
// of the kind the library was created for. Loading empties the list, gives the matching lines of
// the file the numbers 1, 2, 3 and so on, and passes each to the text reader of its kind. New
// entries go to the head, which is how an option line finds the attachment read just before it.
// Saving goes the other way: sort by number, compose the whole text, then open and write the file.
// Linked entries are released through FreeEntry, which frees the definition with them.
constexpr size_t kLibraryLineChars = 2560;

// The entry must already be unlinked. At most one of the three pointers is set and null is
// accepted for the others, so the library's kind is not needed here.
void FreeEntry(tagLibList* entry)
{
    txlFreeToolData(entry->toolData);
    txlFreeHolderData(entry->holderData);
    delete entry->attachParam;
    delete entry;
}

// Expects a zeroed entry, since the result is read from all three pointers. An unknown kind
// allocates nothing and so gives false, just like a failed allocation.
bool MakeDefinition(tagLibList* entry, long kind)
{
    if (kind == kTxlLibraryTools)
        entry->toolData = new (std::nothrow) tagToolData{};
    else if (kind == kTxlLibraryHolders)
        entry->holderData = new (std::nothrow) tagHolderData{};
    else if (kind == kTxlLibraryAttachments)
        entry->attachParam = new (std::nothrow) tagAttachParam{};
    return entry->toolData || entry->holderData || entry->attachParam;
}

bool IsOptionLine(const std::wstring& line)
{
    const size_t first = line.find_first_not_of(L" \t");
    return first != std::wstring::npos && line[first] == L'<';
}

// Any kind other than tools and holders gives 'A', so the kind has to be checked before the call.
wchar_t LineLetter(long kind)
{
    return kind == kTxlLibraryTools ? L'T' : kind == kTxlLibraryHolders ? L'H' : L'A';
}

// Reads one line of the library's kind into a new head entry; its definition is dropped
// when the line cannot be read.
long ReadEntryLine(tagLibrary* library, std::wstring& text, long number, const wchar_t* folder)
{
    tagLibList* entry = txlAddLibraryList(library, number);
    if (!entry)
        return kTxlErrNoRecordMemory;
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.push_back(L'\0');
    long status;
    if (library->kind == kTxlLibraryTools) {
        status = txlReadLibraryToolLine(buffer.data(), entry->toolData);
        if (status != kTxlOk) {
            txlFreeToolData(entry->toolData);
            entry->toolData = nullptr;
        }
    } else if (library->kind == kTxlLibraryAttachments) {
        status = txlReadAttachRecord(buffer.data(), entry->attachParam, folder);
        // An attachment still marked not defined counts as unread even when the status is good.
        // The entry keeps its number with a null definition, and option lines after it are
        // skipped.
        if (status != kTxlOk || entry->attachParam->kind == kAttachNotDefined) {
            delete entry->attachParam;
            entry->attachParam = nullptr;
        }
    } else {
        status = txlReadLibraryHolderLine(buffer.data(), entry->holderData);
        if (status != kTxlOk) {
            txlFreeHolderData(entry->holderData);
            entry->holderData = nullptr;
        }
    }
    return status;
}

long EntryText(const tagLibList& entry, const wchar_t* folder, std::wstring* text)
{
    if (entry.attachParam) {
        *text = L"/A ";
        return txl::AttachRecordText(*entry.attachParam, folder, text);
    }
    if (entry.toolData) {
        const long status = txl::LibraryToolLine(*entry.toolData, text);
        // Tool lines arrive without a line end, holder lines with one, so it is added here; a
        // failed tool line adds no empty line to the file.
        if (status == kTxlOk)
            *text += L"\n";
        return status;
    }
    if (entry.holderData)
        return txl::LibraryHolderLine(*entry.holderData, text);
    return kTxlErrArgument;
}

} // namespace

tagLibrary* txlCreateLibrary(long kind)
{
    if (kind != kTxlLibraryTools && kind != kTxlLibraryHolders && kind != kTxlLibraryAttachments)
        return nullptr;
    tagLibrary* library = new (std::nothrow) tagLibrary{};
    if (library)
        library->kind = static_cast<int32_t>(kind);
    return library;
}

// Returns null so that a caller can clear its pointer in the same statement. A null library is
// accepted.
tagLibrary* txlDestroyLibrary(tagLibrary* library)
{
    txlAllDeleteLibraryList(library);
    delete library;
    return nullptr;
}

tagLibList* txlGetLibraryList(tagLibrary* library, long number)
{
    return library ? txl::FindNumbered(library->head, number) : nullptr;
}

tagLibList* txlAddLibraryList(tagLibrary* library, long number)
{
    if (!library)
        return nullptr;
    // A number already in use returns its entry with its present contents, so adding twice does
    // not create a duplicate.
    if (tagLibList* existing = txlGetLibraryList(library, number))
        return existing;
    tagLibList* entry = new (std::nothrow) tagLibList{};
    if (!entry)
        return nullptr;
    // The entry is linked only once its definition exists, so a failure leaves the list as it was.
    if (!MakeDefinition(entry, library->kind)) {
        delete entry;
        return nullptr;
    }
    entry->number = static_cast<int32_t>(number);
    entry->next = library->head;
    library->head = entry;
    return entry;
}

long txlDeleteLibraryList(tagLibrary* library, long number)
{
    tagLibList* entry = library ? txl::UnlinkNumbered(&library->head, number) : nullptr;
    if (!entry)
        return kTxlErrArgument;
    FreeEntry(entry);
    return kTxlOk;
}

long txlAllDeleteLibraryList(tagLibrary* library)
{
    if (!library)
        return kTxlErrArgument;
    while (tagLibList* entry = library->head) {
        // The head moves on before the entry is freed, because the next pointer lives inside the
        // entry.
        library->head = entry->next;
        FreeEntry(entry);
    }
    return kTxlOk;
}

long txlGetLibraryDataCnt(tagLibrary* library)
{
    if (!library)
        return kTxlErrArgument;
    long count = 0;
    for (const tagLibList* e = library->head; e; e = e->next)
        ++count;
    return count;
}

long txlLoadLibrary(tagLibrary* library, const wchar_t* path)
{
    if (!library || !path || !*path)
        return kTxlErrArgument;
    if (library->kind != kTxlLibraryTools && library->kind != kTxlLibraryHolders &&
        library->kind != kTxlLibraryAttachments)
        return kTxlErrArgument;
    CTxFile file(txl::kToolDataCodePage);
    if (platIsDirectory(path) || !file.OpenIfExists(path))
        return kTxlErrOpen;
    // The old entries go only after the file has opened, so a wrong path leaves the library as it
    // was.
    txlAllDeleteLibraryList(library);
    const wchar_t letter = LineLetter(library->kind);
    // Attachment records name their files relative to the library's folder.
    const std::wstring folder = txl::AttachFileFolder(path);
    long count = 0, status = kTxlOk;
    std::wstring line;
    while (file.ReadLine(line)) {
        // Must come before the letter test below, which would skip these lines because they do not
        // start with "/A".
        if (library->kind == kTxlLibraryAttachments && IsOptionLine(line)) {
            // The options belong to the entry read last.
            if (library->head && library->head->attachParam) {
                line.resize(std::min(line.size(), kLibraryLineChars - 1));
                status = txl::ReadAttachOptionLine(line.data(), library->head->attachParam, folder.c_str());
            }
            continue;
        }
        // Lines of other kinds are passed over without using up a number: in a tool library "/T",
        // "/H", "/T" gives entries 1 and 2.
        if (line.size() < 2 || line[0] != L'/' || line[1] != letter)
            continue;
        // Unreadable lines count as well. The test runs before the entry is made, so the entries
        // up to the limit stay loaded.
        if (++count > kTxlLibraryMaxEntries) {
            status = kTxlErrTooManyEntries;
            break;
        }
        // A longer line is cut to the line buffer, as every reader of the tool data does.
        line.resize(std::min(line.size(), kLibraryLineChars - 1));
        status = ReadEntryLine(library, line, count, folder.c_str());
    }
    txl::CopyText(library->path, 260, path);
    file.Close();
    return status;
}

long txlSaveLibrary(tagLibrary* library, const wchar_t* path)
{
    if (!library || !path || !*path)
        return kTxlErrArgument;
    if (library->kind != kTxlLibraryTools && library->kind != kTxlLibraryHolders &&
        library->kind != kTxlLibraryAttachments)
        return kTxlErrArgument;
    const std::wstring folder = txl::AttachFileFolder(path);
    // Ascending numbers give the file order of the last load and every later save alike.
    std::vector<const tagLibList*> entries;
    for (const tagLibList* e = library->head; e; e = e->next)
        entries.push_back(e);
    std::sort(entries.begin(), entries.end(),
              [](const tagLibList* a, const tagLibList* b) { return a->number < b->number; });
    std::wstring text;
    long status = kTxlOk;
    for (const tagLibList* e : entries) {
        std::wstring line;
        status = EntryText(*e, folder.c_str(), &line);
        text += line;
    }
    CTxFile file(txl::kToolDataCodePage);
    const long opened = txl::OpenToolDataWriter(file, path);
    if (opened != kTxlOk)
        return opened;
    file.WriteTextStr(text);
    const long closed = txl::CloseToolDataWriter(file);
    return closed != kTxlOk ? closed : status;
}
