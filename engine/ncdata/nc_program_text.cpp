// One program's text buffer: loading and writing in code page 932, character edits with
// pointer upkeep, and the stop marks that carry breakpoints inside the text.
#include "ncdata/nc_program_text.h"

#include <algorithm>
#include <memory>

#include "core/program_text.h"
#include "ncdata/nc_run_text.h"
#include "tx_file.h"

namespace {

constexpr int kCodePage = 932;
// Free characters kept after every load so that edits rarely move the buffer.
constexpr int64_t kFreeAfterLoad = 512000;
constexpr int64_t kInitialCapacity = 4096;

void joinContinuedBlocks(NcTextChars& text, int64_t from, int64_t to, wchar_t continued)
{
    if (!continued)
        return;
    for (int64_t i = from + 1; i < to; ++i)
        if (text.At(i) == continued && text.At(i - 1) == kEndOfBlock)
            text.Set(i - 1, L' ');
}

void substitute(NcTextChars& text, int64_t from, int64_t to, const std::vector<std::pair<wchar_t, wchar_t>>& pairs)
{
    if (pairs.empty())
        return;
    for (int64_t i = from; i < to; ++i)
        for (const auto& [was, becomes] : pairs)
            if (text.At(i) == was) {
                text.Set(i, becomes);
                break;
            }
}

// Collects a file's characters as they are decoded: one byte each while they all fit (and
// the file is long enough to be worth it), wide from the first one that does not.
class ProgramTextSink {
public:
    ProgramTextSink(size_t lead, size_t reserve, bool compact) : m_compact(compact)
    {
        if (m_compact) {
            m_bytes.reserve(reserve);
            m_bytes.assign(lead, '\0');
        } else {
            m_wide.reserve(reserve);
            m_wide.assign(lead, L'\0');
        }
    }
    void Append(const wchar_t* chars, size_t n)
    {
        if (m_compact && !std::all_of(chars, chars + n, NcTextChars::Narrow))
            Widen();
        if (!m_compact) {
            m_wide.append(chars, n);
            return;
        }
        for (size_t i = 0; i < n; ++i)
            m_bytes.push_back(static_cast<char>(chars[i]));
    }
    size_t Size() const { return m_compact ? m_bytes.size() : m_wide.size(); }
    wchar_t Back() const
    {
        return m_compact ? static_cast<wchar_t>(static_cast<unsigned char>(m_bytes.back())) : m_wide.back();
    }
    void Push(wchar_t c) { Append(&c, 1); }
    void MoveInto(NcTextChars& chars)
    {
        if (m_compact)
            chars.AdoptBytes(std::move(m_bytes));
        else
            chars.AdoptWide(std::move(m_wide));
    }

private:
    void Widen()
    {
        m_wide.reserve(m_bytes.capacity());
        for (char c : m_bytes)
            m_wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        std::string().swap(m_bytes);
        m_compact = false;
    }

    bool m_compact;
    std::string m_bytes;
    std::wstring m_wide;
};

// Reads a file as program text behind `lead` NUL characters into `out`, with room reserved
// for `slack` more characters so that the text can grow in place. A file as long as the run
// buffer holds as bytes (kCompactTextFromChars) whose characters all fit one byte is held as
// bytes too.
long readProgramChars(const wchar_t* path, const TextReadRules& rules, NcTextChars* out, size_t lead, size_t slack)
{
    CTxFile file(kCodePage);
    if (!path || !file.OpenIfExists(path)) {
        out->AdoptWide(std::wstring(lead, L'\0'));
        return kEngErrOpen;
    }
    // a code-page-932 file never has more characters than bytes
    const uint64_t bytes = TxGetFileSize(path);
    ProgramTextSink sink(lead, lead + static_cast<size_t>(bytes) + 2 + slack,
                         bytes >= static_cast<uint64_t>(prgCompactTextFrom()));
    std::unique_ptr<wchar_t[]> block(new wchar_t[kTxReadBlockBytes]);
    for (;;) {
        const int64_t got = file.ReadAll(block.get(), kTxReadBlockBytes) / 2;
        if (got <= 0)
            break;
        sink.Append(block.get(), static_cast<size_t>(got));
    }
    file.Close();
    if (sink.Size() > lead && sink.Back() != kEndOfBlock)
        sink.Push(kEndOfBlock);
    sink.MoveInto(*out);
    const int64_t end = out->Size();
    joinContinuedBlocks(*out, static_cast<int64_t>(lead), end, rules.continuedBlock);
    substitute(*out, static_cast<int64_t>(lead), end, rules.substitutions);
    return kTextOk;
}

} // namespace

long ncReadProgramFile(const wchar_t* path, const TextReadRules& rules, std::wstring* out)
{
    NcTextChars chars;
    const long rc = readProgramChars(path, rules, &chars, 0, 0);
    *out = chars.Range(0, chars.Size());
    return rc;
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
        prgTextBuffer.Resize(std::max(chars, Capacity() + Capacity() / 2));
}

void NcProgramText::Touch()
{
    ++prgTextVersion;
    prgTextChanged = true;
}

void NcProgramText::PlaceText(const std::wstring& text, int64_t at)
{
    EnsureCapacity(at + static_cast<int64_t>(text.size()) + 1 + kFreeAfterLoad);
    prgTextBuffer.Write(at, text.data(), text.size());
    prgTextEnd = at + static_cast<int64_t>(text.size());
    prgTextBuffer.Set(prgTextEnd, 0);
}

void NcProgramText::SetEmpty() { Assign(std::wstring()); }

