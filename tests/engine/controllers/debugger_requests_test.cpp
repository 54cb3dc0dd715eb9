// The debugger's requests to the FANUC hook: variables handed to a callback, and the
// common-variable file written and read back.
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "controllers/debugger_requests.h"
#include "engine/controllers/fanuc_hook_fixture.h"
#include "macro/macro_values.h"

namespace {

// Writes variables straight into the dispatcher state, sends the hook a request, and reads the
// result back through the controller. In the common-variable file the line's position selects the
// variable, starting at #500, and the text gives only its value. The tests cover the round trip,
// damaged or overlong files, the parsing of single lines, and the listing of variables through a
// callback that can end it early.
class DebuggerRequests : public FanucHookTest {
protected:
    void SetUp() override
    {
        FanucHookTest::SetUp();
        cncInitialise();
        cncFullReset();
    }
    static void set(long number, const vardats& value) { fanucDispatcherState().WriteVariable(value, number); }
    static vardats get(long number)
    {
        vardats v;
        cncReadVariable(&v, number);
        return v;
    }
    std::wstring path() { return tempFolder_ + L"/commons.txt"; }
    void writeBytes(const std::string& bytes)
    {
        // Binary mode keeps the line ends and the NUL byte as given. The temporary stream closes
        // at the end of the statement, so the file is complete before a request reads it.
        std::ofstream(platToUtf8(path()), std::ios::binary) << bytes;
    }
    static void request(long code, const std::wstring& text)
    {
        // The request takes a writable pointer, so it gets a copy and the caller's string stays
        // const.
        std::wstring copy = text;
        cncHookRequestText(code, copy.data());
    }
};

TEST_F(DebuggerRequests, TheFileRestoresTheCommonsBitForBit)
{
    const double values[] = {0.1 + 0.2, 1e-17, -123456.789, 5e300};
    // Every fifth variable is left empty and the others get different values: #506 has i = 6 and
    // holds 1e-17 * 7.
    for (int i = 0; i < 500; ++i)
        set(500 + i, i % 5 == 4 ? vardats{} : vardatsNumber(values[i % 5 % 4] * (i + 1)));
    request(kCncWriteCommonFile, path());
    // Overwriting everything proves that the values come from the file, and that reading has to
    // empty a variable again as well as set it.
    for (int i = 0; i < 500; ++i)
        set(500 + i, vardatsNumber(-1.0));
    request(kCncReadCommonFile, path());
    for (int i = 0; i < 500; ++i) {
        const vardats v = get(500 + i);
        if (i % 5 == 4) {
            EXPECT_EQ(v.kind, 0) << "#" << 500 + i;
        } else {
            EXPECT_EQ(v.kind, 1) << "#" << 500 + i;
            // Compared without tolerance: the text must carry enough digits to give back the same
            // double.
            EXPECT_EQ(v.value, values[i % 5 % 4] * (i + 1)) << "#" << 500 + i;
        }
    }
}

TEST_F(DebuggerRequests, ABadFileSetsOnlyTheLinesItHas)
{
    set(503, vardatsNumber(9.0));
    set(1000, vardatsNumber(9.0));
    // If a reader broke this line into pieces, the rest would count as further lines and shift the
    // values meant for #502 onwards.
    const std::string longLine = "2.5" + std::string(3000, '0') + "x";
    std::string nul("7", 1);
    // Appended as a single char, because a C string would end at the NUL. The expected 7 shows
    // that the 8 behind it is not read.
    nul += '\0';
    nul += "8";
    writeBytes("12.5abc\n" + longLine + "\n" + nul + "\r\n");
    request(kCncReadCommonFile, path());
    EXPECT_EQ(get(500).value, 12.5);
    EXPECT_EQ(get(501).value, 2.5) << "a long line is one line";
    EXPECT_EQ(get(502).value, 7.0);
    EXPECT_EQ(get(503).value, 9.0) << "a file of three lines sets three variables";
    std::string many;
    // Each line holds the number of the variable it should reach, so a shift would show. The 641st
    // line reaches #1140, and 59 more follow it.
    for (int i = 0; i < 700; ++i)
        many += std::to_string(500 + i) + "\n";
    writeBytes(many);
    request(kCncReadCommonFile, path());
    EXPECT_EQ(get(999).value, 999.0);
    EXPECT_EQ(get(1000).value, 1000.0) << "line 501 goes on into the non-volatile block";
    EXPECT_EQ(get(1140).value, 1140.0) << "up to its last number";
    request(kCncReadCommonFile, tempFolder_ + L"/missing.txt");
    EXPECT_EQ(get(999).value, 999.0) << "a missing file changes nothing";
}

TEST_F(DebuggerRequests, LinesGiveTheirLeadingNumber)
{
    struct Case {
        const char* line;
        bool defined;
        double value;
    } cases[] = {
        {"<null> ", false, 0}, {"  <null>\r", false, 0}, {"<null>x", true, 0}, {"abc", true, 0},
        {"", true, 0},         {"  +4 ", true, 4},       {"-3e2xyz", true, -300}, {"1e999", true, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that an expected 0, as for text without a number or the overflowing
        // 1e999, must really have been written.
        double value = -1.0;
        EXPECT_EQ(fanucCommonFileLineValue(c.line, value), c.defined) << c.line;
        if (c.defined) {
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

std::vector<int32_t> g_listed;
long stopAfter = 0;
long listInto(int16_t*, void*, int16_t*, const wchar_t*, int32_t* number, double*)
{
    g_listed.push_back(*number);
    // The size is at least 1 after the push, so a stopAfter of 0 never matches and the list runs
    // to its end.
    return static_cast<long>(g_listed.size()) == stopAfter ? -1 : 0;
}

TEST_F(DebuggerRequests, ListsEndWhenTheCallbackSaysSo)
{
    const long callback = reinterpret_cast<long>(&listInto);
    g_listed.clear();
    stopAfter = 1;
    hookFanucCnc(kCncListLocalVariables, nullptr, nullptr, 0, nullptr, nullptr, callback);
    EXPECT_EQ(g_listed, std::vector<int32_t>{1});
    g_listed.clear();
    stopAfter = 0;
    hookFanucCnc(kCncListCommonVariables, nullptr, nullptr, 0, nullptr, nullptr, callback);
    // The second block is #200 to #1140, which is 941 numbers, and it follows the first 100
    // entries.
    ASSERT_EQ(g_listed.size(), 100u + 941u);
    EXPECT_EQ(g_listed[100], 200);
    EXPECT_EQ(g_listed.back(), 1140);
}

} // namespace
