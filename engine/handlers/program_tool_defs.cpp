// Tool definitions in the program: the declarations of a search pass become the lines of a
// new tool file, each looked up by name and diameter in the tool library. The file is
// written through a temporary copy, so an earlier file of the same name stays whole until
// the new one is complete.
#include "handlers/program_tool_defs.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <set>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "handlers/handler_support.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "plat_text.h"
#include "sl_text_items.h"
#include "tools/tool_files.h"
#include "tx_file.h"

namespace {

constexpr long kMsgNoLibraryTool = -3934;
constexpr int32_t kLocationNoLibraryTool = 66;
constexpr int32_t kLocationToolDatabase = 290;
constexpr int kToolFileCodePage = 932;
constexpr size_t kLibraryNameChars = 127;
constexpr size_t kLibraryLineChars = 255;

struct AtcPass {
    std::unique_ptr<CTxFile> file;  // the new tool file, open while the pass runs
    std::wstring path;
    std::set<long> definedNumbers; // numbers written in this pass: the first declaration counts
};

AtcPass& atcPass()
{
    static AtcPass pass;
    return pass;
}

bool atcFileOpen() { return atcPass().file && atcPass().file->m_stream.is_open(); }

// An item of the reader's buffer: the splitters clear the items past the last one, so an
// absent item reads as empty (and as the number 0).
std::wstring itemText(int i) { return mchDef().reader.items[i].text; }

double itemNumber(int i) { return std::wcstod(mchDef().reader.items[i].text, nullptr); }

// The number behind the declaration prefix (or behind the letters when there is none).
long declaredNumber(const std::wstring& item)
{
    const std::wstring& prefix = mchDef().machine.atcCommentPrefix;
    size_t at = item.compare(0, prefix.size(), prefix) == 0 ? prefix.size() : 0;
    while (at < item.size() && std::iswalpha(item[at]))
        ++at;
    return std::wcstol(item.c_str() + at, nullptr, 10);
}

// Reported as in a single-block run, whatever the pass keeps quiet.
void reportNoLibraryTool()
{
    RunState& run = engRunState();
    MessageSwitches& sw = msgSwitches();
    const int32_t kind = run.runKind;
    const bool silent = sw.silentEvaluation, warningsOff = sw.warningsOff;
    run.runKind = kRunSingleBlock;
    sw.silentEvaluation = sw.warningsOff = false;
    ncReportBlockMessage(kMsgNoLibraryTool, kLocationNoLibraryTool);
    run.runKind = kind;
    sw.silentEvaluation = silent;
    sw.warningsOff = warningsOff;
    run.ncCycleStopRequest = 0;
}

std::wstring toolFilePathOf(const std::wstring& programPath)
{
    std::filesystem::path p(platToUtf8(programPath));
    p.replace_extension(".tol");
    return platFromUtf8(p.string());
}

} // namespace

long toolReadLibraryDefinition()
{
    AtcPass& pass = atcPass();
    const long number = declaredNumber(itemText(1));
    if (pass.definedNumbers.count(number))
        return 0;
    std::wstring name = itemText(2);
    if (name.compare(0, 2, L"T$") != 0)
        name = L"T$" + name;
    name.resize(std::min(name.size(), kLibraryNameChars));
    const double diameter = itemText(3) == L"DIA" && itemText(4) == L"=" ? itemNumber(5) : 0.0;
    if (!mchOpenToolDb(msgLocation(kLocationToolDatabase, 0)))
        return 0;
    while (const wchar_t* line = mchReadItemLine(name.c_str())) {
        if (itemNumber(2) != diameter)
            continue;
        const std::wstring found(line);
        mchCloseToolDb();
        if (toolWriteAtcLine(found, number, name))
            pass.definedNumbers.insert(number);
        return 1;
    }
    mchCloseToolDb();
    reportNoLibraryTool();
    return 0;
}

bool toolWriteAtcLine(const std::wstring& libraryLine, long number, const std::wstring& name)
{
    if (!atcFileOpen())
        return false;
    std::wstring text = libraryLine.substr(0, kLibraryLineChars);
    tagSLitem items[kSlItemsPerLine];
    wchar_t comment[kMchLineChars + 1];
    const int count = slGetItem2(text.data(), items, L'#', comment);
    if (count < 1)
        return false;
    std::wstring out = L"T" + std::to_wstring(number) + L" ";
    for (int i = 1; i < count; ++i)
        out += std::wstring(items[i].text) + L" ";
    out += L"#" + name + L" \n";
    atcPass().file->WriteTextStr(out);
    return true;
}

void toolCopyLibraryOffsetLines()
{
    const std::wstring& path = mchDef().machine.toolDatabasePath;
    CTxFile library(kToolFileCodePage);
    if (path.empty() || !library.OpenIfExists(path.c_str())) {
        ncSetErrorText(path.c_str());
        msgReport(kEngErrNoFile, 0, msgLocation(kLocationToolDatabase, 0), kMsgNoBlockPosition, path.c_str());
        return;
    }
    for (std::wstring line; library.ReadLine(line);) {
        if (line.empty() || (line[0] != L'/' && line[0] != L'D' && line[0] != L'H'))
            continue;
        if (atcFileOpen())
            atcPass().file->WriteTextStr(line.substr(0, kLibraryLineChars) + L"\n");
    }
    library.Close();
}

bool ncAtcPassBegin()
{
    AtcPass& pass = atcPass();
    pass = AtcPass{};
    if (!mchDef().machine.atcAutoCreate || prgText().programPath.empty())
        return false;
    pass.path = toolFilePathOf(prgText().programPath);
    pass.file = std::make_unique<CTxFile>(kToolFileCodePage);
    if (!pass.file->OpenWrite(pass.path.c_str())) {
        ncSetErrorText(pass.path.c_str());
        msgReport(kEngErrCreate, 0, msgLocation(kLocationNoLibraryTool, 0), kMsgNoBlockPosition, pass.path.c_str());
        pass.file.reset();
    }
    return atcFileOpen();
}

void ncAtcPassBlock(const std::wstring& blockText)
{
    if (!atcFileOpen())
        return;
    const SyntaxChars& syntax = prgText().syntax;
    for (size_t open = blockText.find(syntax.commentStart); open != std::wstring::npos;
         open = blockText.find(syntax.commentStart, open + 1)) {
        const size_t close = blockText.find(syntax.commentEnd, open + 1);
        if (close == std::wstring::npos)
            return;
        if (mchReadAtcDef(blockText.data() + open, blockText.data() + close))
            toolReadLibraryDefinition();
        open = close;
    }
}

void ncAtcPassEnd()
{
    AtcPass& pass = atcPass();
    if (!atcFileOpen()) {
        pass = AtcPass{};
        return;
    }
    toolCopyLibraryOffsetLines();
    if (pass.file->Close())
        toolLoadTolFile(toolChannelOfPath(ncCurrentPath()), pass.path.c_str(), 0);
    pass = AtcPass{};
}
