// The per-user settings file: an XML document of sections and keys, named after the engine's
// major version and carried over from an older release's file when missing.
#include "settings/env_file.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <utility>

#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "foundation/string_helpers.h"
#include "foundation/tx_gui_xml.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_hole.h"
#include "gui_macro_debugger.h"
#include "gui_report.h"
#include "gui_report_views.h"
#include "gui_vm.h"
#include "gui_vm_views.h"
#include "gui_work.h"
#include "plat_files.h"
#include "textinput/text_input_settings.h"

namespace {

// One edition: its bit in the edition word and the name of its section. EditionSectionFor masks
// the word with each bit and stops at the first match, so the order of the rows decides when
// several bits are set: 0x5 holds both 0x4 and 0x1 and gives "Pelmor", because the 0x4 row stands
// first.
struct EditionSectionRow {
    DWORD bit;
    const wchar_t* section;
};
// Tested in this order; the first bit present names the section.
constexpr EditionSectionRow kEditionSections[] = {
    {0x8, L"Dravik"}, {0x4, L"Pelmor"}, {0x1, L"Brenmo"}, {0x2, L"Quenta"}, {0x10, L"Qor"}, {0x20, L"RX5"},
};

// Lower end of the search in PrepareFile; version 15 is handled apart because its name and folder
// are built differently.
constexpr long kFirstCarriedVersion = 16;
// Releases before the first carried one: the one file looked for, and the maker's folder
// name it lay under.
constexpr long kOldestCarriedVersion = 15;
constexpr const wchar_t* kMakerFolder = L"Halvek Technology";
constexpr const wchar_t* kFormerMakerFolder = L"Halvek Products";

// Null until SetHomeFinder is called; runningHome then gives an empty folder and edition 0, so a
// default-constructed file has no path.
CEnvFile::HomeFinder g_homeFinder = nullptr;

CEnvFile::Home runningHome() { return g_homeFinder ? g_homeFinder() : CEnvFile::Home{}; }

// Copies an older release's file to the path in one step, so that a failed copy leaves no
// half file to be read as a damaged one. False when there is no such file.
bool carryOver(const std::wstring& older, const std::wstring& path)
{
    if (!CEnvFile::FileExists(older))
        return false;
    platReplaceFile(older.c_str(), path.c_str()); // a failed copy is left unreported
    // True means that the older file was found, whether or not the copy worked. PrepareFile
    // therefore stops at the newest file present and does not fall back to a still older one.
    return true;
}


} // namespace

void CEnvGroupWriter::PutString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    // An empty section name ends here too, which is what makes PutEditionString do nothing without
    // an edition.
    if (!section || !*section || !key)
        return;
    CTxXMLSection* found = m_xml.FindSection(section);
    if (!found)
        found = &m_xml.m_sections.emplace_back(CTxXMLSection{section, {}});
    // The removal comes before the null test, so a null value is the way to delete a key. Writing
    // a value after it places the key at the end of the section instead of changing it where it
    // stood.
    m_xml.SetKey(found, key, nullptr);
    if (value)
        m_xml.SetKey(found, key, value);
}

void CEnvGroupWriter::PutInt(const wchar_t* section, const wchar_t* key, long value)
{
    PutString(section, key, std::to_wstring(value).c_str());
}

void CEnvGroupWriter::PutEditionString(const wchar_t* key, const wchar_t* value)
{
    PutString(m_editionSection.c_str(), key, value);
}

void CEnvFile::SetHomeFinder(HomeFinder finder) { g_homeFinder = finder; }

// The finder runs twice, once for the folder and once for the edition, so it must give the same
// answer both times.
CEnvFile::CEnvFile() : CEnvFile(runningHome().userDataDir, runningHome().edition, guiGetMajorVersion()) {}

// The parameter is moved into m_folder, so the body must read the member, not userDataDir. The
// path is a plain concatenation, which is why the folder has to bring its own trailing separator.
CEnvFile::CEnvFile(std::wstring userDataDir, DWORD edition, long majorVersion)
    : m_majorVersion(majorVersion), m_folder(std::move(userDataDir)), m_editionSection(EditionSectionFor(edition))
{
    // without a per-user folder there is no file: nothing is read from or written to the
    // current folder
    if (!m_folder.empty())
        m_path = m_folder + FileName(majorVersion);
}

