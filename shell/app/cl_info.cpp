// The command line: switches with "-" only, names compared ignoring case, values and paths
// kept whole.
#include "app/cl_info.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "tx_file_path.h"

namespace {

enum class ValueKind { None, Text, Path, Long, Double, DropValues, ToolList, ProjectList, HideSplash };

constexpr int kNoFlag = -1;

} // namespace

struct ClSwitch {
    const char* name;
    ValueKind kind;
    int slot;       // text, path, long or double number
    int flag;       // set by the switch, or with its value when the switch takes one
    int secondFlag; // a second flag set together with the first
};

namespace {

using Row = ClSwitch;
using VK = ValueKind;

// Every switch the program knows; a switch without a value sets its flags at once.
const Row kSwitches[] = {
    {"brenmo_%_", VK::None, 0, 0, kNoFlag},
    {"kestal_%_", VK::None, 0, 1, kNoFlag},
    {"pelmor_%_", VK::None, 0, 2, kNoFlag},
    {"dravik_%_", VK::None, 0, 3, kNoFlag},
    {"vinteq_%_", VK::None, 0, 4, kNoFlag},
    {"qor_%_", VK::None, 0, 5, kNoFlag},
    {"3axis_%_", VK::None, 0, 75, kNoFlag},
    {"rx5_%_", VK::None, 0, 75, kNoFlag},
    {"version", VK::Text, 0, 6, kNoFlag},
    {"batchmode", VK::None, 0, 7, kNoFlag},
    {"batch", VK::Path, 0, 7, 8},
    {"appname", VK::Text, 1, 9, kNoFlag},
    {"memsize", VK::Long, 0, kNoFlag, kNoFlag},
    {"prec", VK::Double, 0, kNoFlag, kNoFlag},
    {"background", VK::None, 0, 10, kNoFlag},
    {"winpos", VK::Text, 2, 11, kNoFlag},
    {"tmp", VK::Path, 1, 12, kNoFlag},
    {"conv", VK::Text, 3, 13, kNoFlag},
    {"nolengthcomp", VK::None, 0, 14, kNoFlag},
    {"trace", VK::None, 0, 15, kNoFlag},
    {"extent5", VK::Double, 1, kNoFlag, kNoFlag},
    {"show", VK::None, 0, 16, kNoFlag},
    {"inversestl", VK::None, 0, 17, kNoFlag},
    {"noijkstl", VK::None, 0, 18, kNoFlag},
    {"ieeestl", VK::None, 0, 19, kNoFlag},
    {"asciistl", VK::None, 0, 20, kNoFlag},
    {"binarystl", VK::None, 0, 21, kNoFlag},
    {"nowarning", VK::None, 0, 22, kNoFlag},
    {"igesmesh", VK::Long, 1, kNoFlag, kNoFlag},
    {"mch", VK::Path, 2, 23, kNoFlag},
    {"tol", VK::Path, 3, 24, kNoFlag},
    {"ncf", VK::Path, 4, 25, kNoFlag},
    {"prjf", VK::Path, 5, 26, kNoFlag},
    {"convstl", VK::Path, 6, 27, kNoFlag},
    {"rvl", VK::DropValues, 0, kNoFlag, kNoFlag},
    {"tolpos", VK::DropValues, 0, kNoFlag, kNoFlag},
    {"ctime", VK::None, 0, 29, kNoFlag},
    {"crlf", VK::None, 0, 30, kNoFlag},
    {"fineshade", VK::None, 0, 31, kNoFlag},
    {"debug3", VK::None, 0, 32, kNoFlag},
    {"debug5", VK::None, 0, 33, kNoFlag},
    {"opt", VK::Text, 5, 34, kNoFlag},
    {"cde", VK::None, 0, 35, kNoFlag},
    {"noglfront", VK::None, 0, 36, kNoFlag},
    {"glinverse", VK::None, 0, 37, kNoFlag},
    {"arc90tol", VK::Double, 2, kNoFlag, kNoFlag},
    {"cvalf", VK::Path, 7, 38, kNoFlag},
    {"vandormsf", VK::Path, 9, 39, kNoFlag},
    {"eukf", VK::Path, 10, 40, kNoFlag},
    {"vostrel", VK::None, 0, 41, kNoFlag},
    {"kembrasi", VK::None, 0, 42, kNoFlag},
    {"fastcutarc", VK::None, 0, 43, kNoFlag},
    {"fm_in_tp", VK::ToolList, 3, 44, 24},
    {"fm_in", VK::ProjectList, 5, 45, 26},
    {"slowvmcc", VK::None, 0, 46, kNoFlag},
    {"colmargin", VK::Double, 3, kNoFlag, kNoFlag},
    {"dbgvmfps", VK::None, 0, 47, kNoFlag},
    {"outvmcol", VK::None, 0, 48, kNoFlag},
    {"refinestl", VK::None, 0, 49, kNoFlag},
    {"oldbkcolor", VK::None, 0, 50, kNoFlag},
    {"singleth_subt", VK::None, 0, 51, kNoFlag},
    {"stloutx10", VK::None, 0, 54, kNoFlag},
    {"debugb", VK::None, 0, 55, kNoFlag},
    {"qortcstl", VK::None, 0, 56, kNoFlag},
    {"dbgbassview_mv", VK::None, 0, 57, kNoFlag},
    {"wxwcompn", VK::None, 0, 58, kNoFlag},
    {"turndiv_fine", VK::None, 0, 59, kNoFlag},
    {"rapidrot", VK::None, 0, 60, kNoFlag},
    {"vmcolex", VK::None, 0, 61, kNoFlag},
    {"dbgcolview", VK::None, 0, 62, kNoFlag},
    // The calling batch manager is a path here (a socket or a report file), resolved like
    // the other paths.
    {"batchmanager", VK::Text, CCLInfo::kTextBatchManager, kNoFlag, kNoFlag},
    {"attstd", VK::None, 0, 63, kNoFlag},
    {"coltolqor", VK::None, 0, 64, kNoFlag},
    {"dbgbiteform", VK::None, 0, 65, kNoFlag},
    {"txen", VK::None, 0, 66, kNoFlag},
    {"txzh", VK::None, 0, 67, kNoFlag},
    {"baseholder45", VK::None, 0, 68, kNoFlag},
    {"grdump", VK::None, 0, 69, kNoFlag},
    {"latheex", VK::None, 0, 70, kNoFlag},
    {"autoexe", VK::None, 0, 71, kNoFlag},
    {"autoexeendstop", VK::None, 0, 71, 77},
    {"testf", VK::Path, 11, 72, kNoFlag},
    {"testlogdir", VK::Path, 12, 73, kNoFlag},
    {"testlogroot", VK::Path, 13, 74, kNoFlag},
    // The test controller is a path as well (its socket or status file).
    {"testcontroller", VK::Text, CCLInfo::kTextTestController, kNoFlag, kNoFlag},
    {"hidesplash", VK::HideSplash, 0, kNoFlag, kNoFlag},
};

// Flags that are on unless a switch says otherwise.
constexpr int kFlagsOnByDefault[] = {18, 56, 57, 63};

bool sameNameIgnoringCase(const std::wstring& given, const char* name)
{
    size_t i = 0;
    for (; i < given.size() && name[i]; ++i) {
        const wchar_t c = given[i];
        const wchar_t lower = c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
        if (lower != static_cast<wchar_t>(name[i]))
            return false;
    }
    return i == given.size() && !name[i];
}

int findSwitch(const std::wstring& name)
{
    for (size_t i = 0; i < std::size(kSwitches); ++i)
        if (sameNameIgnoringCase(name, kSwitches[i].name))
            return static_cast<int>(i);
    return kShellNoIndex;
}

// The number's leading digits in the C locale, after blanks and a sign; 0 when there are none.
template <typename T>
T leadingNumber(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    if (i < text.size() && text[i] == L'+')
        ++i;
    std::string ascii;
    for (; i < text.size() && text[i] < 0x80; ++i)
        ascii += static_cast<char>(text[i]);
    T value{};
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return value;
}

// "-name" of the switch that fills a path.
std::wstring pathSwitchName(int slot)
{
    for (const Row& row : kSwitches)
        if (row.kind == ValueKind::Path && row.slot == slot)
            return L"-" + platFromUtf8(row.name);
    return L"path " + std::to_wstring(slot);
}

bool endsWith(const std::wstring& text, wchar_t c) { return !text.empty() && text.back() == c; }

std::wstring withoutParentheses(std::wstring text)
{
    std::erase_if(text, [](wchar_t c) { return c == L'(' || c == L')'; });
    return text;
}

bool isAbsolute(const std::wstring& path) { return !path.empty() && path.front() == L'/'; }

} // namespace

