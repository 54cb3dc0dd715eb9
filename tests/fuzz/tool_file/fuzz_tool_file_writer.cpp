// Differential fuzz target of the tool file writer: whatever the reader takes from the
// input is written, read and written again; the two written files must be the same bytes,
// apart from the letter-alone lines ("D") of records numbered -1, which the reader skips.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "txl_magazine.h"

namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

// Reads `from` into a fresh magazine and writes it to `to`.
bool Rewrite(const std::string& from, const std::string& to)
{
    tagToolMagazine* magazine = txlCreateToolMagazine();
    txlBuildToolMagazine(magazine, Wide(from).c_str(), 40, 100, false);
    const long status = txlRestoreToolMagazine(magazine, Wide(to).c_str(), 0, 0.0);
    txlDestroyToolMagazine(magazine);
    return status == 0;
}

// The text without its letter-alone lines.
std::string WithoutLetterLines(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (!(line.size() == 3 && line[1] == '\r'))
            out += line;
        start = end;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string base = "/tmp/txl-fuzz-writer-" + std::to_string(getpid());
    const std::string input = base + ".in", once = base + ".1", twice = base + ".2";
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (Rewrite(input, once) && Rewrite(once, twice) && WithoutLetterLines(Bytes(once)) != Bytes(twice))
        std::abort(); // a written file must read back to what was written
    std::remove(input.c_str());
    std::remove(once.c_str());
    std::remove(twice.c_str());
    return 0;
}