void NcProgramText::Assign(const std::wstring& main)
{
    std::wstring text = main;
    if (text.empty() || text.back() != kEndOfBlock)
        text.push_back(kEndOfBlock);
    // a new text starts wide and small: a long one-byte text loaded before gives its room back
    if (prgTextBuffer.Compact() || prgTextBuffer.Size() == 0)
        prgTextBuffer.AdoptWide(std::wstring(kInitialCapacity, L'\0'));
    prgTextBuffer.Set(0, 0);
    PlaceText(text, 1);
    prgMainEnd = prgTextEnd;
    ResetForNewText();
}

void NcProgramText::ResetForNewText()
{
    prgMaclibParts.clear();
    prgStopMarkPositions.clear();
    prgTextVersion = (prgTextVersion / 1000 + 1) * 1000;
    if (prgTextVersion > 1000000)
        prgTextVersion = 0;
    prgIndexVersion = kIndexVersionNotBuilt;
    prgTextChanged = false;
}

long NcProgramText::Load(const wchar_t* path, const TextReadRules& rules)
{
    NcTextChars text;
    const long rc = readProgramChars(path, rules, &text, 1, kFreeAfterLoad);
    if (rc != kTextOk)
        return rc;
    if (text.Size() == 1) {
        text.Resize(2);
        text.Set(1, kEndOfBlock);
    }
    // the read text becomes the buffer as it is: a 100 MB program is never copied here
    std::swap(prgTextBuffer, text);
    prgTextEnd = prgMainEnd = prgTextBuffer.Size();
    prgTextBuffer.Resize(prgTextBuffer.Size() + kFreeAfterLoad);
    ResetForNewText();
    return kTextOk;
}

long NcProgramText::Append(const wchar_t* path, const TextReadRules& rules)
{
    std::wstring text;
    const long rc = ncReadProgramFile(path, rules, &text);
    if (rc != kTextOk)
        return rc;
    PlaceText(text, prgMainEnd);
    prgMainEnd = prgTextEnd;
    prgMaclibParts.clear();
    prgIndexVersion = kIndexVersionNotBuilt;
    ++prgTextVersion;
    return kTextOk;
}

void NcProgramText::SetMaclibParts(const std::vector<std::wstring>& texts, const std::vector<bool>& shown)
{
    prgMaclibParts.clear();
    int64_t at = prgMainEnd;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::wstring part = texts[i];
        if (part.empty() || part.back() != kEndOfBlock)
            part.push_back(kEndOfBlock);
        PlaceText(part, at);
        prgMaclibParts.push_back({at, prgTextEnd, i < shown.size() ? bool(shown[i]) : true});
        at = prgTextEnd;
    }
    prgTextEnd = at;
    prgTextBuffer.Set(prgTextEnd, 0);
}

void NcProgramText::MovePointers(int64_t at, int64_t delta)
{
    prgTextEnd += delta;
    prgMainEnd += delta;
    for (MaclibPart& p : prgMaclibParts)
        if (p.start >= 0) {
            p.start += delta;
            p.end += delta;
        }
    (void)at;
    Touch();
}

long NcProgramText::prgDeleteChars(int64_t dst, int64_t src, int64_t n)
{
    const int64_t end = src + n;
    if (end > prgMainEnd || end <= dst || dst < 1)
        return kEngFailed;
    prgTextBuffer.Move(end, prgTextEnd + 1, dst);
    MovePointers(dst, dst - end);
    ncRunTextMirrorDelete(this, dst, end);
    return kTextOk;
}

long NcProgramText::prgInsertChars(int64_t at, const wchar_t* text, size_t n)
{
    if (at < 1 || at > prgMainEnd)
        return kEngFailed;
    if (n == 0)
        return kTextOk;
    const int64_t count = static_cast<int64_t>(n);
    EnsureCapacity(prgTextEnd + 1 + count);
    prgTextBuffer.Move(at, prgTextEnd + 1, at + count);
    prgTextBuffer.Write(at, text, n);
    MovePointers(at, count);
    ncRunTextMirrorInsert(this, at, text, n);
    return kTextOk;
}

void NcProgramText::SetCharAt(int64_t at, wchar_t c)
{
    if (at < 1 || at >= prgTextEnd)
        return;
    prgTextBuffer.Set(at, c);
    ncRunTextMirrorChar(this, at, c);
}

void NcProgramText::ResetStopMarks()
{
    prgStopMarkPositions.clear();
    for (int64_t i = 1; i < prgTextEnd; ++i)
        if (prgTextBuffer.At(i) == kBreakStopMark) {
            SetCharAt(i, kEndOfBlock);
            prgStopMarkPositions.push_back(i - 1);
        }
}

int NcProgramText::RestoreStopMarks()
{
    int written = 0;
    for (int64_t offset : prgStopMarkPositions)
        if (offset + 1 < prgTextEnd) {
            SetCharAt(offset + 1, kBreakStopMark);
            ++written;
        }
    return written;
}

void NcProgramText::ResetDummyStopMarks()
{
    for (int64_t i = 1; i < prgTextEnd; ++i)
        if (prgTextBuffer.At(i) == kCallStopMark || prgTextBuffer.At(i) == kLoopStopMark)
            SetCharAt(i, kEndOfBlock);
}

int64_t NcProgramText::prgIndexedEnd() const
{
    for (const MaclibPart& p : prgMaclibParts) {
        if (p.start < 0)
            break;
        if (!p.show) {
            if (p.start == prgMainEnd)
                return prgMainEnd - 1 > 1 ? prgMainEnd - 1 : prgMainEnd;
            return p.start - 1;
        }
    }
    return prgTextEnd;
}

std::wstring NcProgramText::MainProgramForWriting() const
{
    std::wstring text = prgTextBuffer.Range(1, prgMainEnd);
    for (wchar_t& c : text)
        if (ncIsBlockEndChar(c))
            c = kEndOfBlock;
    return text;
}
