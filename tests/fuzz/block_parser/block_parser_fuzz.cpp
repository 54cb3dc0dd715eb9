// Fuzz target: random blocks through the block parser (request 1211) over the sample
// machine definition. The first byte picks scanner settings; the rest is the block, one
// character per byte, with a few bytes standing for stop marks and wide characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/controller_select.h"
#include "core/message_defs.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "engine/ncdata/sample_definitions.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_duplication.h"

namespace {

// Handlers that touch the word table the way real ones do, and ask to skip now and then.
long touchWords(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    if (!address || !def)
        return 0;
    BlockWord& w = ncBlockWords().at(address->letter);
    if (w.present && w.value > 1000.0)
        w.present = 0;
    if (address->letter == L'/')
        return w.value == 3.0 ? kSkipRestOfBlock : 0;
    if (address->letter == L'X')
        ncBlockState().bareAxisFlags[3] = 0;
    return 0;
}

struct Setup {
    Setup() : defs(&touchWords)
    {
        msgInitList();
        msgSetActiveRowCount(static_cast<int>(msgDefinitions().size()));
        defs.Install();
        wordDupCreate();
        wordDupBuildGroups(1);
    }
    SampleDefinitions defs;
};

wchar_t wideOf(uint8_t b)
{
    switch (b) {
    case 0xF0: return 1;
    case 0xF1: return 2;
    case 0xF2: return 3;
    case 0xF3: return 0x3042; // a character beyond the class table
    default: return static_cast<wchar_t>(b);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ParserSettings& s = ncParserSettings();
    s = ParserSettings{};
    s.optionalSkipChar = (mode & 1) ? L'/' : 0;
    s.skipSwitches[mode >> 5 & 7] = (mode & 2) ? 1 : 0;
    s.commentToEnd = (mode & 4) ? L';' : 0;
    s.duplicateCheck = (mode & 8) ? 1 : 0;
    s.addressChangeOn = (mode & 16) ? 1 : 0;
    s.addressChangeFrom = L'A';
    s.addressChangeTo = L'I';
    if (mode & 64)
        s.acceptedG = {{0, 99}};
    ncRebuildCharClasses();
    engRunState().runKind = (mode & 128) ? kRunPreScan : kRunContinuous;

    std::wstring block;
    block.reserve(size);
    for (size_t i = 1; i < size; ++i)
        block.push_back(wideOf(data[i]));
    InsertedBlock inserted;
    ncParseBlockWords(kRequestParseBlock, block.c_str(), inserted);
    if (msgList() && msgList()->serialCounter > 10000)
        msgRebuildFilteredList(0);
    return 0;
}
