// The ".safemon" file is a real XML document in code page 932: every value is escaped, it is
// written through a copy that replaces it only when complete, and it is read whole through
// tinyxml2. Names read from it (the NC folder, the NC copies) must be plain names inside the
// safe-monitor folder; a group naming anything else is refused.
#include "session/safemon_records.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <new>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "gui_files.h"
#include "plat_files.h"
#include "plat_text.h"
#include "session/plain_names.h"
#include "session/safemon_state.h"
#include "session/xml_text.h"

namespace {

constexpr int32_t kFnSafeMonFile = 351;

void reportFile(long code, const std::wstring& path)
{
    ncSetErrorText(path.c_str());
    msgReport(code, 0, msgLocation(kFnSafeMonFile, 1), kMsgNoBlockPosition);
}

safemoninfo* smonNewRecord()
{
    safemoninfo* r = new (std::nothrow) safemoninfo{};
    if (r) {
        r->ibn = -1;
        r->listIndex = -1;
    }
    return r;
}

// Unlinks and frees the record after prev (the head when prev is null); the next record.
safemoninfo* unlinkAfter(safemoninfo* prev, safemoninfo* record)
{
    SafeMonState& s = smon();
    safemoninfo* next = record->next;
    (prev ? prev->next : s.head) = next;
    if (s.current == record)
        s.current = prev ? prev : next;
    delete record;
    s.changed = true;
    return next;
}

// The record file's element lines: a number in decimal, a text escaped.
std::wstring smonFormatNumber(const wchar_t* name, long value) { return xmlElementLine(name, std::to_wstring(value)); }
std::wstring smonFormatText(const wchar_t* name, const std::wstring& value) { return xmlElementLine(name, value); }

// The records of the document, or false when a group names anything outside the folder.
bool readGroups(const tinyxml2::XMLElement* root, safemoninfo** last)
{
    bool refused = false;
    for (const tinyxml2::XMLElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement()) {
        const std::string tag = group->Name();
        if (tag != "batch" && tag != "tarvex")
            continue;
        const std::wstring nc = xmlChildText(group, "nc");
        std::vector<std::wstring> names;
        for (const tinyxml2::XMLElement* f = group->FirstChildElement("filename"); f; f = f->NextSiblingElement("filename"))
            names.push_back(f->GetText() ? platFromUtf8(f->GetText()) : std::wstring());
        if (!isPlainFileName(nc) || nc.size() >= kSafeMonNameChars ||
            !std::all_of(names.begin(), names.end(), isPlainFileName)) {
            refused = true;
            continue;
        }
        for (const tinyxml2::XMLElement* b = group->FirstChildElement("blockdata"); b; b = b->NextSiblingElement("blockdata")) {
            safemoninfo* r = smonNewRecord();
            if (!r)
                return !refused;
            smonCopyField(r->nc, kSafeMonNameChars, nc);
            r->filenames = names;
            r->fileno = static_cast<int32_t>(std::wcstol(xmlChildText(b, "fileno").c_str(), nullptr, 10));
            r->ch = static_cast<int32_t>(std::wcstol(xmlChildText(b, "ch").c_str(), nullptr, 10));
            r->errorno = static_cast<int32_t>(std::wcstol(xmlChildText(b, "errorno").c_str(), nullptr, 10));
            const std::wstring ibn = xmlChildText(b, "ibn");
            r->ibn = ibn.empty() ? -1 : static_cast<int32_t>(std::wcstol(ibn.c_str(), nullptr, 10));
            smonCopyField(r->error, kSafeMonTextChars, xmlChildText(b, "error"));
            smonCopyField(r->block, kSafeMonTextChars, xmlChildText(b, "block"));
            (*last ? (*last)->next : smon().head) = r;
            *last = r;
        }
    }
    return !refused;
}

} // namespace

bool sameNc(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    return *a == *b;
}

void smonCopyField(wchar_t* field, size_t chars, const std::wstring& text)
{
    const size_t n = std::min(text.size(), chars - 1);
    std::wmemcpy(field, text.data(), n);
    field[n] = 0;
}

std::wstring smonNcFolderOf(const std::wstring& ncName) { return pathInFolder(smon().folder, ncName); }

std::wstring smonPairFile(const safemoninfo& record, wchar_t letter, int32_t fileNumber)
{
    wchar_t name[32];
    std::swprintf(name, 32, L"%lc%010ld.wrk", static_cast<wint_t>(letter), static_cast<long>(fileNumber));
    const std::wstring folder = smonNcFolderOf(record.nc);
    return folder.empty() ? folder : pathInFolder(folder, name);
}

bool smonAddRecord(int32_t fileNumber)
{
    SafeMonState& s = smon();
    safemoninfo* r = smonNewRecord();
    if (!r)
        return false;
    smonCopyField(r->block, kSafeMonTextChars, s.capturedBlock);
    smonCopyField(r->nc, kSafeMonNameChars, s.ncName);
    smonCopyField(r->error, kSafeMonTextChars, s.capturedMessage);
    r->filenames = s.ncCopyNames;
    r->fileno = fileNumber;
    r->ibn = engRunState().blockIndex;
    r->errorno = s.capturedCode;
    if (!s.head) {
        s.head = r;
    } else if (s.current && sameNc(s.current->nc, r->nc)) {
        r->next = s.current->next;
        s.current->next = r;
    } else {
        r->next = s.head;
        s.head = r;
    }
    s.current = r;
    s.changed = true;
    return true;
}

