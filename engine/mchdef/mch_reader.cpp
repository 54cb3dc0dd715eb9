// The machine-definition reader: reads the file (code page 932) line by line, splits
// each line into items, finds its keyword and hands it to the setting or binding code.
// Resetting the engine before the pass and applying the definition after it is the
// session's part (session/definition_load.cpp).
#include <algorithm>
#include <cwchar>

#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/engine_state.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "mchdef/mch_settings.h"
#include "sl_text_items.h"
#include "tx_file.h"

namespace {

// Owns the single machine definition that the setting code reaches through mchDef, and drives the
// pass over its text. mchReadLines collects the lines, then mchParseLines splits each one, looks
// up its first item and offers it to mchDispatchSetting, sending function keywords on to
// mchBindFunctionLine. The reader state inside the definition holds the current line, its items
// and its number, and error texts are taken from there. The axis prescan is used at the end of the
// parse but not filled by it, so it must be ready beforehand.
MachineDefinition g_definition;

// Splits line into the reader's item buffer; returns the item count.
int splitLine(const std::wstring& text)
{
    // The item buffer is shared and refilled for each line, so an MchLine is good only until the
    // next split. lineText keeps the line as read, for error texts and for settings that need its
    // quotes.
    MchReaderState& r = g_definition.reader;
    wchar_t buffer[kMchLineChars + 1];
    const size_t n = std::min(text.size(), static_cast<size_t>(kMchLineChars));
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    r.lineText = text;
    r.itemCount = slGetItem(buffer, r.items, L'#');
    return r.itemCount;
}

} // namespace

void mchRegisterCleared(const wchar_t* path)
{
    pathSetName(kPathMachineDefinition, 0, path, kPathEmptyPath | kPathSetFolder);
}

long mchFailWithPath(long result, const wchar_t* path, long location)
{
    ncSetErrorText(path);
    msgSetCauseLocation(location);
    return result;
}

bool mchReadLines(CTxFile& file, std::vector<std::wstring>* lines)
{
    std::wstring line;
    while (file.ReadLine(line)) {
        if (line.size() > static_cast<size_t>(kMchLineChars))
            line.resize(kMchLineChars);
        lines->push_back(line);
    }
    // Reaching the end of the file is success; only a bad stream gives false, and the lines read
    // until then stay in the list.
    return !file.m_stream.bad();
}

namespace {

// The project's switch for definitions written for other versions: their unknown keyword
// lines are skipped with a warning instead of failing the read.
constexpr uint32_t kSkipUnknownKeywordsSwitch = 0x40;
bool skipsUnknownKeywords() { return (runOptions().files.switches & kSkipUnknownKeywordsSwitch) != 0; }

} // namespace

// Stops at the first negative result without taking back what earlier lines stored. The checks
// after the loop need the complete set of lines.
long mchParseLines(const std::vector<std::wstring>& lines)
{
    MchReaderState& r = g_definition.reader;
    r.addressSeen = 0;
    r.structureSeen = 0;
    r.lineNumber = 0;
    r.pathCount = 0;
    r.groupedWords.clear();
    g_definition.axes.axisDefinitionStyle = kAxisModeNone;
    mchResetPaths();
    mchClampListsReset();
    const NcKeywordRow* table = ncKeywordTable();
    for (const std::wstring& text : lines) {
        // Counted before the empty-line test, so the number matches the line's place in the list.
        ++r.lineNumber;
        if (splitLine(text) == 0)
            continue;
        MchLine line;
        line.count = r.itemCount;
        line.items = r.items;
        line.rowIndex = mchFindKeyword(table, r.items[0].text);
        if (line.rowIndex < 0) {
            if (!skipsUnknownKeywords())
                return mchFailLine(kMchUnknownKeyword);
            ncSetErrorText(r.lineText.substr(0, kMchCauseChars - 1).c_str());
            msgReport(kMchUnknownKeywordSkipped, 0, 0, kMsgNoBlockPosition);
            continue;
        }
        line.row = &table[line.rowIndex];
        // A result of 0 means the setting is done; a positive one means a function keyword, which
        // goes on to the binding below.
        long rc = mchDispatchSetting(line);
        if (rc < 0)
            return rc;
        if (rc == 0)
            continue;
        // Function keywords can be bound only once an address line has been seen, so their order
        // in the file matters.
        if (!r.addressSeen)
            return mchFailLine(kMchBeforeAddress);
        rc = mchBindFunctionLine(line);
        if (rc < 0)
            return rc;
    }
    long rc = mchClampListsFinish();
    if (rc < 0)
        return rc;
    if ((rc = mchCheckGroupedWords()) < 0)
        return rc;
    mchReportMissingCuttingMove();
    // Without a structure line one path is made from the prescanned axes, up to the first without
    // a letter. Three lettered axes give 1, 2, 3 and then -1 for the unused places.
    if (!r.structureSeen) {
        std::array<int32_t, kMchAxisCount> axes;
        std::array<int32_t, kMchAxisCount> none;
        axes.fill(-1);
        none.fill(-1);
        for (int n = 1, k = 0; n <= kMchAxisCount && g_definition.axes.prescan[n].letter; ++n)
            axes[k++] = n;
        if (engState().ncEngineModeFlags & 0x20)
            g_definition.machine.paths[0].machineType = mchFindMachineType(L"IGNORE_ABC");
        mchCreatePath(none.data(), axes.data());
    }
    return kMchOk;
}

MachineDefinition& mchDef() { return g_definition; }
int16_t& ncLatheMachine() { return g_definition.machine.latheMode; }

long mchFailLine(long result, long location)
{
    // Uses the line split last, so a failure raised after the loop quotes the final line of the
    // definition.
    const std::wstring& text = g_definition.reader.lineText;
    ncSetErrorText(text.substr(0, kMchCauseChars - 1).c_str());
    msgSetCauseLocation(location);
    return result;
}

// The comparison is exact, including case, and an item beyond the end of the line matches nothing.
bool MchLine::is(int i, const wchar_t* word) const { return i < count && std::wcscmp(items[i].text, word) == 0; }

void mchClearDefinition()
{
    MachineDefinition& d = g_definition;
    d.machine.machineName.clear();
    d.macro.libraries.clear();
    // Library names are held both in the definition and in the program text, so both lists are
    // emptied together.
    prgText().maclibFiles.clear();
    pathSetName(kPathAttachmentList, 0, nullptr, kPathEmptyPath);
    pathSetName(kPathMachineDefinition, 0, nullptr, kPathEmptyPath);
    mchSelectDefaultController();
    engState().definitionLoadSerial = 0;
}



