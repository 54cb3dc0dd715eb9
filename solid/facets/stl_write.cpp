// The STL writer: open, one call per triangle, close. The file is written to a temporary
// copy that replaces the target only when the close succeeds, so a failed write never
// leaves a half-written file in place of a good one.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_stl.h"

namespace {

// The binary header; it must not begin with "solid", or readers would take it for text.
constexpr char kBinaryHeader[] = "binary STL";

struct slWriteSTLState {
    bool text = false;       // form chosen for the files opened from now on
    bool openText = false;   // form of the file that is open
    std::FILE* file = nullptr;
    std::wstring target;
    std::wstring temp;
    uint32_t triangleCount = 0;
    bool failed = false;
};
slWriteSTLState g_writer;

bool CanCreate(const std::wstring& path)
{
    std::wstring folder = platFolderOf(path);
    std::string dir = folder.empty() ? std::string(".") : platToUtf8(folder);
    if (access(dir.c_str(), W_OK) != 0)
        return false;
    return !platPathExists(path.c_str()) || (!platIsDirectory(path.c_str()) && access(platToUtf8(path).c_str(), W_OK) == 0);
}

void Put(const void* bytes, size_t size)
{
    if (g_writer.file != nullptr && std::fwrite(bytes, 1, size, g_writer.file) != size)
        g_writer.failed = true;
}

void PutText(const char* text)
{
    Put(text, std::strlen(text));
}

void PutLE32(uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    Put(b, 4);
}

void PutFloat(double v)
{
    float f = static_cast<float>(v);
    uint32_t word;
    std::memcpy(&word, &f, sizeof(word));
    PutLE32(word);
}

// "keyword x y z" with six decimals, independent of the process locale. The line has room
// for three doubles of any size written out in full.
void PutTextVector(const char* keyword, txpos v)
{
    char line[1100];
    size_t used = std::strlen(keyword);
    std::memcpy(line, keyword, used);
    for (double c : {v.x, v.y, v.z}) {
        line[used++] = ' ';
        auto r = std::to_chars(line + used, line + sizeof(line) - 2, c, std::chars_format::fixed, 6);
        used = r.ec == std::errc() ? static_cast<size_t>(r.ptr - line) : used;
    }
    line[used++] = '\n';
    Put(line, used);
}

void Discard()
{
    if (g_writer.file != nullptr)
        std::fclose(g_writer.file);
    if (!g_writer.temp.empty())
        platRemoveFile(g_writer.temp.c_str());
    g_writer.file = nullptr;
    g_writer.temp.clear();
    g_writer.target.clear();
}

} // namespace

int slSetWriteTypeSTL(int16_t text)
{
    g_writer.text = text != 0;
    return 0;
}

int slSetFacetCntSTL(int count)
{
    g_writer.triangleCount = static_cast<uint32_t>(count);
    return 0;
}

int slOpenFileSTL(const wchar_t* path)
{
    if (path == nullptr)
        return kSlErrGeneral;
    Discard(); // a file left open by an earlier writer is abandoned, not completed
    std::wstring folder;
    if (path[0] == L'\0' || !CanCreate(path) || !platTempFolder(&folder) ||
        !platMakeTempFile(folder, L"txstl-", &g_writer.temp)) {
        Discard();
        return kSlErrOpenFile;
    }
    g_writer.file = std::fopen(platToUtf8(g_writer.temp).c_str(), "wb");
    if (g_writer.file == nullptr) {
        Discard();
        return kSlErrOpenFile;
    }
    g_writer.target = path;
    g_writer.openText = g_writer.text;
    g_writer.failed = false;
    if (g_writer.openText) {
        PutText("solid\n");
        return 0;
    }
    char header[80] = {};
    std::memcpy(header, kBinaryHeader, sizeof(kBinaryHeader));
    Put(header, sizeof(header));
    PutLE32(g_writer.triangleCount);
    g_writer.triangleCount = 0;
    if (g_writer.failed) {
        Discard();
        return kSlErrWrite;
    }
    return 0;
}

int slWriteTriangleSTL(txpos normal, txpos p1, txpos p2, txpos p3)
{
    if (g_writer.file == nullptr)
        return kSlErrGeneral;
    if (g_writer.openText) {
        PutTextVector("facet normal", normal);
        PutText("outer loop\n");
        for (const txpos& p : {p1, p2, p3})
            PutTextVector("vertex", p);
        PutText("endloop\nendfacet\n");
        return 0;
    }
    bool failedBefore = g_writer.failed;
    for (const txpos& v : {normal, p1, p2, p3}) {
        PutFloat(v.x);
        PutFloat(v.y);
        PutFloat(v.z);
    }
    const unsigned char attribute[2] = {0, 0};
    Put(attribute, 2);
    if (g_writer.failed && !failedBefore)
        return kSlErrWrite;
    ++g_writer.triangleCount;
    return 0;
}

int slCloseFileSTL()
{
    if (g_writer.file == nullptr)
        return kSlErrGeneral;
    if (g_writer.openText) {
        PutText("endsolid\n");
    } else if (std::fseek(g_writer.file, 80, SEEK_SET) == 0) {
        PutLE32(g_writer.triangleCount);
    } else {
        g_writer.failed = true;
    }
    bool ok = std::fclose(g_writer.file) == 0 && !g_writer.failed;
    g_writer.file = nullptr;
    ok = ok && platReplaceFile(g_writer.temp.c_str(), g_writer.target.c_str());
    Discard();
    return ok ? 0 : kSlErrWrite;
}
