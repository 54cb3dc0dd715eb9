// The base of the project sections: registered keys, the section's item lines and the typed
// exchange between lines and members.
#include "project/prj_serializer.h"

#include "foundation/shell_status.h"
#include "plat_text.h"
#include "tx_file_path.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>

namespace {

constexpr const wchar_t* kOn = L"ON";
constexpr const wchar_t* kOff = L"OFF";

// The values a filtered save leaves out, by form.
const TxPrjValues kDefaultInteger{L"0"};
// The defaults are compared with the finished line text, not with the number, so each must match
// what the exchange writes for it: a zero double has to come out as 0.000000 to be left out.
const TxPrjValues kDefaultDouble{L"0.000000"};
const TxPrjValues kDefaultText{L""};
const TxPrjValues kDefaultSwitch{kOff};
const TxPrjValues kDefaultPoint{L"0.000000", L"0.000000", L"0.000000"};
// An empty path is written by PathToFile as a bare pair of double quotes, so that pair, not an
// empty field, is the default of a path.
const TxPrjValues kDefaultPath{L"\"\""};

// Both slash kinds count, and so does a colon as second character: "/a", "\\a" and "D:a" are
// absolute, while "a/b" and "../a" are joined to the project folder on load.
bool isAbsolutePath(const std::wstring& path)
{
    if (!path.empty() && (path[0] == L'/' || path[0] == L'\\'))
        return true;
    // A drive letter: a path written on another system, used as it stands.
    return path.size() >= 2 && path[1] == L':';
}

// The match is exact and case-sensitive: "ON" loads as 1, and "on", "1" or an empty field loads as
// 0. On save, any value other than zero becomes ON.
template <typename Int>
void exchangeSwitchText(bool loading, std::wstring& text, Int& value)
{
    if (loading)
        value = text == kOn ? 1 : 0;
    else
        text = value ? kOn : kOff;
}

} // namespace

CTxPrjSerializer::CTxPrjSerializer() = default;
CTxPrjSerializer::~CTxPrjSerializer() = default;

int32_t CTxPrjSerializer::GetItemCount(int32_t) { return 0; }
// This and the next two queries fail until a section overrides them, so a caller must check the
// result before it uses the output.
long CTxPrjSerializer::ApplyAfterLoad() { return kShellFailed; }
long CTxPrjSerializer::GetText(int32_t, int32_t, std::wstring*) { return kShellFailed; }
long CTxPrjSerializer::GetData(int32_t, void*) { return kShellFailed; }
// Here 0 means success, unlike the result of ExchangeItem, where 0 drops the line. A section
// without its own handler accepts its untargeted items unchanged.
long CTxPrjSerializer::WriteItem(int32_t) { return 0; }
long CTxPrjSerializer::ReadItem(int32_t) { return 0; }
bool CTxPrjSerializer::IsWriteItem(int32_t) { return true; }
bool CTxPrjSerializer::IsReadItem(int32_t) { return true; }
void CTxPrjSerializer::OnItemWritten(int32_t, long) {}
void CTxPrjSerializer::OnItemRead(int32_t, long) {}

// Starts the section afresh for one load or save. Items, keys and targets of the previous run are
// cleared before RegisterItems, which would otherwise append a second set of commands. Direction
// and base folder are set first, so RegisterItems can rely on them.
void CTxPrjSerializer::Init(const std::wstring& projectPath, bool loading, bool relativePath)
{
    CTxFilePath path;
    path.SetPath(projectPath.c_str());
    m_strBaseFolder = path.GetPath().empty() ? std::wstring() : path.GetDirectory();
    m_bLoading = loading;
    m_bRelativePath = relativePath;
    m_strErrorText.clear();
    ClearItems();
    m_commands.clear();
    m_targets.clear();
    RegisterItems();
}

