// The editor's word parsers: a line cut into runs of one character kind (letters, numbers,
// blanks, wide characters, comments, single symbols) and, on top of that, NC words.
// Words are located by walking forward from the last word located, so a loop over every
// word of a line stays linear.
#include "gui_ncedit.h"

#include <unicode/uchar.h>
#include "core/engine_status.h"

namespace {

using Kind = CNcDataWordParser::NCDATA_WORDTYPE;

bool isWideByEastAsianWidth(wchar_t c)
{
    const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_AMBIGUOUS || width == U_EA_FULLWIDTH || width == U_EA_WIDE;
}

// Splits a search text into its words with the settings of the parser that searches.
std::vector<std::wstring> wordsOf(const std::wstring& text, long parseType, int ignoreComments)
{
    CNcDataWordParser parser(parseType);
    parser.IgnoreComment(ignoreComments);
    parser.SetTarget(text.c_str(), static_cast<long>(text.size()));
    std::vector<std::wstring> words;
    std::wstring word;
    for (long i = 0; parser.GetWord(i, word); ++i)
        words.push_back(word);
    return words;
}

} // namespace

const wchar_t CNcDataWordParser::m_cSharp = L'#';
const wchar_t CNcDataWordParser::m_cSlash = L'/';
const wchar_t CNcDataWordParser::m_cZenSpace = L'\u3000';
const wchar_t CNcDataWordParser::m_cSpace = L' ';
const wchar_t CNcDataWordParser::m_cUnderscore = L'_';
const wchar_t CNcDataWordParser::m_cPlus = L'+';
const wchar_t CNcDataWordParser::m_cMinus = L'-';
const wchar_t CNcDataWordParser::m_cTab = L'\t';
const wchar_t CNcDataWordParser::m_cDot = L'.';
const wchar_t CNcDataWordParser::m_cLParen = L'(';
const wchar_t CNcDataWordParser::m_cRParen = L')';

CNcDataWordParser::CNcDataWordParser(long parseType) : m_parseType(parseType) {}

void CNcDataWordParser::Init()
{
    m_wordCount = -1;
    m_cachedWord = -1;
    m_cachedStart = -1;
    m_cachedLength = -1;
}

void CNcDataWordParser::SetTarget(const wchar_t* text, long length)
{
    m_text = text;
    m_length = text && length > 0 ? length : 0;
    Init();
}

void CNcDataWordParser::SetCommentChar(wchar_t open, wchar_t close)
{
    m_commentOpen = open;
    m_commentClose = close;
}

// Letters and digits are classed by ICU rather than the C library so that the kinds do
// not depend on the process locale.
Kind CNcDataWordParser::GetWordType(long pos) const
{
    const wchar_t c = m_text[pos];
    const bool lineControl = c == L'\t' || c == L'\n' || c == L'\r';
    if (!lineControl && isWideByEastAsianWidth(c))
        return c == m_cZenSpace ? kSpace : kFullWidth;
    if (u_isalpha(static_cast<UChar32>(c)))
        return kLetter;
    if (c == m_cSpace || c == m_cTab)
        return kSpace;
    if (u_isdigit(static_cast<UChar32>(c)) || c == m_cDot || c == m_cPlus || c == m_cMinus)
        return kNumber;
    if (m_parseType != 0)
        return kLetter;
    return c == m_cUnderscore ? kLetter : kSymbol;
}

bool CNcDataWordParser::IsCommentOpenAt(long pos) const { return !m_ignoreComments && m_text[pos] == m_commentOpen; }

long CNcDataWordParser::FindWordEnd(long pos) const
{
    if (IsCommentOpenAt(pos)) {
        long level = 0;
        for (long i = pos; i < m_length; ++i) {
            if (m_text[i] == m_commentOpen)
                ++level;
            else if (m_text[i] == m_commentClose && --level == 0)
                return i;
        }
        return m_length - 1;
    }
    const Kind kind = GetWordType(pos);
    if (kind == kSymbol)
        return pos;
    long end = pos;
    while (end + 1 < m_length && GetWordType(end + 1) == kind && !IsCommentOpenAt(end + 1))
        ++end;
    return end;
}

