// Reading a machine definition into the engine. The reader (mchdef/) fills the definition
// record; resetting what an earlier definition left in the interpreter and applying the
// new one to the controller, the parser's word rules, the macro calls and the simulation
// happens here, above every folder it touches.
#include "session/definition_load.h"

#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "dxf/dxf_overlay.h"
#include "kinematics/kin_orientation.h"
#include "kinematics/kin_path_record.h"
#include "macro/macro_call_args.h"
#include "macro/program_flow.h"
#include "mchdef/mch_settings.h"
#include "ncdata/word_duplication.h"
#include "session/engine_startup.h"
#include "session/sim_reset.h"
#include "tx_file.h"
#include "ncdata/block_words.h"

namespace {

// A factor of an earlier definition must not survive into the next one.
void resetMacroArguments()
{
    mchResetMacroSettings();
    CMacroArguments& arguments = ncMacroCallArgs();
    arguments.Rebuild(arguments.controllerType);
}

// MACARG factors go into the controller's increment overrides, where a letter already
// given keeps its increment, and each override becomes its letter's scale for calls.
void applyMacroArgumentFactors()
{
    const MchMacroSettings& m = mchDef().macro;
    if (!m.argumentSwitch)
        return;
    CMacroArguments& arguments = ncMacroCallArgs();
    for (int letter = 0; letter < 26; ++letter)
        if (m.argumentLetters & (1u << letter))
            arguments.incrementOverrides.emplace(letter, m.argumentFactors[static_cast<size_t>(letter)]);
    for (const auto& [letter, increment] : arguments.incrementOverrides) {
        arguments.defaults[static_cast<size_t>(letter)].scale = increment;
        arguments.current[static_cast<size_t>(letter)].scale = increment;
    }
}

// The definition's macro settings as the interpreter's call arguments and limits.
void applyMacroSettings()
{
    // the argument table is the controller's own (M2A's letters name other locals)
    ncMacroCallArgs().Rebuild(mchDef().machine.controllerId);
    applyMacroArgumentFactors();
    mchFinishMacroSettings();
    const MchMacroSettings& m = mchDef().macro;
    // the split of the nesting limit bounds sub-program calls, the rest macro calls
    ncSetCallDepthLimit(m.callNestLimit);
    ncSetCallKindLimits(m.callSplitValue, m.callDifference);
}

void mchFinishRead()
{
    MachineDefinition& d = mchDef();
    mchBuildMacroCallCodes();
    mchDefaultToolAngles();
    mchFinishAxes();
    mchFinishRates();
    // the table centres and the works' placements are measured from the definition's origin
    kinEngine().origin = d.rates.machineOrigin;
    mchFinishInitialModalText();
    applyMacroSettings();
    cncInitialise();
    const auto savedRange = d.machine.motionRange;
    simReset();
    d.machine.motionRange = savedRange;
    mchFinishMachineSettings();
    // the duplicate-word rules depend on the controller the definition chose
    if (wordDupManager()) {
        wordDupClearGroups();
        wordDupBuildGroups(d.machine.controllerId);
    }
    mchApplyKeywordOptions();
    const int32_t id = d.machine.controllerId;
    if (id == 25 || id == 28) {
        prgText().syntax.commentStart = 0;
        prgText().syntax.commentEnd = 0;
    }
}

} // namespace

void mchResetState()
{
    MachineDefinition& d = mchDef();
    mchResetAxisTable();
    mchFreeWordTable();
    mchResetWordDefinitions();
    initialModalBlock().clear();
    d.keywords = MchKeywordSettings{};
    cncReset();
    simReset();
    d.rates = MchRates{};
    kinEngine().origin = d.rates.machineOrigin;
    d.machine = MchMachine{};
    engResetDefinitionDefaults();
    mchResetNcParameters();
    resetMacroArguments();
    mchResetMachinePaths();
    mchResetTextSettings();
    prgText().maclibFiles.clear();
    if (kwHandler plane = ncKeywordTable()[mchFindKeyword(ncKeywordTable(), L"SELECT_XYPLANE")].handler)
        plane(ncCurrentBlockWords(), nullptr, nullptr);
    pathSetName(kPathAttachmentList, 0, nullptr, kPathEmptyPath);
    statSelectControllerStatus(d.machine.controllerId);
    kinDestroyOrientation();
}

void mchTermDefinition()
{
    mchCloseToolDb();
    mchFreeWordTable();
    mchResetWordDefinitions();
    mchResetAxisTable();
    initialModalBlock().clear();
    MachineDefinition& d = mchDef();
    d.reader = MchReaderState{};
    d.keywords = MchKeywordSettings{};
    d.rates = MchRates{};
    kinEngine().origin = d.rates.machineOrigin;
    d.machine = MchMachine{};
    mchResetNcParameters();
    resetMacroArguments();
    mchResetTextSettings();
    prgText().maclibFiles.clear();
    engState().definitionLoadSerial = 0;
}

long mchReadFile(const wchar_t* path)
{
    MchReaderState& r = mchDef().reader;
    CTxFile file(932);
    r.errorLineFetched = 0;
    r.lineNumber = 0;
    r.definitionPath = path ? path : L"";
    if (r.definitionPath.empty()) {
        mchClearDefinition();
        mchResetPaths();
        simReset();
        mchRegisterCleared(path);
        return kMchOk;
    }
    if (!TxFileExists(path)) {
        mchClearDefinition();
        mchRegisterCleared(path);
        return mchFailWithPath(kEngErrNoFile, path, kMchLineCauseLocation);
    }
    std::vector<std::wstring> lines;
    if (!file.OpenIfExists(path) || TxIsDirectory(path)) {
        mchFailWithPath(kEngErrOpen, path, 0x100015f);
        mchClearDefinition();
        mchRegisterCleared(path);
        return kEngErrOpen;
    }
    const bool readable = mchReadLines(file, &lines);
    file.Close();
    r.definitionFolder = pathFolderOf(path);
    long rc = readable ? mchPrescanAxes(lines) : mchFailWithPath(kEngErrRead, L"", kMchLineCauseLocation);
    if (rc < 0) {
        engState().definitionLoadSerial = 0;
        mchRegisterCleared(path);
        return rc;
    }
    mchResetState();
    pathSetName(kPathMachineDefinition, 0, path, kPathSetPath | kPathSetFolder);
    rc = mchParseLines(lines);
    if (rc < 0) {
        engState().definitionLoadSerial = 0;
        mchRegisterCleared(path);
        mchSelectDefaultController();
        return rc;
    }
    kinCreateOrientation(); // every machine read has its tool-direction orientation
    int32_t& state = engState().definitionLoadSerial;
    state = state == 0 ? kMchDefinitionFirstState : state + 1;
    r.lineNumber = 0;
    mchFinishRead();
    mchBuildAxisIndexTable();
    dxfComputeGravityTransform(); // the DXF overlay stands on the new machine's table
    return kMchOk;
}
