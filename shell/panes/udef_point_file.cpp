// Reading and writing the user's named points as sections of an XML document.
#include "panes/udef_point_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <memory>

#include "gui_engine.h"
#include "gui_engine_views.h"
#include "tx_format.h"

namespace {

constexpr long kSettingWatchPoints = 9;
constexpr size_t kNameChars = 63;
const wchar_t* const kRoot = L"UserdefPoint";
const wchar_t* const kCommon = L"Common";

// Points count from 0 in the program and from 1 in the file: point 0 is "Point01", point 14 is
// "Point15".
std::wstring sectionName(int point) { return TxFormatString(L"%ls%02ld", L"Point", static_cast<long>(point + 1)); }

// A key's text, empty when the section or the key is missing.
std::wstring keyText(CTxXML& xml, const std::wstring& section, const wchar_t* key)
{
    CTxXMLSection* s = xml.FindSection(section.c_str());
    CTxXMLKey* k = s ? xml.FindItem(s, key) : nullptr;
    return k ? k->value : std::wstring();
}

// Blanks are dropped before parsing, so "1 2" reads 12, and text after the number is ignored. A
// missing key, text without a leading number and a value too large for a long give the fallback.
long keyInteger(CTxXML& xml, const std::wstring& section, const wchar_t* key, long fallback)
{
    const std::wstring text = keyText(xml, section, key);
    std::string narrow;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t')
            narrow.push_back(static_cast<char>(c < 0x80 ? c : '?'));
    long value = fallback;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() ? value : fallback;
}

// A coordinate: empty text, text that is no number and numbers out of range read 0.
double keyDouble(CTxXML& xml, const std::wstring& section, const wchar_t* key)
{
    const std::wstring text = keyText(xml, section, key);
    std::string narrow;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t')
            narrow.push_back(static_cast<char>(c < 0x80 ? c : '?'));
    // from_chars takes no leading plus sign; without this step "+1.5" would read 0.
    if (!narrow.empty() && narrow[0] == '+')
        narrow.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // from_chars also accepts "inf" and "nan" as numbers, so the result needs the check for a
    // finite value.
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

void writeKey(CTxXML& xml, const std::wstring& section, const wchar_t* key, const std::wstring& value)
{
    CTxXMLSection* s = xml.FindSection(section.c_str());
    if (s)
        xml.SetKey(s, key, nullptr); // every key of the name goes before the new one
    xml.WriteString(section.c_str(), key, value.c_str());
}

} // namespace

CUdefPointFile::CUdefPointFile(const std::wstring& folder)
    : m_path(TxFormatString(L"%ls%ls", folder.c_str(), L"userdefpoint.xml"))
{
}

CUdefPointFile::~CUdefPointFile()
{
    // Save() only changes the document in memory and sets this flag; the file is written here.
    if (m_xml.m_modified)
        m_xml.Save(m_path.c_str());
}

bool CUdefPointFile::LoadDocument()
{
    m_xml.m_rootName = kRoot;
    m_xml.Load(m_path.c_str());
    return m_xml.m_loaded != 0;
}

int CUdefPointFile::Load()
{
    if (!LoadDocument())
        return 0;
    auto p = std::make_unique<tagGUIPackParams>();
    const long show = keyInteger(m_xml, kCommon, L"ShowPoint", 1);
    // The count is limited before the loop indexes the pack with it: 20 in the file is read as 15,
    // and -3 as 0.
    const int count = static_cast<int>(std::clamp(keyInteger(m_xml, kCommon, L"Count", 0), 0L, long{kMostPoints}));
    for (int i = 0; i < count; ++i) {
        const std::wstring s = sectionName(i);
        GuiSimWatchPoints{*p}.on(i) = static_cast<int16_t>(keyInteger(m_xml, s, L"Show", 0));
        GuiPackPoints{*p}.coord(i, 0) = keyDouble(m_xml, s, L"X");
        GuiPackPoints{*p}.coord(i, 1) = keyDouble(m_xml, s, L"Y");
        GuiPackPoints{*p}.coord(i, 2) = keyDouble(m_xml, s, L"Z");
        // A longer name is cut to its first 63 characters.
        const std::wstring name = keyText(m_xml, s, L"Name").substr(0, kNameChars);
        std::wcsncpy(GuiSimWatchPoints{*p}.name(i), name.c_str(), kGuiTextChars - 1);
    }
    GuiSimWatchPoints{*p}.display() = static_cast<int32_t>(show);
    GuiPackCounts{*p}.ints() = count;
    guiSetSimSetting(kSettingWatchPoints, p.get(), false);
    return 1;
}

int CUdefPointFile::Save()
{
    if (!LoadDocument())
        return 0;
    auto p = std::make_unique<tagGUIPackParams>();
    // Leaves before a key is touched or the modified flag is set here, so an engine without an
    // answer does not replace the stored points.
    if (guiGetSimSetting(kSettingWatchPoints, p.get()) != 0)
        return 1;
    const int count = std::clamp(GuiPackCounts{*p}.ints(), 0, kMostPoints);
    writeKey(m_xml, kCommon, L"ShowPoint", TxFormatString(L"%ld", static_cast<long>(GuiSimWatchPoints{*p}.display())));
    writeKey(m_xml, kCommon, L"Count", TxFormatString(L"%ld", static_cast<long>(count)));
    // Goes through the sections of all 15 possible points, not just the current count: after a
    // list shrinks from five points to three, Point04 and Point05 are reached too. It has to run
    // before the loop that writes the new values.
    for (int i = 0; i < kMostPoints; ++i)
        if (CTxXMLSection* s = m_xml.FindSection(sectionName(i).c_str()))
            m_xml.SetKey(s, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring s = sectionName(i);
        // wcsnlen bounds the read to the name's field, even if no terminator stands in it.
        const std::wstring name(GuiSimWatchPoints{*p}.name(i), wcsnlen(GuiSimWatchPoints{*p}.name(i), kGuiTextChars));
        // An unnamed point gets no Name key, which Load() reads back as an empty name.
        if (!name.empty())
            writeKey(m_xml, s, L"Name", name);
        writeKey(m_xml, s, L"Show", TxFormatString(L"%ld", static_cast<long>(GuiSimWatchPoints{*p}.on(i))));
        // Coordinates keep four decimals, so 1.23456 is stored as 1.2346 and comes back as that.
        writeKey(m_xml, s, L"X", TxFormatString(L"%.4lf", GuiPackPoints{*p}.coord(i, 0)));
        writeKey(m_xml, s, L"Y", TxFormatString(L"%.4lf", GuiPackPoints{*p}.coord(i, 1)));
        writeKey(m_xml, s, L"Z", TxFormatString(L"%.4lf", GuiPackPoints{*p}.coord(i, 2)));
    }
    // Without this flag the destructor would drop the changes made above.
    m_xml.m_modified = 1;
    return 1;
}
