// The holder optimisation of the 3-axis grid: its tools and candidates, the probe that the
// grid cut calls after each cutting step, the GUI's walk over the candidates and the result
// file (code page 932, one key line per value, read back by its own strict reader).
#include "analysis/holder_opt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "gui_holder_opt.h"
#include "mchdef/mch_definition.h"
#include "motion/vm_link.h"
#include "plat_text.h"
#include "sl_matrix.h"
#include "stockengine/cut_observers.h"
#include "stockengine/stock_engine.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_vm_components.h"
#include "tx_file.h"
#include "txl_attach.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "vml_machine.h"
#include "tools/current_tool.h"
#include "core/engine_status.h"

namespace {

// Finds, for each milling tool and holder of the magazine, the length the tool must stick out for
// the holder to clear the stock. The observer calls around each cutting step drive it: the begin
// call keeps the step's end, and the end call raises the clearances of the current tool's
// candidates to the stock found there. All of it shares one state, which optHolderPrepare builds,
// the run fills, the GUI reads and the result file stores or replaces. The required length is
// derived from clearance and margin, so it must be renewed whenever the margin changes. The GUI
// functions take the engine lock; the opt functions leave that to their caller.
constexpr int kHolderCodePage = 932;
constexpr int32_t kHolderLocation = 0x3A1;
// In mm: up to this length guiCheckOptHolder reports no need.
constexpr double kNeedsLength = 0.01;
// Counts a result file may give: beyond them it is garbled, not large.
constexpr long kMaxFileTools = 100000, kMaxFileCandidates = 100000;
constexpr double kMaxFileValue = 1e9; // mm, and the largest holder or tool number
constexpr const wchar_t* kHeader = L"[HolderOptimisation]";
// In the index order of itemOrder, so both arrays must keep the same sequence.
constexpr const wchar_t* kItemNames[kOptHolderReportItems] = {L"No",       L"Tool",     L"OwnHolder",
                                                             L"Holder",   L"HolderName", L"Required",
                                                             L"Length",   L"Margin",   L"Result"};

OptHolderState& s() { return optHolderData(); }

bool gridEdition() { return (engState().ncEngineModeFlags & kModeMaskGridStock) == kModeGrid3Axis; }
bool holderSwitchOn() { return (runOptions().optOutputs & kOptH) != 0; }

tagToolMagazine* channelMagazine()
{
    const long channel = toolChannelOfPath(mchDef().machine.currentPath);
    // A path without a tool channel falls back to channel 0.
    return toolChannelRecord(channel < 0 ? 0 : channel).magazine;
}

// The highest stock over the tip within the radius, from the engine that holds it; 0 when none.
StockAbove stockAbove(const txpos& tip, double radius)
{
    const auto above = stkSlots().stockAbove;
    return above ? above(tip, radius) : StockAbove{};
}

// The margin is added only where stock was met: clearance 12 with margin 2 requires 14, while
// clearance 0 stays 0.
double requiredOf(const HolderCandidate& c) { return c.clearance > 0 ? c.clearance + s().marginZ : 0.0; }

// The clearance is taken against the stock as it stands after each step: material a later
// step removes still had to be cleared then.
void probe(HolderTool& tool, const txpos& tip)
{
    for (HolderCandidate& c : tool.candidates) {
        const StockAbove above = stockAbove(tip, c.radius);
        // Only a higher stock replaces the clearance, so it is the maximum over the run, and the
        // radial distance belongs to that same spot.
        if (above.height > c.clearance) {
            c.clearance = above.height;
            c.nearRadial = above.radial;
        }
        c.required = requiredOf(c);
    }
}

HolderTool* toolOf(int32_t number)
{
    for (HolderTool& t : s().tools)
        if (t.tool == number)
            return &t;
    // Tools left out of the list, such as turning tools, end here and are not measured.
    return nullptr;
}

// The tool the machine model lengthens while the optimisation runs on the tile stock.
bool stickOutTool(VmStickOutTool* out)
{
    tagToolList* tool = toolCurrentTool();
    // False tells the machine model that there is no tool to lengthen.
    if (!tool || !tool->IsMillTool())
        return false;
    *out = {tool->length, &tool->requiredProtrusion, &tool->toolAllowance, -1};
    const long channel = std::max(toolChannelOfPath(mchDef().machine.currentPath), 0L);
    const StationState& station = toolChannelRecord(channel).station;
    // The attachment's present pose turns the Z direction into the tool's axis. Without an
    // attachment or a pose the axis is left as it was.
    if (const tagAttachment* a = station.attachment ? station.attachment->attachment : nullptr; a && a->pose) {
        out->onAttachment = true;
        out->attachmentAxis = slMultiM3x3(txpos{0, 0, 1}, &a->pose->curMatrix);
    }
    // Component sets count from 1, so 0 gives -1 here and the cutter component stays -1.
    const long setIndex = station.componentSet - 1;
    if (setIndex >= 0) {
        const long comp = vmlGetSpecCompID(vmModelNumber(), toolVmCompId(channel, setIndex, kToolCompTool, kToolSetType));
        out->cutterComp = comp >= 0 ? comp : -1;
    }
    return true;
}
// The flag exists for its initialiser: the comma expression installs the source during static
// initialisation and then yields true.
const bool g_stickOutInstalled = (vmStickOutSource() = stickOutTool, true);

// Carries the step's end from probeBegin to probeEnd, which gets no arguments.
txpos g_stepEnd{};

// Only the end point is kept: the stock is measured with the tip there, after the step has cut.
void probeBegin(const txpos&, const txpos& b, double) { g_stepEnd = b; }

void probeEnd()
{
    const tagToolList* tool = toolCurrentTool();
    if (!tool || !holderSwitchOn())
        return;
    // The first measured step builds the lists if nothing did before. Later steps must not, since
    // building drops the clearances gathered so far.
    if (!s().prepared)
        optHolderPrepare();
    if (HolderTool* t = toolOf(tool->number))
        probe(*t, g_stepEnd);
}

HolderTool* toolAt(long index)
{
    // Null for an index outside the list, which the GUI functions turn into their failure result.
    return index >= 0 && index < static_cast<long>(s().tools.size()) ? &s().tools[static_cast<size_t>(index)] : nullptr;
}

const HolderCandidate* best(const HolderTool& t)
{
    const HolderCandidate* b = nullptr;
    // The shortest required length wins, and the earlier holder on a tie: 14, 9, 9 gives the
    // second. Null when the tool has no candidates.
    for (const HolderCandidate& c : t.candidates)
        if (!b || c.required < b->required)
            b = &c;
    return b;
}

// The shortest text that reads back as the same double (C locale), so a file written from
// what was read is the same file.
std::wstring number(double v)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? platFromUtf8(std::string(text, end)) : L"0";
}

