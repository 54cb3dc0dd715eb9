// The macro recorder on a real run: the bolt-circle macro of the example job run through
// the run driver records its calls, the variables each block read and stored, and writes
// the four report files; the CSV stays one column per field whatever the block text holds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/macro/call_fixture.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_macro_debug.h"
#include "gui_macro_debugger.h"
#include "macro/cnc_controller.h"
#include "macro/macro_debug_stack.h"

namespace {

const char kBoltCircle[] =
    "G65 P9010 X50. Y40. R30. H2. A15. Z19. Q31. F150.\n"
    "#100=#100+1 (STORE, \"QUOTED\")\n"
    "#101=#100+#100\n"
    "GOTO999\n"
    "O9010 (BOLT CIRCLE)\n"
    "#30=0\n"
    "WHILE[#30LT#11]DO1\n"
    "#31=#1+#30*360/#11\n"
    "#32=#24+#18*COS[#31]\n"
    "#33=#25+#18*SIN[#31]\n"
    "G00 X#32 Y#33\n"
    "#30=#30+1\n"
    "END1\n"
    "M99\n"
    "N999\n";

// The engine options as the settings file gives them, with only the recorder's switch set.
void setRecorderSwitch(bool on)
{
    tagGUIPackParams options{};
    GuiTempEnvSetting{options}.macroRecorder() = on ? 1 : 0;
    guiSetTempEnvSetting(&options);
}

// The recorder is switched on before the definition makes the controller object.
class MacroRecorderTest : public MacroCallTest {
protected:
    void SetUp() override
    {
        setRecorderSwitch(true);
        MacroCallTest::SetUp();
    }
    void TearDown() override
    {
        MacroCallTest::TearDown();
        setRecorderSwitch(false);
    }
    std::wstring Path(const std::string& name) const { return tempFolder_ + platFromUtf8(name); }
    std::string Read(const std::string& name)
    {
        std::ifstream in(platToUtf8(Path(name)), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::erase(text, '\r'); // the text file class ends lines with CR LF
        return text;
    }
    // The rows of a written CSV file as Python's csv module reads them.
    std::vector<std::vector<std::string>> PythonCsvRows(const std::string& name) const
    {
        const std::string command = std::string(TX_SYSTEM_PYTHON) + " " TX_SOURCE_DIR "/csv_rows.py '" +
                                    platToUtf8(Path(name)) + "' 2>/dev/null";
        std::vector<std::vector<std::string>> rows;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return rows;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            std::vector<std::string> fields;
            std::istringstream in(std::string(line).substr(0, std::strcspn(line, "\n")));
            for (std::string field; std::getline(in, field, '\t');)
                fields.push_back(field);
            const size_t count = fields.empty() ? 0 : std::stoul(fields[0]);
            fields.erase(fields.begin());
            fields.resize(count); // a last field that is empty
            rows.push_back(fields);
        }
        pclose(pipe);
        return rows;
    }
    static std::vector<double> Values(const MDBGRecords::VarRecords& map, const std::wstring& name)
    {
        std::vector<double> values;
        const auto it = map.find(name);
        if (it != map.end())
            for (const MacroVarRecord& r : it->second)
                values.push_back(r.value);
        return values;
    }
};

} // namespace