// A negative parentIndex appends a top-level item and returns its index in m_items. Otherwise the
// values become a sub item of that parent, and the result is an index within the parent's own
// list. A parent out of range or already dropped gives kShellNoIndex. A null values pointer makes
// an item without fields.
int CTxPrjSerializer::AddItem(int32_t id, const TxPrjValues* values, int parentIndex)
{
    if (parentIndex >= static_cast<int>(m_items.size()))
        return kShellNoIndex;
    if (parentIndex < 0) {
        auto item = std::make_unique<PrjItem>();
        item->id = id;
        if (values)
            item->values = *values;
        m_items.push_back(std::move(item));
        return static_cast<int>(m_items.size()) - 1;
    }
    PrjItem* parent = m_items[static_cast<size_t>(parentIndex)].get();
    if (!parent)
        return kShellNoIndex;
    auto sub = std::make_unique<ItemInfo>();
    sub->id = id;
    if (values)
        sub->values = *values;
    parent->subItems.push_back(std::move(sub));
    return static_cast<int>(parent->subItems.size()) - 1;
}

// Start with a cursor of -1 and pass it back unchanged. Dropped items leave null slots, which are
// skipped: with slot 1 empty, the cursor goes 0, 2. At the end it returns to -1, so a call after a
// false result starts over from the first item.
bool CTxPrjSerializer::NextItem(int* cursor, int32_t* id, TxPrjValues* values) const
{
    for (size_t at = static_cast<size_t>(std::max(*cursor + 1, 0)); at < m_items.size(); ++at) {
        if (const PrjItem* item = m_items[at].get()) {
            *cursor = static_cast<int>(at);
            if (id)
                *id = item->id;
            if (values)
                *values = item->values;
            return true;
        }
    }
    *cursor = -1;
    return false;
}

const CTxPrjSerializer::PrjItem* CTxPrjSerializer::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CTxPrjSerializer::ClearItems()
{
    m_items.clear();
    m_nCurItem = -1;
    m_nCurSubItem = -1;
}

// The returned index is the handle for SetCommandAttributes. It counts commands, not items, and
// stays valid until Init clears the list.
int CTxPrjSerializer::AddCommand(const wchar_t* key, int32_t id)
{
    TxPrjCommandIF command;
    command.key = key;
    command.id = id;
    m_commands.push_back(command);
    return static_cast<int>(m_commands.size()) - 1;
}

void CTxPrjSerializer::SetCommandAttributes(int index, int32_t fromLevel, int32_t toLevel, int32_t repeated, int32_t parentId, int32_t loadOnly)
{
    if (index < 0 || index >= static_cast<int>(m_commands.size()))
        return;
    TxPrjCommandIF& command = m_commands[static_cast<size_t>(index)];
    command.fromLevel = fromLevel;
    command.toLevel = toLevel;
    command.repeated = repeated;
    command.parentId = parentId;
    command.loadOnly = loadOnly;
}

// The target holds a raw pointer, so the member must stay in place as long as the registration.
// Targets are keyed by id: registering an id again replaces its target but adds another command,
// so two keys with one id end up at the later member.
int CTxPrjSerializer::RegisterLong(const wchar_t* key, int32_t id, int32_t* member, int32_t saveRule)
{
    m_targets[id] = TargetInfo{member, kPrjTargetLong, kPrjFormatPlain, saveRule, 0, 0};
    return AddCommand(key, id);
}

int CTxPrjSerializer::RegisterDouble(const wchar_t* key, int32_t id, double* member, int32_t saveRule)
{
    m_targets[id] = TargetInfo{member, kPrjTargetDouble, kPrjFormatPlain, saveRule, 0, 0};
    return AddCommand(key, id);
}

// A switch is registered with kPrjSaveAlways, so a filtered save writes its OFF as well.
int CTxPrjSerializer::RegisterOnOff(const wchar_t* key, int32_t id, uint16_t* member)
{
    m_targets[id] = TargetInfo{member, kPrjTargetWord, kPrjFormatOnOff, kPrjSaveAlways, 0, 0};
    return AddCommand(key, id);
}

// An empty path equals the path default, so a filtered save leaves its line out.
int CTxPrjSerializer::RegisterPath(const wchar_t* key, int32_t id, std::wstring* member)
{
    m_targets[id] = TargetInfo{member, kPrjTargetString, kPrjFormatPath, kPrjSaveUnlessDefault, 0, 0};
    return AddCommand(key, id);
}

