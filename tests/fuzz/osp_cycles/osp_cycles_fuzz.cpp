// Fuzz target: OSP lathe cycle blocks with random words. The input is read as records of one
// byte choosing the cycle and, per word, a byte choosing the letter and two bytes its value (a
// count of hundredths, or written without a point); the blocks run after a positioning block
// through the run driver on the OSP lathe fixture, with contour definitions, the depth-change
// variables and the cancel mixed in as the bytes choose.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "fuzz/fuzz_engine_start.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "support/scratch_folder.h"

namespace {

const char* const kBlocks[] = {"G71",  "G72",    "G73",    "G74",    "G178",   "G179", "G180",   "G181",
                               "G182", "G183",   "G184",   "G185",   "G186",   "G187", "G188",   "G189",
                               "G190", "G85 N9", "G86 N9", "G87 N9", "G88 N9", "G84",  "N9 G81", "N9 G82",
                               "G83",  "G80",    "G01",    "DA=",    "XA=",    "XB="};
constexpr char kLetters[] = "XZIKDHLUWABCEFQRMY";

// A word's value: hundredths with a point, or a plain integer, signed.
std::string value(uint8_t high, uint8_t low)
{
    const int raw = static_cast<int16_t>((high << 8) | low);
    char text[32];
    if (low & 1)
        std::snprintf(text, sizeof text, "%d", raw);
    else
        std::snprintf(text, sizeof text, "%.2f", raw / 100.0);
    return text;
}

std::string programOf(const uint8_t* data, size_t size)
{
    std::string program = "G00 X50. Z5.\n";
    constexpr size_t kBlockCount = sizeof(kBlocks) / sizeof(kBlocks[0]);
    size_t i = 0;
    while (i < size) {
        const std::string head = kBlocks[data[i++] % kBlockCount];
        std::string block = head;
        const bool assignment = head.back() == '=';
        const int words = assignment ? 0 : (i < size ? data[i++] % 6 : 0);
        if (assignment && i + 1 < size) {
            block += value(data[i], data[i + 1]);
            i += 2;
        }
        for (int w = 0; w < words && i + 2 < size; ++w, i += 3)
            block += " " + std::string(1, kLetters[data[i] % (sizeof(kLetters) - 1)]) + value(data[i + 1], data[i + 2]);
        program += block + "\n";
    }
    return program + "M30\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-osp-");
    fuzzStartEngineOnce(std::string(TX_TEST_DATA_DIR) + "/osp_l.mch");
    msgRebuildFilteredList(0);
    const std::string program = programOf(data, size);
    if (prgOpenProgram(scratch.Write(reinterpret_cast<const uint8_t*>(program.data()), program.size()).c_str()) != 0)
        return 0;
    treset_sw(0);
    for (int run = 0; run < 16 && !prgIsEmpty(); ++run)
        contexec();
    return 0;
}
