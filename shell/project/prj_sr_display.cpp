// The project's display sections: drawing switches, tool display and colours, saved view
// postures and the process sheet's items and options.
#include "project/prj_sr_display.h"

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_report.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "gui_view_views.h"
#include "tx_format.h"

#include <iterator>
#include <memory>
#include <sstream>

namespace {

// GetFromEngine and SetToEngine pass the same number, so the bits read on a save are the ones a
// load hands back.
constexpr long kDrawOptionSetting = 5;
constexpr long kToolColourSetting = 7;

// The tool display's holder (with its attachments) and its shaded forms.
constexpr uint32_t kHolderBits = kDrawShowHolder | kDrawShowAttachments;
constexpr uint32_t kShadedBits = kDrawToolShaded | kDrawToolTransparent;

// WriteItem, ReadItem and IsWriteItem choose their case by these ids, so each must be the id given
// to AddCommand. kIdFirstPosture is different: it is the start of a block of 4 views times 10
// values, 733 to 772.
constexpr int32_t kIdOldToolShow = 1472;
constexpr int32_t kIdOldHolderShow = 1473;
constexpr int32_t kIdSchemeWord = 728;
constexpr int32_t kIdViewInfo = 1382;
constexpr int32_t kIdFirstPosture = 733;
constexpr int32_t kIdStandardItems = 1290;
constexpr int32_t kIdCustomItems = 1291;
constexpr int32_t kIdFeedType = 1298;
constexpr int32_t kIdToolChangeLines = 1299;

constexpr const wchar_t* kOn = L"ON";
constexpr const wchar_t* kOff = L"OFF";
constexpr const wchar_t* kShadedTool = L"SHADEDTOOL";
constexpr const wchar_t* kWireframeTool = L"WIREFRAMEDTOOL";
constexpr const wchar_t* kDefaultColours = L"DEFAULTS_TOOLCOLOR";
constexpr const wchar_t* kUserColours = L"USERDEF_TOOLCOLOR";

// Each row ties a key and its id to a bit of m_flags. Ids 721, 723 and 725 are absent because they
// are whole values with members of their own, which RegisterItems adds one by one.
constexpr TxPrjFlagKey kDrawFlagKeys[] = {
    {L".option.radius_show", 716, kArcSegmentationMedium},
    {L".option.marking_show", 717, kDrawCuttingPoints},
    {L".option.projection_show", 718, kDrawHiddenOption},
    {L".option.axis_show", 719, kDrawToolPath},
    {L".option.work_show", 720, kDrawShowWorks},
    {L".option.arrow_show", 722, kDrawRapidMoves},
    {L".option.rcomp_showpath", 724, kDrawWorkCoordinates},
    {L".option.screw_path_show", 727, kDrawStockSections},
};
// Bits 32 and 64 have no row here. They belong to the feed type and the tool-change lines, which
// go through WriteItem and ReadItem because the second is stored inverted.
constexpr TxPrjFlagKey kSheetFlagKeys[] = {
    {L".ProcessSheetOption.dhvalue_noprint", 1292, 1},
    {L".ProcessSheetOption.dia_with_rad", 1294, 8},
    {L".ProcessSheetOption.dia_with_taper", 1295, 16},
    {L".ProcessSheetOption.OutputTimesByD", 1296, 2},
    {L".ProcessSheetOption.OutputTimesUntilFirstTool", 1297, 4},
    {L".ProcessSheetOption.mchstop", 1300, 128},
    {L".ProcessSheetOption.optstop", 1301, 256},
    {L".ProcessSheetOption.MachineStop", 1302, 512},
};
constexpr uint32_t kSheetFeedTypeBit = 32;
constexpr uint32_t kSheetNoToolChangeLinesBit = CTxPrjSrSheet::kNoToolChangeLinesBit;
constexpr size_t kSheetItemChars = 259;

constexpr const wchar_t* kPostureNames[CTxPrjSrView::kPostureValues] = {
    L"usebackimage", L"simplecolorR", L"simplecolorG", L"simplecolorB", L"startcolorR",
    L"startcolorG",  L"startcolorB",  L"endcolorR",    L"endcolorG",    L"endcolorB",
};
constexpr const wchar_t* kPlaneNames[] = {L"col0-row0", L"col0-row1", L"col1-row0", L"col1-row1"};

} // namespace