// Strict scanning of the key lines: every value must be there and be a number.
class KeyLines {
public:
    // Splits at line feeds, drops a trailing carriage return and skips empty lines. A last line
    // without a line feed still counts.
    explicit KeyLines(const std::wstring& text)
    {
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find(L'\n', from);
            if (end == std::wstring::npos)
                end = text.size();
            std::wstring line = text.substr(from, end - from);
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            if (!line.empty())
                lines_.push_back(line);
            from = end + 1;
        }
    }
    bool header() { return next_ < lines_.size() && lines_[next_++] == kHeader; }
    // The value part of the next line, which must start with key "=".
    bool value(const wchar_t* key, std::wstring* out)
    {
        if (next_ >= lines_.size())
            return false;
        const std::wstring& line = lines_[next_];
        const size_t n = std::wcslen(key);
        // The equals sign must follow the key at once, so key "Tool" does not match the line
        // "Tools=3".
        if (line.size() <= n || line.compare(0, n, key) != 0 || line[n] != L'=')
            return false;
        *out = line.substr(n + 1);
        // The position moves on only after a match.
        ++next_;
        return true;
    }
    // True only when no line is left over, so text after the end line makes the file bad.
    bool done() const { return next_ == lines_.size(); }

private:
    std::vector<std::wstring> lines_;
    size_t next_ = 0;
};

// Comma-separated fields; the last takes the rest of the text (a name may hold commas).
std::vector<std::wstring> fields(const std::wstring& text, size_t count)
{
    std::vector<std::wstring> out;
    size_t from = 0;
    // Stops one field early so the last keeps its commas: six fields of "3,20,14,80,60,A,B" end
    // with "A,B". Too few commas give an empty list, which the callers see by its size.
    while (out.size() + 1 < count) {
        const size_t comma = text.find(L',', from);
        if (comma == std::wstring::npos)
            return {};
        out.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

// A length or a count: finite and within what any holder or tool measures.
bool toDouble(const std::wstring& text, double* out)
{
    const std::string narrow = platToUtf8(text);
    if (narrow.empty())
        return false;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), *out);
    // The whole text must be used up, so "12mm" fails. from_chars also reads "inf" and "nan",
    // which the finite test refuses.
    return error == std::errc() && end == narrow.data() + narrow.size() && std::isfinite(*out) &&
           std::fabs(*out) <= kMaxFileValue;
}

