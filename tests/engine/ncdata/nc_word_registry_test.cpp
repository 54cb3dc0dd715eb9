// The NC word registry on a real run: words bound by code, G and M codes nobody binds and
// all other words land in their own dump file; an empty set writes the no-word text.
#include <fstream>

#include "core/run_options.h"
#include "engine/macro/call_fixture.h"
#include "gui_ncedit.h"
#include "tx_file.h"
#include "ncdata/nc_word_registry.h"

namespace {

class NcWordRegistry : public MacroCallTest {
protected:
    void TearDown() override
    {
        runOptions().debug.switches[1] = 0;
        ncSetWordRegistryPrefix(L"");
        MacroCallTest::TearDown();
    }
    // Loads and runs a program the way the frame does: reset, then a continuous run.
    void runFromReset(const std::string& program)
    {
        loadProgram(program);
        treset_sw(0);
        contexec();
    }
    std::string Read(const std::wstring& name)
    {
        std::ifstream in(platToUtf8(tempFolder_ + name), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::erase(text, '\r');
        return text;
    }
};

} // namespace

TEST_F(NcWordRegistry, RunRecordsEveryWordInItsSet)
{
    runOptions().debug.switches[1] = 1;
    ncSetWordRegistryPrefix(tempFolder_);
    ncClearWordRegistry();
    run("G00 X10.5\nX2.5 M03\nG123\n");
    guiDumpNcWordRegistry();
    EXPECT_EQ(Read(L"nc_defined_words.txt"), "G0\nM3\n");
    EXPECT_EQ(Read(L"nc_other_words.txt"), "X10.500000\nX2.500000\n");
    EXPECT_EQ(Read(L"nc_undefined_words.txt"), "G123\n");

    loadProgram("G00 Y1.\n");
    treset_sw(0); // the interpreter reset forgets the last run's words
    guiDumpNcWordRegistry();
    EXPECT_EQ(Read(L"nc_other_words.txt"), "Y1\n");
    EXPECT_EQ(Read(L"nc_undefined_words.txt").find("G123"), std::string::npos);
}

TEST_F(NcWordRegistry, SwitchOffEmptySetsAndNoProjectFolder)
{
    runFromReset("G01 X10.5\n");
    guiDumpNcWordRegistry(); // no project folder: nothing is written
    EXPECT_FALSE(TxFileExists((tempFolder_ + L"nc_defined_words.txt").c_str()));
    ncSetWordRegistryPrefix(tempFolder_);
    guiDumpNcWordRegistry();
    EXPECT_EQ(Read(L"nc_other_words.txt"), "\x83\x8f\x81\x5b\x83\x68\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1");
}

TEST(NcWordRegistryText, WholeValuesHaveNoPoint)
{
    struct Case {
        double value;
        const wchar_t* text;
    } cases[] = {{1.0, L"G1"}, {-3.0, L"G-3"}, {2.000001, L"G2.000001"}, {10.5, L"G10.500000"}, {0.0, L"G0"}};
    for (const Case& c : cases)
        EXPECT_EQ(ncWordRegistryText(L'G', c.value), c.text);
}
