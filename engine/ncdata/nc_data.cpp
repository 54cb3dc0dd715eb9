// One NC program: its own text and line index, loading, appending, saving, line edits
// and the line observers.
#include "nc_data.h"

#include <algorithm>
#include <cwctype>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "ncdata/nc_line_index.h"
#include "ncdata/nc_program_text.h"
#include "ncdata/nc_run_text.h"
#include "ncdata/nc_store_settings.h"
#include "ncdata/tool_path_search.h"

namespace {

// Null until ncSetToolPathSearch installs one; until then SearchToolPath answers 0 for every line.
NcToolPathSearch g_toolPathSearch = nullptr;

// Messages and their locations.
constexpr int32_t kFnFileOpen = 332;
constexpr int32_t kFnNcData = 440;
constexpr int32_t kFnWriteData = 264;
constexpr long kFlagNoBlock = kMsgNoBlockPosition;

// The path goes into the error text before msgReport runs, so that the message can name the file;
// a null path is given as an empty text.
void reportWithPath(long number, long inner, int32_t function, int32_t site, const wchar_t* path)
{
    ncSetErrorText(path ? path : L"");
    msgReport(number, inner, msgLocation(function, site), kFlagNoBlock);
}

// Read from the current settings at each load or append, so a changed continuation character
// applies from the next read on. A continuedBlock of 0 means that no character continues a block.
TextReadRules readRules()
{
    const ProgramText& t = prgText();
    TextReadRules rules;
    rules.continuedBlock = t.lineContinuation ? t.continuationChar : 0;
    rules.substitutions = t.substitutions;
    return rules;
}

// The lengths are compared first because std::equal walks b by the length of a and would read past
// the end of a shorter b.
bool equalIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

} // namespace

// One instance for the whole process, made at the first call. A change made through the reference,
// such as to protectNcSource, acts on every program from then on.
NcStoreSettings& ncStoreSettings()
{
    static NcStoreSettings settings;
    return settings;
}

// ---- line observers ----

CNcDataLineInfo::CNcDataLineInfo(CNcData* owner, int line) : m_owner(owner), m_line(line) {}

// The owner is null when the program was destroyed first; then there is no list left to sign off
// from.
CNcDataLineInfo::~CNcDataLineInfo()
{
    if (m_owner)
        m_owner->RemoveLineInfo(this);
}

void CNcDataLineInfo::LinesInserted(int line, int count)
{
    if (m_line >= line)
        m_line += count;
}

void CNcDataLineInfo::LinesDeleted(int line, int count)
{
    if (m_line > line + count - 1)
        m_line -= count;
    else if (m_line >= line)
        m_line = -1;
}

void CNcDataLineInfo::LineChanged(int) {}

// ---- program ----

CNcData::CNcData() : m_text(std::make_unique<NcProgramText>()) { Initialize(); }

// The program does not own its observers. Clearing their owner keeps the destructor of one that
// lives longer from calling RemoveLineInfo on a destroyed program.
CNcData::~CNcData()
{
    for (CNcDataLineInfo* info : m_lineInfos)
        info->m_owner = nullptr;
}

// Puts the flags back and drops the line index; text, names and observers stay. Until UpdateLines
// builds a new index, the line methods answer as for a program without lines.
void CNcData::Initialize()
{
    m_maclib = 0;
    m_modified = 0;
    m_saved = 1;
    m_lines.reset();
}

// Returns 0 and leaves out as it was when there is no label, so a caller has to look at the result
// before using the string.
int CNcData::GetLabel(std::wstring& out) const
{
    if (m_label.empty())
        return 0;
    out = m_label;
    return 1;
}

int CNcData::GetFileName(std::wstring& out) const
{
    if (m_fileName.empty())
        return 0;
    out = m_fileName;
    return 1;
}

// A program without a line index counts as empty, and so does a single line of length 0. Two blank
// lines do not.
int CNcData::IsEmpty()
{
    if (!m_lines)
        return 1;
    if (m_lines->GetLineCount() != 1)
        return 0;
    return m_lines->GetLineLength(0) == 0 ? 1 : 0;
}

void CNcData::AddLineInfo(CNcDataLineInfo* info) { m_lineInfos.push_back(info); }

void CNcData::RemoveLineInfo(CNcDataLineInfo* info)
{
    auto it = std::find(m_lineInfos.begin(), m_lineInfos.end(), info);
    if (it != m_lineInfos.end())
        m_lineInfos.erase(it);
}

// The loop runs over a copy of the list, as a callback that adds or removes an observer would
// otherwise invalidate the iterators.
void CNcData::NotifyInserted(int line, int count)
{
    for (CNcDataLineInfo* info : std::vector<CNcDataLineInfo*>(m_lineInfos))
        if (info->Line() >= 0)
            info->LinesInserted(line, count);
}