void smonRenumber()
{
    SafeMonState& s = smon();
    s.current = s.head;
    s.errorCount = 0;
    int32_t parity = 0;
    for (safemoninfo *r = s.head, *prev = nullptr; r; prev = r, r = r->next) {
        r->listIndex = r->errorno < 0 ? static_cast<int32_t>(s.errorCount++) : -1;
        if (prev && !sameNc(prev->nc, r->nc))
            parity ^= 1;
        r->groupParity = parity;
    }
}

void smonDeleteFiles(int level, const safemoninfo* record)
{
    const std::wstring folder = smonNcFolderOf(record->nc);
    if (folder.empty() || level < 2)
        return;
    for (wchar_t letter : {L'A', L'B'})
        platRemoveFile(smonPairFile(*record, letter, record->fileno).c_str());
    if (level < 3)
        return;
    for (const std::wstring& name : record->filenames) {
        const std::wstring copy = pathInFolder(folder, name);
        if (!copy.empty())
            platRemoveFile(copy.c_str());
    }
    platRemoveFile(pathInFolder(folder, std::wstring(record->nc) + L".mof").c_str());
}

void smonPurge(long kind)
{
    SafeMonState& s = smon();
    safemoninfo* previous = nullptr;
    for (safemoninfo* q = s.head; q;) {
        if (q->errorno != 0) {
            previous = q;
            q = q->next;
            continue;
        }
        const safemoninfo* p = q->next;
        if (p && sameNc(p->nc, q->nc)) {
            if (p->fileno == 0) {
                previous = q;
                q = q->next;
                continue;
            }
            smonDeleteFiles(2, q);
        } else if (previous && sameNc(previous->nc, q->nc)) {
            smonDeleteFiles(2, q);
        } else {
            smonDeleteFiles(kind == 2 ? 3 : 4, q);
        }
        q = unlinkAfter(previous, q);
    }
}

void smonFreeRecords(long kind, const wchar_t* name)
{
    SafeMonState& s = smon();
    if (kind == 0) {
        while (s.head)
            unlinkAfter(nullptr, s.head);
        s.current = nullptr;
    }
    for (safemoninfo *r = s.head, *prev = nullptr; r;) {
        const bool hit = (kind == 1 && r->marked == 1) || (kind == 2 && name && sameNc(r->nc, name));
        if (hit && r->fileno == 0) {
            r = unlinkAfter(prev, r);
            continue;
        }
        if (hit) {
            r->errorno = 0;
            r->marked = 0;
            s.changed = true;
        }
        prev = r;
        r = r->next;
    }
    smonPurge(kind);
    smonRenumber();
}

int smonWriteFile()
{
    SafeMonState& s = smon();
    if (s.folder.empty() || s.projectName.empty())
        return 1;
    const std::wstring path = s.folder + L"/" + s.projectName + L".safemon";
    smonPurge(1);
    if (!s.head) {
        platRemoveFile(path.c_str());
        guiSetSafeMonPath(L"");
        return 0;
    }
    const wchar_t* groupTag = engStartup().flag(kFlagBatchMode) ? L"batch" : L"tarvex";
    std::vector<std::wstring> lines = {kXmlDeclaration, L"<safemon>"};
    for (const safemoninfo *r = s.head, *prev = nullptr; r; prev = r, r = r->next) {
        if (!prev || !sameNc(prev->nc, r->nc)) {
            if (prev)
                lines.push_back(std::wstring(L"</") + groupTag + L">");
            lines.push_back(std::wstring(L"<") + groupTag + L">");
            lines.push_back(smonFormatText(L"nc", r->nc));
            for (const std::wstring& name : r->filenames)
                lines.push_back(smonFormatText(L"filename", name));
        }
        lines.insert(lines.end(), {L"<blockdata>", smonFormatNumber(L"fileno", r->fileno),
                                   smonFormatNumber(L"ch", r->ch), smonFormatNumber(L"errorno", r->errorno),
                                   smonFormatText(L"error", r->error), smonFormatText(L"block", r->block),
                                   smonFormatNumber(L"ibn", r->ibn), L"</blockdata>"});
    }
    lines.push_back(std::wstring(L"</") + groupTag + L">");
    lines.push_back(L"</safemon>");
    if (!xmlWriteLines(path, lines)) {
        reportFile(kEngErrOpen, path);
        return kEngErrOpen;
    }
    guiSetSafeMonPath(path);
    return 0;
}

int smonReadFile()
{
    SafeMonState& s = smon();
    std::wstring path;
    guiGetSafeMonPath(path);
    if (path.empty())
        return 1;
    if (!platPathExists(path.c_str())) { // no record was kept yet
        guiSetSafeMonPath(L"");
        return 1;
    }
    tinyxml2::XMLDocument document;
    const bool read = xmlReadDocument(path, &document) && std::string(document.RootElement()->Name()) == "safemon";
    safemoninfo* last = s.head;
    while (last && last->next)
        last = last->next;
    if (!read || !readGroups(document.RootElement(), &last)) {
        reportFile(kEngErrOpen, path);
        if (!read)
            guiSetSafeMonPath(L"");
        return kEngErrOpen;
    }
    return 0;
}

safemoninfo* guiSafeMon_GetInfo()
{
    smonRenumber();
    return smon().head;
}

long* guiSafeMon_GetListCount() { return &smon().errorCount; }

void guiSafeMon_FreeInfo(long kind, const wchar_t* name) { smonFreeRecords(kind, name); }
