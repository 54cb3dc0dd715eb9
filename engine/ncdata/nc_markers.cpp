// Markers that follow lines and programs through edits, the bookmarks of each channel,
// the executing line and the break block number.
#include <algorithm>

#include "core/lookahead_queue.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "nc_data.h"
#include "ncdata/exec_start.h"
#include "ncdata/nc_channel.h"
#include "ncdata/nc_line_index.h"
#include "ncdata/nc_program_text.h"
#include "ncdata/nc_run_text.h"
#include "ncdata/nc_store_settings.h"

// ---- marker ----

CNcDataMarker::CNcDataMarker(CNcDataManager* owner) : m_owner(owner)
{
    // The manager keeps a bare pointer, so the destructor must take it out again. A marker without
    // an owner is not told about edits.
    if (m_owner)
        m_owner->AddMarker(this);
}

CNcDataMarker::~CNcDataMarker()
{
    if (m_owner)
        m_owner->RemoveMarker(this);
}

void CNcDataMarker::Set(int ch, int f, int l, const std::wstring& t)
{
    channel = ch;
    file = f;
    line = l;
    text = t;
}

// Copies the place and text only; each marker keeps its own owner and registration.
void CNcDataMarker::CopyFrom(const CNcDataMarker& o) { Set(o.channel, o.file, o.line, o.text); }

// A marker on the insertion line moves down with its text. With 2 lines inserted at 5, a marker on
// 5 goes to 7 and one on 4 stays.
int CNcDataMarker::LinesInserted(long ch, long f, int l, int count)
{
    if (ch != channel || f != file || line < l)
        return 0;
    line += count;
    return 1;
}

int CNcDataMarker::LinesDeleted(long ch, long f, int l, int count)
{
    if (ch != channel || f != file || line < l)
        return 0;
    // Deleting 3 lines from 5 takes out 5 to 7: a marker on 8 goes to 5, and one on 6 gets line
    // -1, which marks it as dead.
    line = line > l + count - 1 ? line - count : -1;
    return 1;
}

int CNcDataMarker::FilesSwapped(long ch, long a, long b)
{
    if (ch != channel || (file != a && file != b))
        return 0;
    file = file == a ? static_cast<int>(b) : static_cast<int>(a);
    return 1;
}

int CNcDataMarker::FileTransferred(long ch, long f, long ch2, long pos2)
{
    // A marker in the moved program goes straight to the target place; only the others are worked
    // out by a removal and an insertion.
    if (ch == channel && f == file) {
        channel = static_cast<int>(ch2);
        file = static_cast<int>(pos2);
        return 1;
    }
    // Removal comes first, so pos2 counts in the list without the moved program. When program 1
    // moves to 3 in the same channel, a marker in 2 goes to 1, and one in 4 goes to 3 and back to
    // 4. Both steps are run before the results are joined, so neither is skipped.
    const int removed = FileRemoved(ch, f);
    const int inserted = FileInserted(ch2, pos2);
    return removed || inserted;
}

int CNcDataMarker::FileInserted(long ch, long pos)
{
    if (ch != channel || file < pos)
        return 0;
    ++file;
    return 1;
}

int CNcDataMarker::FileRemoved(long ch, long f)
{
    if (ch != channel || file < f)
        return 0;
    // The marker of the removed program dies but keeps its file number; markers in later programs
    // move down by one.
    if (file == f)
        line = -1;
    else
        --file;
    return 1;
}

// Unlike a plain marker, the executing line does not die with its line: when 5 to 7 are deleted, a
// marker on 6 goes to 5, the place where the deletion began.
int CNcDataMarkerExec::LinesDeleted(long ch, long f, int l, int count)
{
    if (ch != channel || f != file || line < l)
        return 0;
    line = line > l + count - 1 ? line - count : l;
    return 1;
}

int CNcDataMarkerExec::FileRemoved(long ch, long f)
{
    if (ch != channel || file < f)
        return 0;
    // When its program is removed, the executing line falls back to the first line of program 0 in
    // the same channel.
    if (file == f) {
        file = 0;
        line = 0;
    } else {
        --file;
    }
    return 1;
}

// ---- marker list ----

void CNcDataManager::AddMarker(CNcDataMarker* marker) { m_markers.push_back(marker); }

void CNcDataManager::RemoveMarker(CNcDataMarker* marker)
{
    auto it = std::find(m_markers.begin(), m_markers.end(), marker);
    if (it != m_markers.end())
        m_markers.erase(it);
}

// Erasing a bookmark destroys its marker, whose destructor changes m_markers. For that reason this
// runs after the loops over m_markers and must not be called from inside one.
void CNcDataManager::PruneBookmarks(long ch)
{
    if (CNcDataChannel* c = Channel(ch))
        std::erase_if(c->bookmarks, [](const auto& b) { return b->line < 0; });
}

