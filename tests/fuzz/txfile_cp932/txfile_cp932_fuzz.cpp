// Reads arbitrary bytes as a code-page 932 file line by line (text and binary), into a
// small line buffer, and in blocks; block reading must give the same text as converting
// the whole input at once.
#include "support/scratch_folder.h"
#include "tx_file.h"

#include <vector>

namespace {

void readLines(const std::wstring& path, std::ios_base::openmode mode)
{
    CTxFile file(932);
    if (!file.Open(path.c_str(), mode))
        std::abort();
    for (std::wstring line; file.ReadLine(line);) {
    }
    file.Close();
}

void readIntoSmallBuffer(const std::wstring& path, size_t size)
{
    CTxFile file(932);
    if (!file.OpenIfExists(path.c_str()))
        std::abort();
    wchar_t buffer[8];
    // A file has at most one line more than it has bytes.
    for (size_t lines = 0; lines <= size && file.m_stream.is_open() && !file.m_stream.eof(); ++lines) {
        if (!file.ReadLineBuf(buffer, 8) && file.m_stream.eof())
            break;
        if (std::wcslen(buffer) >= 8)
            std::abort();
    }
}

std::wstring readBlocks(const std::wstring& path)
{
    CTxFile file(932);
    if (!file.Open(path.c_str(), std::ios_base::in | std::ios_base::binary))
        std::abort();
    std::vector<wchar_t> block(kTxReadBlockBytes);
    std::wstring text;
    while (file.m_stream.is_open() && !file.m_stream.eof()) {
        const int64_t bytes = file.ReadAll(block.data(), kTxReadBlockBytes);
        if (bytes < 0 || bytes > 2 * int64_t(kTxReadBlockBytes))
            std::abort();
        text.append(block.data(), static_cast<size_t>(bytes / 2));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-cp932-");
    const std::wstring& path = input.Write(data, size);
    readLines(path, std::ios_base::in);
    readLines(path, std::ios_base::in | std::ios_base::binary);
    readIntoSmallBuffer(path, size);
    const std::wstring whole = CTxCharConverter(932).ToWideN(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    if (readBlocks(path) != whole)
        std::abort();
    return 0;
}
