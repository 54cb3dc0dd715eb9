// The NC line cache: gap-array line records over the program store, edits and undo.
#include "ncpanes/nc_buffer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

#include "foundation/shell_status.h"
#include "gui_ncedit.h"
#include "nc_data.h"

namespace {

CNcBufferHost* g_host = nullptr;

// Busy-word bits under which the store may be read by a run or a job.
constexpr uint32_t kBusyEditBlocked = 0xFFFF0001;

constexpr int kMinGrowth = 10;
constexpr wchar_t kLineFeed = L'\n';

bool isWide(wchar_t c)
{
    const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_AMBIGUOUS || width == U_EA_FULLWIDTH || width == U_EA_WIDE;
}

// Colour entries of the NC editor's settings by word type: text, background.
struct WordColors {
    int32_t text, back;
};
WordColors colorsOf(CNcDataWordParser::NCDATA_WORDTYPE kind)
{
    switch (kind) {
    case CNcDataWordParser::kNumber: return {1, 0};
    case CNcDataWordParser::kComment: return {3, 3};
    case CNcDataWordParser::kFullWidth: return {2, 2};
    case CNcDataWordParser::kSpace: return {4, 0};
    default: return {0, 0};
    }
}
constexpr int32_t kLibraryLineBack = 7;

} // namespace

int TextCharColumns(wchar_t c, int column)
{
    if (c == L'\t')
        return 4 - column % 4;
    if (c == L'\n' || c == L'\r')
        return 1;
    return isWide(c) ? 2 : 1;
}

int TextColumnToIndex(const wchar_t* text, int length, int column)
{
    if (column <= 0)
        return 0;
    int begin = 0;
    for (int i = 0; i < length; ++i) {
        const int end = begin + TextCharColumns(text[i], begin);
        if (end >= column)
            return end - column >= column - begin ? i : i + 1;
        begin = end;
    }
    return length;
}

int TextIndexToColumn(const wchar_t* text, int length, int index)
{
    if (index <= 0 || index > length)
        return 0;
    int column = 0;
    for (int i = 0; i < index; ++i)
        column += TextCharColumns(text[i], column);
    return column;
}

// ---- edit hints -------------------------------------------------------------------------

void CNcContext::Adjust(int&, int&) const {}

void CNcInsert::Adjust(int& column, int& line) const
{
    if (line < m_startLine)
        return;
    if (line > m_startLine) {
        line += m_endLine - m_startLine;
        return;
    }
    if (column <= m_startColumn)
        return;
    line += m_endLine - m_startLine;
    column = m_endColumn + (column - m_startColumn);
}

void CNcDelete::Adjust(int& column, int& line) const
{
    if (line < m_startLine)
        return;
    if (line > m_endLine) {
        line -= m_endLine - m_startLine;
        return;
    }
    if (line == m_endLine && column >= m_endColumn) {
        column = m_startColumn + (column - m_endColumn);
        line = m_startLine;
        return;
    }
    if (line == m_startLine && column <= m_startColumn)
        return;
    column = m_startColumn;
    line = m_startLine;
}

// ---- records ----------------------------------------------------------------------------

std::wstring CNcBuffer::TXNCUNDODATA::Text() const
{
    if (flags & kNcUndoOwnsText)
        return owned ? std::wstring(owned.get()) : std::wstring();
    return single ? std::wstring(1, single) : std::wstring();
}

CNcBuffer::CNcBuffer() : m_store(&CNcDataManager::GetInstance()) {}

CNcBuffer::~CNcBuffer() = default;

void CNcBuffer::SetHost(CNcBufferHost* host) { g_host = host; }

bool CNcBuffer::EditRefused() const
{
    return m_library || (g_host && (g_host->GetUiBusyFlags() & kBusyEditBlocked));
}

void CNcBuffer::Notify(const CNcContext* hint, int code, int line)
{
    if (m_view)
        m_view->OnBufferChanged(hint, code, line);
}

CNcBuffer::NCLINEDATA& CNcBuffer::Record(int line)
{
    return m_lines[static_cast<size_t>(line < m_gapStart ? line : line + m_gapSize)];
}

const CNcBuffer::NCLINEDATA& CNcBuffer::Record(int line) const
{
    return m_lines[static_cast<size_t>(line < m_gapStart ? line : line + m_gapSize)];
}

const CNcBuffer::NCLINEDATA& CNcBuffer::GetLineData(int line) const
{
    static const NCLINEDATA none{};
    return line >= 0 && line < GetLineCount() ? Record(line) : none;
}