void CNcData::NotifyDeleted(int line, int count)
{
    for (CNcDataLineInfo* info : std::vector<CNcDataLineInfo*>(m_lineInfos))
        if (info->Line() >= 0)
            info->LinesDeleted(line, count);
}

// The index is made once over m_text and rebuilt in place afterwards. It has to run after each
// change of the text that does not go through the index itself, such as a load, an append or stop
// marks put in or taken out.
void CNcData::UpdateLines()
{
    if (!m_lines)
        m_lines = std::make_unique<CNcDataObjectOld>(*m_text);
    m_lines->BuildLines();
}

void CNcData::Edited()
{
    m_modified = 1;
    m_saved = 0;
}

// Asks by the address of the text object, so at a given moment the answer depends on which program
// was attached last, not on equal contents.
bool CNcData::IsRunText() const { return ncRunTextAttached(m_text.get()); }

// ---- files ----

long CNcData::Load(const wchar_t* path, int)
{
    if (!path)
        return kNcDataNotFound;
    Initialize();
    long rc = kTextOk;
    if (path[0] == 0)
        m_text->SetEmpty();
    else
        rc = m_text->Load(path, readRules());
    // A load that succeeds makes this program the run text, an empty one included. After a failure
    // the attachment is left alone and only the message is posted.
    if (rc == kTextOk) {
        ncRunTextAttach(m_text.get(), path);
        ncRunTextModified() = 0; // the run text is the file's again
    } else
        reportWithPath(kMsgOpenNcFailed, rc, kFnFileOpen, 3, path);
    // Runs after a failed read too, because Initialize dropped the index and the line methods need
    // one.
    UpdateLines();
    m_modified = 0;
    m_saved = 1;
    // The library pass reports its own failure; rc stays the result of reading the file.
    if (m_text->IndexVersion() != m_text->Version())
        LoadMaclib(false);
    return rc;
}

long CNcData::AppendTextFromFile(const wchar_t* path)
{
    if (!path)
        return kNcDataNotFound;
    // Asked before the text grows. Only a program that already was the run text is attached again,
    // so appending to another one leaves the run buffer alone.
    const bool wasRunText = IsRunText();
    const long rc = m_text->Append(path, readRules());
    if (rc != kTextOk)
        reportWithPath(kMsgOpenNcFailed, rc, kFnFileOpen, 3, path);
    else if (wasRunText)
        ncRunTextAttach(m_text.get(), prgText().programPath);
    UpdateLines();
    Edited();
    if (m_text->IndexVersion() != m_text->Version())
        LoadMaclib(false);
    return rc;
}

// Brings the libraries up to date with the text, and does nothing when the index version already
// matches. The libraries are read through the run buffer, so only the attached program gets parts
// here; for another one just the version and the lines are brought up to date.
long CNcData::LoadMaclib(bool quiet)
{
    if (m_text->IndexVersion() == m_text->Version())
        return 0;
    long rc = 0;
    if (IsRunText()) {
        ProgramText& run = prgText();
        rc = prgLoadMaclib();
        // The spans are positions in the run buffer, so the text of each library is copied out
        // before it is handed to this program's own text.
        std::vector<std::wstring> parts;
        for (const TextSpan& span : run.libraries)
            parts.push_back(prgTextRange(span.start, span.end));
        m_text->SetMaclibParts(parts, std::vector<bool>(parts.size(), true));
        if (rc == 0)
            engRunState().maclibSerial = run.prgTextVersion;
    }
    if (rc != 0 && !quiet) {
        ncSetErrorText(L"");
        msgReport(kMsgProgramIndexFailed, rc, msgLocation(kFnNcData, 8), kFlagNoBlock);
    }
    // Only a pass without error stamps the version; otherwise the early return at the top would
    // skip the next attempt.
    if (rc == 0)
        m_text->SetIndexVersion(m_text->Version());
    UpdateLines();
    return rc;
}

// Shared by Save and OutPut. On a failed write it sets only the error text and the cause's
// location, and leaves the message to the caller, which knows which operation failed.
long CNcData::WriteData(const wchar_t* path)
{
    if (!m_lines)
        return kNcDataNotFound;
    const ProgramText& t = prgText();
    const wchar_t continued = t.lineContinuation ? t.continuationChar : 0;
    if (ncWriteProgramFile(path, m_text->MainProgramForWriting(), continued) != kTextOk) {
        ncSetErrorText(path);
        msgSetCauseLocation(msgLocation(kFnWriteData, 2));
        return kEngErrOpen;
    }
    // Written: the stop marks leave the text as the file has none; the caller puts the
    // breakpoints back with RestoreBreakPoints. A failed write leaves them in place.
    m_text->ResetStopMarks();
    m_text->ResetDummyStopMarks();
    UpdateLines();
    return kTextOk;
}