// The line that the exchange helpers work on: the sub item when one is selected, otherwise the
// top-level item. It is null outside a running exchange and for a dropped line, so callers must
// test it.
CTxPrjSerializer::ItemInfo* CTxPrjSerializer::CurrentLine() const
{
    if (m_nCurItem < 0 || m_nCurItem >= static_cast<int>(m_items.size()))
        return nullptr;
    PrjItem* item = m_items[static_cast<size_t>(m_nCurItem)].get();
    if (!item || m_nCurSubItem < 0)
        return item;
    if (m_nCurSubItem >= static_cast<int>(item->subItems.size()))
        return nullptr;
    return item->subItems[static_cast<size_t>(m_nCurSubItem)].get();
}

int CTxPrjSerializer::GetValueCount() const
{
    const ItemInfo* line = CurrentLine();
    return line ? static_cast<int>(line->values.size()) : 0;
}

// Keeps the first non-empty message; an empty one marks the failure and leaves room for a later
// text. The non-zero m_nResult is what ends the loop in Exchange and prevents SetToEngine.
void CTxPrjSerializer::FailLine(const std::wstring& message)
{
    m_nResult = kShellFailed;
    if (m_strErrorText.empty())
        m_strErrorText = message;
}

// On load a missing column fails the line, so a reader of optional columns has to ask
// GetValueCount first. On save the line grows as needed: asking for column 2 of an empty line
// makes three fields, the first two blank. That growth can move the fields, so do not keep the
// pointer across another call.
std::wstring* CTxPrjSerializer::Column(int column)
{
    ItemInfo* line = CurrentLine();
    if (!line || column < 0) {
        FailLine({});
        return nullptr;
    }
    const size_t at = static_cast<size_t>(column);
    if (at >= line->values.size()) {
        if (m_bLoading) {
            FailLine({});
            return nullptr;
        }
        line->values.resize(at + 1);
    }
    return &line->values[at];
}

void CTxPrjSerializer::ExchangeLong(int column, int32_t& value)
{
    std::wstring* text = Column(column);
    if (!text)
        return;
    if (m_bLoading)
        value = PrjParseLong(*text);
    else
        *text = std::to_wstring(value);
}

// A text with a blank is written in quotes, so that it comes back as one value.
void CTxPrjSerializer::ExchangeString(int column, std::wstring& text)
{
    std::wstring* field = Column(column);
    if (!field)
        return;
    if (m_bLoading)
        text = PrjStripQuotes(*field);
    else
        *field = text.find_first_of(L" \t") == std::wstring::npos ? text : L"\"" + text + L"\"";
}

void CTxPrjSerializer::ExchangeUnsigned(int column, unsigned& value)
{
    std::wstring* text = Column(column);
    if (!text)
        return;
    if (m_bLoading)
        value = static_cast<unsigned>(PrjParseLong(*text));
    else
        *text = std::to_wstring(value);
}

// The detour through a wider variable lets one helper serve the smaller types. It starts with the
// current value, so a save, or a load whose column is missing, puts the same value back.
void CTxPrjSerializer::ExchangeWord(uint16_t& value)
{
    unsigned wide = value;
    ExchangeUnsigned(0, wide);
    value = static_cast<uint16_t>(wide);
}

void CTxPrjSerializer::ExchangeByte(int column, uint8_t& value)
{
    unsigned wide = value;
    ExchangeUnsigned(column, wide);
    value = static_cast<uint8_t>(wide);
}

void CTxPrjSerializer::ExchangeOnOff(uint16_t& value)
{
    if (std::wstring* text = Column(0))
        exchangeSwitchText(m_bLoading, *text, value);
}

// Changes just the bits in mask, so several switches can share one word: with bits 5 and mask 4,
// OFF gives 1 and ON leaves 5.
void CTxPrjSerializer::ExchangeSwitch(int column, uint32_t& bits, uint32_t mask)
{
    std::wstring* text = Column(column);
    if (!text)
        return;
    if (!m_bLoading)
        *text = (bits & mask) ? kOn : kOff;
    else if (*text == kOn)
        bits |= mask;
    else
        bits &= ~mask;
}