// The offset grows in steps because the numbers skip some values: 16 gives 2011, 17 gives 2012, 18
// gives 2015, 21 gives 2018 and 22 gives 2020. Versions below 16 keep their own number. Changing
// an offset would make existing files impossible to find under their names.
long CEnvFile::FileNumber(long v)
{
    if (v < 16)
        return v;
    if (v <= 17)
        return v + 1995;
    if (v <= 21)
        return v + 1997;
    return v + 1998;
}

std::wstring CEnvFile::FileName(long majorVersion)
{
    // Ample for any number: 7 characters of prefix, at most 20 for a 64-bit long with its sign, 4
    // of extension and the terminator make 32.
    wchar_t name[40];
    std::swprintf(name, std::size(name), L"txshell%4ld.xml", FileNumber(majorVersion));
    return name;
}

std::wstring CEnvFile::EditionSectionFor(DWORD edition)
{
    for (const EditionSectionRow& row : kEditionSections)
        if (edition & row.bit)
            return row.section;
    return {};
}

bool CEnvFile::FileExists(const std::wstring& path)
{
    return !path.empty() && platPathExists(path.c_str()) && !platIsDirectory(path.c_str());
}

// OpenDocument calls this before each load, so the copy can be triggered by a first read as well
// as by a first save. Once the file exists the call returns at the first test.
void CEnvFile::PrepareFile()
{
    // a profile or an export of its own is no settings file to carry over
    if (m_path.empty() || FileExists(m_path) || m_path != m_folder + FileName(m_majorVersion))
        return;
    // Newest first, so the latest settings win. For version 20 the names tried carry 2016, 2015,
    // 2012 and 2011, and then the version 15 file. For version 16 the loop does not run at all.
    for (long n = m_majorVersion - 1; n >= kFirstCarriedVersion; --n)
        if (carryOver(m_folder + FileName(n), m_path))
            return;
    CarryOverOldestRelease();
}

void CEnvFile::CarryOverOldestRelease()
{
    wchar_t name[40];
    // FileName cannot be used here: it pads to four characters and would give "txshell  15.xml",
    // while this file is called "txshell15.xml".
    std::swprintf(name, std::size(name), L"txshell%2ld.xml", kOldestCarriedVersion);
    std::wstring former = m_folder;
    // When the folder does not contain the maker's name, the text stays as it is and the old file
    // is looked for in the settings folder itself.
    TxReplaceAll(former, kMakerFolder, kFormerMakerFolder);
    carryOver(former + name, m_path);
}

// The common way in for reading and saving. The order matters: the carry-over must come before the
// load so that the copied file is the one read, and the root name must be set before the load that
// uses it.
bool CEnvFile::OpenDocument(CTxXML& xml)
{
    if (m_path.empty())
        return false;
    PrepareFile();
    if (!m_rootName.empty())
        xml.m_rootName = m_rootName;
    xml.Load(m_path.c_str());
    return xml.m_loaded != 0;
}

// The writer refers to the local document and to m_editionSection, so writeKeys must not keep it
// beyond the call. When the document cannot be opened, writeKeys is not called at all.
int CEnvFile::SaveGroup(const std::function<void(CEnvGroupWriter&)>& writeKeys)
{
    CTxXML xml;
    if (!OpenDocument(xml))
        return 0;
    CEnvGroupWriter writer(xml, m_editionSection);
    writeKeys(writer);
    return 1; // the document writes itself back as it goes
}

