// One program's text buffer: loading and writing in code page 932, character edits with
// pointer upkeep, and the stop marks that carry breakpoints inside the text.
#include "ncdata/nc_program_text.h"

#include <algorithm>
#include <memory>

#include "ncdata/nc_run_text.h"
#include "tx_file.h"

namespace {

constexpr int kCodePage = 932;
// Free characters kept after every load so that edits rarely move the buffer.
constexpr int64_t kFreeAfterLoad = 512000;
constexpr int64_t kInitialCapacity = 4096;

void joinContinuedBlocks(std::wstring& text, wchar_t continued)
{
    if (!continued)
        return;
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == continued && text[i - 1] == kEndOfBlock)
            text[i - 1] = L' ';
}

void substitute(std::wstring& text, const std::vector<std::pair<wchar_t, wchar_t>>& pairs)
{
    if (pairs.empty())
        return;
    for (wchar_t& c : text)
        for (const auto& [from, to] : pairs)
            if (c == from) {
                c = to;
                break;
            }
}

} // namespace

namespace {

// Reads a file as program text behind `lead` NUL characters, with room reserved for
// `slack` more characters so that the caller can adopt the string without copying it.
long readProgramText(const wchar_t* path, const TextReadRules& rules, std::wstring* out, size_t lead, size_t slack)
{
    out->assign(lead, L'\0');
    CTxFile file(kCodePage);
    if (!path || !file.OpenIfExists(path))
        return kEngErrOpen;
    // a code-page-932 file never has more characters than bytes
    out->reserve(lead + static_cast<size_t>(TxGetFileSize(path)) + 2 + slack);
    std::unique_ptr<wchar_t[]> block(new wchar_t[kTxReadBlockBytes]);
    for (;;) {
        const int64_t got = file.ReadAll(block.get(), kTxReadBlockBytes) / 2;
        if (got <= 0)
            break;
        out->append(block.get(), static_cast<size_t>(got));
    }
    file.Close();
    if (out->size() > lead && out->back() != kEndOfBlock)
        out->push_back(kEndOfBlock);
    joinContinuedBlocks(*out, rules.continuedBlock);
    substitute(*out, rules.substitutions);
    return kTextOk;
}

} // namespace

long ncReadProgramFile(const wchar_t* path, const TextReadRules& rules, std::wstring* out)
{
    return readProgramText(path, rules, out, 0, 0);
}

long ncWriteProgramFile(const wchar_t* path, const std::wstring& text, wchar_t continuedBlock)
{
    CTxFile file(kCodePage);
    if (!path || !file.OpenWrite(path))
        return kEngErrOpen;
    std::wstring out;
    out.reserve(text.size() + 64);
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find(kEndOfBlock, lineStart);
        const bool ended = lineEnd != std::wstring::npos;
        if (!ended)
            lineEnd = text.size();
        const std::wstring_view line(text.data() + lineStart, lineEnd - lineStart);
        const size_t e = continuedBlock ? line.find(continuedBlock) : std::wstring_view::npos;
        if (e != std::wstring_view::npos && e >= 1) {
            // the blank that joined the two lines on reading goes again
            out.append(line.substr(0, e - 1));
            out.push_back(kEndOfBlock);
            out.append(line.substr(e));
        } else {
            out.append(line);
        }
        if (ended)
            out.push_back(kEndOfBlock);
        lineStart = lineEnd + 1;
    }
    file.WriteTextStr(out);
    return file.Close() ? kTextOk : kEngErrOpen;
}

NcProgramText::NcProgramText() { SetEmpty(); }

NcProgramText::~NcProgramText() { ncRunTextForget(this); }

void NcProgramText::EnsureCapacity(int64_t chars)
{
    if (chars > Capacity())
        m_buf.resize(static_cast<size_t>(std::max(chars, Capacity() + Capacity() / 2)), 0);
}

void NcProgramText::Touch()
{
    ++m_version;
    m_changed = true;
}

void NcProgramText::PlaceText(const std::wstring& text, int64_t at)
{
    EnsureCapacity(at + static_cast<int64_t>(text.size()) + 1 + kFreeAfterLoad);
    std::copy(text.begin(), text.end(), m_buf.begin() + at);
    m_textEnd = at + static_cast<int64_t>(text.size());
    m_buf[m_textEnd] = 0;
}

void NcProgramText::SetEmpty() { Assign(std::wstring()); }

void NcProgramText::Assign(const std::wstring& main)
{
    std::wstring text = main;
    if (text.empty() || text.back() != kEndOfBlock)
        text.push_back(kEndOfBlock);
    if (m_buf.empty())
        m_buf.resize(kInitialCapacity, 0);
    m_buf[0] = 0;
    PlaceText(text, 1);
    m_mainEnd = m_textEnd;
    ResetForNewText();
}

void NcProgramText::ResetForNewText()
{
    m_parts.clear();
    m_stopMarkOffsets.clear();
    m_version = (m_version / 1000 + 1) * 1000;
    if (m_version > 1000000)
        m_version = 0;
    m_indexVersion = kIndexVersionNotBuilt;
    m_changed = false;
}