void CNcDataManager::InsertLineMarker(long ch, long file, int line, int count)
{
    for (CNcDataMarker* m : m_markers)
        if (m->line >= 0)
            m->LinesInserted(ch, file, line, count);
}

void CNcDataManager::DeleteLineMarker(long ch, long file, int line, int count)
{
    for (CNcDataMarker* m : m_markers)
        if (m->line >= 0)
            m->LinesDeleted(ch, file, line, count);
    PruneBookmarks(ch);
}

void CNcDataManager::SwapFileMarker(long ch, long a, long b)
{
    for (CNcDataMarker* m : m_markers)
        m->FilesSwapped(ch, a, b);
}

void CNcDataManager::TransferFileMarker(long ch, long file, long ch2, long pos2)
{
    for (CNcDataMarker* m : m_markers)
        m->FileTransferred(ch, file, ch2, pos2);
}

void CNcDataManager::InsertFileMarker(long ch, long pos)
{
    for (CNcDataMarker* m : m_markers)
        m->FileInserted(ch, pos);
}

// Bookmarks of the removed program get line -1 in the loop and are dropped afterwards.
void CNcDataManager::RemoveFileMarker(long ch, long file)
{
    for (CNcDataMarker* m : m_markers)
        m->FileRemoved(ch, file);
    PruneBookmarks(ch);
}

// ---- bookmarks ----

void CNcDataManager::SetBookmark(int ch, int file, int line, int on)
{
    CNcDataChannel* c = Channel(ch);
    CNcData* data = GetData(ch, file);
    if (!c || !data)
        return;
    // A place has at most one live bookmark, so setting it twice adds nothing.
    auto it = std::find_if(c->bookmarks.begin(), c->bookmarks.end(),
                           [&](const auto& b) { return b->line >= 0 && b->file == file && b->line == line; });
    if (on && it == c->bookmarks.end()) {
        auto mark = std::make_unique<CNcDataMarker>(this);
        mark->Set(ch, file, line);
        c->bookmarks.push_back(std::move(mark));
        // The list is kept in order of program and line, as the next and previous steps simply
        // walk its indexes.
        std::stable_sort(c->bookmarks.begin(), c->bookmarks.end(), [](const auto& a, const auto& b) {
            return std::tie(a->channel, a->file, a->line) < std::tie(b->channel, b->file, b->line);
        });
    } else if (!on && it != c->bookmarks.end()) {
        c->bookmarks.erase(it);
        // With no bookmarks left the walk is reset, so the next step forward begins at the first
        // one.
        if (c->bookmarks.empty())
            c->currentBookmark = -1;
    }
    // The program data is told in every case, even when the list did not change, so that its own
    // mark follows the request.
    data->SetBookmark(line, on);
}

int CNcDataManager::IsBookmark(int ch, int file, int line)
{
    CNcData* d = GetData(ch, file);
    return d ? d->IsBookmark(line) : 0;
}

int CNcDataManager::HasBookmark(int ch)
{
    CNcDataChannel* c = Channel(ch);
    return c && !c->bookmarks.empty() ? 1 : 0;
}

int CNcDataManager::GetNextBookmark(int ch, int& file, int& line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || c->bookmarks.empty())
        return 0;
    const int n = static_cast<int>(c->bookmarks.size());
    // Moves on and wraps round: with 3 bookmarks, -1, 0, 1, 2 leads to 0 again. An index left too
    // high after bookmarks were dropped also goes to 0.
    c->currentBookmark = c->currentBookmark + 1 >= n || c->currentBookmark < 0 ? 0 : c->currentBookmark + 1;
    const CNcDataMarker& b = *c->bookmarks[static_cast<size_t>(c->currentBookmark)];
    if (b.line < 0)
        return 0;
    file = b.file;
    line = b.line;
    return 1;
}

int CNcDataManager::GetPrevBookmark(int ch, int& file, int& line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || c->bookmarks.empty())
        return 0;
    const int n = static_cast<int>(c->bookmarks.size());
    // Steps back and wraps: with 3 bookmarks, both -1 and 0 lead to 2. An index beyond the list
    // goes to the last bookmark.
    c->currentBookmark = c->currentBookmark <= 0 || c->currentBookmark > n ? n - 1 : c->currentBookmark - 1;
    const CNcDataMarker& b = *c->bookmarks[static_cast<size_t>(c->currentBookmark)];
    if (b.line < 0)
        return 0;
    file = b.file;
    line = b.line;
    return 1;
}