CCLInfo::CCLInfo(std::wstring startFolder) : CTxCommandLineInfo(std::move(startFolder))
{
    for (int flag : kFlagsOnByDefault)
        m_flags[flag] = 1;
}

void CCLInfo::ParseCommandLine(int argc, const char* const* argv)
{
    TxParseCommandLine(TxArgumentsFromMain(argc, argv), *this);
}

void CTxCommandLineInfo::ParseParam(const wchar_t* param, BOOL isFlag, BOOL /*isLast*/)
{
    const std::wstring text = param ? param : L"";
    if (isFlag)
        ParseParamFlag(text);
    else
        ParseParamNotFlag(text);
    ParseLast();
}

void CCLInfo::ParseParamFlag(const std::wstring& name)
{
    m_pending = findSwitch(name);
    if (m_pending < 0) {
        m_notices.push_back(L"unknown switch -" + name + L" ignored");
        return;
    }
    const ClSwitch& row = kSwitches[m_pending];
    switch (row.kind) {
    case ValueKind::None:
        m_flags[row.flag] = 1;
        if (row.secondFlag != kNoFlag)
            m_flags[row.secondFlag] = 1;
        m_pending = -1;
        break;
    case ValueKind::HideSplash:
        m_showSplash = false;
        m_pending = -1;
        break;
    case ValueKind::ToolList:
        m_toolListCount = 0;
        break;
    case ValueKind::ProjectList:
        m_projectListCount = 0;
        break;
    default:
        break;
    }
}