int CNcBuffer::GetLineFlags(int line) const { return GetLineData(line).flags; }

void CNcBuffer::ResetParsers()
{
    m_ncWords = std::make_unique<CNcDataNcWordParser>();
    m_words = std::make_unique<CNcDataWordParser>(1);
}

void CNcBuffer::Attach(int channel, int program)
{
    m_channel = channel;
    m_program = program;
    m_attached = 1;
    const int initial = m_growthStep >= kMinGrowth ? m_growthStep : kMinGrowth;
    m_lines.assign(static_cast<size_t>(initial), NCLINEDATA{});
    m_capacity = initial;
    m_gapStart = 0;
    m_gapSize = initial;
    ResetParsers();
    AppendRecord(NCLINEDATA{});
    RefreshLines(0, -1);
    Notify(nullptr, kNcChangeAll, -1);
}

void CNcBuffer::Detach()
{
    Clear();
    m_attached = 0;
    m_modified = 0;
    m_view = nullptr;
}

void CNcBuffer::Clear()
{
    m_gapStart = 0;
    m_gapSize = m_capacity;
    m_undo.clear();
    m_undo.shrink_to_fit();
}

CNcBuffer::NCLINEDATA CNcBuffer::BuildRecord(int line) const
{
    NCLINEDATA record;
    const CNcData* data = m_store->GetNcData(m_channel, m_program);
    if (!data)
        return record;
    int length = 0;
    const wchar_t* chars = m_store->GetLineChars(m_channel, m_program, line, length);
    if (!chars)
        length = 0;
    record.length = length;
    record.width = TextIndexToColumn(chars, length, length);
    if (m_store->IsBreakPoint(m_channel, m_program, line))
        record.flags |= kNcLineBreak;
    if (m_store->IsBookmark(m_channel, m_program, line))
        record.flags |= kNcLineBookmark;
    // the store's line queries are not const; the record reads only
    if (const_cast<CNcData*>(data)->IsMaclib(line))
        record.flags |= kNcLineMaclib;
    if (m_words && chars) {
        m_words->SetTarget(chars, length);
        record.words = static_cast<int32_t>(m_words->GetCount());
    }
    return record;
}

void CNcBuffer::Reload()
{
    Clear();
    m_library = m_store->IsMaclib(m_channel, m_program);
    const int n = m_store->GetLineCount(m_channel, m_program);
    if (n <= 0) {
        ResizeLineStore(1);
        if (m_gapSize == 0)
            ResizeLineStore(m_capacity);
        AppendRecord(NCLINEDATA{});
    } else {
        ResizeLineStore(n);
    }
    if (m_store->GetNcData(m_channel, m_program)) {
        if (n > 0)
            for (int i = 0; i < n; ++i)
                AppendRecord(BuildRecord(i));
        m_groupOpen = 0;
        m_newGroup = 0;
        m_undoPos = 0;
        m_savedUndoPos = 0;
        Notify(nullptr, kNcChangeAll, -1);
        m_execLine = -1;
        m_execGuard = 0;
        const int exec = StoreExecLine();
        if (exec >= 0)
            SetExecLine(exec);
    }
}

void CNcBuffer::RefreshLines(int first, int last)
{
    if (!m_store->GetNcData(m_channel, m_program))
        return;
    const int count = GetLineCount();
    if (last < 0 || last >= count)
        last = count - 1;
    first = std::max(first, 0);
    for (int line = first; line <= last; ++line)
        Record(line) = BuildRecord(line);
}

int CNcBuffer::StoreExecLine() const
{
    int file = -1, line = -1;
    if (!m_store->GetExecLine(m_channel, file, line) || file != m_program)
        return kShellNoIndex;
    return line;
}

// ---- line store -------------------------------------------------------------------------

void CNcBuffer::ResizeLineStore(int request)
{
    int target = m_growthStep > 0 ? request + m_growthStep : static_cast<int>(request * (1.0 + m_growthFactor));
    if (target - request < kMinGrowth)
        target = request + kMinGrowth;
    const int used = GetLineCount();
    if (target == m_capacity || used >= target)
        return;
    MoveGap(used);
    std::vector<NCLINEDATA> grown(static_cast<size_t>(target));
    std::copy_n(m_lines.begin(), used, grown.begin());
    m_lines.swap(grown);
    m_gapSize += target - m_capacity;
    m_capacity = target;
}