long NcProgramText::Load(const wchar_t* path, const TextReadRules& rules)
{
    std::wstring text;
    const long rc = readProgramText(path, rules, &text, 1, kFreeAfterLoad);
    if (rc != kTextOk)
        return rc;
    if (text.size() == 1)
        text.push_back(kEndOfBlock);
    // the read text becomes the buffer as it is: a 100 MB program is never copied here
    m_buf.swap(text);
    m_textEnd = m_mainEnd = static_cast<int64_t>(m_buf.size());
    m_buf.resize(m_buf.size() + kFreeAfterLoad, 0);
    ResetForNewText();
    return kTextOk;
}

long NcProgramText::Append(const wchar_t* path, const TextReadRules& rules)
{
    std::wstring text;
    const long rc = ncReadProgramFile(path, rules, &text);
    if (rc != kTextOk)
        return rc;
    PlaceText(text, m_mainEnd);
    m_mainEnd = m_textEnd;
    m_parts.clear();
    m_indexVersion = kIndexVersionNotBuilt;
    ++m_version;
    return kTextOk;
}

void NcProgramText::SetMaclibParts(const std::vector<std::wstring>& texts, const std::vector<bool>& shown)
{
    m_parts.clear();
    int64_t at = m_mainEnd;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::wstring part = texts[i];
        if (part.empty() || part.back() != kEndOfBlock)
            part.push_back(kEndOfBlock);
        PlaceText(part, at);
        m_parts.push_back({at, m_textEnd, i < shown.size() ? bool(shown[i]) : true});
        at = m_textEnd;
    }
    m_textEnd = at;
    m_buf[m_textEnd] = 0;
}

void NcProgramText::MovePointers(int64_t at, int64_t delta)
{
    m_textEnd += delta;
    m_mainEnd += delta;
    for (MaclibPart& p : m_parts)
        if (p.start >= 0) {
            p.start += delta;
            p.end += delta;
        }
    (void)at;
    Touch();
}

long NcProgramText::DeleteChars(int64_t dst, int64_t src, int64_t n)
{
    const int64_t end = src + n;
    if (end > m_mainEnd || end <= dst || dst < 1)
        return kEngFailed;
    std::copy(m_buf.begin() + end, m_buf.begin() + m_textEnd + 1, m_buf.begin() + dst);
    MovePointers(dst, dst - end);
    ncRunTextMirrorDelete(this, dst, end);
    return kTextOk;
}

long NcProgramText::InsertChars(int64_t at, const wchar_t* text, size_t n)
{
    if (at < 1 || at > m_mainEnd)
        return kEngFailed;
    if (n == 0)
        return kTextOk;
    const int64_t count = static_cast<int64_t>(n);
    EnsureCapacity(m_textEnd + 1 + count);
    std::copy_backward(m_buf.begin() + at, m_buf.begin() + m_textEnd + 1, m_buf.begin() + m_textEnd + 1 + count);
    std::copy(text, text + n, m_buf.begin() + at);
    MovePointers(at, count);
    ncRunTextMirrorInsert(this, at, text, n);
    return kTextOk;
}

void NcProgramText::SetCharAt(int64_t at, wchar_t c)
{
    if (at < 1 || at >= m_textEnd)
        return;
    m_buf[at] = c;
    ncRunTextMirrorChar(this, at, c);
}

void NcProgramText::ResetStopMarks()
{
    m_stopMarkOffsets.clear();
    for (int64_t i = 1; i < m_textEnd; ++i)
        if (m_buf[i] == kBreakStopMark) {
            SetCharAt(i, kEndOfBlock);
            m_stopMarkOffsets.push_back(i - 1);
        }
}

int NcProgramText::RestoreStopMarks()
{
    int written = 0;
    for (int64_t offset : m_stopMarkOffsets)
        if (offset + 1 < m_textEnd) {
            SetCharAt(offset + 1, kBreakStopMark);
            ++written;
        }
    return written;
}

void NcProgramText::ResetDummyStopMarks()
{
    for (int64_t i = 1; i < m_textEnd; ++i)
        if (m_buf[i] == kCallStopMark || m_buf[i] == kLoopStopMark)
            SetCharAt(i, kEndOfBlock);
}

int64_t NcProgramText::IndexedEnd() const
{
    for (const MaclibPart& p : m_parts) {
        if (p.start < 0)
            break;
        if (!p.show) {
            if (p.start == m_mainEnd)
                return m_mainEnd - 1 > 1 ? m_mainEnd - 1 : m_mainEnd;
            return p.start - 1;
        }
    }
    return m_textEnd;
}

std::wstring NcProgramText::MainProgramForWriting() const
{
    std::wstring text(m_buf.begin() + 1, m_buf.begin() + m_mainEnd);
    for (wchar_t& c : text)
        if (ncIsBlockEndChar(c))
            c = kEndOfBlock;
    return text;
}