// Capacity counts characters including the terminator. The path form uses column 0 whatever column
// is passed.
void CTxPrjSerializer::ExchangeBuffer(int column, wchar_t* buffer, int capacity, bool path)
{
    if (!buffer || capacity <= 0) {
        FailLine({});
        return;
    }
    // The length is bounded by capacity, so a buffer that is full and has no terminator is not
    // read past its end.
    std::wstring text = m_bLoading ? std::wstring() : std::wstring(buffer, wcsnlen(buffer, static_cast<size_t>(capacity)));
    if (path)
        ExchangePath(text);
    else
        ExchangeString(column, text);
    // After a failure the buffer keeps its old content; the local text may be empty or incomplete.
    if (!m_bLoading || m_nResult != 0)
        return;
    if (path && text.size() >= static_cast<size_t>(capacity)) {
        // A cut path would name another file: refuse it whole.
        FailLine(L"path too long: " + text);
        return;
    }
    // Plain text is cut to fit: capacity 4 and "abcdef" store "abc" and the terminator. Paths that
    // reach this point fit whole.
    const size_t copied = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::wmemcpy(buffer, text.data(), copied);
    buffer[copied] = L'\0';
}

void CTxPrjSerializer::ExchangeText(int column, wchar_t* buffer, int capacity)
{
    ExchangeBuffer(column, buffer, capacity, false);
}

void CTxPrjSerializer::ExchangePathBuffer(wchar_t* buffer, int capacity)
{
    ExchangeBuffer(0, buffer, capacity, true);
}

// The folder and the text are joined without a separator, so m_strBaseFolder must end with one.
// With "/jobs/part/", the text "..\\lib\\a.nc" becomes "/jobs/lib/a.nc"; backslashes are turned
// first because normalising on a POSIX system treats them as ordinary characters.
std::wstring CTxPrjSerializer::PathFromFile(const std::wstring& text) const
{
    if (text.empty() || isAbsolutePath(text))
        return text;
    std::wstring relative = text;
    std::replace(relative.begin(), relative.end(), L'\\', L'/');
    // Only joined and normalised: the text is never used as a format or a command.
    return platFromUtf8(std::filesystem::path(platToUtf8(m_strBaseFolder + relative)).lexically_normal().string());
}

// A path is made relative only if it starts with '/' and a base folder is known. Others, such as
// "D:\\a.nc", are written as they stand, which PathFromFile also returns unchanged.
std::wstring CTxPrjSerializer::PathToFile(const std::wstring& path) const
{
    if (!m_bRelativePath || path.empty() || path[0] != L'/' || m_strBaseFolder.empty())
        return L"\"" + path + L"\"";
    return L"\"" + CTxFilePath().GetRelativePath(m_strBaseFolder.c_str(), path.c_str()) + L"\"";
}

void CTxPrjSerializer::ExchangePath(std::wstring& path)
{
    std::wstring* text = Column(0);
    if (!text)
        return;
    // A path is written in double quotes and the format has no escape for one inside it:
    // such a path could not be read back, so it is refused both ways.
    const std::wstring& checked = m_bLoading ? *text : path;
    // On load the field must arrive without its enclosing quotes, since any quote left in it is
    // refused here. On save the check runs before PathToFile adds them.
    if (checked.find(L'"') != std::wstring::npos) {
        FailLine(L"path with a double quote: " + checked);
        return;
    }
    if (m_bLoading)
        path = PathFromFile(*text);
    else
        *text = PathToFile(path);
}

// Non-zero digits are stored on the line and stay in force for its later columns; 0 keeps the
// line's setting, which is how ExchangePoint passes its three axes. Without a current line Column
// returns null, so line is not used below.
void CTxPrjSerializer::ExchangeDouble(int column, double& value, int digits)
{
    ItemInfo* line = CurrentLine();
    if (line && digits != 0)
        line->digits = digits;
    std::wstring* text = Column(column);
    if (!text)
        return;
    if (m_bLoading)
        value = PrjParseDouble(*text);
    else
        *text = PrjFormatDouble(value, line->digits);
}