void CNcBuffer::MoveGap(int index)
{
    if (index == m_gapStart)
        return;
    auto base = m_lines.begin();
    if (index < m_gapStart) {
        // records index .. gapStart-1 move behind the gap
        std::move_backward(base + index, base + m_gapStart, base + m_gapStart + m_gapSize);
    } else {
        // records behind the gap up to index move in front of it
        std::move(base + m_gapStart + m_gapSize, base + index + m_gapSize, base + m_gapStart);
    }
    m_gapStart = index;
}

void CNcBuffer::InsertRecords(int index, int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_gapSize == 0)
            ResizeLineStore(m_capacity);
        MoveGap(index + i);
        m_lines[static_cast<size_t>(m_gapStart)] = NCLINEDATA{};
        ++m_gapStart;
        --m_gapSize;
    }
}

void CNcBuffer::AppendRecord(const NCLINEDATA& record)
{
    const int at = GetLineCount();
    InsertRecords(at, 1);
    Record(at) = record;
}

void CNcBuffer::RemoveLineRecords(int index, int count)
{
    if (count <= 0)
        return;
    // with the gap inside or at either end of the range, the range's records join it
    if (m_gapStart < index || m_gapStart > index + count)
        MoveGap(index);
    m_gapStart = index;
    m_gapSize += count;
}

// ---- queries ----------------------------------------------------------------------------

std::wstring CNcBuffer::GetLine(int line) const
{
    std::wstring text;
    m_store->GetLine(m_channel, m_program, line, text);
    return text;
}

int CNcBuffer::ColumnToIndex(int line, int column) const
{
    const std::wstring text = GetLine(line);
    return TextColumnToIndex(text.c_str(), static_cast<int>(text.size()), column);
}

int CNcBuffer::IndexToColumn(int line, int index) const
{
    const std::wstring text = GetLine(line);
    return TextIndexToColumn(text.c_str(), static_cast<int>(text.size()), index);
}

void CNcBuffer::GetText(int startLine, int startColumn, int endLine, int endColumn, std::wstring& out) const
{
    out.clear();
    const std::wstring first = GetLine(startLine);
    const size_t from = static_cast<size_t>(TextColumnToIndex(first.c_str(), static_cast<int>(first.size()), startColumn));
    if (startLine == endLine) {
        const size_t to = static_cast<size_t>(TextColumnToIndex(first.c_str(), static_cast<int>(first.size()), endColumn));
        if (to > from)
            out = first.substr(from, to - from);
        return;
    }
    out = first.substr(std::min(from, first.size()));
    out += kLineFeed;
    for (int line = startLine + 1; line < endLine; ++line) {
        out += GetLine(line);
        out += kLineFeed;
    }
    const std::wstring last = GetLine(endLine);
    const size_t to = static_cast<size_t>(TextColumnToIndex(last.c_str(), static_cast<int>(last.size()), endColumn));
    out += last.substr(0, to);
}

int CNcBuffer::WordStartAt(int line, int index, int parseOption)
{
    if (index < 0)
        return 0;
    const std::wstring text = GetLine(line);
    const int length = static_cast<int>(text.size());
    if (!m_ncWords)
        return std::min(index, std::max(length - 1, 0));
    m_ncWords->SetTarget(text.c_str(), length, parseOption);
    long start = 0, next = 0;
    int found = 0;
    while (start < length && start <= index) {
        found = static_cast<int>(start);
        if (!m_ncWords->GetNextWordStartPos(start, next) || next <= start)
            break;
        start = next;
    }
    return found;
}

int CNcBuffer::NextWordStart(int line, int index, int parseOption)
{
    if (!m_ncWords)
        return index + 1;
    const std::wstring text = GetLine(line);
    const int length = static_cast<int>(text.size());
    m_ncWords->SetTarget(text.c_str(), length, parseOption);
    long start = 0, next = 0;
    while (start < length) {
        if (!m_ncWords->GetNextWordStartPos(start, next) || next <= start)
            break;
        if (next > index)
            return static_cast<int>(std::min<long>(next, length));
        start = next;
    }
    return length;
}

bool CNcBuffer::GetColorRuns(int line, std::vector<ColorRun>& runs)
{
    runs.clear();
    if (!m_words)
        return false;
    const NCLINEDATA& record = GetLineData(line);
    runs.assign(static_cast<size_t>(std::max(record.words, 0)), ColorRun{});
    int length = 0;
    const wchar_t* chars = m_store->GetLineChars(m_channel, m_program, line, length);
    m_words->SetTarget(chars ? chars : L"", chars ? length : 0);
    for (size_t i = 0; i < runs.size(); ++i) {
        long start = 0, wordLength = 0;
        CNcDataWordParser::NCDATA_WORDTYPE kind = CNcDataWordParser::kLetter;
        if (!m_words->GetWord(static_cast<long>(i), start, wordLength, &kind))
            return false;
        const WordColors colors = colorsOf(kind);
        runs[i] = {static_cast<int32_t>(start), colors.text,
                   (record.flags & kNcLineMaclib) ? kLibraryLineBack : colors.back};
    }
    return true;
}

