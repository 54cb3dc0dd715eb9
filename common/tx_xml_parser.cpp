// The settings document's lenient XML parser. It reads elements, their attribute text and
// their trimmed text, drops declarations and comments, and never fails on what it does not
// understand: only unbalanced comments make a text unreadable. The tree is built and freed
// without recursion, so nesting depth cannot exhaust the stack.
#include "tx_file.h"
#include "tx_xml.h"

#include <string_view>
#include <vector>

namespace {

std::wstring trimBlanks(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// Splits "name attributes" at the first blank; the attribute text is trimmed.
void splitName(const std::wstring& nameText, std::wstring* name, std::wstring* attributes)
{
    const size_t blank = nameText.find(L' ');
    *name = nameText.substr(0, blank);
    *attributes = blank == std::wstring::npos ? std::wstring() : trimBlanks(nameText.substr(blank + 1));
}

// How many characters at the end of before start a "<!--" that after completes; 0 when
// none does.
size_t joinedOpenerLength(const std::wstring& before, std::wstring_view after, std::wstring_view opener)
{
    for (size_t k = opener.size() - 1; k > 0; --k)
        if (before.size() >= k && std::wstring_view(before).substr(before.size() - k) == opener.substr(0, k) &&
            after.substr(0, opener.size() - k) == opener.substr(k))
            return k;
    return 0;
}

} // namespace

CTxXMLElm::~CTxXMLElm()
{
    ClearChildren();
}

void CTxXMLElm::ClearChildren()
{
    // Each element's children move to the end of one flat list before it is freed, so no
    // destructor ever frees a subtree.
    std::list<CTxXMLElm> pending;
    pending.splice(pending.end(), m_children);
    while (!pending.empty()) {
        pending.splice(pending.end(), pending.front().m_children);
        pending.pop_front();
    }
}

int CTxXMLParser::ParseFile(const wchar_t* path)
{
    if (!path || TxGetFileSize(path) == 0)
        return 1;
    CTxFile file(65001);
    if (!file.OpenIfExists(path))
        return 0;
    // Read as text, so a stored CR LF comes back as one line feed.
    std::wstring text;
    std::vector<wchar_t> block(kTxReadBlockBytes);
    while (file.m_stream.is_open() && !file.m_stream.eof()) {
        const int64_t bytes = file.ReadAll(block.data(), kTxReadBlockBytes);
        if (bytes <= 0 && !file.m_stream.eof())
            return 0;
        text.append(block.data(), static_cast<size_t>(bytes / 2));
    }
    file.Close();
    if (text.empty())
        return 0;
    return ParseText(text.c_str());
}

int CTxXMLParser::ParseText(const wchar_t* text)
{
    m_root.ClearChildren();
    m_root.m_name.clear();
    m_root.m_attributes.clear();
    m_root.m_text.clear();
    m_current = &m_root;
    if (!text)
        return 0;

    m_text = text;
    for (wchar_t& c : m_text)
        if (c == L'\n' || c == L'\r' || c == L'\t')
            c = L' ';
    if (!RemoveComments(m_text))
        return 0;

    std::wstring tag;
    std::wstring content;
    bool inTag = false;
    for (const wchar_t c : m_text) {
        if (c == L'<') {
            tag += c;
            m_current->m_text = trimBlanks(content);
            content.clear();
            inTag = true;
        } else if (c == L'>') {
            tag += c;
            ExamineTag(tag);
            tag.clear();
            inTag = false;
        } else {
            (inTag ? tag : content) += c;
        }
    }
    return 1;
}

// Comments go in one pass over the text. Erasing a comment can join the text on either
// side into a new "<!--", which opens the next comment; that join is checked first.
bool CTxXMLParser::RemoveComments(std::wstring& text)
{
    static const std::wstring_view kOpen = L"<!--";
    static const std::wstring_view kClose = L"-->";
    const std::wstring_view in = text;
    std::wstring out;
    size_t pos = 0; // in holds the text still to look at from here; out the text before it
    for (;;) {
        size_t bodyAt; // where the comment's text after "<!--" begins in in
        const size_t joined = joinedOpenerLength(out, in.substr(pos), kOpen);
        if (joined > 0) {
            out.resize(out.size() - joined);
            bodyAt = pos + kOpen.size() - joined;
        } else {
            const size_t start = in.find(kOpen, pos);
            if (start == std::wstring_view::npos)
                break;
            out.append(in, pos, start - pos);
            bodyAt = start + kOpen.size();
        }
        const size_t end = in.find(kClose, bodyAt);
        // Another "<!--" that starts before the comment's end leaves it unbalanced.
        if (end == std::wstring_view::npos || in.substr(bodyAt, end + kClose.size() - bodyAt).find(kOpen) < end - bodyAt)
            return false;
        pos = end + kClose.size();
    }
    out.append(in, pos);
    text = std::move(out);
    return true;
}

void CTxXMLParser::ExamineTag(const std::wstring& tag)
{
    std::wstring nameText;
    bool closing = false;
    bool selfClosing = false;
    for (size_t i = 0; i < tag.size(); ++i) {
        const wchar_t c = tag[i];
        if (c == L'<' || c == L'>')
            continue;
        if (i > 0 && tag[i - 1] == L'<') {
            if (c == L'!' || c == L'?')
                return; // declaration, document type or processing instruction
            if (c == L'/') {
                closing = true;
                continue;
            }
        }
        if (c == L'/' && i + 1 < tag.size() && tag[i + 1] == L'>') {
            selfClosing = true;
            continue;
        }
        nameText += c;
    }
    if (!closing)
        OpenElement(nameText);
    if ((closing || selfClosing) && m_current->m_parent)
        m_current = m_current->m_parent;
}

void CTxXMLParser::OpenElement(const std::wstring& nameText)
{
    if (m_root.m_name.empty()) {
        splitName(trimBlanks(nameText), &m_root.m_name, &m_root.m_attributes);
        return;
    }
    CTxXMLElm& element = m_current->m_children.emplace_back();
    element.m_parent = m_current;
    splitName(nameText, &element.m_name, &element.m_attributes);
    m_current = &element;
}