bool CNcDataWordParser::GetWordInfo(long n, long& start, long& length)
{
    if (n < 0 || !m_text)
        return false;
    long index = 0;
    long pos = 0;
    if (m_cachedWord >= 0 && m_cachedWord <= n) {
        index = m_cachedWord;
        pos = m_cachedStart;
    }
    while (pos < m_length) {
        const long end = FindWordEnd(pos);
        if (index == n) {
            start = pos;
            length = end - pos + 1;
            m_cachedWord = n;
            m_cachedStart = start;
            m_cachedLength = length;
            return true;
        }
        ++index;
        pos = end + 1;
    }
    return false;
}

long CNcDataWordParser::GetCount()
{
    if (m_wordCount < 0) {
        long count = 0;
        for (long pos = 0; pos < m_length; pos = FindWordEnd(pos) + 1)
            ++count;
        m_wordCount = count;
    }
    return m_wordCount;
}

Kind CNcDataWordParser::KindOfWord(long start, long length) const
{
    if (IsCommentOpenAt(start))
        return kComment;
    if (length == 1 && m_text[start] == m_cDot)
        return kLetter;
    return GetWordType(start);
}

int CNcDataWordParser::GetWord(long n, long& start, long& length, NCDATA_WORDTYPE* kind)
{
    if (!GetWordInfo(n, start, length))
        return 0;
    if (kind)
        *kind = KindOfWord(start, length);
    return 1;
}

int CNcDataWordParser::GetWord(long n, std::wstring& out)
{
    long start = 0;
    long length = 0;
    if (!GetWordInfo(n, start, length))
        return 0;
    out.assign(m_text + start, static_cast<size_t>(length));
    return 1;
}

long CNcDataWordParser::GetWordIndex(long pos)
{
    if (pos < 0 || pos >= m_length)
        return kNcDataNotFound;
    long index = 0;
    long wordStart = 0;
    if (m_cachedWord >= 0 && m_cachedStart <= pos) {
        index = m_cachedWord;
        wordStart = m_cachedStart;
    }
    for (;;) {
        const long end = FindWordEnd(wordStart);
        if (pos <= end) {
            m_cachedWord = index;
            m_cachedStart = wordStart;
            m_cachedLength = end - wordStart + 1;
            return index;
        }
        ++index;
        wordStart = end + 1;
    }
}

int CNcDataWordParser::IsCharWord(long n)
{
    NCDATA_WORDTYPE kind;
    long start, length;
    return GetWord(n, start, length, &kind) && kind == kLetter;
}

int CNcDataWordParser::IsNumberWord(long n)
{
    NCDATA_WORDTYPE kind;
    long start, length;
    return GetWord(n, start, length, &kind) && kind == kNumber;
}

int CNcDataWordParser::IsCommentWord(long n)
{
    NCDATA_WORDTYPE kind;
    long start, length;
    return GetWord(n, start, length, &kind) && kind == kComment;
}

int CNcDataWordParser::IsSpaceWord(long n)
{
    NCDATA_WORDTYPE kind;
    long start, length;
    return GetWord(n, start, length, &kind) && kind == kSpace;
}

long CNcDataWordParser::IsOptionalSkipWord(long n)
{
    long start, length;
    if (!GetWordInfo(n, start, length) || length != 1 || m_text[start] != m_cSlash)
        return 0;
    long nextStart, nextLength;
    if (GetWordInfo(n + 1, nextStart, nextLength) && nextLength == 1 && m_text[nextStart] >= L'1' &&
        m_text[nextStart] <= L'9')
        return 2;
    return 1;
}

int CNcDataWordParser::IsSharp(long pos) const { return pos >= 0 && pos < m_length && m_text[pos] == m_cSharp; }

bool CNcDataWordParser::WordMatches(long n, const std::wstring& text, NCDATA_FINDTYPE type)
{
    long start, length;
    if (!GetWordInfo(n, start, length))
        return false;
    const long size = static_cast<long>(text.size());
    const wchar_t* word = m_text + start;
    switch (type) {
    case kFindEqual:
        return length == size && text.compare(0, text.size(), word, static_cast<size_t>(length)) == 0;
    case kFindBeginsWith:
        return length >= size && text.compare(0, text.size(), word, text.size()) == 0;
    case kFindEndsWith:
        return length >= size && text.compare(0, text.size(), word + (length - size), text.size()) == 0;
    }
    return false;
}

long CNcDataWordParser::FindWord(const std::wstring& text, NCDATA_FINDTYPE type, long from)
{
    const long count = GetCount();
    for (long n = from < 0 ? 0 : from; n < count; ++n)
        if (WordMatches(n, text, type))
            return n;
    return kNcDataNotFound;
}

