// The tokeniser fed text the way a reader feeds it: each character, a line feed after each
// line, then Finish. The trace shows each field as <field> and each line end as |line|.
#include <gtest/gtest.h>

#include <string>

#include "foundation/tx_file_parser.h"

namespace {

// Writes the callbacks into one string, so a test checks their order as well as their text: a
// line's fields come before the line itself, and the closing brace comes last.
class TraceHandler : public CTxFileHandler {
public:
    void BeginInput() override { trace += L"{"; }
    void EndInput() override { trace += L"}"; }
    // The text is copied during the call, so the trace does not depend on how long the pointer
    // stays valid.
    void AddField(const wchar_t* field) override { trace += L"<" + std::wstring(field) + L">"; }
    void EndLine(const wchar_t* line) override { trace += L"|" + std::wstring(line) + L"|"; }
    std::wstring trace;
};

struct Fed {
    std::wstring trace;
    size_t refusedAt; // index of the refused character, or npos
};

// Feeds characters until one is refused, then finishes the input in either case, so the trace also
// shows what was delivered of a line that broke off.
Fed feed(const std::wstring& text)
{
    TraceHandler handler;
    // The parser is given a pointer to the handler, so the handler is declared first and outlives
    // it.
    CTxFileParser parser(&handler);
    parser.Reset();
    size_t refused = std::wstring::npos;
    for (size_t i = 0; i < text.size() && refused == std::wstring::npos; ++i)
        if (!parser.Input(text[i]))
            refused = i;
    // Finish delivers a line that is still open: "ab" without a line feed gives the same trace as
    // with one. After a final line feed it adds no further line.
    parser.Finish();
    return {handler.trace, refused};
}

constexpr size_t kAccepted = std::wstring::npos;

struct Case {
    const char* what;
    std::wstring input;
    std::wstring trace;
    // Counts from 0 over the input. In "ab\rc" the carriage return at 2 is accepted, and the
    // letter at 3 is refused because only a line feed may follow.
    size_t refusedAt;
};

TEST(TxFileParser, SplitsFieldsQuotesAndCommentsAndRefusesBadCharacters)
{
    const Case cases[] = {
        {"two words", L"ab cd\n", L"{<ab><cd>|ab cd|}", kAccepted},
        {"leading blanks give an empty field", L"  ab\n", L"{<><ab>|  ab|}", kAccepted},
        {"trailing blank gives an empty last field", L"ab \n", L"{<ab><>|ab |}", kAccepted},
        {"empty line", L"\n", L"{<>||}", kAccepted},
        {"a run of tabs and blanks separates once", L"a\t \tb\n", L"{<a><b>|a\t \tb|}", kAccepted},
        {"quoted path with a blank", L"\"/a b/c.nc\" 3\n", L"{</a b/c.nc><3>|\"/a b/c.nc\" 3|}", kAccepted},
        {"two quotes alone", L"\"\"\n", L"{<>|\"\"|}", kAccepted},
        {"quoted part inside a field", L"ab\"c d\" e\n", L"{<abc d><e>|ab\"c d\" e|}", kAccepted},
        {"letter after a closing quote", L"\"ab\"c\n", L"{<ab>|\"ab\"|}", 4},
        {"doubled quote", L"\"ab\"\"c\"\n", L"{<ab>|\"ab\"|}", 4},
        {"comment after a word", L"ab#c \"d\" e\n", L"{<ab><#c \"d\" e>|ab#c \"d\" e|}", kAccepted},
        {"sharp inside quotes", L"\"a#b\"\n", L"{<a#b>|\"a#b\"|}", kAccepted},
        {"CR LF ends a line", L"ab\r\n", L"{<ab>|ab|}", kAccepted},
        {"CR before a letter", L"ab\rc\n", L"{<ab>|ab|}", 3},
        {"two CRs", L"ab\r\r\n", L"{<ab>|ab|}", 3},
        {"line feed inside quotes", L"\"ab\ncd\"\n", L"{<ab>|\"ab|}", 3},
        {"no final line feed", L"ab", L"{<ab>|ab|}", kAccepted},
        {"ideographic space is a field character", L"a\u3000b\n", L"{<a\u3000b>|a\u3000b|}", kAccepted},
    };
    for (const Case& c : cases) {
        const Fed fed = feed(c.input);
        // Refused inputs have a trace too: "ab"c in quotes up to the b stops at index 4 and still
        // delivers the field ab and the line before the c.
        EXPECT_EQ(fed.trace, c.trace) << c.what;
        EXPECT_EQ(fed.refusedAt, c.refusedAt) << c.what;
    }
}

} // namespace
