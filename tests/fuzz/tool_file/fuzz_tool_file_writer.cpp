// Differential fuzz target of the tool file writer: whatever the reader takes from the
// input is written, read and written again; the two written files must be the same bytes,
// apart from the letter-alone lines ("D") of records numbered -1, which the reader skips,
// drill inserts whose written form (without the second parameter group) is refused,
// and face-mill comments holding a quote.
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

bool IsDrillInsertLine(const std::string& line)
{
    return !line.empty() && line[0] == 'T' &&
           (line.find(" LDRILL ") != std::string::npos || line.find(" INNERDRILL ") != std::string::npos);
}

// The first write without the drill inserts the second read refused, with their attribute
// lines: a drill insert is written without its second parameter group, and one that passed
// the checks only by that group's shape letter is refused when read back.
std::string WithoutRefusedDrills(const std::string& once, const std::string& twice)
{
    std::string out;
    bool dropping = false;
    size_t start = 0;
    while (start < once.size()) {
        size_t end = once.find('\n', start);
        end = end == std::string::npos ? once.size() : end + 1;
        const std::string line = once.substr(start, end - start);
        start = end;
        if (IsDrillInsertLine(line))
            dropping = twice.find(line) == std::string::npos;
        else if (line.empty() || line[0] != '<')
            dropping = false;
        if (!dropping)
            out += line;
    }
    return out;
}

// A face-mill comment goes into a quoted attribute line, which cannot hold a double quote:
// such a comment does not come back, and the file is not compared.
bool HasQuotedCommentWithQuote(const std::string& text)
{
    size_t at = 0;
    while ((at = text.find("COMMENT \"", at)) != std::string::npos) {
        const size_t open = at + 8, end = text.find('\r', open);
        const size_t close = text.rfind('"', end);
        if (close != std::string::npos && close > open && text.find('"', open + 1) < close)
            return true;
        at = open;
    }
    return false;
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
    if (Rewrite(input, once) && Rewrite(once, twice) && !HasQuotedCommentWithQuote(Bytes(once)) &&
        WithoutRefusedDrills(WithoutLetterLines(Bytes(once)), Bytes(twice)) != Bytes(twice))
        std::abort(); // a written file must read back to what was written
    std::remove(input.c_str());
    std::remove(once.c_str());
    std::remove(twice.c_str());
    return 0;
}