long CNcDataWordParser::FindTextW(const std::vector<std::wstring>& words, NCDATA_FINDTYPE type, long from)
{
    const long count = GetCount();
    const long k = static_cast<long>(words.size());
    const NCDATA_FINDTYPE firstType = type == kFindEndsWith ? kFindEndsWith : kFindEqual;
    const NCDATA_FINDTYPE lastType = type == kFindBeginsWith ? kFindBeginsWith : kFindEqual;
    for (long n = from < 0 ? 0 : from; n + k <= count; ++n) {
        if (!WordMatches(n, words.front(), firstType))
            continue;
        bool middle = true;
        for (long i = 1; i + 1 < k && middle; ++i)
            middle = WordMatches(n + i, words[static_cast<size_t>(i)], kFindEqual);
        if (middle && WordMatches(n + k - 1, words.back(), lastType))
            return n;
    }
    return kNcDataNotFound;
}

// A text that opens a comment it does not close (or closes one it did not open) cannot be
// split as the line is, so it is looked up as one word.
bool CNcDataWordParser::IsSingleWordText(const std::wstring& text) const
{
    if (text.empty())
        return true;
    if (m_ignoreComments)
        return false;
    long level = 0;
    for (wchar_t c : text) {
        if (c == m_commentOpen)
            ++level;
        else if (c == m_commentClose)
            --level;
    }
    return (text.front() == m_commentOpen && level > 0) || (text.back() == m_commentClose && level < 0);
}

long CNcDataWordParser::Find(const std::wstring& text, NCDATA_FINDTYPE type, long from)
{
    if (text.empty() || IsSingleWordText(text))
        return FindWord(text, type, from);
    const std::vector<std::wstring> words = wordsOf(text, m_parseType, m_ignoreComments);
    if (words.size() < 2)
        return FindWord(text, type, from);
    return FindTextW(words, type, from);
}

// ---- NC words ----

CNcDataNcWordParser::~CNcDataNcWordParser() { delete m_words; }

void CNcDataNcWordParser::SetTarget(const wchar_t* text, long length, int ignoreComment)
{
    m_text = text;
    m_length = text && length > 0 ? length : 0;
    if (!m_words)
        m_words = new CNcDataWordParser(0);
    m_words->SetTarget(m_text, m_length);
    m_words->IgnoreComment(ignoreComment);
    m_cachedIndex = -1;
    m_cachedEnd = -1;
}

int CNcDataNcWordParser::GetNextWordStartPos(long pos, long& next)
{
    if (!m_words)
        return 0;
    long last = m_words->GetWordIndex(pos);
    long start, length;
    if (last < 0 || !m_words->GetWord(last, start, length, nullptr))
        return 0;
    next = start + length;
    while (next < m_length) {
        long lastStart, lastLength;
        m_words->GetWord(last, lastStart, lastLength, nullptr);
        const bool followerIsNumber = m_words->IsNumberWord(last + 1) != 0;
        bool take;
        if (m_words->IsCharWord(last))
            take = followerIsNumber || m_words->IsSharp(next);
        else
            take = m_words->IsSharp(lastStart) && followerIsNumber;
        if (!take || !m_words->GetWord(last + 1, start, length, nullptr))
            break;
        ++last;
        next = start + length;
    }
    return 1;
}

int CNcDataNcWordParser::GetWord(long n, std::wstring& out)
{
    if (n < 0 || !m_words)
        return 0;
    long index = 0;
    long pos = 0;
    if (m_cachedIndex >= 0 && n == m_cachedIndex + 1) {
        index = n;
        pos = m_cachedEnd;
    }
    for (;; ++index) {
        long next = 0;
        if (pos >= m_length || !GetNextWordStartPos(pos, next))
            return 0;
        if (index == n) {
            out.assign(m_text + pos, static_cast<size_t>(next - pos));
            m_cachedIndex = n;
            m_cachedEnd = next;
            return 1;
        }
        pos = next;
    }
}

int CNcDataNcWordParser::GetWordByStrPos(long pos, std::wstring& out)
{
    long next = 0;
    long start = 0;
    long length = 0;
    if (!GetNextWordStartPos(pos, next) || !m_words->GetWord(m_words->GetWordIndex(pos), start, length, nullptr))
        return 0;
    out.assign(m_text + start, static_cast<size_t>(next - start));
    return 1;
}