void CTxPrjSrDrawOption::RegisterItems()
{
    RegisterFlagBits(kDrawFlagKeys, &m_flags);
    SetWindow(RegisterOnOff(L".option.part_show", 721, &m_partShow), kPrjLevelType1, kPrjLevelVersion20);
    SetWindow(RegisterOnOff(L".option.shadeop", 723, &m_shadeOperation), kPrjLevelType1, kPrjLevelVersion20);
    RegisterWord(L".option.linecolormode", 725, &m_lineColourMode, kPrjSaveAlways);
    SetWindow(RegisterWord(L".ToolShow", 1471, &m_toolShow, kPrjSaveAlways), kPrjLevelVersion20, kPrjLevelNewest);
    // Both type-1 keys are commands and not bound members, because one word stands for several
    // bits of m_flags at once. Their window ends where that of .ToolShow has not yet begun, so a
    // file level uses one form or the other.
    SetWindow(AddCommand(L".option.tool_show", kIdOldToolShow), kPrjLevelType1, kPrjLevelType1);
    SetWindow(AddCommand(L".option.holder_show", kIdOldHolderShow), kPrjLevelType1, kPrjLevelType1);
}

void CTxPrjSrDrawOption::GetFromEngine()
{
    // When the setting cannot be had, m_flags keeps its value, while the colour mode and tool
    // display below are still refreshed.
    if (const auto draw = PrjGetEngineSetting(kDrawOptionSetting))
        m_flags = static_cast<uint32_t>(GuiSimSwitches{*draw}.bits());
    m_lineColourMode = static_cast<uint16_t>(guiGetLineColorModePrj());
    m_toolShow = static_cast<uint16_t>(guiGetToolShow());
}

// Without a type-1 tool key the tool display goes first and the draw options leave the tool
// bits alone; with one, the bits that key made go to the engine as they are.
void CTxPrjSrDrawOption::SetToEngine()
{
    // The mask names the bits the engine is to take over. It is widened in a local copy, so
    // m_changeMask stays the same for the next call.
    uint32_t mask = m_changeMask;
    if (m_oldToolKeyRead)
        mask |= kToolShowBits;
    else
        guiSetToolShow(m_toolShow);
    auto draw = std::make_unique<tagGUIPackParams>();
    GuiSimSwitches{*draw}.bits() = static_cast<int32_t>(m_flags);
    GuiSimSwitches{*draw}.mask() = static_cast<int32_t>(mask);
    guiSetSimSetting(kDrawOptionSetting, draw.get(), false);
    // A mode the views do not know (0 where an earlier build wrote the key unset) leaves
    // them as they are, and the next save writes theirs.
    if (guiSetLineColorModePrj(m_lineColourMode) < 0)
        m_lineColourMode = static_cast<uint16_t>(guiGetLineColorModePrj());
}

long CTxPrjSrDrawOption::WriteItem(int32_t id)
{
    std::wstring word;
    if (id == kIdOldToolShow) {
        // The shaded test comes first, so a tool with both shaded and wireframe bits is written as
        // shaded. A transparent tool also counts as shaded, since kShadedBits holds both bits. A
        // shown tool with neither form gives OFF, as a hidden one does.
        const bool shown = (m_flags & kDrawShowTool) != 0;
        word = shown && (m_flags & kShadedBits) ? kShadedTool : shown && (m_flags & kDrawToolWireFrame) ? kWireframeTool : kOff;
    } else if (id == kIdOldHolderShow) {
        // Either of the two holder bits is enough for ON, whereas reading ON sets both.
        word = (m_flags & kHolderBits) ? kOn : kOff;
    } else {
        return kShellFailed;
    }
    ExchangeString(0, word);
    return 0;
}