void CCLInfo::ParseParamNotFlag(const std::wstring& value)
{
    if (m_pending < 0) {
        TakeBareArgument(value);
        return;
    }
    ApplyValue(kSwitches[m_pending], value);
}

void CCLInfo::TakeBareArgument(const std::wstring& value)
{
    // a file is taken for the project by its first line, whatever its name ends in
    std::wstring readable = value;
    if (!isAbsolute(value) && !m_startFolder.empty())
        readable = m_startFolder + (endsWith(m_startFolder, L'/') ? L"" : L"/") + value;
    int type = -1;
    std::error_code error;
    const wchar_t* why = nullptr;
    if (!std::filesystem::exists(platToUtf8(readable), error))
        why = L"there is no such file";
    else if (!CTxProjectHolder::ReadFileType(readable.c_str(), &type))
        why = L"the file is empty or cannot be read";
    else if (type < 0)
        why = L"it is no project file";
    if (why) {
        m_notices.push_back(L"argument \"" + value + L"\" ignored: " + why);
        return;
    }
    if (StoreChecked(&m_paths[kPathProject], value, kMaxPath, L"the project file"))
        m_flags[kProjectFile] = 1;
}

void CCLInfo::ApplyValue(const ClSwitch& row, const std::wstring& value)
{
    switch (row.kind) {
    case ValueKind::DropValues:
        return; // every value up to the next switch is dropped
    case ValueKind::ToolList:
    case ValueKind::ProjectList:
        AppendToList(row, value);
        return;
    case ValueKind::Long:
        m_longs[row.slot] = leadingNumber<long>(value);
        break;
    case ValueKind::Double:
        m_doubles[row.slot] = leadingNumber<double>(value);
        break;
    case ValueKind::Text:
    case ValueKind::Path: {
        const bool isPath = row.kind == ValueKind::Path;
        std::wstring* field = isPath ? &m_paths[row.slot] : &m_texts[row.slot];
        const std::wstring what = L"-" + platFromUtf8(row.name);
        if (StoreChecked(field, value, isPath ? kMaxPath : kMaxText, what.c_str())) {
            if (row.flag != kNoFlag)
                m_flags[row.flag] = 1;
            if (row.secondFlag != kNoFlag)
                m_flags[row.secondFlag] = 1;
        }
        break;
    }
    default:
        break;
    }
    m_pending = -1;
}