bool CEnvFile::Load(long language)
{
    CTxGuiXML xml;
    if (!OpenDocument(xml)) {
        // Set again even though the member starts at 1: the object may have loaded a file with its
        // own bindings before, and that answer must not survive a failed load.
        m_viewBindingsAreDefaults = 1;
        ReadMachineModelDisplay(nullptr); // the collision colours are never left black
        return false;
    }
    // Cleared first because bits are only added below; a second load would otherwise keep a switch
    // that the file no longer sets.
    m_systemFlags = 0;
    if (xml.GetInt(L"System", L"RunTwo", 0) == 1)
        m_systemFlags |= kSystemRunTwo;
    ReadGeneralSwitches(xml);
    // A missing key counts as 1, so the built-in bindings stand. Any value other than 1 makes the
    // stored ones be read; the shortcut keys below follow the same rule.
    m_viewBindingsAreDefaults = xml.GetInt(L"Common", L"VCustomDefault", 1);
    if (m_viewBindingsAreDefaults != 1)
        ReadViewBindings(xml);
    m_shortcutKeysAreDefaults = xml.GetInt(L"Common", L"SCCustomDefault", 1);
    if (m_shortcutKeysAreDefaults != 1)
        ReadShortcutKeys(xml);
    m_hoverPick = xml.GetInt(L"Common", L"EnableHover", 1) != 0;
    ReadEngineOptions(xml);
    ReadReportSettings(xml);
    ReadMachineModelDisplay(&xml);
    if (m_textInput)
        TxReadTextInputFormats(xml, *m_textInput);
    TxReadOptions(xml, language, m_editionSection.c_str(), Options());
    return true;
}

namespace {

// "r:g:b" (empty fields skipped, missing ones 0) into three bytes; empty: red.
void statusColour(const std::wstring& text, int16_t* rgb)
{
    // Text of blanks only counts as empty and gives red. ReadMachineModelDisplay relies on this:
    // without a document it passes empty texts.
    size_t at = text.find_first_not_of(L" \t");
    if (at == std::wstring::npos) {
        rgb[0] = 255, rgb[1] = 0, rgb[2] = 0;
        return;
    }
    rgb[0] = rgb[1] = rgb[2] = 0;
    int filled = 0;
    while (at < text.size() && filled < 3) {
        const size_t colon = text.find(L':', at);
        const std::wstring field = text.substr(at, colon == std::wstring::npos ? std::wstring::npos : colon - at);
        // An empty field does not use up a component, so later numbers move forward: "255::10"
        // gives 255, 10, 0. A field that is no number reads as 0 but does use one up.
        if (!field.empty())
            rgb[filled++] = static_cast<int16_t>(std::wcstol(field.c_str(), nullptr, 10));
        if (colon == std::wstring::npos)
            break;
        at = colon + 1;
    }
}

// Settings written on Windows name notepad.exe as the standard editor there. No Linux system
// has it, so such a file chose the standard: the program's own viewer, no editor to start.
bool namesWindowsStandardEditor(const std::wstring& editor)
{
    // Both separators are accepted since the path may come from either system:
    // "C:\Windows\NOTEPAD.EXE" is cut to its last part, lowered to "notepad.exe" and matched.
    // Without a separator the whole text is the name.
    const size_t slash = editor.find_last_of(L"/\\");
    std::wstring name = editor.substr(slash == std::wstring::npos ? 0 : slash + 1);
    TxTrimLeftBlanks(name);
    TxTrimRightBlanks(name);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    return name == L"notepad.exe" || name == L"notepad";
}

} // namespace

// Fills one zeroed block through the accessors of GuiVmShow and hands it to the engine whole. Each
// read must cope with a null document, since Load calls this with null when the file cannot be
// opened.
void CEnvFile::ReadMachineModelDisplay(CTxGuiXML* xml)
{
    constexpr int32_t kDefaultRenderMode = 43;
    const auto text = [xml](const wchar_t* key) { return xml ? xml->GetString(L"Common", key, L"") : std::wstring(); };
    tagGUIPackParams block{};
    const GuiVmShow show{block};
    // -1 stands for "not stored", so a file that really holds -1 also gets the default render
    // mode.
    show.options() = xml ? xml->GetInt(L"Common", L"VmOptionRender", -1) : -1;
    if (show.options() == -1)
        show.options() = kDefaultRenderMode;
    // the menu's ticks read the word from the options, the drawing from the engine
    Options().vmRenderFlags = static_cast<DWORD>(show.options());
    show.errorHighlight() = xml ? xml->GetInt(L"Common", L"VmErrEffect", 0) : 0;
    show.toolAtSpindle() = xml && xml->GetInt(L"Common", L"VmToolAtSpindle", 0) != 0 ? 1 : 0;
    statusColour(text(L"VmColColor"), &show.collisionColour(0));
    statusColour(text(L"VmStrokeColor"), &show.strokeColour(0));
    guiSetVmShowSetting(&block);
    guiSetVmActAxis(static_cast<int16_t>(xml ? xml->GetInt(L"Common", L"VmActAxis", 1) : 1));
    guiSetVmCollisionStop(static_cast<int16_t>(xml && xml->GetInt(L"Common", L"VmCollisionStop", 0) != 0 ? 1 : 0));
}