long CTxPrjSrDrawOption::ReadItem(int32_t id)
{
    if (id != kIdOldToolShow && id != kIdOldHolderShow)
        return kShellFailed;
    std::wstring word;
    ExchangeString(0, word);
    // The forms exclude each other, so each word clears the bits of the other form before setting
    // its own. SHADEDTOOL also drops the transparent bit, because the word means plain shading.
    if (id == kIdOldToolShow && word == kShadedTool)
        m_flags = (m_flags & ~(kDrawToolWireFrame | kDrawToolTransparent)) | kDrawShowTool | kDrawToolShaded;
    else if (id == kIdOldToolShow && word == kWireframeTool)
        m_flags = (m_flags & ~kShadedBits) | kDrawShowTool | kDrawToolWireFrame;
    else if (id == kIdOldHolderShow && word == kOn)
        m_flags |= kHolderBits;
    // Set for either key and whatever the word was. From here on SetToEngine sends the tool bits
    // out of m_flags and no longer calls guiSetToolShow.
    m_oldToolKeyRead = 1;
    return 0;
}

void CTxPrjSrToolColor::RegisterItems()
{
    // The scheme is a word in the file but a number in m_scheme, so it needs the command path. The
    // colours are plain numbers bound to their members.
    AddCommand(L".toolsc.type", kIdSchemeWord);
    RegisterWord(L".toolsc.edge", 729, &m_edge, kPrjSaveAlways);
    RegisterWord(L".toolsc.shank", 730, &m_shank, kPrjSaveAlways);
    RegisterWord(L".toolsc.holder", 731, &m_holder, kPrjSaveAlways);
    SetWindow(RegisterLong(L".toolsc.backcolor", 732, &m_backColour, kPrjSaveAlways), kPrjLevelType1, kPrjLevelType1);
}

// The tool colours are the mode and the three colour values of the engine's tool colour
// setting; while the engine refuses that setting the section keeps what it holds.
void CTxPrjSrToolColor::GetFromEngine()
{
    if (const auto colours = PrjGetEngineSetting(kToolColourSetting)) {
        m_scheme = GuiSimToolColours{*colours}.mode();
        m_edge = static_cast<uint16_t>(GuiSimToolColours{*colours}.toolColour(0));
        m_shank = static_cast<uint16_t>(GuiSimToolColours{*colours}.toolColour(1));
        m_holder = static_cast<uint16_t>(GuiSimToolColours{*colours}.toolColour(2));
    }
}

void CTxPrjSrToolColor::SetToEngine()
{
    guiSetToolColor(m_scheme, static_cast<int16_t>(m_edge), static_cast<int16_t>(m_shank), static_cast<int16_t>(m_holder));
}

long CTxPrjSrToolColor::WriteItem(int32_t id)
{
    if (id != kIdSchemeWord)
        return kShellFailed;
    // IsWriteItem holds the line back while the scheme is 0, so a save that asks it first writes
    // only the user's word, or OFF for a scheme other than 0 and 1.
    std::wstring word = m_scheme == 0 ? kDefaultColours : m_scheme == 1 ? kUserColours : kOff;
    ExchangeString(0, word);
    return 0;
}

// Older files switched the user's colours on with "ON".
long CTxPrjSrToolColor::ReadItem(int32_t id)
{
    if (id != kIdSchemeWord)
        return kShellFailed;
    std::wstring word;
    ExchangeString(0, word);
    // Only the two user words give 1; every other word, the defaults word and OFF included, gives
    // 0.
    m_scheme = word == kUserColours || word == kOn ? 1 : 0;
    return 0;
}

bool CTxPrjSrToolColor::IsWriteItem(int32_t id) { return id != kIdSchemeWord || m_scheme != 0; }