// ---- editing ----------------------------------------------------------------------------

void CNcBuffer::ApplyStoreExecLine(int first, int last)
{
    if (m_execLine < first || m_execLine > last)
        return;
    const int exec = StoreExecLine();
    if (exec >= 0)
        SetExecLine(exec);
}

bool CNcBuffer::InsertText(int line, int column, const std::wstring& text, int& endLine, int& endColumn)
{
    if (EditRefused() || line < 0 || line >= GetLineCount() || (Record(line).flags & kNcLineMaclib))
        return false;
    const std::wstring before = GetLine(line);
    const int index = TextColumnToIndex(before.c_str(), static_cast<int>(before.size()), column);
    const int added = m_store->InsertText(m_channel, m_program, line, index, text);
    endLine = line + added;
    const size_t lastFeed = text.rfind(kLineFeed);
    const int endIndex = added > 0 ? static_cast<int>(text.size() - lastFeed - 1) : index + static_cast<int>(text.size());
    endColumn = IndexToColumn(endLine, endIndex);
    InsertRecords(line, added);
    RefreshLines(line, endLine);
    const CNcInsert hint(column, line, endColumn, endLine);
    Notify(&hint, added > 0 ? kNcChangeLines : kNcChangeInLine, line);
    ApplyStoreExecLine(line, endLine);
    m_modified = 1;
    return true;
}

bool CNcBuffer::DeleteText(int startLine, int startColumn, int endLine, int endColumn)
{
    const int count = GetLineCount();
    if (EditRefused() || startLine < 0 || endLine >= count || endLine < startLine ||
        (Record(startLine).flags & kNcLineMaclib) || (Record(endLine).flags & kNcLineMaclib))
        return false;
    const int startIndex = ColumnToIndex(startLine, startColumn);
    const int endIndex = ColumnToIndex(endLine, endColumn);
    const int removed = m_store->DeleteText(m_channel, m_program, startLine, startIndex, endLine, endIndex);
    int code = kNcChangeInLine;
    if (removed > 0) {
        RemoveLineRecords(startColumn != 0 ? startLine + 1 : startLine, removed);
        code = kNcChangeLines;
    }
    RefreshLines(startLine, startLine);
    const CNcDelete hint(startColumn, startLine, endColumn, endLine);
    Notify(&hint, code, startLine);
    ApplyStoreExecLine(startLine, endLine);
    m_modified = 1;
    return true;
}

bool CNcBuffer::InsertTextUndo(int line, int column, const std::wstring& text, int& endLine, int& endColumn,
                               int editKind, bool notify)
{
    if (!InsertText(line, column, text, endLine, endColumn))
        return false;
    const bool opened = !m_groupOpen;
    if (opened)
        OpenNewGroup();
    AddUndoRecord(true, column, line, endColumn, endLine, text, editKind);
    if (opened)
        EndUndoGroup(notify);
    return true;
}

bool CNcBuffer::DeleteTextUndo(int startLine, int startColumn, int endLine, int endColumn, int editKind)
{
    std::wstring taken;
    GetText(startLine, startColumn, endLine, endColumn, taken);
    if (!DeleteText(startLine, startColumn, endLine, endColumn))
        return false;
    const bool opened = !m_groupOpen;
    if (opened)
        OpenNewGroup();
    AddUndoRecord(false, startColumn, startLine, endColumn, endLine, taken, editKind);
    if (opened)
        EndUndoGroup(true);
    return true;
}

void CNcBuffer::BeginUndoGroup(bool continueGroup)
{
    m_groupOpen = 1;
    m_newGroup = continueGroup && m_undoPos > 0 ? 0 : 1;
}

void CNcBuffer::EndUndoGroup(bool notify)
{
    if (notify && m_undoPos > 0) {
        m_newGroup = 1;
        if (m_view) {
            const TXNCUNDODATA& last = m_undo[static_cast<size_t>(m_undoPos - 1)];
            m_view->OnUndoGroupEnd(last.editKind, last.Text());
        }
    }
    m_groupOpen = 0;
}

