// The option record's keys: one table row per stored field, read at load and written by
// its group.
#include "settings/option_settings.h"

#include <climits>
#include <cwchar>
#include <iterator>
#include <string>
#include <type_traits>

#include "settings/env_file.h"
#include "settings/option_record.h"
#include "foundation/tx_gui_xml.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_view_colours.h"
#include "gui_vm.h"
#include "gui_vm_views.h"

namespace {

using G = TxOptionGroup;
using O = TxOptionRecord;

constexpr const wchar_t* kCommon = L"Common";
constexpr const wchar_t* kSystem = L"System";
constexpr long kKeep = LONG_MIN; // a missing key leaves the field as it is

// Where a row's key lies.
enum class Place { Common, System, Edition };

struct NumberKey {
    const wchar_t* key;
    bool written; // false: the program reads the key but never writes it back
    G group;
    Place place;
    bool language;
    long lower, upper;
    long whenMissing;
    long (*get)(const O&);
    void (*set)(O&, long);
};

template <auto Field>
long getField(const O& o)
{
    return static_cast<long>(o.*Field);
}
template <auto Field>
void setField(O& o, long value)
{
    using T = std::remove_reference_t<decltype(o.*Field)>;
    o.*Field = static_cast<T>(value);
}
template <auto Field, long Bit>
long getBit(const O& o)
{
    return (static_cast<long>(o.*Field) & Bit) ? 1 : 0;
}
// Exactly 1 sets the bit, anything else clears it.
template <auto Field, long Bit>
void setBit(O& o, long value)
{
    using T = std::remove_reference_t<decltype(o.*Field)>;
    o.*Field = static_cast<T>(value == 1 ? (static_cast<long>(o.*Field) | Bit) : (static_cast<long>(o.*Field) & ~Bit));
}

template <auto Field>
constexpr NumberKey number(const wchar_t* key, G group, bool language = false, long lower = LONG_MIN,
                           long upper = LONG_MAX, Place place = Place::Common, bool written = true)
{
    return {key, written, group, place, language, lower, upper, kKeep, &getField<Field>, &setField<Field>};
}
template <auto Field, long Bit>
constexpr NumberKey bit(const wchar_t* key, G group, long whenMissing = kKeep)
{
    return {key, true, group, Place::Common, false, LONG_MIN, LONG_MAX, whenMissing, &getBit<Field, Bit>,
            &setBit<Field, Bit>};
}
// A key set by editing the file: read, never written.
template <auto Field>
constexpr NumberKey stored(const wchar_t* key, Place place = Place::Common)
{
    return number<Field>(key, G::View, false, LONG_MIN, LONG_MAX, place, false);
}

// In the order each group writes them.
constexpr NumberKey kNumberKeys[] = {
    {L"NcEditorFontSize", true, G::NcEditor, Place::Common, true, 6, 24, kKeep,
     [](const O& o) { return static_cast<long>(o.ncEditor.fontSize); },
     [](O& o, long value) { o.ncEditor.fontSize = static_cast<int>(value); }},
    {L"NcEditorShowOption", true, G::NcEditor, Place::Common, false, 0, INT_MAX, kKeep,
     [](const O& o) { return static_cast<long>(o.ncEditor.showOption); },
     [](O& o, long value) { o.ncEditor.showOption = static_cast<int>(value); }},
    {L"NcEditorFindOption", true, G::NcEditor, Place::Common, false, 0, INT_MAX, kKeep,
     [](const O& o) { return static_cast<long>(o.ncEditor.findOption); },
     [](O& o, long value) { o.ncEditor.findOption = static_cast<int>(value); }},
    number<&O::ncPrintFontSize>(L"NcPrintFontSize", G::NcPrint, true, 1),
    number<&O::ncPrintColumns>(L"NcPrintColumns", G::NcPrint, true, 1, 4),
    number<&O::ncPrintPaperSize>(L"NcPrintPageSize", G::NcPrint, true, 1, 118),
    number<&O::ncPrintOrientation>(L"NcPrintOrientation", G::NcPrint, true, 1, 2),
    number<&O::toolNotCont>(L"ToolNotCont", G::Tools),
    number<&O::toolSysValueManual>(L"ToolSysValueManual", G::Tools),
    number<&O::workJigLibraryMachine>(L"WrkJigLIBMch", G::Tools),
    bit<&O::vmOptionFlags, 0x1>(L"VmCopySTL", G::MachineModel),
    bit<&O::vmOptionFlags, 0x2>(L"VmSaveRelPath", G::MachineModel, 1),
    number<&O::screenShotFormat>(L"ScreenShotSaveFormat", G::ScreenShot),
    number<&O::screenShotWidth>(L"ScreenShotWidth", G::ScreenShot, false, 1),
    number<&O::screenShotHeight>(L"ScreenShotHeight", G::ScreenShot, false, 1),
    bit<&O::screenShotSwitches, 0x1>(L"ScreenShotKeepAspectRatio", G::ScreenShot),
    bit<&O::screenShotSwitches, 0x2>(L"ScreenShotClipBoard", G::ScreenShot),
    bit<&O::screenShotSwitches, 0x4>(L"ScreenShotEachTime", G::ScreenShot),
    bit<&O::screenShotSwitches, 0x8>(L"ScreenShotBkColorMode", G::ScreenShot),
    number<&O::screenShotBackground>(L"ScreenShotBkColor", G::ScreenShot),
    number<&O::defaultViewShowFlags>(L"DefaultViewShowElm", G::View),
    number<&O::toolpathDxfType>(L"ToolpathDxfType", G::ToolpathDxf),
    {L"ToolpathDxfRapid", true, G::ToolpathDxf, Place::Common, false, LONG_MIN, LONG_MAX, kKeep,
     &getField<&O::toolpathDxfRapid>, [](O& o, long value) { o.toolpathDxfRapid = value != 0 ? 1 : 0; }},
    stored<&O::hideVersion>(L"HideVersion"),
    stored<&O::workScrap>(L"WorkScrap", Place::Edition),
    stored<&O::processTableSetting>(L"ProcessTableSetting"),
    stored<&O::processSheetCustom>(L"ProcessSheetCustom"),
    stored<&O::fileWatcher>(L"FileWatcher"),
    stored<&O::classicNc>(L"EnableClassicNC"),
    stored<&O::macroRecorder>(L"MacroRecorder"),
    stored<&O::gatherOsVersion>(L"GatherOSVersion"),
    stored<&O::secondInstance>(L"RunTwo", Place::System),
};

struct TextKey {
    const wchar_t* key;
    G group;
    bool language;
    size_t capacity; // characters, the terminating zero not counted
    std::wstring O::* field;
};

constexpr TextKey kTextKeys[] = {
    {L"NcPrintFontName", G::NcPrint, true, 31, &O::ncPrintFont},
    {L"NcPrintSpaces", G::NcPrint, true, 255, &O::ncPrintSpaces},
    {L"NcPrintHeaderL", G::NcPrint, true, 255, nullptr},
    {L"NcPrintHeaderC", G::NcPrint, true, 255, nullptr},
    {L"NcPrintHeaderR", G::NcPrint, true, 255, nullptr},
    {L"NcPrintFooterL", G::NcPrint, true, 255, nullptr},
    {L"NcPrintFooterC", G::NcPrint, true, 255, nullptr},
    {L"NcPrintFooterR", G::NcPrint, true, 255, nullptr},
    {L"NcPrintName", G::NcPrint, true, 31, &O::ncPrinter},
    {L"WrkJigLIBPath", G::Tools, false, 259, &O::workJigLibraryPath},
    {L"ScreenShotSaveFolder", G::ScreenShot, true, 259, &O::screenShotFolder},
    {L"ScreenShotFileName", G::ScreenShot, true, 259, &O::screenShotFileName},
    {L"NcExt", G::General, false, 255, &O::ncExtensions},
    {L"ProductUpdateUrl", G::General, false, 1023, &O::productUpdateUrl},
    {L"SupportFormUrl", G::General, false, 1023, &O::supportFormUrl},
};

// The header and footer rows name their field by their place in the table.
std::wstring& textField(O& o, const TextKey& row)
{
    if (row.field)
        return o.*(row.field);
    const size_t at = static_cast<size_t>(&row - kTextKeys) - 2;
    return at < 3 ? o.ncPrintHeader[at] : o.ncPrintFooter[at - 3];
}
const std::wstring& textField(const O& o, const TextKey& row) { return textField(const_cast<O&>(o), row); }

std::wstring keyName(const wchar_t* key, bool language, long lang)
{
    return language ? std::wstring(key) + TxLanguageSuffix(lang) : std::wstring(key);
}

// The editor's font name of the language: the Chinese interface has its own.
std::wstring& editorFont(O& o, long language)
{
    return language == 2 ? o.ncEditor.fontNameChinese : o.ncEditor.fontName;
}

std::wstring colourKey(const wchar_t* stem, int index)
{
    wchar_t key[40];
    std::swprintf(key, std::size(key), L"%ls%02d", stem, index);
    return key;
}

void readEditorTexts(CTxGuiXML& xml, long language, O& o)
{
    const std::wstring font = xml.GetString(kCommon, keyName(L"NcEditorFontName", true, language).c_str(), L"");
    if (!font.empty())
        editorFont(o, language) = font.substr(0, 31);
    for (int i = 0; i < O::kEditorColours; ++i) {
        const std::wstring fore = xml.GetString(kCommon, colourKey(L"NcEditorColorFore", i).c_str(), L"");
        if (!fore.empty())
            o.ncEditor.fore[static_cast<size_t>(i)] = static_cast<COLORREF>(TxGuiXmlNumber(fore));
        const std::wstring back = xml.GetString(kCommon, colourKey(L"NcEditorColorBack", i).c_str(), L"");
        if (!back.empty())
            o.ncEditor.back[static_cast<size_t>(i)] = static_cast<COLORREF>(TxGuiXmlNumber(back));
    }
}

void writeEditorTexts(CEnvGroupWriter& writer, long language, const O& o)
{
    writer.PutString(kCommon, keyName(L"NcEditorFontName", true, language).c_str(),
                     editorFont(const_cast<O&>(o), language).c_str());
    for (int i = 0; i < O::kEditorColours; ++i)
        for (const auto& [stem, colour] : {std::pair{L"NcEditorColorFore", o.ncEditor.fore[static_cast<size_t>(i)]},
                                           std::pair{L"NcEditorColorBack", o.ncEditor.back[static_cast<size_t>(i)]}}) {
            const std::wstring key = colourKey(stem, i);
            if (colour == O::kNoColour)
                writer.PutString(kCommon, key.c_str(), nullptr);
            else
                writer.PutInt(kCommon, key.c_str(), static_cast<long>(static_cast<int32_t>(colour)));
        }
}

const wchar_t* sectionOf(Place place, const wchar_t* editionSection)
{
    switch (place) {
    case Place::System: return kSystem;
    case Place::Edition: return editionSection;
    case Place::Common: break;
    }
    return kCommon;
}

// "left:top:right:bottom": taken only with all four fields.
void readWindowRect(CTxGuiXML& xml, O& o)
{
    const std::wstring text = xml.GetString(kSystem, L"WindowRect", L"");
    if (text.find(L':') == std::wstring::npos)
        return;
    std::array<long, 4> rect{};
    size_t at = 0;
    for (size_t i = 0; i < rect.size(); ++i) {
        if (at > text.size())
            return;
        rect[i] = std::wcstol(text.c_str() + at, nullptr, 10);
        const size_t colon = text.find(L':', at);
        at = colon == std::wstring::npos ? text.size() + 1 : colon + 1;
    }
    o.windowRect = rect;
}

// The machine model's collision switches live in the engine: the file's values go there
// at load and are read back from there when saved.
void applyMachineModelSwitches(CTxGuiXML& xml)
{
    CVmSettingParam settings;
    settings.SetAllColCheck(xml.GetInt(kCommon, L"VmAllCollision", 0) == 1 ? 1 : 0);
    const long replayCount = xml.GetInt(kCommon, L"VmReplayCount", 0);
    if (replayCount > 0)
        settings.SetReplayCount(replayCount);
    settings.Apply(replayCount > 0 ? CVmSettingParam::kAllColCheck | CVmSettingParam::kReplayCount
                                   : CVmSettingParam::kAllColCheck);
}

void writeMachineModelSwitches(CEnvGroupWriter& writer)
{
    const CVmSettingParam settings;
    writer.PutInt(kCommon, L"VmAllCollision", settings.GetAllColCheck() ? 1 : 0);
    writer.PutInt(kCommon, L"VmReplayCount", settings.GetReplayCount());
}

// The view sizes live in the engine as well; a size the file lacks, or one of 0 or less,
// reads as the view's own default.
constexpr long kViewSizeKind = 21;
constexpr const wchar_t* kViewSizeKeys[] = {L"MarkSize", L"PointSize"};
constexpr int32_t kDefaultViewSizes[] = {12, 2};

} // namespace