// A character a name cannot hold: controls, and what the code page could not convert.
bool badNameChar(wchar_t c) { return c < 0x20 || c == 0x7F || c == 0xFFFD; }

// A holder's name as a key line holds it: one line, every character written back as read.
std::wstring lineName(const std::wstring& name)
{
    std::wstring out = name;
    // The reader refuses a name with such characters, so they become blanks here and a saved file
    // can be read back.
    std::replace_if(out.begin(), out.end(), badNameChar, L' ');
    return out;
}

bool toLong(const std::wstring& text, long lo, long hi, long* out)
{
    double v = 0;
    // Whole numbers are read as doubles and then tested: "3.0" passes and 2.5 fails. The limits
    // are checked before the cast, which would be undefined for a value too large for a long.
    if (!toDouble(text, &v) || v != std::floor(v) || v < lo || v > hi)
        return false;
    *out = static_cast<long>(v);
    return true;
}

} // namespace

OptHolderState& optHolderData()
{
    static OptHolderState state;
    return state;
}

void optHolderFree()
{
    // Only the results and the walk go; the margin, the item order and the report choices stay.
    s().tools.clear();
    s().tools.shrink_to_fit();
    s().prepared = false;
    s().currentTool = s().currentCandidate = -1;
}

void optHolderPrepare()
{
    optHolderFree();
    // Set before the magazine is looked up, so a missing magazine is not searched for again at
    // each cutting step.
    s().prepared = true;
    tagToolMagazine* magazine = channelMagazine();
    if (!magazine)
        return;
    for (tagToolList* tool = magazine->toolList; tool; tool = tool->next) {
        // Written as a negated test so that a diameter that is not a number is left out as well.
        if (tool->letter != L'T' || txlIsTurnTool(tool) || !(tool->dia > 0))
            continue;
        HolderTool t;
        t.tool = tool->number;
        t.ownHolder = tool->holderNo;
        for (const tagHolderList* h = magazine->holderList; h; h = h->next) {
            // The wider of the two diameters decides, since the widest part meets the stock first:
            // 50 and 63 give a radius of 31.5.
            const double dia = std::max(h->dia, h->maxDia);
            if (h->id < 0 || !(dia > 0))
                continue;
            HolderCandidate c;
            c.holder = h->id;
            // a numbered holder is named by its comment (its name field is a named holder's)
            c.name.assign(h->comment, wcsnlen(h->comment, 64));
            c.radius = dia * 0.5;
            c.ownLength = tool->length;
            c.listLength = h->length;
            t.candidates.push_back(c);
        }
        // A tool is listed even when no holder fits the tests; its candidate list is then empty.
        s().tools.push_back(std::move(t));
    }
}

void optRefreshHolderCheck()
{
    if (!gridEdition() || !holderSwitchOn())
        return;
    // Needs no new run: the clearances are kept without the margin, so the lengths follow from
    // them directly.
    for (HolderTool& t : s().tools)
        for (HolderCandidate& c : t.candidates)
            c.required = requiredOf(c);
}

void optHolderApplySwitch()
{
    CutObserver& o = stkCutObserver(kCutObserverHolder);
    // The grid cut reaches the probe only through this slot, so a change of the output switch
    // takes effect once this has run.
    if (holderSwitchOn()) {
        o.begin = probeBegin;
        o.end = probeEnd;
    } else {
        // An empty observer takes both calls away together.
        o = CutObserver{};
    }
}