void CEnvFile::ReadGeneralSwitches(CTxGuiXML& xml)
{
    struct Switch {
        const wchar_t* key;
        int32_t defaultValue;
        DWORD bit;
    };
    static constexpr Switch kSwitches[] = {
        {L"PrjNoUpdate", 0, 0x1},     {L"PrjSaveOldType", 0, 0x20}, {L"SaveEachWatch", 1, 0x2},
        {L"PrjLoadDefault", 0, 0x8},  {L"DisableAnimation", 0, 0x80}, {L"PrjSaveAbsPath", 0, 0x40},
    };
    // Replaces the default flags instead of adding to them. With none of the keys in the file the
    // result is still 0x2, from the default of SaveEachWatch, which equals kDefaultEnvFlags. Only
    // a value of exactly 1 sets a bit.
    m_envFlags = 0;
    for (const Switch& s : kSwitches)
        if (xml.GetInt(L"Common", s.key, s.defaultValue) == 1)
            m_envFlags |= s.bit;
    m_textEditor = xml.GetString(L"Common", L"TextEditor", L"");
    // Must come before the test below: bit 0x4 says that an external editor is set, and a cleared
    // name must not raise it.
    if (namesWindowsStandardEditor(m_textEditor))
        m_textEditor.clear();
    if (!m_textEditor.empty())
        m_envFlags |= 0x4;
    m_hideVersion = xml.GetInt(L"Common", L"HideVersion", 0) != 0;
    ReadFindDialogPlace(xml);
    m_addInFolder = xml.GetString(L"Common", L"AddInsPath", L"");
    // Older files kept the names in "Common": a name the edition's section lacks is taken
    // from there, so an existing file keeps its add-ins until the next save moves them.
    CTxXMLSection* edition = xml.FindSection(AddInSection());
    for (int k = 0; k < kAddInKinds; ++k) {
        // The presence of the key is tested, not its text: an empty name in the edition's own
        // section wins over one in "Common".
        CTxXMLKey* own = edition ? xml.FindItem(edition, AddInKey(k)) : nullptr;
        m_addInNames[k] = own ? own->value : xml.GetString(L"Common", AddInKey(k), L"");
    }
}

// The pointer may refer to the text of m_editionSection, so it is good only while this object
// lives and that member is unchanged.
const wchar_t* CEnvFile::AddInSection() const
{
    return m_editionSection.empty() ? L"Common" : m_editionSection.c_str();
}

const wchar_t* CEnvFile::AddInKey(int kind)
{
    // The position is the kind's slot, 0 to 11. Reordering the list would assign stored libraries
    // to other kinds.
    static constexpr const wchar_t* kAddInKeys[kAddInKinds] = {
        L"AddInLoadNCU",  L"AddInSaveNCU",  L"AddInLoadPRJU", L"AddInSavePRJU", L"AddInLoadBATU", L"AddInSaveBATU",
        L"AddInLoadMCHU", L"AddInSaveMCHU", L"AddInLoadWRKU", L"AddInSaveWRKU", L"AddInLoadDXFU", L"AddInSaveDXFU"};
    return kind >= 0 && kind < kAddInKinds ? kAddInKeys[kind] : L"";
}

// Opens the document anew and returns the value without touching m_addInFolder, which keeps what
// Load read.
std::wstring CEnvFile::StoredAddInFolder()
{
    CTxGuiXML xml;
    return OpenDocument(xml) ? xml.GetString(L"Common", L"AddInsPath", L"") : std::wstring();
}