void CCLInfo::AppendToList(const ClSwitch& row, const std::wstring& value)
{
    int& count = row.kind == ValueKind::ToolList ? m_toolListCount : m_projectListCount;
    ++count;
    std::wstring& path = m_paths[row.slot];
    const std::wstring joined = path.empty() ? value : path + L" " + value;
    const std::wstring what = L"-" + platFromUtf8(row.name);
    if (!StoreChecked(&path, joined, kMaxPath, what.c_str())) {
        m_pending = -1;
        return;
    }
    if (endsWith(value, L')')) {
        m_flags[row.flag] = 1;
        m_flags[row.secondFlag] = 1;
        if (row.kind == ValueKind::ToolList)
            m_showSplash = false;
        m_closedList = row.flag;
        m_pending = -1;
    }
}

void CCLInfo::ParseLast()
{
    if (m_closedList < 0)
        return;
    const int slot = m_closedList == kToolList ? kPathTools : kPathProject;
    if (m_flags[m_closedList])
        m_paths[slot] = withoutParentheses(m_paths[slot]);
    m_closedList = -1;
}

bool CCLInfo::StoreChecked(std::wstring* field, const std::wstring& value, size_t max, const wchar_t* what)
{
    if (value.size() > max) {
        Refuse(std::wstring(what) + L": the value is " + std::to_wstring(value.size()) +
               L" characters long, at most " + std::to_wstring(max) + L" are allowed");
        return false;
    }
    *field = value;
    return true;
}

void CCLInfo::Refuse(const std::wstring& message)
{
    if (m_error.empty())
        m_error = message;
}

void CCLInfo::MakePathsAbsolute()
{
    std::wstring folder = m_startFolder;
    if (!endsWith(folder, L'/'))
        folder += L'/';
    auto resolve = [&](std::wstring* path, size_t max, const wchar_t* what) {
        if (path->empty() || isAbsolute(*path))
            return;
        if (!isAbsolute(m_startFolder)) {
            // without a start folder a relative path would name some other file
            Refuse(std::wstring(what) + L": the start folder is unknown, give an absolute path");
            path->clear();
            return;
        }
        // joined to the start folder, the part that exists resolved as the disk has it
        if (!StoreChecked(path, CTxFilePath().GetAbsolutePath(folder.c_str(), path->c_str()), max, what))
            path->clear();
    };
    for (int i = 0; i < kPathCount; ++i)
        resolve(&m_paths[i], kMaxPath, (pathSwitchName(i) + L" made absolute").c_str());
    resolve(&m_texts[kTextBatchManager], kMaxText, L"-batchmanager made absolute");
    resolve(&m_texts[kTextTestController], kMaxText, L"-testcontroller made absolute");
}

void CCLInfo::FillStartupParams(tagGUIPackParams* params)
{
    if (m_toolListCount == 1 && !m_flags[kToolList])
        m_flags[kToolList] = m_flags[24] = 1;
    if (m_projectListCount == 1 && !m_flags[kProjectList])
        m_flags[kProjectList] = m_flags[kProjectFile] = 1;
    *params = tagGUIPackParams{};
    const int32_t counts[] = {2, 0, 4, kTextCount, kPathCount, kFlagCount};
    std::copy(std::begin(counts), std::end(counts), params->leadInts);
    const GuiStartupParams startup{*params};
    startup.modelMemoryMB() = static_cast<int32_t>(m_longs[0]);
    startup.igesOption() = static_cast<int32_t>(m_longs[1]);
    std::copy(std::begin(m_doubles), std::end(m_doubles), params->dbls);
    for (int i = 0; i < kTextCount; ++i)
        m_texts[i].copy(startup.text(i), kMaxText);
    for (int i = 0; i < kPathCount; ++i)
        m_paths[i].copy(startup.path(i), kMaxPath);
    std::copy(std::begin(m_flags), std::end(m_flags), params->flags);
}

int CCLInfo::BuildStartupParams()
{
    auto params = std::make_unique<tagGUIPackParams>();
    FillStartupParams(params.get());
    return guiInitParamFields(*params);
}