void CTxPrjSrView::RegisterItems()
{
    // The one posture key for all file levels. Its line repeats, with GetItemCount giving the
    // number of lines and m_nItemRepeat the entry for each.
    SetCommandAttributes(AddCommand(L".ViewInfo", kIdViewInfo), kPrjLevelType1, kPrjLevelNewest, 1, -1, 0);
    SetWindow(RegisterLong(L".viewplane.SplitType", 892, &m_splitType, kPrjSaveAlways), kPrjLevelType1, kPrjLevelType1);
    for (int plane = 0; plane < static_cast<int>(std::size(kPlaneNames)); ++plane) {
        const std::wstring key = TxFormatString(L".viewplane.%ls", kPlaneNames[plane]);
        SetWindow(RegisterText(key.c_str(), 893 + plane, &m_planeNames[plane]), kPrjLevelType1, kPrjLevelType1);
    }
    for (int view = 0; view < kType1Views; ++view) {
        for (int value = 0; value < kPostureValues; ++value) {
            const std::wstring key = TxFormatString(L".posture.%ls%d", kPostureNames[value], view);
            // Ten ids per view, in the order of kPostureNames. View 2, value 3 gives the key
            // .posture.simplecolorB2 and id 733 + 10 * 2 + 3 = 756. A change to kPostureValues or
            // to the order of the names would move ids.
            const int32_t id = kIdFirstPosture + kPostureValues * view + value;
            SetWindow(RegisterLong(key.c_str(), id, &m_postureValues[view][value], kPrjSaveAlways), kPrjLevelType1, kPrjLevelType1);
        }
    }
}

// A load starts from no postures: only the file's reach the views.
void CTxPrjSrView::GetFromEngine()
{
    // ReadItem only appends, so postures left from before would stand ahead of those of the file.
    if (m_bLoading)
        m_postures.clear();
    else
        CollectPostures();
}

// Once in the life of the section, so that saving twice writes the same lines: the
// postures of the main views, one entry per view.
void CTxPrjSrView::CollectPostures()
{
    // GetFromEngine and GetItemCount both call this, and whichever comes first does the work; the
    // later call finds the list ready.
    if (m_collected)
        return;
    // Set ahead of the early returns, so an attempt that finds no views also counts as the one
    // collection and leaves the list empty.
    m_collected = true;
    m_postures.clear();
    if (guiGetLastViewCnt() < 0)
        return;
    bool saved = false;
    for (long view = 0; view < kMainViews; ++view)
        saved = guiSaveLastViewInfo(view) == 0 || saved;
    if (!saved)
        return;
    auto record = std::make_unique<tagGUIPackParams>();
    // A view without a posture still gets an empty entry, so that the index in the list remains
    // the view's number. The record is reused, and its text is copied into a string before the
    // next call fills it again.
    for (long view = 0; view < kMainViews; ++view)
        m_postures.push_back(guiGetLastPstInfo(record.get(), view) > 0 ? std::wstring(GuiLastPosture{*record}.text()) : std::wstring());
}

void CTxPrjSrView::SetToEngine() { guiSetPstInfo(m_postures); }

int32_t CTxPrjSrView::GetItemCount(int32_t id)
{
    if (id != kIdViewInfo)
        return 0;
    // The count must be right even when nothing has filled the list yet, hence the collection
    // here. It includes empty entries, which IsWriteItem drops one by one.
    CollectPostures();
    return static_cast<int32_t>(m_postures.size());
}

long CTxPrjSrView::WriteItem(int32_t id)
{
    // A negative repeat number turns into a very large size_t, so the one comparison with the size
    // catches both ends.
    const size_t at = static_cast<size_t>(m_nItemRepeat);
    if (id != kIdViewInfo || at >= m_postures.size())
        return kShellFailed;
    ExchangeString(0, m_postures[at]);
    return 0;
}

long CTxPrjSrView::ReadItem(int32_t id)
{
    if (id != kIdViewInfo)
        return kShellFailed;
    std::wstring posture;
    ExchangeString(0, posture);
    // Empty texts are not kept, in line with the writer, which gives them no line.
    if (!posture.empty())
        m_postures.push_back(posture);
    return 0;
}

bool CTxPrjSrView::IsWriteItem(int32_t id)
{
    const size_t at = static_cast<size_t>(m_nItemRepeat);
    return id != kIdViewInfo || (at < m_postures.size() && !m_postures[at].empty());
}