int CEnvFile::SaveAddInSettings(const std::wstring& folder, const std::function<std::wstring(int)>& nameOfKind)
{
    return SaveGroup([&](CEnvGroupWriter& writer) {
        if (folder.empty()) {
            writer.PutString(L"Common", L"AddInsPath", nullptr);
            return;
        }
        writer.PutString(L"Common", L"AddInsPath", folder.c_str());
        for (int k = 0; k < kAddInKinds; ++k) {
            // An unset nameOfKind yields an empty name for each kind, and that removes all the
            // names.
            const std::wstring name = nameOfKind ? nameOfKind(k) : std::wstring();
            // This removal must stay ahead of the write below. Without an edition AddInSection is
            // "Common" as well, so in reverse order the name just written would be deleted again.
            writer.PutString(L"Common", AddInKey(k), nullptr); // where older files kept it
            writer.PutString(AddInSection(), AddInKey(k), name.empty() ? nullptr : name.c_str());
        }
    });
}

void CEnvFile::ReadEngineOptions(CTxGuiXML& xml)
{
    using Options = GuiTempEnvSetting<tagGUIPackParams>;
    struct Switch {
        const wchar_t* key;
        // Points to the accessor of the option, which returns a reference into the block; the loop
        // below assigns through it.
        int16_t& (Options::*flag)() const;
        int32_t defaultValue;
        bool onlyOne; // on only for exactly 1, else for anything but 0
    };
    static constexpr Switch kSwitches[] = {
        {L"EnableClassicNC", &Options::classicNc, 0, false},
        {L"EnableCheckHHCycle", &Options::hhCycleCheck, 0, false},
        {L"OspPrgNumVariable", &Options::programNumberVariable, 1, false},
        {L"VmAxisLimitCheck", &Options::machineAxisLimitCheck, 0, false},
        {L"MacroRecorder", &Options::macroRecorder, 0, true},
        {L"CheckDecimal", &Options::decimalCheck, 0, false},
        {L"ApplyMillCut", &Options::millCut, 0, true},
        {L"RotAxisUseIK", &Options::rotaryAxisInverseKinematics, 0, false},
    };
    tagGUIPackParams& block = *m_engineOptions;
    // The block outlives the load, so it is zeroed to keep values of an earlier load from passing
    // to the engine.
    block = tagGUIPackParams{};
    const Options options{block};
    // On without an edition and on when the key is missing; only a stored 0 in the edition's
    // section turns it off.
    options.optimToolJig() = m_editionSection.empty() || xml.GetInt(m_editionSection.c_str(), L"OptimToolJig", 1) != 0;
    for (const Switch& s : kSwitches) {
        // The two tests differ for values beyond 0 and 1: a stored 2 leaves "MacroRecorder" off
        // but turns "CheckDecimal" on.
        const int32_t value = xml.GetInt(L"Common", s.key, s.defaultValue);
        (options.*s.flag)() = s.onlyOne ? value == 1 : value != 0;
    }
    options.holderArc() = xml.GetInt(L"Common", L"ToolHolderArc", 0);
    const auto decimal = [&xml](const wchar_t* key, double whenEmpty) {
        const std::wstring text = xml.GetString(L"Common", key, L"");
        return text.empty() ? whenEmpty : TxParseDouble(text);
    };
    options.rotateDivideAngle() = decimal(L"RotateDivideAngle", 0.0);
    options.rotaryAxisTolerance() = decimal(L"RotateAxisTolerance", -1.0);
    // A missing key arrives as -1 and becomes 1e-7, as does any negative value stored; a stored 0
    // is kept. The plane tolerance below has no such step, so its -1 goes on to the engine.
    if (options.rotaryAxisTolerance() < 0.0)
        options.rotaryAxisTolerance() = 1e-7;
    options.rotaryPlaneTolerance() = decimal(L"RotatePlaneTolerance", -1.0);
    guiSetTempEnvSetting(&block);
    guiSetInitNonvolvars(xml.GetInt(L"Common", L"InitNonVolatileVars", 0) != 0 ? 1 : 0);
    guiSetGridLoneSpanCleanup(xml.GetInt(L"Common", L"GridRemoveLoneSpans", 0) != 0 ? 1 : 0);
}

namespace {

// Shared by the reader and the writer, so that both stay on the same keys.
constexpr const wchar_t* kFindLeftKey = L"NcEditorFindLeft";
constexpr const wchar_t* kFindTopKey = L"NcEditorFindTop";

} // namespace