void CNcBuffer::AddUndoRecord(bool insertion, int startColumn, int startLine, int endColumn, int endLine,
                              const std::wstring& text, int editKind)
{
    m_undo.resize(static_cast<size_t>(m_undoPos));
    if (m_undo.size() >= static_cast<size_t>(kNcUndoLimit)) {
        const auto next = std::find_if(m_undo.begin() + 1, m_undo.end(), [](const TXNCUNDODATA& r) { return r.StartsGroup(); });
        // The saved position moves with the list: once the state that was loaded has gone
        // from the list, no undo position is that state and the program stays modified.
        m_savedUndoPos -= static_cast<int>(next - m_undo.begin());
        m_undo.erase(m_undo.begin(), next);
    }
    TXNCUNDODATA record;
    record.startColumn = startColumn;
    record.startLine = startLine;
    record.endColumn = endColumn;
    record.endLine = endLine;
    record.editKind = editKind;
    record.flags = insertion ? kNcUndoInsert : 0;
    if (m_newGroup) {
        record.flags |= kNcUndoGroupStart;
        m_newGroup = 0;
    }
    if (text.size() == 1) {
        record.single = text[0];
    } else if (text.size() > 1) {
        record.owned = std::make_unique<wchar_t[]>(text.size() + 1);
        std::wmemcpy(record.owned.get(), text.c_str(), text.size() + 1);
        record.flags |= kNcUndoOwnsText;
    }
    m_undo.push_back(std::move(record));
    m_undoPos = static_cast<int>(m_undo.size());
}

bool CNcBuffer::Undo(int& caretColumn, int& caretLine)
{
    if (m_undoPos <= 0)
        return false;
    while (m_undoPos > 0) {
        const TXNCUNDODATA& r = m_undo[static_cast<size_t>(--m_undoPos)];
        if (r.IsInsertion()) {
            DeleteText(r.startLine, r.startColumn, r.endLine, r.endColumn);
            caretColumn = r.startColumn;
            caretLine = r.startLine;
        } else {
            int endLine = 0, endColumn = 0;
            InsertText(r.startLine, r.startColumn, r.Text(), endLine, endColumn);
            caretColumn = endColumn;
            caretLine = endLine;
        }
        if (r.StartsGroup())
            break;
    }
    m_modified = m_undoPos != m_savedUndoPos;
    return true;
}

bool CNcBuffer::Redo(int& caretColumn, int& caretLine)
{
    const int size = static_cast<int>(m_undo.size());
    if (m_undoPos >= size)
        return false;
    do {
        const TXNCUNDODATA& r = m_undo[static_cast<size_t>(m_undoPos++)];
        if (r.IsInsertion()) {
            int endLine = 0, endColumn = 0;
            InsertText(r.startLine, r.startColumn, r.Text(), endLine, endColumn);
            caretColumn = endColumn;
            caretLine = endLine;
        } else {
            DeleteText(r.startLine, r.startColumn, r.endLine, r.endColumn);
            caretColumn = r.startColumn;
            caretLine = r.startLine;
        }
    } while (m_undoPos < size && !m_undo[static_cast<size_t>(m_undoPos)].StartsGroup());
    m_modified = m_undoPos != m_savedUndoPos;
    return true;
}

// ---- marks ------------------------------------------------------------------------------

void CNcBuffer::SetLineFlag(int line, int32_t mask, bool set)
{
    if (line < 0 || line >= GetLineCount())
        return;
    NCLINEDATA& record = Record(line);
    const int32_t flags = set ? (record.flags | mask) : (record.flags & ~mask);
    if (flags == record.flags)
        return;
    record.flags = flags;
    if (mask & kNcLineBreak)
        m_store->SetBreakPoint(m_channel, m_program, line, set ? 1 : 0);
    if (mask & kNcLineBookmark)
        m_store->SetBookmark(m_channel, m_program, line, set ? 1 : 0);
    Notify(nullptr, kNcChangeMarks, line);
}

void CNcBuffer::SetExecLine(int line)
{
    if (m_execGuard)
        return;
    m_execGuard = 1;
    if (m_execLine >= 0 && m_execLine < GetLineCount())
        SetLineFlag(m_execLine, kNcLineExec, false);
    m_execLine = line;
    if (line >= 0 && line < GetLineCount()) {
        NCLINEDATA& record = Record(line);
        if (!(record.flags & kNcLineExec)) {
            record.flags |= kNcLineExec;
            Notify(nullptr, kNcChangeMarks, line);
        }
        if (m_view) {
            m_view->ClearFindHighlight();
            const int top = std::max(0, line - m_view->GetHalfPageLines());
            if (top != m_view->GetTopLine())
                m_view->ScrollToLine(top, true);
        }
    }
    m_execGuard = 0;
}
