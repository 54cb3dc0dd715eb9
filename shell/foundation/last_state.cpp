// Writing and reading the last-state record.
#include "foundation/last_state.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <fstream>

#include "plat_text.h"
#include "tx_char_converter.h"
#include "tx_file.h"

namespace {

constexpr int kLastStateCodePage = 932;
constexpr size_t kMagicLength = 22;

// The text in code page 932 when it fits a field with its zero and reads back as the same
// text; empty otherwise.
std::string fieldBytes(CTxCharConverter& converter, const std::wstring& text)
{
    if (text.empty())
        return {};
    std::string bytes = converter.ToMultiByte(text);
    if (bytes.size() >= kLastStateFieldSize || converter.ToWide(bytes) != text)
        return {};
    return bytes;
}

// The field's text up to its zero; false when the field has none, or bytes that code page 932
// does not spell (their text could not be written back as the same field).
bool fieldText(CTxCharConverter& converter, const std::string& record, size_t offset, std::wstring* text)
{
    const char* field = record.data() + offset;
    const char* end = std::find(field, field + kLastStateFieldSize, '\0');
    if (end == field + kLastStateFieldSize)
        return false;
    *text = converter.ToWideN(field, static_cast<unsigned>(end - field));
    return converter.ToMultiByte(*text) == std::string(field, end);
}

// The path split after one of its '/' (or not at all) into a folder and a name that both fit
// their fields: the folder as long as they allow, so that the record reads back as the same
// path. False when no split fits.
bool splitToFields(CTxCharConverter& converter, const std::wstring& path, std::string* folder, std::string* name)
{
    for (size_t cut = path.size();;) {
        const size_t slash = cut == 0 ? std::wstring::npos : path.rfind(L'/', cut - 1);
        const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
        *folder = fieldBytes(converter, path.substr(0, nameStart));
        *name = fieldBytes(converter, path.substr(nameStart));
        if (!name->empty() && folder->empty() == (nameStart == 0))
            return true;
        if (slash == std::wstring::npos)
            return false;
        cut = slash; // the '/' before this one, or none
    }
}

// A folder stored on Windows, from its drive (C:\jobs\): its separators are read as '/'.
// Any other folder is this system's own and comes back byte for byte, a backslash in a
// folder's name included.
bool isWindowsFolder(const std::wstring& folder)
{
    return folder.size() >= 3 && std::iswalpha(folder[0]) && folder[1] == L':' && folder[2] == L'\\';
}

} // namespace

std::wstring txLastStatePath(const std::wstring& userDataDir, const std::wstring& editionWord,
                             bool perEditionFolder)
{
    std::wstring path = userDataDir;
    if (perEditionFolder && !editionWord.empty())
        path += editionWord + L"/";
    return path + kLastStateFileName;
}

std::string txLastStateRecord(const std::wstring& projectPath)
{
    std::string record(kLastStateSize, '\0');
    std::memcpy(record.data() + kLastStateMagicOffset, kLastStateMagic, kMagicLength);
    CTxCharConverter converter(kLastStateCodePage);
    std::string folder, name;
    // Half a path would name another project: both parts or neither.
    if (!splitToFields(converter, projectPath, &folder, &name))
        return record;
    record.replace(kLastStateFolderOffset, folder.size(), folder);
    record.replace(kLastStateNameOffset, name.size(), name);
    return record;
}

std::wstring txLastStateProject(const std::string& record)
{
    if (record.size() != kLastStateSize || record.compare(kLastStateMagicOffset, kMagicLength, kLastStateMagic) != 0)
        return {};
    CTxCharConverter converter(kLastStateCodePage);
    std::wstring folder;
    std::wstring name;
    if (!fieldText(converter, record, kLastStateFolderOffset, &folder) ||
        !fieldText(converter, record, kLastStateNameOffset, &name) || name.empty())
        return {};
    if (isWindowsFolder(folder))
        std::replace(folder.begin(), folder.end(), L'\\', L'/');
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    // A project that no record could hold again (a full folder field without its separator
    // grows by one) is not one: what is remembered must survive being remembered again.
    std::string folderBytes, nameBytes;
    if (!splitToFields(converter, folder + name, &folderBytes, &nameBytes))
        return {};
    return folder + name;
}

bool txWriteLastState(const std::wstring& path, const std::wstring& projectPath)
{
    const std::string record = txLastStateRecord(projectPath);
    CTxFile file(kLastStateCodePage);
    if (!file.Open(path.c_str(), std::ios_base::out | std::ios_base::trunc | std::ios_base::binary))
        return false;
    file.m_stream.write(record.data(), static_cast<std::streamsize>(record.size()));
    return file.Close();
}

std::wstring txReadLastState(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    if (!in)
        return {};
    // One byte more than a record, so that a longer file shows as one.
    std::string record(kLastStateSize + 1, '\0');
    in.read(record.data(), static_cast<std::streamsize>(record.size()));
    record.resize(static_cast<size_t>(in.gcount()));
    return txLastStateProject(record);
}