long CNcData::Save(const wchar_t* path)
{
    if (!path)
        return kNcDataNotFound;
    // With the protection on, the file the program came from may not be overwritten; upper and
    // lower case make no difference. The check comes before WriteData, so a refusal leaves file
    // and stop marks untouched.
    if (ncStoreSettings().protectNcSource && equalIgnoringCase(path, m_fileName)) {
        reportWithPath(kMsgSaveNcFailed, kNcDataProtected, kFnNcData, 5, path);
        return kNcDataProtected;
    }
    const long rc = WriteData(path);
    if (rc < 0) {
        reportWithPath(kMsgSaveNcFailed, rc, kFnNcData, 6, path);
        return rc;
    }
    m_modified = 0;
    m_saved = 1;
    return 0;
}

// Writes a copy: the modified and saved flags stay as they are, unlike after Save.
long CNcData::OutPut(const wchar_t* path)
{
    if (!path)
        return kNcDataNotFound;
    const long rc = WriteData(path);
    if (rc < 0)
        reportWithPath(kMsgSaveNcFailed, rc, kFnNcData, 7, path);
    return rc;
}

// The counterpart to WriteData, which takes the marks out. The lines are rebuilt because the marks
// change the text under the index.
int CNcData::RestoreBreakPoints()
{
    const int n = m_text->RestoreStopMarks();
    if (m_lines)
        m_lines->BuildLines();
    return n;
}

// Gives one entry of 1 per part that has a place in the text. Parts with a negative start are left
// out, so starts of 120, -1 and 300 give two entries, and an index into out is not an index into
// Parts().
void CNcData::GetMaclibShowSetting(std::vector<int>& out) const
{
    out.clear();
    for (const MaclibPart& part : m_text->Parts())
        if (part.start >= 0)
            out.push_back(1);
}

int CNcData::GetMaclibLine() { return m_lines ? m_lines->MaclibFirstLine() : kNcDataNotFound; }

// ---- lines ----

int CNcData::GetLineCount() { return m_lines ? m_lines->GetLineCount() : 0; }

int CNcData::GetLine(int line, std::wstring& out) { return m_lines ? m_lines->GetLine(line, out) : 0; }

wchar_t* CNcData::GetLineChars(int line, int& len) { return m_lines ? m_lines->GetLineChars(line, len) : nullptr; }

long CNcData::GetLineLength(int line) { return m_lines ? m_lines->GetLineLength(line) : 0; }

// The index goes first, as it may refuse the line; observers and flags change only once the text
// has.
int CNcData::InsertLine(int line, const std::wstring& text)
{
    if (!m_lines || !m_lines->InsertLine(line, text))
        return 0;
    NotifyInserted(line, 1);
    Edited();
    return 1;
}

int CNcData::AddLine(const std::wstring& text) { return InsertLine(GetLineCount(), text); }

int CNcData::DeleteLine(int line)
{
    if (!m_lines || !m_lines->DeleteLine(line))
        return 0;
    NotifyDeleted(line, 1);
    Edited();
    return 1;
}

// Every observer still on a line hears of the change, with the number of the changed line, and has
// to compare it with its own.
int CNcData::SetLineText(int line, const std::wstring& text)
{
    if (!m_lines || !m_lines->SetLineText(line, text))
        return 0;
    for (CNcDataLineInfo* info : std::vector<CNcDataLineInfo*>(m_lineInfos))
        if (info->Line() >= 0)
            info->LineChanged(line);
    Edited();
    return 1;
}

// Returns how many lines were added. 0 therefore stands both for text that stayed within the line
// and for a line that could not be read.
int CNcData::InsertText(int line, long col, const std::wstring& text)
{
    std::wstring current;
    if (!m_lines || !m_lines->GetLine(line, current))
        return 0;
    // A negative column means just before the line's last character: 4 in a line of 5 characters.
    // For an empty line it gives -1, which the clamp lifts to 0.
    if (col < 0)
        col = static_cast<long>(current.size()) - 1;
    col = std::clamp<long>(col, 0, static_cast<long>(current.size()));
    const std::wstring head = current.substr(0, static_cast<size_t>(col));
    const std::wstring tail = current.substr(static_cast<size_t>(col));
    std::vector<std::wstring> segments;
    for (size_t from = 0;;) {
        const size_t lf = text.find(kEndOfBlock, from);
        segments.push_back(text.substr(from, lf == std::wstring::npos ? std::wstring::npos : lf - from));
        if (lf == std::wstring::npos)
            break;
        from = lf + 1;
    }
    // One segment more than there are end-of-block characters, so k is the number of lines added.
    // Text that ends with one has an empty last segment.
    const int k = static_cast<int>(segments.size()) - 1;
    if (k == 0) {
        SetLineText(line, head + segments[0] + tail);
        return 0;
    }
    // The line keeps its start, so it stays in place and new lines go below it. "A", end of block,
    // "B" put at column 2 of "G1X5" gives "G1A" and below it "BX5".
    if (col != 0) {
        SetLineText(line, head + segments[0]);
        for (int i = 1; i < k; ++i)
            InsertLine(line + i, segments[static_cast<size_t>(i)]);
        InsertLine(line + k, segments[static_cast<size_t>(k)] + tail);
    } else {
        // At column 0 the new lines go above, and the old line moves down by k before it takes the
        // last segment. Its flags and observers thus stay with its text.
        for (int i = 0; i < k; ++i)
            InsertLine(line + i, segments[static_cast<size_t>(i)]);
        SetLineText(line + k, segments[static_cast<size_t>(k)] + tail);
    }
    return k;
}