long optHolderSaveFile(const wchar_t* path)
{
    if (!path || !*path)
        return kEngFailed;
    // The keys must come in the order in which optHolderParse asks for them, as the reader does
    // not search.
    std::wstring text = std::wstring(kHeader) + L"\nVersion=1\nMargin=" + number(s().marginZ) + L"\nItems=";
    for (int k = 0; k < kOptHolderReportItems; ++k)
        text += (k ? L"," : L"") + std::to_wstring(s().itemOrder[k]);
    text += L"\nTools=" + std::to_wstring(s().tools.size()) + L"\n";
    for (const HolderTool& t : s().tools) {
        text += L"Tool=" + std::to_wstring(t.tool) + L"," + std::to_wstring(t.ownHolder) + L"," +
                std::to_wstring(t.candidates.size()) + L"\n";
        // The required length is stored instead of the clearance; the reader takes the margin off
        // again.
        for (const HolderCandidate& c : t.candidates)
            text += L"Holder=" + std::to_wstring(c.holder) + L"," + number(c.radius) + L"," + number(c.required) + L"," +
                    number(c.ownLength) + L"," + number(c.listLength) + L"," + lineName(c.name) + L"\n";
    }
    // Repeats the tool count so that a file cut short is recognised.
    text += L"End=" + std::to_wstring(s().tools.size()) + L"\n";
    CTxFile file(kHolderCodePage);
    bool good = file.OpenWrite(path);
    if (good) {
        file.WriteTextStr(text);
        // The stream's state is taken before closing, so a failed write is not lost.
        good = static_cast<bool>(file.m_stream);
        // Close stands first in the condition so that it runs even after a failed write.
        good = file.Close() && good;
    }
    if (!good) {
        msgReport(kMsgWriteFailed, 0, kHolderLocation, 0, path);
        return kMsgWriteFailed;
    }
    return 0;
}

bool optHolderParse(const std::wstring& text, OptHolderState* out)
{
    KeyLines lines(text);
    std::wstring v;
    long count = 0;
    if (!lines.header() || !lines.value(L"Version", &v) || v != L"1")
        return false;
    // Everything is read into a local state, so the caller's state is untouched when any line
    // fails.
    OptHolderState read;
    if (!lines.value(L"Margin", &v) || !toDouble(v, &read.marginZ) || read.marginZ < 0)
        return false;
    if (!lines.value(L"Items", &v))
        return false;
    const std::vector<std::wstring> items = fields(v, kOptHolderReportItems);
    if (items.size() != kOptHolderReportItems)
        return false;
    for (int k = 0; k < kOptHolderReportItems; ++k) {
        long order = 0;
        // -1 is allowed besides the item positions, matching what guiSetOptHolderReportItem stores
        // for a negative order.
        if (!toLong(items[static_cast<size_t>(k)], -1, kOptHolderReportItems - 1, &order))
            return false;
        read.itemOrder[k] = static_cast<int32_t>(order);
    }
    if (!lines.value(L"Tools", &v) || !toLong(v, 0, kMaxFileTools, &count))
        return false;
    for (long i = 0; i < count; ++i) {
        long tool = 0, own = 0, candidates = 0;
        std::vector<std::wstring> f;
        // The fields are split inside the condition, so their count is tested before any of them
        // is used.
        if (!lines.value(L"Tool", &v) || (f = fields(v, 3)).size() != 3 || !toLong(f[0], -2, 99999999, &tool) ||
            !toLong(f[1], -2, 99999999, &own) || !toLong(f[2], 0, kMaxFileCandidates, &candidates))
            return false;
        HolderTool t;
        t.tool = static_cast<int32_t>(tool);
        t.ownHolder = static_cast<int32_t>(own);
        for (long j = 0; j < candidates; ++j) {
            long holder = 0;
            HolderCandidate c;
            if (!lines.value(L"Holder", &v) || (f = fields(v, 6)).size() != 6 || !toLong(f[0], -2, 99999999, &holder) ||
                !toDouble(f[1], &c.radius) || !toDouble(f[2], &c.required) || !toDouble(f[3], &c.ownLength) ||
                !toDouble(f[4], &c.listLength) || c.radius < 0 || c.required < 0)
                return false;
            c.holder = static_cast<int32_t>(holder);
            // Longer names are cut to 127 characters.
            c.name = f[5].substr(0, 127);
            if (std::any_of(c.name.begin(), c.name.end(), badNameChar))
                return false;
            // Undoes requiredOf: 14 with margin 2 gives clearance 12. The length 0 stays 0, and a
            // length shorter than the margin also gives 0 instead of a negative clearance.
            c.clearance = c.required > 0 ? std::max(c.required - read.marginZ, 0.0) : 0.0;
            t.candidates.push_back(std::move(c));
        }
        read.tools.push_back(std::move(t));
    }
    long end = 0;
    // The end line must repeat the count and be the last line.
    if (!lines.value(L"End", &v) || !toLong(v, 0, kMaxFileTools, &end) || end != count || !lines.done())
        return false;
    // Keeps the next probe from rebuilding the lists over the results just read.
    read.prepared = true;
    *out = std::move(read);
    return true;
}

