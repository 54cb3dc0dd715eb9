// What the block parser reads besides the block: the scanner settings of the machine
// definition, the word definitions the machine-definition reader builds, and the state
// of the controller that decides whether a modal macro call takes a block.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/nc_word_defs.h"
#include "mchdef/mch_settings.h"

// Character classes: the program text's one table (prgCharClass).
enum NcCharClassCode : uint8_t {
    kCharAddress = 10,
    kCharNumeric = 11,
    kCharBlockEnd = 12,
    kCharInvalid = 13,
    kCharBlank = 14,
};

constexpr int kParserSkipLevels = 9;

struct ParserSettings {
    wchar_t commentOpen = L'(';
    wchar_t commentClose = L')';
    wchar_t commentToEnd = 0; // none
    wchar_t ignoredChar = 0;  // none
    wchar_t optionalSkipChar = 0; // none
    int16_t skipSwitches[kParserSkipLevels] = {};
    int16_t addressChangeOn = 0;
    wchar_t addressChangeFrom = 0;
    wchar_t addressChangeTo = 0;
    int16_t addressChangeCross = 0;
    double leastIncrement = 0.001;
    int16_t duplicateCheck = 0; // duplicate G-codes of one modal group are reported
    // Accepted G and M codes as inclusive ranges; an empty list accepts every code.
    std::vector<std::pair<double, double>> acceptedG;
    std::vector<std::pair<double, double>> acceptedM;
};

// The machine definition's words; a test or tool may install its own set instead.
struct ParserDefinitions {
    bool installed = false;
    // A new number whenever the set changes (mchNewWordsSerial; an installer takes one).
    uint64_t serial = 0;
    AddressDefinition* ncFunctionBindings = nullptr; // one per bound letter, searched front to back
    ModalGroup* groupsG = nullptr;          // kModalGroupsG entries
    ModalGroup* groupsM = nullptr;          // kModalGroupsM entries
    int32_t interpolationGroup = 0;
    int32_t cycleGroup = 0;
    KeywordDefinition* rapidMove = nullptr; // the first RAPID_MOVE or RAPID_MOVE45 binding
};

// The controller's modal macro call and the end of the current call level.
struct ModalCallView {
    int16_t modalCall = 0; // set while a modal call is registered
    int32_t count = 0;
    int32_t depth = 0;
    int16_t endOfLevel = 0; // the current call level asks for request 6060
    void* endOfLevelAddress = nullptr;
    void* endOfLevelDefinition = nullptr;
};

// The scanner asks for the settings and the definitions at every word: their accessors
// are inline over records that are constant-initialised (no start-up order to mind).
namespace parser_context_detail {
extern constinit ParserSettings g_settings;
extern constinit ParserDefinitions g_definitions;
// Takes the machine definition's words into g_definitions when they changed.
void takeDefinitionWords(uint64_t serial);
} // namespace parser_context_detail

inline ParserSettings& ncParserSettings() { return parser_context_detail::g_settings; }
// The least input increment (0.001 unless the definition gives one): the scale of a number
// written without a decimal point.
double& ncLeastInputIncrement();
// Whether the address change may turn a letter of the block being read: not once the block
// has read a call (G65, a G code of 100 or more, M98), whose arguments keep their letters.
int ncAddressChangeAllowed();
// The words the parser searches: the installed set, else those of the machine definition.
inline ParserDefinitions& ncParserDefinitions()
{
    using namespace parser_context_detail;
    // the machine definition's words serve until a test installs its own; they are taken
    // again only when they have changed
    if (const uint64_t serial = mchWordsSerial(); !g_definitions.installed && g_definitions.serial != serial)
        takeDefinitionWords(serial);
    return g_definitions;
}
// Takes the scanner settings and the duplicate-word rules from the machine definition
// after each read, and the optional-skip switches from the run options.
void ncSyncParserSettings();
// The next sync takes the definition's settings again, whatever it took before.
void ncInvalidateParserSettings();
ModalCallView& ncModalCallView();
// Rebuilds the program text's character classes (the parser reads the same table).
void ncRebuildCharClasses();
int ncCharClass(wchar_t c);
