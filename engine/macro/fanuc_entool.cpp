// ENTOOL: a macro statement defines the cutting tool. The definition becomes a one-line
// tool file "__TMP_FOR_ENTOOL_.tol" in the user's data folder, written through the safe
// temporary path of the text-file class, from which the path's magazine is rebuilt with
// tool 99 loaded. The dialects without a tool file read the same line into the path's
// magazine as its tool 99. A definition that makes no tool is said and changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "handlers/handler_support.h"
#include "handlers/tool_change.h"
#include "macro/fanuc_cnc.h"
#include "plat_files.h"
#include "sl_text_items.h"
#include "stockengine/stock_engine.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tx_file.h"
#include "txl_magazine.h"
#include "txl_status_codes.h"
#include "txl_types.h"
#include "tx_math.h"

namespace {

constexpr long kModeVariable = 9299;
constexpr int kMinItems = 8;
constexpr int kMaxItems = 16;
constexpr int kTypeNameChars = 31;
constexpr int32_t kEntoolToolNumber = 99;
constexpr int32_t kTaperedType = 90004;
constexpr int32_t kDefaultType = 90001; // FLAT
constexpr int kToolFileCodePage = 932;
constexpr double kHolderDiameter = 40.0;
constexpr double kHolderLength = 100.0;
const wchar_t* const kEntoolFileName = L"__TMP_FOR_ENTOOL_.tol";

struct ToolDefinition {
    std::array<double, kMaxItems> p{};
    std::wstring typeName;
};

// The definition of the last ENTOOL with mode 0, for the later ones with a negative mode.
ToolDefinition& lastDefinition()
{
    static ToolDefinition definition;
    return definition;
}

int32_t ncToolTypeByName(const std::wstring& name)
{
    for (const tagToolDefLang* row = txl_tooldeflang; row->keyword; ++row)
        if (name == row->keyword)
            return static_cast<int32_t>(row->code);
    return kDefaultType;
}

void report(long code, int32_t function, long site) { ncReportBlockMessage(code, function, site); }

// Tool 99 becomes the current tool, loaded from the path's magazine.
void loadDefinedTool()
{
    ToolState& t = ncToolState();
    t.currentToolNumber = t.nextToolNumber = kEntoolToolNumber;
    t.tWordValue = t.currentToolValue = kEntoolToolNumber;
    ncUnloadTool();
    ncLoadTool(true);
}

// The tool line of the type: the layout is chosen by the exact type name.
std::wstring toolLine(const ToolDefinition& d)
{
    const auto& p = d.p;
    std::vector<double> values;
    if (d.typeName == L"BULLNOSE")
        values = {p[1], p[2], p[3], p[4], p[8]};
    else if (d.typeName == L"TAPERED")
        values = {p[1], p[2], p[3], p[6], p[4], p[5], p[8]};
    else if (d.typeName == L"STEPTAPER")
        values = {p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]};
    else
        values = {p[1], p[2], p[3], p[8]};
    wchar_t text[64];
    std::swprintf(text, 64, L"T%02ld ", static_cast<long>(kEntoolToolNumber));
    std::wstring line = text + d.typeName; // the name is data, not part of a format
    for (double v : values) {
        std::swprintf(text, 64, L" %lf", v);
        line += text;
    }
    return line;
}

// The user's data folder, or the temporary folder when the engine was given none.
std::wstring entoolFilePath()
{
    std::wstring folder = engState().engWorkFolder;
    if (folder.empty() && platTempFolder(&folder) && !folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder + kEntoolFileName;
}

bool writeToolFile(const std::wstring& path, const std::wstring& line)
{
    platRemoveFile(path.c_str());
    CTxFile file(kToolFileCodePage);
    if (!file.OpenWrite(path.c_str()))
        return false;
    file.WriteTextStr(line);
    return file.Close();
}

// The defined tool's removed volume is listed like that of the tools CUTVOLUME switched on.
void markForCutVolume(tagToolList& tool) { tool.cutVolumeFlag = stkCutVolumeSwitch() ? 1 : 0; }

// The dialects without a tool file define the tool in the path's own magazine, in the place
// of a tool 99 it may hold. False, with the reader's code of the fault, when the definition
// makes no tool: the magazine and the mounted tool stay as they were.
bool putIntoMagazine(long channel, const ToolDefinition& d, long* status)
{
    tagToolList* tool = txlReadToolLine(toolLine(d).c_str(), status);
    if (!tool)
        return false;
    markForCutVolume(*tool);
    ChannelToolRecord& record = toolChannelRecord(channel);
    if (!record.magazine && toolCreateMagazine(channel) != kToolOk) {
        txlFreeToolList(tool);
        *status = kTxlErrNoMemory;
        return false;
    }
    toolClearCurrentStation(channel, 1); // the station may be the tool 99 that goes
    *status = txlPutTool(record.magazine, tool);
    return *status == kTxlOk;
}

} // namespace

