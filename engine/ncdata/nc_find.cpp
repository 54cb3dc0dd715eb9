// Find across the programs of a channel, line by line, forwards or backwards, wrapping
// from the last program to the first. The search visits every line of the channel once
// and the line it started in twice (the part before and the part after the start column).
#include "gui_ncedit.h"

#include <unicode/uchar.h>
#include "core/engine_status.h"

namespace {

// Simple per-character mapping, so positions in the upper-cased line stay those of the line.
std::wstring upperCased(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(u_toupper(static_cast<UChar32>(c)));
    return out;
}

} // namespace

CNcDataFindReplace::CNcDataFindReplace(CNcDataManager& store, long channel, const std::wstring& text)
    : m_store(&store), m_text(text), m_channel(channel)
{
}

CNcDataFindReplace::~CNcDataFindReplace() { delete m_parser; }

bool CNcDataFindReplace::MoveToOtherProgram(long& file, int& line)
{
    const long count = m_store->GetFileCount(m_channel, 1);
    if (count <= 0)
        return false;
    file = m_reverse ? (file <= 0 ? count - 1 : file - 1) : (file + 1 >= count ? 0 : file + 1);
    line = m_reverse ? m_store->GetLineCount(m_channel, file) - 1 : 0;
    m_otherFile = 1;
    return true;
}

bool CNcDataFindReplace::StepLine(long& file, int& line)
{
    line += m_reverse ? -1 : 1;
    if (m_reverse ? line < 0 : line >= m_store->GetLineCount(m_channel, file))
        return MoveToOtherProgram(file, line);
    return true;
}

int CNcDataFindReplace::FindNext(long& file, int& line, long& col)
{
    m_otherFile = 0;
    const long files = m_store->GetFileCount(m_channel, 1);
    if (m_text.empty() || files <= 0 || file < 0 || file >= files)
        return 0;
    long totalLines = 0;
    for (long f = 0; f < files; ++f)
        totalLines += m_store->GetLineCount(m_channel, f);
    const long startFile = file;
    const int startLine = line;
    const long startCol = col;
    if (m_reverse ? line < 0 : line >= m_store->GetLineCount(m_channel, file))
        MoveToOtherProgram(file, line);
    m_working = m_case ? m_text : upperCased(m_text);

    int startVisits = 0;
    for (long visit = 0; visit <= totalLines; ++visit) {
        std::wstring text;
        if (!m_store->GetLine(m_channel, file, line, text))
            return 0;
        const long last = static_cast<long>(text.size()) - 1;
        long from = 0;
        long to = last;
        const bool atStart = file == startFile && line == startLine;
        if (atStart && startVisits++ == 0) {
            from = m_reverse ? 0 : startCol;
            to = m_reverse ? startCol - 1 : last;
        } else if (atStart) {
            from = m_reverse ? startCol : 0;
            to = m_reverse ? last : startCol;
        }
        const long found = FindString(text, from, to);
        if (found >= 0) {
            col = found;
            return 1;
        }
        if (atStart && startVisits > 1)
            return 0;
        if (!StepLine(file, line))
            return 0;
    }
    return 0;
}

long CNcDataFindReplace::FindString(const std::wstring& lineText, long start, long end)
{
    const std::wstring line = m_case ? lineText : upperCased(lineText);
    const long length = static_cast<long>(line.size());
    if (start < 0)
        start = 0;
    if (end >= length)
        end = length - 1;
    if (start > end || start >= length)
        return kNcDataNotFound;
    const size_t at = m_reverse ? line.rfind(m_working, static_cast<size_t>(end))
                                : line.find(m_working, static_cast<size_t>(start));
    if (at == std::wstring::npos || static_cast<long>(at) < start || static_cast<long>(at) > end)
        return kNcDataNotFound;
    return m_word ? FindWordMatch(line, start, end) : static_cast<long>(at);
}

// Whole-word match: the words of the line equal to the working text (comments count as
// ordinary characters here), limited to words that begin within [start, end].
long CNcDataFindReplace::FindWordMatch(const std::wstring& line, long start, long end)
{
    if (!m_parser) {
        m_parser = new CNcDataWordParser(0);
        m_parser->IgnoreComment(1);
    }
    m_parser->SetTarget(line.c_str(), static_cast<long>(line.size()));
    const long first = m_parser->GetWordIndex(start);
    long found = -1;
    for (long n = m_parser->Find(m_working, CNcDataWordParser::kFindEqual, first); n >= 0;
         n = m_parser->Find(m_working, CNcDataWordParser::kFindEqual, n + 1)) {
        long wordStart = 0;
        long wordLength = 0;
        m_parser->GetWord(n, wordStart, wordLength, nullptr);
        if (wordStart > end)
            break;
        found = wordStart;
        if (!m_reverse)
            break;
    }
    return found;
}
