// The machine-definition reader: reads the file (code page 932) line by line, splits
// each line into items, finds its keyword and hands it to the setting or binding code;
// resets every setting before the main pass and finishes the definition after it.
#include <algorithm>
#include <cwchar>

#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/engine_state.h"
#include "core/lookahead_queue.h"
#include "mchdef/mch_settings.h"
#include "core/message_list.h"
#include "handlers/nc_handlers.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "session/sim_reset.h"
#include "sl_text_items.h"
#include "tx_file.h"
#include "ncdata/word_duplication.h"

namespace {

MachineDefinition g_definition;

// Stores an empty machine-definition path and keeps the folder of the given one.
void registerCleared(const wchar_t* path)
{
    pathSetName(kPathMachineDefinition, 0, path, kPathEmptyPath | kPathSetFolder);
}

long failWithPath(long result, const wchar_t* path, long location)
{
    ncSetErrorText(path);
    msgSetCauseLocation(location);
    return result;
}

// All lines of the file, each cut to what a 256-character line buffer holds.
bool readAllLines(CTxFile& file, std::vector<std::wstring>* lines)
{
    std::wstring line;
    while (file.ReadLine(line)) {
        if (line.size() > static_cast<size_t>(kMchLineChars))
            line.resize(kMchLineChars);
        lines->push_back(line);
    }
    return !file.m_stream.bad();
}

// Splits line into the reader's item buffer; returns the item count.
int splitLine(const std::wstring& text)
{
    MchReaderState& r = g_definition.reader;
    wchar_t buffer[kMchLineChars + 1];
    const size_t n = std::min(text.size(), static_cast<size_t>(kMchLineChars));
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    r.lineText = text;
    r.itemCount = slGetItem(buffer, r.items, L'#');
    return r.itemCount;
}

// Items of a line and the current clamp lists; the word-table, axis and path steps of
// the pass live with their keywords.
long parseLines(const std::vector<std::wstring>& lines)
{
    MchReaderState& r = g_definition.reader;
    r.addressSeen = 0;
    r.structureSeen = 0;
    r.lineNumber = 0;
    r.pathCount = 0;
    g_definition.axes.mode = kAxisModeNone;
    mchResetPaths();
    mchClampListsReset();
    const NcKeywordRow* table = ncKeywordTable();
    for (const std::wstring& text : lines) {
        ++r.lineNumber;
        if (splitLine(text) == 0)
            continue;
        MchLine line;
        line.count = r.itemCount;
        line.items = r.items;
        line.rowIndex = mchFindKeyword(table, r.items[0].text);
        if (line.rowIndex < 0)
            return mchFailLine(kMchUnknownKeyword);
        line.row = &table[line.rowIndex];
        long rc = mchDispatchSetting(line);
        if (rc < 0)
            return rc;
        if (rc == 0)
            continue;
        if (!r.addressSeen)
            return mchFailLine(kMchBeforeAddress);
        rc = mchBindFunctionLine(line);
        if (rc < 0)
            return rc;
    }
    const long rc = mchClampListsFinish();
    if (rc < 0)
        return rc;
    if (!r.structureSeen) {
        std::array<int32_t, kMchAxisCount> axes;
        std::array<int32_t, kMchAxisCount> none;
        axes.fill(-1);
        none.fill(-1);
        for (int n = 1, k = 0; n <= kMchAxisCount && g_definition.axes.prescan[n].letter; ++n)
            axes[k++] = n;
        if (engState().modeFlags & 0x20)
            g_definition.machine.paths[0].machineType = mchFindMachineType(L"IGNORE_ABC");
        mchCreatePath(none.data(), axes.data());
    }
    return kMchOk;
}

void finishRead()
{
    MachineDefinition& d = g_definition;
    mchBuildMacroCallCodes();
    mchDefaultToolAngles();
    mchFinishAxes();
    mchFinishRates();
    mchFinishInitialModalText();
    mchFinishMacroSettings();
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

MachineDefinition& mchDef() { return g_definition; }

long mchFailLine(long result, long location)
{
    const std::wstring& text = g_definition.reader.lineText;
    ncSetErrorText(text.substr(0, kMchCauseChars - 1).c_str());
    msgSetCauseLocation(location);
    return result;
}

bool MchLine::is(int i, const wchar_t* word) const { return i < count && std::wcscmp(items[i].text, word) == 0; }

void mchClearDefinition()
{
    MachineDefinition& d = g_definition;
    d.machine.machineName.clear();
    d.macro.libraries.clear();
    prgText().maclibFiles.clear();
    pathSetName(kPathAttachmentList, 0, nullptr, kPathEmptyPath);
    pathSetName(kPathMachineDefinition, 0, nullptr, kPathEmptyPath);
    mchSelectDefaultController();
    engState().machineDefinitionState = 0;
}

void mchResetState()
{
    MachineDefinition& d = g_definition;
    mchResetAxisTable();
    mchFreeWordTable();
    mchResetWordDefinitions();
    initialModalBlock().clear();
    d.keywords = MchKeywordSettings{};
    cncReset();
    simReset();
    d.rates = MchRates{};
    d.machine = MchMachine{};
    engResetDefinitionDefaults();
    mchResetNcParameters();
    mchResetMacroSettings();
    mchResetMachinePaths();
    mchResetTextSettings();
    prgText().maclibFiles.clear();
    if (KeywordHandler plane = ncKeywordTable()[mchFindKeyword(ncKeywordTable(), L"SELECT_XYPLANE")].handler)
        plane(nullptr, nullptr);
    pathSetName(kPathAttachmentList, 0, nullptr, kPathEmptyPath);
    statSelectControllerStatus(d.machine.controllerId);
}

void mchTermDefinition()
{
    mchCloseToolDb();
    mchFreeWordTable();
    mchResetWordDefinitions();
    mchResetAxisTable();
    initialModalBlock().clear();
    MachineDefinition& d = g_definition;
    d.reader = MchReaderState{};
    d.keywords = MchKeywordSettings{};
    d.rates = MchRates{};
    d.machine = MchMachine{};
    mchResetNcParameters();
    mchResetMacroSettings();
    mchResetTextSettings();
    prgText().maclibFiles.clear();
    engState().machineDefinitionState = 0;
}

long mchReadFile(const wchar_t* path)
{
    MchReaderState& r = g_definition.reader;
    CTxFile file(932);
    r.errorLineFetched = 0;
    r.lineNumber = 0;
    r.definitionPath = path ? path : L"";
    if (r.definitionPath.empty()) {
        mchClearDefinition();
        mchResetPaths();
        simReset();
        registerCleared(path);
        return kMchOk;
    }
    if (!TxFileExists(path)) {
        mchClearDefinition();
        registerCleared(path);
        return failWithPath(kEngErrNoFile, path, kMchLineCauseLocation);
    }
    std::vector<std::wstring> lines;
    if (!file.OpenIfExists(path) || TxIsDirectory(path)) {
        failWithPath(kEngErrOpen, path, 0x100015f);
        mchClearDefinition();
        registerCleared(path);
        return kEngErrOpen;
    }
    const bool readable = readAllLines(file, &lines);
    file.Close();
    r.definitionFolder = pathFolderOf(path);
    long rc = readable ? mchPrescanAxes(lines) : failWithPath(kEngErrRead, L"", kMchLineCauseLocation);
    if (rc < 0) {
        engState().machineDefinitionState = 0;
        registerCleared(path);
        return rc;
    }
    mchResetState();
    pathSetName(kPathMachineDefinition, 0, path, kPathSetPath | kPathSetFolder);
    rc = parseLines(lines);
    if (rc < 0) {
        engState().machineDefinitionState = 0;
        registerCleared(path);
        mchSelectDefaultController();
        return rc;
    }
    int32_t& state = engState().machineDefinitionState;
    state = state == 0 ? kMchDefinitionFirstState : state + 1;
    r.lineNumber = 0;
    finishRead();
    mchBuildAxisIndexTable();
    return kMchOk;
}