void guiInitOptHolder()
{
    CEngineLockGuard lock;
    // Builds the lists anew from the magazine, so earlier results are lost.
    optHolderPrepare();
}

void guiResetOptHolder()
{
    CEngineLockGuard lock;
    optHolderFree();
}

long guiGetOhToolCnt()
{
    CEngineLockGuard lock;
    return static_cast<long>(s().tools.size());
}

long guiGetSafeHolderData(long toolIndex, tagGUIPackParams* block)
{
    CEngineLockGuard lock;
    const HolderTool* t = toolAt(toolIndex);
    if (!t || !block)
        return kEngFailed;
    const HolderCandidate* b = best(*t);
    // A tool without candidates is no failure: it answers with tool -1 and zeros.
    block->ints[0] = b ? t->tool : -1;
    block->ints[1] = b ? b->holder : 0;
    block->dbls[0] = b ? b->required : 0;
    return 0;
}

long guiSetNextHolderCmp(long toolIndex, long step)
{
    CEngineLockGuard lock;
    const HolderTool* t = toolAt(toolIndex);
    // Step 1 starts at the first candidate and step 2 goes on, but only for the tool the walk is
    // on. With three candidates, 1, 2, 2 visit 0, 1 and 2; one more 2 fails and ends the walk.
    long next = step == 1 ? 0 : step == 2 && s().currentTool == toolIndex ? s().currentCandidate + 1 : -1;
    if (!t || next < 0 || next >= static_cast<long>(t->candidates.size())) {
        s().currentTool = s().currentCandidate = -1;
        return kEngFailed;
    }
    s().currentTool = toolIndex;
    s().currentCandidate = next;
    return 0;
}

long guiCheckOptHolder(long toolIndex)
{
    CEngineLockGuard lock;
    const HolderTool* t = toolAt(toolIndex);
    if (!t)
        return 0;
    // One candidate that needs length is enough for a yes.
    for (const HolderCandidate& c : t->candidates)
        if (c.required > kNeedsLength)
            return 1;
    return 0;
}

int guiGetCurHolderCmpData(tagGUIPackParams* block)
{
    CEngineLockGuard lock;
    const HolderTool* t = toolAt(s().currentTool);
    // The position is checked again because the lists may have changed since the walk's last step.
    if (!block || !t || s().currentCandidate < 0 || s().currentCandidate >= static_cast<long>(t->candidates.size()))
        return kEngFailed;
    const HolderCandidate& c = t->candidates[static_cast<size_t>(s().currentCandidate)];
    block->ints[0] = c.holder;
    block->dbls[0] = c.required;
    block->dbls[1] = c.ownLength;
    block->dbls[2] = c.listLength;
    std::wcsncpy(block->texts[0], c.name.c_str(), kGuiTextChars - 1);
    // wcsncpy writes no terminator when the name fills the buffer.
    block->texts[0][kGuiTextChars - 1] = 0;
    return 0;
}

long guiGetOptHolderNearPoint(long holder, long toolIndex, double length, double* value, double* x, double* y)
{
    CEngineLockGuard lock;
    const HolderTool* t = toolAt(toolIndex);
    if (!t || !value || !x || !y || !std::isfinite(length))
        return kEngFailed;
    // Answers with the length left above the stock, margin not taken off: length 50 and clearance
    // 12 give 38. The first candidate with the holder's number is used.
    for (const HolderCandidate& c : t->candidates)
        if (c.holder == holder) {
            *value = length - c.clearance;
            *x = c.nearRadial;
            *y = c.clearance;
            return 0;
        }
    return kEngFailed;
}

long guiGetOptHolderReportItem(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    for (int k = 0; k < kOptHolderReportItems; ++k) {
        std::wcsncpy(block->texts[k], kItemNames[k], kGuiTextChars - 1);
        block->ints[k] = s().itemOrder[k];
        block->flags[k] = 1;
    }
    block->leadInts[0] = kOptHolderReportItems;
    return 0;
}

