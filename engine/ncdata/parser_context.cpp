// Scanner settings, word definitions, the modal-call view and the character classes.
#include "ncdata/parser_context.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/word_duplication.h"

namespace {

// Definition state the settings were last taken from; the state numbers start again with
// every engine start, so a run reset asks for a fresh copy.
int32_t g_syncedDefinitionState = 0;

} // namespace

namespace parser_context_detail {

constinit ParserSettings g_settings;
constinit ParserDefinitions g_definitions;

void takeDefinitionWords(uint64_t serial)
{
    ParserDefinitions& defs = g_definitions;
    defs.serial = serial;
    NcWordDefinitions& words = mchDef().words;
    defs.ncFunctionBindings = words.addresses;
    defs.groupsG = words.gGroups.data();
    defs.groupsM = words.mGroups.data();
    defs.interpolationGroup = words.interpolationGroup;
    defs.cycleGroup = words.cycleMoveGroup;
    defs.rapidMove = words.defaultMotion[kMotionRapid];
}

} // namespace parser_context_detail

double& ncLeastInputIncrement() { return ncParserSettings().leastIncrement; }

int ncAddressChangeAllowed()
{
    const BlockWordTable& t = ncBlockWords();
    const BlockWord& g = t.at(L'G');
    const BlockWord& m = t.at(L'M');
    const bool callRead = (g.present && (g.value == 65.0 || g.value >= 100.0)) || (m.present && m.value == 98.0);
    return callRead ? 0 : 1;
}

void ncInvalidateParserSettings()
{
    g_syncedDefinitionState = 0;
    ncCountFullBlock(); // kept blocks take the settings as settled only while the count holds
}

void ncSyncParserSettings()
{
    int32_t& synced = g_syncedDefinitionState;
    const int32_t state = engState().definitionLoadSerial;
    if (state == 0 || ncParserDefinitions().installed)
        return; // no definition read: the settings stay as they are set
    ParserSettings& s = ncParserSettings();
    std::copy(runOptions().skipLevels.begin(), runOptions().skipLevels.end(), s.skipSwitches);
    if (state == synced)
        return;
    synced = state;
    const MachineDefinition& def = mchDef();
    const ProgramText& text = prgText();
    s.commentOpen = text.syntax.commentStart;
    s.commentClose = text.syntax.commentEnd;
    s.commentToEnd = def.text.commentMark;
    s.ignoredChar = def.text.ignoredChar;
    s.optionalSkipChar = def.text.optionalSkip;
    s.leastIncrement = def.machine.dimension[0];
    s.addressChangeFrom = def.words.addressChangeFrom;
    s.addressChangeTo = def.words.addressChangeTo;
    auto ranges = [](const std::vector<CodeRange>& from) {
        std::vector<std::pair<double, double>> to;
        for (const CodeRange& r : from)
            to.emplace_back(r.low, r.high);
        return to;
    };
    s.acceptedG = ranges(def.text.usableG);
    s.acceptedM = ranges(def.text.usableM);
    ncRebuildCharClasses();
    if (!wordDupManager())
        wordDupCreate();
    wordDupClearGroups();
    wordDupBuildGroups(def.machine.controllerId);
}

ModalCallView& ncModalCallView()
{
    static ModalCallView view;
    return view;
}

void ncRebuildCharClasses() { mchInitCharClasses(); }

int ncCharClass(wchar_t c) { return prgCharClass(c); }