void CEnvFile::ReadViewShowSize(CTxGuiXML& xml)
{
    tagGUIPackParams block{};
    const GuiSimViewSize sizes{block};
    for (size_t i = 0; i < std::size(kViewSizeKeys); ++i) {
        const long size = xml.GetInt(kCommon, kViewSizeKeys[i], kDefaultViewSizes[i]);
        sizes.size(static_cast<int>(i)) = size > 0 ? static_cast<int32_t>(size) : kDefaultViewSizes[i];
    }
    guiSetViewShowSize(&block, 0);
}

namespace {

// The grid stock's holder display and the classic holder check, kept in the edition's
// section and set only by editing the file.
void applyHolderDisplay(CTxGuiXML& xml, const wchar_t* editionSection)
{
    if (!editionSection || !*editionSection)
        return;
    guiDisableHolderDdabuf3(xml.GetInt(editionSection, L"HDDA3Disable", 0));
    guiEnableShowHolderDdabuf3(xml.GetInt(editionSection, L"HDDA3Show", 0));
    guiSetOptionHolderDdabuf3(0, xml.GetInt(editionSection, L"HDDA3Vertical", 1));
    guiSetOptionHolderDdabuf3(1, xml.GetInt(editionSection, L"HDDA3Horizon", 0));
    const std::wstring mesh = xml.GetString(editionSection, L"HDDA3Mesh", L"");
    if (!mesh.empty())
        guiSetMeshHolderDdabuf3(std::wcstod(mesh.c_str(), nullptr));
    guiSetHolderCol3Classic(xml.GetInt(editionSection, L"HCol3Classic", 0));
}

// A machining centre that also turns: the tool file's inserts then keep their initial
// orientation, in the run and when the tool file is saved.
void applyLatheMachineMode(CTxGuiXML& xml) { guiSetMcLatheOnOff(xml.GetInt(kCommon, L"ToolBiteMcLathe", 0) != 0 ? 1 : 0); }

// How many blocks the run looks ahead, in the engine's steps of 1 to 10; the file sets it
// by hand, and without a value above 0 the engine keeps its own.
void applyLookAheadStack(CTxGuiXML& xml)
{
    const long steps = xml.GetInt(kCommon, L"LsStack", 0);
    if (steps > 0)
        guiSetLsStackSize(steps);
}

void writeViewSizes(CEnvGroupWriter& writer)
{
    tagGUIPackParams block{};
    guiGetSimSetting(kViewSizeKind, &block);
    const GuiSimViewSize sizes{block};
    for (size_t i = 0; i < std::size(kViewSizeKeys); ++i)
        writer.PutInt(kCommon, kViewSizeKeys[i], sizes.size(static_cast<int>(i)));
}

// The views' background: the mode, then the one colour and the gradient's two, in the
// order of the engine's kinds and of the colour block's slots.
constexpr long kColourKind = 7;
constexpr const wchar_t* kBackgroundKeys[] = {L"BackColorMode", L"BackSimpleColor", L"BackGradColor1",
                                               L"BackGradColor2"};
constexpr size_t kLongestBackgroundText = 255;

void applyBackground(CTxGuiXML& xml, const wchar_t* editionSection)
{
    if (!editionSection || !*editionSection)
        return;
    for (size_t kind = 0; kind < std::size(kBackgroundKeys); ++kind) {
        const std::wstring text = xml.GetString(editionSection, kBackgroundKeys[kind], L"");
        if (!text.empty())
            guiSetViewBackColor(static_cast<long>(kind), text.substr(0, kLongestBackgroundText).c_str());
    }
}

void writeBackground(CEnvGroupWriter& writer)
{
    tagGUIPackParams block{};
    guiGetSimSetting(kColourKind, &block);
    const GuiSimToolColours colours{block};
    TxWriteBackground(writer, colours.selection(0), &colours.selection(1), &colours.selection(4), &colours.selection(7));
}

// The unit of the engine's times: minutes unless the file says otherwise.
constexpr const wchar_t* kTimeDisplayKey = L"TimeDisplay";
constexpr int32_t kDefaultTimeUnit = 1;

void applyTimeDisplay(CTxGuiXML& xml)
{
    const txTimeDispSettingParam setting{static_cast<int32_t>(xml.GetInt(kCommon, kTimeDisplayKey, kDefaultTimeUnit))};
    guiSetTimeSetting(setting);
}

void writeTimeDisplay(CEnvGroupWriter& writer)
{
    txTimeDispSettingParam setting{kDefaultTimeUnit};
    guiGetTimeSetting(setting);
    writer.PutInt(kCommon, kTimeDisplayKey, setting.timeUnit);
}

// The machine model's drawing as the engine holds it; the colours as "red:green:blue".
void writeMachineModelDrawing(CEnvGroupWriter& writer)
{
    tagGUIPackParams block{};
    guiGetVmShowSetting(&block);
    const GuiVmShow show{block};
    writer.PutInt(kCommon, L"VmOptionRender", show.options());
    writer.PutInt(kCommon, L"VmErrEffect", show.errorHighlight());
    writer.PutInt(kCommon, L"VmToolAtSpindle", show.toolAtSpindle());
    for (const auto& [key, rgb] :
         {std::pair{L"VmColColor", &show.collisionColour(0)}, std::pair{L"VmStrokeColor", &show.strokeColour(0)}}) {
        wchar_t text[40];
        std::swprintf(text, std::size(text), L"%ld:%ld:%ld", static_cast<long>(rgb[0]), static_cast<long>(rgb[1]),
                      static_cast<long>(rgb[2]));
        writer.PutString(kCommon, key, text);
    }
}

// The message line's extras the file holds, each on when above 0; the engine keeps them. A key
// the file lacks leaves the engine's switch (the logs' lines stay as they were).
struct MessageOptionKey {
    const wchar_t* key;
    unsigned long bit;
};
constexpr MessageOptionKey kMessageOptionKeys[] = {
    {L"MessageOptionToolNumber", 0x4}, {L"MessageOptionProgramName", 0x8}, {L"MessageOptionSequenceName", 0x10}};
constexpr long kMessageSwitchesKind = 24;

void applyMessageOptions(CTxGuiXML& xml)
{
    tagGUIPackParams block{};
    const GuiSimSwitches messages{block};
    for (const MessageOptionKey& row : kMessageOptionKeys) {
        if (xml.GetString(kCommon, row.key, L"").empty())
            continue;
        if (xml.GetInt(kCommon, row.key, 0) > 0)
            messages.bits() |= static_cast<int32_t>(row.bit);
        messages.mask() |= static_cast<int32_t>(row.bit);
    }
    if (messages.mask())
        guiSetSimSetting(kMessageSwitchesKind, &block, false);
}

} // namespace