void CEnvFile::ReadFindDialogPlace(CTxGuiXML& xml)
{
    // a place is a whole one on the screen or none: half of it would put the dialog anywhere
    const long left = xml.GetInt(L"Common", kFindLeftKey, -1), top = xml.GetInt(L"Common", kFindTopKey, -1);
    // Each coordinate must lie in 0 to 65535. With left 200 and no top stored, top reads -1 and
    // both members become -1.
    const bool onScreen = left >= 0 && top >= 0 && left <= 0xFFFF && top <= 0xFFFF;
    m_findDialogPlace[0] = onScreen ? static_cast<int>(left) : -1;
    m_findDialogPlace[1] = onScreen ? static_cast<int>(top) : -1;
}

void CEnvFile::PutFindDialogPlace(CEnvGroupWriter& writer, int left, int top)
{
    writer.PutInt(L"Common", kFindLeftKey, left);
    writer.PutInt(L"Common", kFindTopKey, top);
}

namespace {

struct ReportOrderKeys {
    bool process;
    const wchar_t* order;
    const wchar_t* decimals;
};
// PutReportOrder picks the row by index, 0 for the process report and 1 for the cutting history,
// so the order of the rows must match that choice.
constexpr ReportOrderKeys kReportOrderKeys[] = {{true, L"OrderProcess", L"DecimalProcess"},
                                                {false, L"OrderCutHist", L"DecimalCutHist"}};
constexpr int32_t kDefaultReportDecimals = 4;
constexpr const wchar_t* kHoleReportCoordKey = L"HoleReportCoord";
constexpr const wchar_t* kHoleCompToleranceKey = L"HoleCompTolerance";

} // namespace

void CEnvFile::PutReportOrder(CEnvGroupWriter& writer, bool process)
{
    const ReportOrderKeys& keys = kReportOrderKeys[process ? 0 : 1];
    tagGUIPackParams block{};
    const GuiReportEnv env{block};
    // Set before the engine is asked, because it tells which of the two reports the block is to be
    // filled for.
    env.processReport() = process ? 1 : 0;
    guiGetReportEnv(&block);
    writer.PutEditionString(keys.order, env.columns());
    writer.PutEditionString(keys.decimals, std::to_wstring(env.decimals()).c_str());
}

void CEnvFile::PutHoleReportCoord(CEnvGroupWriter& writer, long choice)
{
    writer.PutInt(L"Common", kHoleReportCoordKey, choice);
}

void CEnvFile::PutHoleCompTolerance(CEnvGroupWriter& writer, const std::wstring& tolerance)
{
    writer.PutString(L"Common", kHoleCompToleranceKey, tolerance.c_str());
}

void CEnvFile::ReadReportSettings(CTxGuiXML& xml)
{
    // The engine's current choice serves as the default, so a file without the key hands back what
    // was already set.
    guiSetCoord(xml.GetInt(L"Common", kHoleReportCoordKey, static_cast<int32_t>(guiGetCoord())));
    // a tolerance the comparison refuses (none stored reads 0) leaves its own
    guiGetHoleCompareInstance()->SetTolerance(
        std::wcstod(xml.GetString(L"Common", kHoleCompToleranceKey, L"").c_str(), nullptr));
    if (m_editionSection.empty())
        return;
    for (const ReportOrderKeys& keys : kReportOrderKeys) {
        // A fresh zeroed block for each report, so that the columns of the first cannot leak into
        // the second.
        tagGUIPackParams block{};
        const GuiReportEnv env{block};
        const GuiPackCounts counts{block};
        env.processReport() = keys.process ? 1 : 0;
        const std::wstring order = xml.GetString(m_editionSection.c_str(), keys.order, L"");
        // The copy stops one character short of the text size; wcsncpy writes no terminator when
        // it is cut off, and the zeroed block supplies it.
        std::wcsncpy(env.columns(), order.c_str(), kGuiTextChars - 1);
        // A count of 0 marks that no column order was stored, while the decimals are still passed,
        // 4 when the key is missing.
        counts.texts() = order.empty() ? 0 : 1;
        env.decimals() = xml.GetInt(m_editionSection.c_str(), keys.decimals, kDefaultReportDecimals);
        counts.ints() = 1;
        guiSetReportEnv(&block);
    }
}
