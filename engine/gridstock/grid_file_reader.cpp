// Opening another grid work file beside the engine's model: the header checked and parsed, the
// file left at its first cell, and a failure named with the file's path.
#include "gridstock/grid_file_reader.h"

#include <vector>

#include "core/message_list.h"
#include "plat_text.h"
#include "work/work_file.h"

namespace {

long fail(long code, const std::wstring& path)
{
    ncSetErrorText(path.c_str());
    return code;
}

uint16_t le16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

} // namespace

GridFileReader::~GridFileReader()
{
    if (f)
        std::fclose(f);
}

long GridFileReader::open(const std::wstring& path, int strict)
{
    f = std::fopen(platToUtf8(path).c_str(), "rb");
    if (!f)
        return fail(kEngErrOpen, path);
    const long header = wrkCheckFileHeader(f, strict);
    if (header < 0)
        return fail(header, path);
    if (header == 0 && std::fseek(f, 0, SEEK_SET) != 0)
        return fail(kEngErrRead, path);
    const size_t got = std::fread(record.data(), 1, record.size(), f);
    if (got == 0)
        return fail(kEngErrFormat, path);
    if (got != record.size())
        return fail(std::ferror(f) ? kEngErrRead : kEngErrFormat, path);
    const long parsed = grdParseHeader(record, &model);
    return parsed ? fail(parsed, path) : 0;
}

long GridFileReader::readRow(GridCell3* cells)
{
    const size_t n = static_cast<size_t>(model.rowLength);
    const size_t width = model.formatVersion == 0 ? 4 : sizeof(GridCell3);
    std::vector<uint8_t> bytes(n * width);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        return std::ferror(f) ? kEngErrRead : kEngErrFormat;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* b = bytes.data() + i * width;
        cells[i] = width == 4 ? wrkConvertOldCell(b) : GridCell3{le16(b), le16(b + 2), le16(b + 4)};
    }
    return 0;
}