void TxWriteGeneralSettings(CEnvGroupWriter& writer, unsigned long flags, const std::wstring& textEditor,
                            const std::wstring& ncExtensions)
{
    static constexpr std::pair<const wchar_t*, unsigned long> kSwitches[] = {
        {L"PrjNoUpdate", 0x1},   {L"SaveEachWatch", 0x2},  {L"PrjLoadDefault", 0x8},
        {L"PrjSaveOldType", 0x20}, {L"PrjSaveAbsPath", 0x40}, {L"DisableAnimation", 0x80},
    };
    for (const auto& [key, bit] : kSwitches)
        writer.PutInt(kCommon, key, (flags & bit) ? 1 : 0);
    writer.PutString(kCommon, L"TextEditor", (flags & 0x4) ? textEditor.c_str() : L"");
    writer.PutString(kCommon, L"NcExt", ncExtensions.c_str());
}

void TxWriteBackground(CEnvGroupWriter& writer, long mode, const int16_t* simple, const int16_t* gradient1,
                       const int16_t* gradient2)
{
    writer.PutEditionString(kBackgroundKeys[0], std::to_wstring(mode).c_str());
    const int16_t* colours[] = {simple, gradient1, gradient2};
    for (size_t colour = 0; colour < std::size(colours); ++colour) {
        const int16_t* rgb = colours[colour];
        wchar_t text[40];
        std::swprintf(text, std::size(text), L"%ld:%ld:%ld", static_cast<long>(rgb[0]), static_cast<long>(rgb[1]),
                      static_cast<long>(rgb[2]));
        writer.PutEditionString(kBackgroundKeys[colour + 1], text);
    }
}