// The ordinary exchange runs first, and then on load the same field is read again by the strict
// parser, whose refusal fails the line.
void CTxPrjSerializer::ExchangeStrictDouble(int column, double& value, int digits)
{
    ExchangeDouble(column, value, digits);
    if (!m_bLoading || m_nResult != 0)
        return;
    if (const std::wstring* text = Column(column); text && !PrjReadDouble(*text, &value))
        FailLine(L"not a number a double can hold: " + *text);
}

void CTxPrjSerializer::ExchangePoint(int column, double (&point)[3])
{
    for (int axis = 0; axis < 3 && m_nResult == 0; ++axis)
        ExchangeDouble(column + axis, point[axis], 0);
}

// Returns 1 to keep the line and 0 to have Exchange drop it; errors go through m_nResult instead.
// The member is a void pointer, so each cast relies on the target type matching the member's real
// type.
long CTxPrjSerializer::ExchangeItem(int32_t id, const TargetInfo& target, bool filter)
{
    if (!target.member)
        return 0;
    void* member = target.member;
    switch (target.type) {
    case kPrjTargetLong:
        if (target.format == kPrjFormatOnOff) {
            if (std::wstring* text = Column(0))
                exchangeSwitchText(m_bLoading, *text, *static_cast<int32_t*>(member));
        } else if (target.format == kPrjFormatFlag) {
            ExchangeSwitch(0, *static_cast<uint32_t*>(member), target.mask);
        } else {
            ExchangeLong(0, *static_cast<int32_t*>(member));
        }
        break;
    case kPrjTargetDouble:
        ExchangeDouble(0, *static_cast<double*>(member), 0);
        break;
    case kPrjTargetLongPlain:
        ExchangeLong(0, *static_cast<int32_t*>(member));
        break;
    case kPrjTargetString:
        if (target.format == kPrjFormatPath)
            ExchangePath(*static_cast<std::wstring*>(member));
        else
            ExchangeString(0, *static_cast<std::wstring*>(member));
        break;
    case kPrjTargetWord:
        if (target.format == kPrjFormatOnOff)
            ExchangeOnOff(*static_cast<uint16_t*>(member));
        else
            ExchangeWord(*static_cast<uint16_t*>(member));
        break;
    case kPrjTargetByte:
        if (target.format == kPrjFormatOnOff) {
            if (std::wstring* text = Column(0))
                exchangeSwitchText(m_bLoading, *text, *static_cast<uint8_t*>(member));
        } else {
            ExchangeByte(0, *static_cast<uint8_t*>(member));
        }
        break;
    case kPrjTargetPoint:
        ExchangePoint(0, *static_cast<double(*)[3]>(member));
        break;
    case kPrjTargetBuffer:
        ExchangeBuffer(0, static_cast<wchar_t*>(member), target.length, target.format == kPrjFormatPath);
        break;
    default:
        break;
    }
    // The filter drops lines on a save only. The text has been written by now, which
    // DiffersFromDefault needs for its comparison.
    if (m_bLoading || !filter)
        return 1;
    if (target.saveRule == kPrjSaveUnlessDefault)
        return DiffersFromDefault(target) ? 1 : 0;
    if (target.saveRule == kPrjSaveAskSection)
        return IsWriteItem(id) ? 1 : 0;
    return 1;
}

bool CTxPrjSerializer::DiffersFromDefault(const TargetInfo& target) const
{
    const ItemInfo* line = CurrentLine();
    if (!line || target.type < kPrjTargetLong || target.type > kPrjTargetBuffer)
        return true;
    // The format is tested before the type: a switch kept in a word compares with OFF rather than
    // 0, and a path kept in a buffer with the quoted empty path rather than empty text.
    const TxPrjValues* defaults = &kDefaultInteger;
    if (target.format == kPrjFormatOnOff)
        defaults = &kDefaultSwitch;
    else if (target.format == kPrjFormatPath)
        defaults = &kDefaultPath;
    else if (target.type == kPrjTargetDouble)
        defaults = &kDefaultDouble;
    else if (target.type == kPrjTargetString || target.type == kPrjTargetBuffer)
        defaults = &kDefaultText;
    else if (target.type == kPrjTargetPoint)
        defaults = &kDefaultPoint;
    return line->values != *defaults;
}