// Sets the marks in the program data again from the marker list, whose line numbers have followed
// the edits.
void CNcDataManager::ApplyBookMark(int ch)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return;
    for (const auto& b : c->bookmarks)
        if (b->line >= 0 && b->channel == ch)
            if (CNcData* d = GetData(ch, b->file))
                d->SetBookmark(b->line, 1);
}

// ---- executing line ----

int CNcDataManager::SetExecLine(long ch, long file, int line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return 0;
    // The old place is saved before it is overwritten. On the first call there is none, so
    // GetExecLinePrev finds nothing until a second call or a reset.
    if (c->exec) {
        if (!c->execPrev)
            c->execPrev = std::make_unique<CNcDataMarkerExec>(this);
        c->execPrev->CopyFrom(*c->exec);
    }
    if (!c->exec)
        c->exec = std::make_unique<CNcDataMarkerExec>(this);
    // The marker is set even if the line does not exist; the checks below decide only whether the
    // run position moves too.
    c->exec->Set(static_cast<int>(ch), static_cast<int>(file), line);
    CNcData* data = GetData(ch, file);
    const bool lineExists = data && data->Lines() && line >= 0 && line < data->GetLineCount();
    // the run position can only be moved into the text the interpreter holds
    if (lineExists && data->IsRunText() && lookAheadQueue().stackedBlocks.empty()) {
        ProgramText& t = prgText();
        // The line index gives the start with any pending shift included, counted from the buffer
        // start.
        t.cursor.cursor = data->Lines()->GetLineStart(line);
        engRunState().mainProgramEndBlock = 0; // the run goes on from the line given
        prgFindBlockBounds();
        prgMakeCursorBlockCurrent();
    }
    return 1;
}

// Asks program 0 of the channel, not the exec marker, so the file given back is always 0.
int CNcDataManager::GetExecLine(long ch, int& file, int& line)
{
    CNcData* first = GetData(ch, 0);
    if (!first)
        return 0;
    file = 0;
    line = first->GetExecLine();
    return 1;
}

int CNcDataManager::GetProgramEndLine(long ch, int& file, int& line)
{
    CNcData* first = GetData(ch, 0);
    const RunState& run = engRunState();
    // Program characters start at position 1, so an end block below 1 means none is known;
    // SetExecLine puts it to 0 when it moves the run position.
    if (!first || !run.mainProgramEnded || run.mainProgramEndBlock < 1)
        return 0;
    const int found = first->GetRunTextLine(run.mainProgramEndBlock);
    if (found < 0)
        return 0;
    file = 0;
    line = found;
    return 1;
}

int CNcDataManager::GetRunTextLineOf(const wchar_t* chars, int& ch, int& file, int& line)
{
    return chars ? GetRunTextLine(prgPositionOf(chars), ch, file, line) : 0;
}

// Asks the programs in channel and file order and takes the first that knows the position. The
// output values are written only on a hit.
int CNcDataManager::GetRunTextLine(int64_t position, int& ch, int& file, int& line)
{
    // the interpreter runs one program at a time: the one whose text the run buffer holds
    for (long n = 0; n < kNcChannelCount; ++n) {
        const CNcDataChannel* c = Channel(n);
        for (size_t f = 0; c && f < c->programs.size(); ++f) {
            const int found = c->programs[f] ? c->programs[f]->GetRunTextLine(position) : kNcDataNotFound;
            if (found >= 0) {
                ch = static_cast<int>(n);
                file = static_cast<int>(f);
                line = found;
                return 1;
            }
        }
    }
    return 0;
}

int CNcDataManager::GetExecLinePrev(long ch, int& file, int& line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || !c->execPrev || c->execPrev->line < 0)
        return 0;
    file = c->execPrev->file;
    line = c->execPrev->line;
    return 1;
}

void CNcDataManager::ResetExecLine(long ch)
{
    for (long n = 0; n < kNcChannelCount; ++n) {
        if (ch != -1 && n != ch)
            continue;
        CNcDataChannel* c = Channel(n);
        if (!c)
            continue;
        if (!c->exec)
            c->exec = std::make_unique<CNcDataMarkerExec>(this);
        if (!c->execPrev)
            c->execPrev = std::make_unique<CNcDataMarkerExec>(this);
        if (c->startPrg && c->startPrg->line >= 0)
            c->exec->CopyFrom(*c->startPrg);
        else
            c->exec->Set(static_cast<int>(n), 0, 0);
        // The previous place is made equal to the new one, so no place from before the reset is
        // reported.
        c->execPrev->CopyFrom(*c->exec);
    }
    // Called once after the loop, when the markers of all chosen channels are in place.
    prgSetExecStart();
}

// The channel is ignored: there is one break block number for the whole store, kept in 32 bits.
void CNcDataManager::SetBreakPointIBN(long, long number) { ncStoreSettings().breakBlockNumber = static_cast<int32_t>(number); }