TEST_F(MacroRecorderTest, BoltCircleRunRecordsStoresReadsAndCalls)
{
    run(kBoltCircle);
    MDBGRecords records;
    ASSERT_TRUE(guiGetMDBGRecords(records));
    EXPECT_EQ(Values(records.GetRecord(1), L"#30"), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Values(records.GetRecord(1), L"#31").size(), 2u);
    EXPECT_EQ(Values(records.GetRecord(2), L"#11"), (std::vector<double>{2, 2, 2, 2, 2})); // WHILE and #31=
    EXPECT_EQ(Values(records.GetRecord(2), L"#100"), (std::vector<double>{0, 1}));         // once per block
    EXPECT_TRUE(records.GetRecord(1).count(L"#11") == 0);
    // in the list of every access a store is flagged 1 and a read 0, as in the two lists
    for (const auto& [kind, flag] : {std::pair{1, 1}, std::pair{2, 0}})
        for (const auto& [name, list] : records.GetRecord(kind)) {
            for (const MacroVarRecord& r : list)
                EXPECT_EQ(r.flag, flag) << kind;
            const auto& all = records.GetRecord(0).at(name);
            EXPECT_EQ(std::count_if(all.begin(), all.end(), [flag = flag](const MacroVarRecord& r) { return r.flag == flag; }),
                      static_cast<long>(list.size()))
                << platToUtf8(name);
        }
    const auto attrs = records.GetVarAttrs();
    const auto attrOf = [&](const std::wstring& name) {
        for (const auto& [n, a] : attrs)
            if (n == name)
                return a;
        return 0;
    };
    EXPECT_EQ(attrOf(L"#30"), kMdbgVarStored | kMdbgVarRead);
    EXPECT_EQ(attrOf(L"#11"), kMdbgVarRead);
    EXPECT_EQ(attrOf(L"#101"), kMdbgVarStored);

    ASSERT_EQ(records.calls.size(), 3u);
    EXPECT_EQ(records.calls[1].program, L"O9010");
    EXPECT_EQ(records.calls[1].call, 1);
    EXPECT_EQ(records.calls[2].call, 0);
    EXPECT_EQ(records.callCounts[L"O9010"], 1);

    ASSERT_TRUE(records.OutputCalls(Path("mdbg-callsub.txt"), true));
    const std::string calls = Read("mdbg-callsub.txt");
    EXPECT_NE(calls.find("output calls\n+main < [0] \n++O9010 < ["), std::string::npos) << calls;
    EXPECT_NE(calls.find("+O0000 < ["), std::string::npos) << calls;
    ASSERT_TRUE(records.OutputCalls(Path("calls-only.txt"), false));
    EXPECT_EQ(Read("calls-only.txt").find("+O0000"), std::string::npos);
    ASSERT_TRUE(records.OutputCallsList(Path("mdbg-callsub-list.txt")));
    EXPECT_EQ(Read("mdbg-callsub-list.txt"), "output calls list\nO0000\nO9010\nmain\n");
    ASSERT_TRUE(records.OutputVariablesList(Path("mdbg-var-list.csv")));
    EXPECT_NE(Read("mdbg-var-list.csv").find("\"#11\",R\n"), std::string::npos);

    ASSERT_TRUE(records.OutputAssigns(Path("mdbg-storevar.csv")));
    const std::string stores = Read("mdbg-storevar.csv");
    EXPECT_EQ(stores.rfind("output stores\nvar name,ibn,nest,value,block\n", 0), 0u);
    EXPECT_NE(stores.find(",0,1.000000,\"#100=#100+1 (STORE, \"\"QUOTED\"\")\"\n"), std::string::npos) << stores;
    EXPECT_NE(stores.find(",1,0.000000,\"#30=0\"\n"), std::string::npos) << stores;

    // Python's csv module reads five columns on every record line, the comma and the quotes
    // of the block text inside its field
    const std::vector<std::vector<std::string>> rows = PythonCsvRows("mdbg-storevar.csv");
    ASSERT_GT(rows.size(), 2u) << "python3 " TX_SYSTEM_PYTHON;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"var name", "ibn", "nest", "value", "block"}));
    bool quotedSeen = false;
    for (size_t i = 2; i < rows.size(); ++i) {
        if (rows[i].empty())
            continue; // the line after each name's records
        ASSERT_EQ(rows[i].size(), 5u) << i;
        quotedSeen = quotedSeen || rows[i][4] == "#100=#100+1 (STORE, \"QUOTED\")";
    }
    EXPECT_TRUE(quotedSeen);
}