// The end column is exclusive. Returns the number of lines removed, so 0 means a deletion within
// one line or a range that was refused.
int CNcData::DeleteText(int line, long col, int line2, long col2)
{
    std::wstring first, last;
    if (!m_lines || line2 < line || !m_lines->GetLine(line, first) || !m_lines->GetLine(line2, last))
        return 0;
    col = std::clamp<long>(col, 0, static_cast<long>(first.size()));
    col2 = std::clamp<long>(col2, 0, static_cast<long>(last.size()));
    if (line == line2) {
        // The max keeps a reversed range harmless: columns 4 and 2 join the text up to 4 with the
        // text from 4, which changes nothing.
        SetLineText(line, first.substr(0, static_cast<size_t>(col)) + first.substr(static_cast<size_t>(std::max(col, col2))));
        return 0;
    }
    const std::wstring head = first.substr(0, static_cast<size_t>(col));
    const std::wstring tail = last.substr(static_cast<size_t>(col2));
    const int count = line2 - line;
    // The first line survives when something of it remains. The rest is deleted at line + 1 each
    // time, since the lines below move up.
    if (!head.empty()) {
        SetLineText(line, head + tail);
        for (int i = 0; i < count; ++i)
            DeleteLine(line + 1);
    } else {
        for (int i = 0; i < count; ++i)
            DeleteLine(line);
        SetLineText(line, tail);
    }
    return count;
}

void CNcData::SetBreakPoint(int line, int on)
{
    // The second argument holds the flags to set and the third those to clear, so the line's other
    // flags are kept.
    if (m_lines)
        m_lines->SetLineFlags(line, on ? kLineFlagBreakPoint : 0, on ? 0 : kLineFlagBreakPoint);
}

int CNcData::IsBreakPoint(int line) { return m_lines && (m_lines->GetLineFlags(line) & kLineFlagBreakPoint) ? 1 : 0; }

void CNcData::SetBookmark(int line, int on)
{
    if (m_lines)
        m_lines->SetLineFlags(line, on ? kLineFlagBookmark : 0, on ? 0 : kLineFlagBookmark);
}

int CNcData::IsBookmark(int line) { return m_lines && (m_lines->GetLineFlags(line) & kLineFlagBookmark) ? 1 : 0; }

// The libraries lie behind the program, so every line from the first library line on belongs to
// them; a negative first line means there are none.
int CNcData::IsMaclib(int line)
{
    const int first = m_lines ? m_lines->MaclibFirstLine() : -1;
    return first >= 0 && line >= first ? 1 : 0;
}

int CNcData::GetLineFromPtr(const wchar_t* p) { return m_lines ? m_lines->FindLineByPtr(p) : kNcDataNotFound; }

int CNcData::GetExecLine()
{
    // the run position is an index into the run buffer, which holds this text only while
    // this program is the one attached to the interpreter
    if (!m_lines || !IsRunText())
        return kNcDataNotFound;
    const int64_t position = prgCurrentBlockText();
    // Position 0 is not part of the text; valid positions run from 1 to TextEnd() inclusive.
    if (position < 1 || position > m_text->TextEnd())
        return kNcDataNotFound;
    return m_lines->FindLineByPosition(position);
}

int CNcData::GetRunTextLine(int64_t position)
{
    if (!m_lines || !IsRunText() || position < 1 || position > m_text->TextEnd())
        return kNcDataNotFound;
    return m_lines->FindLineHolding(position);
}

void ncSetToolPathSearch(NcToolPathSearch search) { g_toolPathSearch = search; }

// Answers 0 as well when no search is installed, so 0 does not prove that the block has no path.
long CNcData::SearchToolPath(int line)
{
    if (!m_lines || line < 0 || line >= m_lines->GetLineCount())
        return 0;
    // the run buffer holds the text one character on, so the line's start less one is the
    // 0-based position the tool path noted for the block
    const int64_t position = m_lines->GetLineStart(line) - 1;
    return g_toolPathSearch && g_toolPathSearch(position) ? 1 : 0;
}
