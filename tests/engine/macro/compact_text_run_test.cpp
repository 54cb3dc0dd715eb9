// Long programs of one-byte characters are held as bytes, and the readers see wide text
// decoded around the blocks they read. A run over such a text must go exactly as over the
// wide text: jumps far back and forth across the decoded windows, loops, calls whose stop
// marks are written into the text, moves, and an alarm quoting its block.
#include <algorithm>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/paged_bytes.h"
#include "engine/macro/call_fixture.h"
#include "motion/motion_state.h"

namespace {

std::string filler(int blocks)
{
    std::string text;
    for (int i = 0; i < blocks; ++i)
        text += "#101=#101+1 (" + std::string(200, 'F') + ")\n";
    return text;
}

struct RunOutcome {
    std::vector<double> variables;
    std::vector<std::wstring> messages;
    double cutLength = 0.0;
    std::wstring text;

    bool operator==(const RunOutcome&) const = default;
};

class CompactTextRunTest : public MacroCallTest {
protected:
    void TearDown() override
    {
        prgSetCompactTextFrom(kCompactTextFromChars);
        PagedBytes::SetSpanBytes(m_span);
        MacroCallTest::TearDown();
    }

    RunOutcome runHeld(const std::string& program, bool asBytes)
    {
        prgSetCompactTextFrom(asBytes ? 1 : INT64_MAX);
        PagedBytes::SetSpanBytes(kSmallSpan); // the bytes' pages come and go many times in one run
        int32_t seen = -1;
        messageCodesAfter(seen);
        loadProgram(program);
        cncFullReset();
        treset_sw(0);
        contexec();
        EXPECT_EQ(prgTextIsCompact(), asBytes);
        RunOutcome r;
        for (long v = 100; v <= 106; ++v)
            r.variables.push_back(variable(v));
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->serial > seen)
                r.messages.push_back(std::to_wstring(n->msg.code) + L" " + std::to_wstring(n->msg.blockPosition) +
                                     L" " + n->msg.text + L" | " + n->msg.detail);
        r.cutLength = motRunTotals().cutLength;
        r.text = prgTextRange(0, prgText().ncProgramTextEnd + 1);
        return r;
    }

private:
    static constexpr int64_t kSmallSpan = 4096;
    int64_t m_span = PagedBytes::SpanBytes();
};

TEST_F(CompactTextRunTest, ARunOverTheBytesGoesAsOverTheWideText)
{
    struct Case {
        const char* name;
        std::string program;
        std::vector<double> variables; // #100 to #106 after the run; -1 for none
        const wchar_t* quoted = nullptr;  // what a message quotes from the text
    };
    const Case cases[] = {
        {"jumps back and forth past the windows",
         "#100=0\n#101=0\n#103=0\nN10 #100=#100+1\nG91 G01 X1. F100.\n" + filler(400) +
             "IF [#100 LT 3] GOTO10\nGOTO30\nN20 #102=7\n" + filler(400) +
             "N30 #103=#103+1\nIF [#103 LT 2] GOTO20\nM30\n",
         {3, 1600, 7, 2, -1, -1, -1}},
        {"a loop whose body spans windows",
         "#101=0\n#104=0\nWHILE [#104 LT 2] DO1\nG91 G01 Y1. F100.\n" + filler(400) + "#104=#104+1\nEND1\n#103=1\nM30\n",
         {-1, 800, -1, 1, 2, -1, -1}},
        {"calls into a program far behind the caller",
         "#101=0\n#105=0\nM98 P2\n" + filler(400) + "M98 P2\nGOTO999\nO0002\n#105=#105+1\n" + filler(400) +
             "M99\nN999\nM30\n",
         {-1, 1200, -1, -1, -1, 2, -1}},
        {"words behind a comment longer than a window, with a comment inside it, still run",
         "#100=1\nG90 G01 X3. F100. (" + std::string(100000, 'C') + "(INNER)" + std::string(100000, 'C') +
             ") Y4.\n(" + std::string(200000, 'D') + ")\n#101=#5001\n#102=#5002\nM30\n",
         {1, 3, 4, -1, -1, -1, -1}},
        {"an alarm far into the text quotes its block",
         "#101=0\n#106=1\n" + filler(800) + "#3000=1(FAR ALARM)\n#106=2\nM30\n",
         {-1, 800, -1, -1, -1, -1, 2}, L"#3000=1(FAR ALARM)"},
    };
    for (const Case& c : cases) {
        const RunOutcome wide = runHeld(c.program, false);
        EXPECT_EQ(wide.variables, c.variables) << c.name;
        if (c.quoted) {
            EXPECT_TRUE(std::any_of(wide.messages.begin(), wide.messages.end(),
                                    [&c](const std::wstring& m) { return m.find(c.quoted) != std::wstring::npos; }))
                << c.name;
        }
        const RunOutcome bytes = runHeld(c.program, true);
        EXPECT_TRUE(bytes == wide) << c.name;
        EXPECT_EQ(bytes.variables, wide.variables) << c.name;
        EXPECT_EQ(bytes.messages, wide.messages) << c.name;
        EXPECT_EQ(bytes.text, wide.text) << c.name;
    }
}

TEST_F(CompactTextRunTest, TextWithWiderCharactersStaysWide)
{
    prgSetCompactTextFrom(1);
    // a comment in code page 932 (two bytes for one character)
    loadProgram("#100=1\n(\x82\xa0)\n#100=2\nM30\n");
    EXPECT_FALSE(prgTextIsCompact());
    EXPECT_EQ(prgTextRange(1, prgText().ncProgramTextEnd), L"#100=1\n(\u3042)\n#100=2\nM30\n");
}

TEST_F(CompactTextRunTest, EditsAndLibrariesTurnTheBytesBackIntoWideText)
{
    prgSetCompactTextFrom(1);
    loadProgram("#100=1\nM30\n");
    ASSERT_TRUE(prgTextIsCompact());
    prgSetCharAt(1, L'\u3042'); // no byte holds it
    EXPECT_FALSE(prgTextIsCompact());
    EXPECT_EQ(prgTextRange(1, prgText().ncProgramTextEnd), L"\u3042100=1\nM30\n");
    loadProgram("#100=1\nM30\n");
    EXPECT_EQ(prgLoadMaclib(), 0);
    EXPECT_TRUE(prgTextIsCompact()) << "no library to load";
    prgText().maclibFiles = {writeFile("O9000\nM99\n")};
    EXPECT_EQ(prgLoadMaclib(), 0);
    prgText().maclibFiles.clear();
    EXPECT_FALSE(prgTextIsCompact());
    EXPECT_EQ(prgTextRange(1, prgText().programEnd), L"#100=1\nM30\n\n"); // the libraries follow an empty block
}

} // namespace
