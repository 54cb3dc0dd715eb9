// Fuzz target: statement requests of the MELDAS M2A hook (G22 setting lists, "O." and "(O"
// comments, program numbers at a block start, "/" assignments, D2 brackets) on any text.
// The first byte chooses the option word (none, D, D2), whether the block holds G22, whether
// a value is asked for and whether the text stands inside the loaded program after another
// block. The position handed back stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "controllers/meldas_m2a.h"
#include "core/controller_select.h"
#include "core/program_text.h"
#include "ncdata/block_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const optionWords[] = {nullptr, "D", "D2", nullptr};
    cncSelection().options.clear();
    if (const char* word = optionWords[data[0] & 3])
        cncSelection().options.emplace_back(word, word + std::char_traits<char>::length(word));
    hookMeldasM2A(kCncInitialise, nullptr, nullptr, 0, nullptr, nullptr, 0);
    hookMeldasM2A(kCncFullReset, nullptr, nullptr, 0, nullptr, nullptr, 0);
    BlockWord& g = ncBlockWords().at(L'G');
    g.present = (data[0] & 4) ? 1 : 0;
    g.value = 22.0;
    const long count = (data[0] >> 3) & 1;
    std::wstring text(data + 1, data + size);
    wchar_t* start = text.data();
    std::vector<wchar_t>& program = prgText().storage;
    program.clear();
    if (data[0] & 16) { // a block before it, and the text as the program's second block
        const std::wstring before = L"G22 ";
        program.assign(before.begin(), before.end());
        program.insert(program.end(), text.begin(), text.end());
        program.push_back(0);
        start = program.data() + before.size();
    }
    const size_t length = text.size();
    StatementValue value;
    const auto next = reinterpret_cast<wchar_t*>(
        hookMeldasM2A(kCncExecuteStatement, start, &value, count, nullptr, nullptr, 0));
    if (next < start || next > start + length)
        std::abort();
    program.clear();
    return 0;
}