// Runs after the parent's own handler, and the size is read anew on each pass, so sub items that
// WriteItem adds to the parent are visited too. The slot reference is not used after the handler,
// because such an addition may move the list.
void CTxPrjSerializer::ExchangeSubItems(PrjItem& item, bool filter)
{
    int32_t lastSubId = -1;
    for (size_t at = 0; at < item.subItems.size(); ++at) {
        std::unique_ptr<ItemInfo>& sub = item.subItems[at];
        if (!sub)
            continue;
        m_nCurSubItem = static_cast<int>(at);
        // Counts neighbours with equal ids, so handlers can tell repeated lines apart: ids 7, 7,
        // 9, 7 give 0, 1, 0, 0. Lines skipped or dropped below have already been counted.
        m_nSubItemRepeat = sub->id == lastSubId ? m_nSubItemRepeat + 1 : 0;
        lastSubId = sub->id;
        if (m_bLoading && sub->values.empty())
            continue;
        const int32_t id = sub->id;
        const bool keep = !filter || (m_bLoading ? IsReadItem(id) : IsWriteItem(id));
        if (!keep) {
            sub.reset();
        } else {
            const long result = m_bLoading ? ReadItem(id) : WriteItem(id);
            if (result != 0)
                m_nResult = result;
        }
        m_bLoading ? OnItemRead(id, keep) : OnItemWritten(id, keep);
    }
    m_nCurSubItem = -1;
}

// Runs one direction for all items in their order and returns 0 or the failure. Items with a
// registered target are exchanged automatically; the others go to the section's ReadItem or
// WriteItem, followed by their sub items.
long CTxPrjSerializer::Exchange(bool filter)
{
    m_nResult = 0;
    // Called on a load too, before any line is read, so a member whose key is absent from the file
    // keeps what this call left in it.
    GetFromEngine();
    m_nCurItem = -1;
    m_nLastItemId = -1;
    for (int cursor = -1; m_nResult == 0 && NextItem(&cursor, nullptr, nullptr);) {
        PrjItem& item = *m_items[static_cast<size_t>(cursor)];
        const int32_t id = item.id;
        m_nCurItem = cursor;
        m_nCurSubItem = -1;
        m_nItemRepeat = id == m_nLastItemId ? m_nItemRepeat + 1 : 0;
        m_nLastItemId = id;
        if (m_bLoading && item.values.empty()) {
            OnItemRead(id, 0);
            continue;
        }
        if (const auto target = m_targets.find(id); target != m_targets.end()) {
            const TargetInfo info = target->second;
            const long result = ExchangeItem(id, info, filter);
            // Only the slot's content is released. Erasing the slot would shift the later indexes,
            // including the cursor of this loop.
            if (result == 0)
                m_items[static_cast<size_t>(cursor)].reset();
            m_bLoading ? OnItemRead(id, result) : OnItemWritten(id, result);
            continue;
        }
        const bool keep = !filter || (m_bLoading ? IsReadItem(id) : IsWriteItem(id));
        if (!keep) {
            m_items[static_cast<size_t>(cursor)].reset();
        } else if (const long result = m_bLoading ? ReadItem(id) : WriteItem(id); result != 0) {
            m_nResult = result;
        } else {
            ExchangeSubItems(item, filter);
        }
        m_bLoading ? OnItemRead(id, keep) : OnItemWritten(id, keep);
    }
    // With no current line, a column helper called from SetToEngine would fail instead of changing
    // the last item.
    m_nCurItem = -1;
    // The engine gets the members after every line has succeeded; a single failed line leaves this
    // step out.
    if (m_bLoading && m_nResult == 0)
        SetToEngine();
    return m_nResult;
}