void CNCFanucBase::RunEntool(const std::wstring& rest)
{
    vardats modeValue;
    const double mode = ReadVariable(modeValue, kModeVariable) ? modeValue.value : 0.0;
    ToolDefinition d;
    if (mode >= 0) {
        std::vector<wchar_t> line(rest.begin(), rest.end());
        line.push_back(L'\0');
        std::vector<tagSLitem> items(128);
        const int count = std::min(slNcGetItem(line.data(), items.data(), L'\0'), kMaxItems);
        if (count < kMinItems) {
            report(kNcDataBadArgument, dialect_.messageFunction, 0);
            return;
        }
        const std::wstring name = items[0].text;
        const int32_t type = ncToolTypeByName(name);
        for (int i = 1; i < count; ++i) {
            const std::wstring item = items[static_cast<size_t>(i)].text;
            tagMacroEvalResult r;
            d.p[static_cast<size_t>(i)] = macroEvaluate(item.c_str(), static_cast<long>(item.size()), 1.0, &r, 0).value;
        }
        if (type == kTaperedType && d.p[6] > 0) {
            // a cone of -90 degrees has no radius: refused like any cone that does not fit
            const double slope = std::tan((d.p[4] + 90.0) / 2.0 * kDegToRad);
            const double r = std::fabs(slope) > 1e-12 ? d.p[6] / slope : HUGE_VAL;
            if (!std::isfinite(r) || (d.p[4] != 0 && std::cos(d.p[4] * kDegToRad) * r > d.p[6])) {
                report(kMsgEntoolCone, dialect_.messageFunction, 1);
                return;
            }
            d.p[1] = std::max(d.p[1], 2.0 * r);
        }
        d.p[0] = type * 1e8 + kEntoolToolNumber;
        d.typeName = name.substr(0, kTypeNameChars);
        if (mode == 0)
            lastDefinition() = d;
    } else {
        d = lastDefinition();
    }
    const long channel = toolChannelOfPath(ncCurrentPath());
    long status = kTxlOk;
    if (dialect_.entoolForm == kEntoolShort) {
        if (!putIntoMagazine(channel, d, &status)) {
            report(status, dialect_.messageFunction, 0);
            return;
        }
        loadDefinedTool();
        return;
    }
    ChannelToolRecord& record = toolChannelRecord(channel);
    // the path keeps its magazine until the new one is built
    tagToolMagazine* magazine = txlCreateToolMagazine();
    if (!magazine)
        return;
    const std::wstring path = entoolFilePath();
    if (!writeToolFile(path, toolLine(d)) ||
        txlBuildToolMagazine(magazine, path.c_str(), kHolderDiameter, kHolderLength, false) != 0) {
        txlDestroyToolMagazine(magazine);
        report(kNcDataBadArgument, dialect_.messageFunction, 0);
        return;
    }
    tagToolList* tool = txlExistToolList(magazine, kEntoolToolNumber, L'T');
    if (!tool) {
        status = magazine->errorList ? magazine->errorList->code : kTxlErrArgument;
        txlDestroyToolMagazine(magazine);
        report(status, dialect_.messageFunction, 0);
        return;
    }
    markForCutVolume(*tool);
    toolClearCurrentStation(channel, 1);
    if (record.magazine)
        txlDestroyToolMagazine(record.magazine);
    record.magazine = magazine;
    loadDefinedTool();
}