TEST_F(MacroRecorderTest, ResetLeavesOnlyTheMainCallAndSelectionFollowsRecordedBlocks)
{
    run(kBoltCircle);
    MDBGRecords records;
    ASSERT_TRUE(guiGetMDBGRecords(records));
    const auto& [number, block] = *records.blocks.begin();
    ASSERT_TRUE(guiSetMacroRecorderObj(number));
    int id = -1;
    const wchar_t* at = guiGetMacroRecorderObj(&id);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(std::wstring(at, block.text.size()), block.text);
    EXPECT_FALSE(guiSetMacroRecorderObj(-12345));
    EXPECT_EQ(guiGetMacroRecorderObj(&id), nullptr);

    cncFullReset();
    ASSERT_TRUE(guiGetMDBGRecords(records));
    EXPECT_TRUE(records.accesses.empty());
    ASSERT_TRUE(records.OutputCalls(Path("after-reset.txt"), true));
    EXPECT_EQ(Read("after-reset.txt"), "output calls\n+main < [0] \n");
    EXPECT_FALSE(records.OutputAssigns(Path("missing/folder/x.csv")));
}

// The switch is given to the object as the definition makes it: with the recorder off the
// run records nothing, and switching it on counts from the next definition on.
TEST_F(MacroRecorderTest, TheSettingsSwitchDecidesAsTheDefinitionMakesTheObject)
{
    setRecorderSwitch(false);
    ASSERT_EQ(guiFileOpenMch(writeFile(callFixtureDefinition("", "")).c_str()), 0);
    run(kBoltCircle);
    MDBGRecords records;
    ASSERT_TRUE(guiGetMDBGRecords(records)) << "the object serves, only its recorder is off";
    EXPECT_TRUE(records.accesses.empty());
    EXPECT_EQ(records.calls.size(), 1u) << "only the main program's record";

    setRecorderSwitch(true);
    run(kBoltCircle);
    ASSERT_TRUE(guiGetMDBGRecords(records));
    EXPECT_TRUE(records.accesses.empty()) << "the object made while the switch was off keeps it off";

    ASSERT_EQ(guiFileOpenMch(writeFile(callFixtureDefinition("", "")).c_str()), 0);
    run(kBoltCircle);
    ASSERT_TRUE(guiGetMDBGRecords(records));
    EXPECT_EQ(Values(records.GetRecord(1), L"#30"), (std::vector<double>{0, 1, 2}));
}

TEST_F(MacroRecorderTest, FormulaLikeBlockTextStaysPlainText)
{
    MDBGRecords records;
    records.Clear();
    records.stores[L"#1"].push_back({2.5, 7, 0});
    records.blocks[7] = MDBGBlockRecord{L"=HYPERLINK(\"x\",1)", 0, 0, 0};
    ASSERT_TRUE(records.OutputAssigns(Path("formula.csv")));
    EXPECT_EQ(Read("formula.csv"),
              "output stores\nvar name,ibn,nest,value,block\n\"#1\",7,0,2.500000,\"'=HYPERLINK(\"\"x\"\",1)\"\n\n");
}

// With the call stack pane open the debugger reads the next block's variables after every
// block, while the run still counts the block before it. Those reads are the debugger's own:
// a read belongs to the block that names the variable, never to the store or M99 before it.
TEST_F(MacroRecorderTest, TheStackPanesLookAtTheNextBlockIsNoRead)
{
    ASSERT_EQ(guiFileOpenMch(platFromUtf8(TX_SOURCE_DIR "/../../../examples/job.mch").c_str()), 0);
    ASSERT_NE(guiGetMacroStackVars(), nullptr); // what the open pane asks for
    struct ClosePane {
        ~ClosePane() { mdbgFreeStack(); }
    } closePane;
    run("#1=5.\n#2=#1+#1\nM98 P9020\n#9=#7\nM30\nO9020\n#7=3.\nM99\n");
    MDBGRecords records;
    ASSERT_TRUE(guiGetMDBGRecords(records));
    for (const auto& [name, reader] : {std::pair{L"#1", L"#2=#1+#1"}, std::pair{L"#7", L"#9=#7"}}) {
        const auto it = records.references.find(name);
        ASSERT_NE(it, records.references.end()) << platToUtf8(name);
        std::vector<std::wstring> texts;
        for (const MacroVarRecord& r : it->second)
            texts.push_back(records.blocks.count(r.block) ? records.blocks.at(r.block).text : L"");
        EXPECT_EQ(texts, std::vector<std::wstring>{reader}) << platToUtf8(name);
    }
}