long guiSetOptHolderReportItem(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    // Kept within -1 and the last item's index, the range the file reader accepts, so a saved
    // order can be loaded again.
    for (int k = 0; k < kOptHolderReportItems; ++k)
        s().itemOrder[k] = block->ints[k] >= 0 ? std::min(block->ints[k], kOptHolderReportItems - 1) : -1;
    return 0;
}

long guiSetOptHolderReportInfo(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    // Any nonzero flag is stored as 1.
    for (int k = 0; k < 5; ++k)
        s().reportFlags[k] = block->flags[k] ? 1 : 0;
    s().reportBest = std::max(block->ints[0], 0);
    // The holders start at the second integer, as the first holds reportBest.
    for (int k = 0; k < 3; ++k)
        s().reportHolders[k] = block->ints[k + 1];
    return 0;
}

void guiSetOptHolderMarginZ(double margin)
{
    CEngineLockGuard lock;
    // A negative or non-finite margin counts as none, so no required length falls below its
    // clearance.
    s().marginZ = std::isfinite(margin) && margin > 0 ? margin : 0.0;
    // The stored lengths still contain the old margin until this runs.
    optRefreshHolderCheck();
}

namespace {
// Guards the three-entry preview arrays; the setters ignore any other level.
bool level(long l) { return l >= 0 && l < 3; }
} // namespace

void guiSetPreviewOptHolder(long l, long holder)
{
    CEngineLockGuard lock;
    if (level(l))
        s().previewHolder[l] = static_cast<int32_t>(holder);
}

void guiSetPreviewOptUnderneck(long l, double length)
{
    CEngineLockGuard lock;
    if (level(l))
        s().previewUnderneck[l] = length;
}

void guiSetPreviewOptHolderNearPoint(long l, double x, double y)
{
    CEngineLockGuard lock;
    if (level(l)) {
        s().previewNear[l][0] = x;
        s().previewNear[l][1] = y;
    }
}

void guiSetPreviewOptHolderSafe(long toolIndex)
{
    CEngineLockGuard lock;
    // An index outside the tool list clears the choice to -1.
    s().previewSafe = toolAt(toolIndex) ? static_cast<int32_t>(toolIndex) : -1;
}

void guiSetPreviewOptHolderTool(long tool)
{
    CEngineLockGuard lock;
    s().previewTool = static_cast<int32_t>(tool);
}

void guiSetPreviewOptHolderUsed(long holder)
{
    CEngineLockGuard lock;
    s().previewUsed = static_cast<int32_t>(holder);
}

void guiSetPreviewOptShowUsed(int16_t on)
{
    CEngineLockGuard lock;
    s().showUsed = on ? 1 : 0;
}

void guiSetPreviewOptShowNear(int16_t on)
{
    CEngineLockGuard lock;
    s().showNear = on ? 1 : 0;
}

long guiFileOpenHop(const wchar_t* path)
{
    CEngineLockGuard lock;
    std::wstring text;
    CTxFile file(kHolderCodePage);
    // A null or empty path fails here and is reported like a bad file.
    bool good = path && *path && file.OpenIfExists(path);
    if (good) {
        std::wstring line;
        // Each line gets its line feed back, which is where the parser splits.
        while (file.ReadLine(line))
            text += line + L"\n";
        // Reading normally stops at the end of the file, so only the bad bit marks a real read
        // error.
        good = !file.m_stream.bad();
        file.Close();
    }
    OptHolderState read;
    // The present results are replaced only after a full parse; on failure they stay as they are.
    if (!good || !optHolderParse(text, &read)) {
        msgReport(kMsgHolderFileBad, 0, kHolderLocation, 0, path ? path : L"");
        return kMsgHolderFileBad;
    }
    // what the user chose for the report stays; the file brings the results
    read.reportBest = s().reportBest;
    std::copy(std::begin(s().reportFlags), std::end(s().reportFlags), read.reportFlags);
    std::copy(std::begin(s().reportHolders), std::end(s().reportHolders), read.reportHolders);
    // Tools, margin and item order now come from the file, and the report choices were copied over
    // just before.
    s() = std::move(read);
    return 0;
}

long guiBatchSetSaveHOpt(const wchar_t* path)
{
    // Held across building and saving, since neither takes the lock itself. When nothing has been
    // measured the file still lists the magazine's tools and holders.
    CEngineLockGuard lock;
    // the lengths were taken as the run went, against the stock of each step's time
    if (!s().prepared)
        optHolderPrepare();
    return optHolderSaveFile(path);
}
