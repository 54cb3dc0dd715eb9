// Fuzz target: arbitrary bytes as a Z-match file of measured points, matched against the
// stock heights; the first byte picks the columns and the delimiter. Every line of the
// file gives at most one verdict between the header and the end line, each within the
// line length the matching keeps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "core/engine_state.h"
#include "fuzz/fuzz_engine_start.h"
#include "support/scratch_folder.h"
#include "gridstock/z_match.h"

namespace {

long g_lines = 0;
size_t g_longest = 0;

long collect(const std::wstring& line)
{
    ++g_lines;
    g_longest = std::max(g_longest, line.size());
    return 0;
}

long reopen() { return 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzStartEngineOnce(std::string(TX_EXAMPLES_DIR) + "/job.mch");
    if (size == 0)
        return 0;
    static ScratchFile input(L"fuzz-zmatch-");
    ZMatchSettings& s = grdZMatchSettings();
    const ZMatchSettings kept = s;
    s.xColumn = data[0] & 3;
    s.yColumn = (data[0] >> 2) & 3;
    s.zColumn = (data[0] >> 4) & 3;
    const wchar_t* delimiters[] = {L",", L" ", L";\t", L""};
    std::wcscpy(s.delimiter, delimiters[(data[0] >> 6) & 3]);
    g_lines = 0;
    g_longest = 0;
    size_t fileLines = 1;
    for (size_t i = 1; i < size; ++i)
        fileLines += data[i] == '\n' || data[i] == '\r';
    const long result = zMatchFile(input.Write(data + 1, size - 1).c_str(), ZMatchLog{collect, reopen});
    s = kept;
    if (result != 0 || g_lines > static_cast<long>(fileLines) + 3 || g_longest > 8192)
        std::abort();
    return 0;
}