void TxWriteMessageOptions(CEnvGroupWriter& writer, unsigned long options)
{
    for (const MessageOptionKey& row : kMessageOptionKeys)
        writer.PutInt(kCommon, row.key, (options & row.bit) ? 1 : 0);
}

const wchar_t* TxLanguageSuffix(long language) { return language == 1 ? L"EN" : language == 2 ? L"ZH" : L""; }

void TxReadOptions(CTxGuiXML& xml, long language, const wchar_t* editionSection, O& o)
{
    readEditorTexts(xml, language, o);
    for (const NumberKey& row : kNumberKeys) {
        const wchar_t* section = sectionOf(row.place, editionSection);
        if (!section || !*section)
            continue;
        const std::wstring text = xml.GetString(section, keyName(row.key, row.language, language).c_str(), L"");
        if (text.empty()) {
            if (row.whenMissing != kKeep)
                row.set(o, row.whenMissing);
            continue;
        }
        const long value = TxGuiXmlNumber(text);
        if (value >= row.lower && value <= row.upper)
            row.set(o, value);
    }
    for (const TextKey& row : kTextKeys) {
        const std::wstring text = xml.GetString(kCommon, keyName(row.key, row.language, language).c_str(), L"");
        if (!text.empty())
            textField(o, row) = text.substr(0, row.capacity);
    }
    readWindowRect(xml, o);
    applyLookAheadStack(xml);
    applyLatheMachineMode(xml);
    applyMachineModelSwitches(xml);
    applyTimeDisplay(xml);
    applyMessageOptions(xml);
    applyBackground(xml, editionSection);
    applyHolderDisplay(xml, editionSection);
}

void TxWriteOptionGroup(CEnvGroupWriter& writer, G group, long language, const O& o)
{
    if (group == G::NcEditor)
        writeEditorTexts(writer, language, o);
    for (const NumberKey& row : kNumberKeys)
        if (row.written && row.group == group)
            writer.PutInt(kCommon, keyName(row.key, row.language, language).c_str(), row.get(o));
    for (const TextKey& row : kTextKeys)
        if (row.group == group) {
            const std::wstring& text = textField(o, row);
            writer.PutString(kCommon, keyName(row.key, row.language, language).c_str(),
                             text.empty() ? nullptr : text.c_str());
        }
    if (group == G::MachineModel)
        writeMachineModelSwitches(writer);
    if (group == G::ViewSize)
        writeViewSizes(writer);
    if (group == G::TimeDisplay)
        writeTimeDisplay(writer);
    if (group == G::MachineModelDrawing)
        writeMachineModelDrawing(writer);
    if (group == G::Background)
        writeBackground(writer);
}