void CTxPrjSrSheet::RegisterItems()
{
    // Only the key of the sheet in use is registered, and ActiveItems picks the matching pair of
    // texts. Both depend on m_customSheet, which is set only in the constructor, so they cannot
    // drift apart.
    if (m_customSheet)
        AddCommand(L".ProcessSheetEx.Item", kIdCustomItems);
    else
        AddCommand(L".ProcessSheet.Item", kIdStandardItems);
    RegisterFlagBits(kSheetFlagKeys, &m_options);
    SetWindow(RegisterOnOff(L".ProcessSheetOption.fvalue_lastspec", 1293, &m_lastSpecFeed), kPrjLevelType1, kPrjLevelVersion20);
    AddCommand(L".ProcessSheetOption.feed_type", kIdFeedType);
    AddCommand(L".ProcessSheetOption.prstoolchange", kIdToolChangeLines);
}

void CTxPrjSrSheet::GetFromEngine()
{
    // The extra zeroed element keeps the text terminated when up to kSheetItemChars characters are
    // filled in.
    wchar_t text[kSheetItemChars + 1] = {};
    long options = 0;
    guiGetReportItemSetting(text, &options);
    m_options = static_cast<uint32_t>(options);
    // The standard sheet forces the bit over the engine's answer: options 33 become 97. The custom
    // sheet takes the options as they come.
    if (!m_customSheet)
        m_options |= kNoToolChangeLinesBit;
    std::wistringstream pieces(text);
    std::wstring first, second;
    // The two texts arrive in one string parted by white space. Both must be there before either
    // is stored; with one alone the held items stay.
    if (pieces >> first >> second) {
        ActiveItems()[0] = first;
        ActiveItems()[1] = second;
    }
}

void CTxPrjSrSheet::SetToEngine()
{
    guiSetReportItemSetting(ActiveItems()[0].c_str(), ActiveItems()[1].c_str(), static_cast<long>(m_options));
}

long CTxPrjSrSheet::WriteItem(int32_t id)
{
    if (id == kIdStandardItems || id == kIdCustomItems) {
        // A line holds no empty value: an empty second text is left off.
        ExchangeString(0, ActiveItems()[0]);
        if (!ActiveItems()[1].empty())
            ExchangeString(1, ActiveItems()[1]);
        return 0;
    }
    int32_t value = 0;
    if (id == kIdFeedType)
        value = (m_options & kSheetFeedTypeBit) ? 1 : 0;
    else if (id == kIdToolChangeLines)
        value = (m_options & kSheetNoToolChangeLinesBit) ? 0 : 1;
    else
        return kShellFailed;
    ExchangeLongFirst(value);
    return 0;
}

long CTxPrjSrSheet::ReadItem(int32_t id)
{
    if (id == kIdStandardItems || id == kIdCustomItems) {
        // The writer may have left off the second text. Both columns are cleared first, so a line
        // with one value ends with an empty second text and not with an old one.
        const int texts = GetValueCount();
        for (int column = 0; column < 2; ++column) {
            ActiveItems()[column].clear();
            if (column < texts)
                ExchangeString(column, ActiveItems()[column]);
        }
        return 0;
    }
    if (id != kIdFeedType && id != kIdToolChangeLines)
        return kShellFailed;
    int32_t value = 0;
    ExchangeLongFirst(value);
    // Only exactly 1 switches the feed type on; any other number clears the bit.
    if (id == kIdFeedType)
        m_options = value == 1 ? m_options | kSheetFeedTypeBit : m_options & ~kSheetFeedTypeBit;
    else if (m_customSheet && value == 1)
        m_options &= ~kSheetNoToolChangeLinesBit;
    else
        m_options |= kSheetNoToolChangeLinesBit;
    return 0;
}

bool CTxPrjSrSheet::IsWriteItem(int32_t id)
{
    if (id == kIdStandardItems || id == kIdCustomItems)
        return !ActiveItems()[0].empty() || !ActiveItems()[1].empty();
    return true;
}
