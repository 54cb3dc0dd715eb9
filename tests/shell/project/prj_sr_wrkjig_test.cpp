// The stock set-up of a project against the real engine: the work units, works, jigs and
// chucks of a loaded file land in the engine's work model, a save writes them back line
// for line, type-1 stock keys reach work 0, and a box work from a project is the stock the
// program then cuts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_files.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "shell/project/prj_test_files.h"
#include "support/scratch_folder.h"
#include "tools/tool_files.h"

namespace {

// Shape codes as they stand in the project lines: the second value of a work, jig or chuck line is
// the body's shape, and the fourth value of a chuck line is the jaw's.
constexpr int32_t kBox = 8451;
constexpr int32_t kBar = 8706;
constexpr int32_t kOuterJaw = 20743;

// The engine's work model as the GUI reads it.
struct WorkModel {
    std::vector<tagWrkJigInterface> works, jigs, chucks;
    // One entry for each of the four units 0 to 3; readWorkModel stores -1 for a unit the engine
    // reports as absent.
    int32_t unitTypes[4] = {};
    txpos unitPoints[4] = {};

    // Looks a record up by its identifier, because the position in the vector need not match it.
    // Returns null when there is none, so callers check first, and the first match if there were
    // several. The pointer goes into the vector and is valid as long as the model lives unchanged.
    static const tagWrkJigInterface* find(const std::vector<tagWrkJigInterface>& records, int32_t id)
    {
        for (const tagWrkJigInterface& r : records)
            if (r.id == id)
                return &r;
        return nullptr;
    }
    const tagWrkJigInterface* work(int32_t id) const { return find(works, id); }
    const tagWrkJigInterface* jig(int32_t id) const { return find(jigs, id); }
    const tagWrkJigInterface* chuck(int32_t id) const { return find(chucks, id); }
};

// Takes a full copy of the engine's works, jigs, chucks and units. Later loads or a restart do not
// alter it, so read it again after such a step.
WorkModel readWorkModel()
{
    WorkModel model;
    long works = 0, jigs = 0, chucks = 0;
    // The counts come first because the calls below write into arrays that must already have room
    // for that many records.
    guiGetAllItemCntWJ(&works, &jigs, &chucks);
    model.works.resize(static_cast<size_t>(works));
    model.jigs.resize(static_cast<size_t>(jigs));
    model.chucks.resize(static_cast<size_t>(chucks));
    // With -1 in place of an identifier the call fills the array with as many records as the count
    // says.
    guiGetWorkParamsWJ(-1, works, model.works.data());
    guiGetJigParamsWJ(-1, jigs, model.jigs.data());
    guiGetChuckParamsWJ(-1, chucks, model.chucks.data());
    auto params = std::make_unique<tagGUIPackParams>();
    // Units are asked for one by one, as they may have gaps: unit 1 can exist while unit 2 does
    // not.
    for (int u = 0; u < 4; ++u) {
        *params = tagGUIPackParams{};
        // The parameters are cleared before every call, so a unit that does not answer cannot show
        // the point of the one before it. A non-zero result is recorded as type -1.
        model.unitTypes[u] = guiGetWUDParamsWJ(u, params.get()) == 0 ? params->ints[3] : -1;
        model.unitPoints[u] = {params->trailDbls[3], params->trailDbls[4], params->trailDbls[5]};
    }
    return model;
}

// Asks the engine for the default record of this identifier, so the test need not spell the name
// out. The return builds a wstring from the array, so the text outlives the local record.
std::wstring defaultWorkName(int32_t id)
{
    tagWrkJigInterface record{};
    record.id = id;
    guiGetDefaultParamWJ(kGuiWorkKind, &record);
    return record.name;
}

// The lines of the text that start with one of the keys, in order.
std::vector<std::string> linesWith(const std::string& text, std::initializer_list<const char*> keys)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        // The last line may lack a newline; it then runs to the end of the text, and the step past
        // the end below finishes the loop.
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Accepts both line endings: a carriage return before the newline is dropped, so the
        // result compares equal to plain literals.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The blank added to the key makes the match exact: ".wrkjig.vmstl" does not also catch
        // ".wrkjig.vmstlpath". A key that stands alone without a value is therefore not matched.
        for (const char* key : keys)
            if (line.rfind(std::string(key) + " ", 0) == 0)
                out.push_back(line);
        at = end + 1;
    }
    return out;
}

// Narrows a saved project to the stock set-up, so that the lines of the other sections do not
// enter the comparison. A new set-up key has to be added here, or its lines go unchecked.
const std::initializer_list<const char*> kSetUpKeys = {".WUD.stdpostype", ".WUD0.work", ".WUD0.jig", ".WUD0.chuck", ".wrkjig.param", ".wrkjig.path",
                                                       ".wrkjig.pos", ".wrkjig.rot", ".wrkjig.col", ".wrkjig.prec", ".wrkjig.fineness",
                                                       ".wrkjig.chucktype", ".wrkjig.vmstl", ".wrkjig.vmstlpath", ".wrkjig.vmdiff",
                                                       ".wrkjig.donotcut", ".wrkjig.jawparam", ".wrkjig.jawpath", ".wrkjig.clamp",
                                                       ".wrkjig.clampval", ".wrkjig.donot_collisioncheck"};

// SetUp does not start the engine; each test calls startEngine itself, some of them several times,
// because a fresh engine is the way to be sure that nothing remains of an earlier load.
class PrjWrkJigTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.folder().empty()); }
    void TearDown() override
    {
        // A test that ended before starting the engine has nothing to terminate.
        if (started)
            guiTermDll();
    }
    // Ends a running engine before starting the next, so it can be called again at any point of a
    // test to return to the initial work model.
    void startEngine()
    {
        if (started)
            guiTermDll();
        ASSERT_EQ(jobStartEngine(folder.folder(), true), 0);
        started = true;
    }
    // Writes the header and the lines with carriage returns and gives back the path to load.
    // Writing under the same name replaces the earlier file.
    std::wstring writeProject(const std::string& header, const std::vector<std::string>& body, const wchar_t* name = L"job.prjx")
    {
        const std::wstring path = folder.file(name);
        std::string text = crlfLines({header});
        for (const std::string& line : body)
            text += line + "\r\n";
        writeBytes(path, text);
        return path;
    }
    // Returns the body in UTF-8 without the header, so a caller who wants to load the text again
    // puts a header in front. The check is non-fatal because a fatal one cannot be used in a
    // function that returns a value.
    std::string saveText(CTxPrjSerializeManager& manager, const std::wstring& path, int type = 2, int minor = 1)
    {
        std::wstring text;
        EXPECT_EQ(manager.SaveToText(path, type, minor, true, nullptr, &text), 0) << platToUtf8(manager.GetErrorText());
        return platToUtf8(bodyOf(text));
    }

    TempFolder folder{"prj-wrkjig-"};
    bool started = false;
};

// One row of the load table. The check receives a copy of the work model; a fatal assertion inside
// it leaves that check and not the loop, so the remaining rows still run.
struct LoadCase {
    const char* name;
    const char* header;
    std::vector<std::string> lines;
    std::function<void(const WorkModel&)> check;
};

std::string params(const std::string& values) { return ".wrkjig.param " + values; }

TEST_F(PrjWrkJigTest, LoadedLinesLandInTheEnginesWorkModel)
{
    std::vector<std::string> nineWorks, thirtyThreeJigs;
    for (int id = 0; id < 9; ++id) {
        // identifier 9 for the ninth: its lines must touch no earlier work
        nineWorks.push_back(".WUD0.work " + std::to_string(id < 8 ? id : 9) + " 8451 W" + std::to_string(id) + " 0");
        // The x position equals the loop counter. If the refused ninth work let its position
        // through to the last accepted one, work 7 would end at 8 and not at 7.
        nineWorks.push_back(".wrkjig.pos " + std::to_string(id) + " 0 0");
    }
    for (int id = 0; id < 33; ++id) {
        thirtyThreeJigs.push_back(".WUD0.jig " + std::to_string(id) + " 8451 J" + std::to_string(id) + " 0");
        // The same device with y: jig 31 would stand at 32 if the sub-line of the refused
        // thirty-third jig reached it.
        thirtyThreeJigs.push_back(".wrkjig.pos 0 " + std::to_string(id) + " 0");
    }
    // Every row is loaded into an engine of its own, so the expected counts start from the initial
    // model, which holds work 0, a box, and no chuck.
    const LoadCase cases[] = {
        {"a new identifier takes a free record with the defaults", kHeader21,
         {".WUD0.work 3 8706 Bar 0", params("0 30 0 0 0 120 0 0 0 0 0 0 0"), ".wrkjig.rot 0 0 90", ".wrkjig.chucktype INNER",
          ".wrkjig.donotcut ON", ".wrkjig.col 255"},
         [](const WorkModel& m) {
             const tagWrkJigInterface* w = m.work(3);
             ASSERT_NE(w, nullptr);
             EXPECT_EQ(w->shape, kBar);
             EXPECT_STREQ(w->name, L"Bar");
             // The parameters keep their places in the line: "0 30 0 0 0 120" puts 30 in slot 1
             // and 120 in slot 5, which for a bar are diameter and length.
             EXPECT_EQ(w->dims[1], 30.0);
             EXPECT_EQ(w->dims[5], 120.0);
             EXPECT_EQ(w->rot.z, 90.0);
             EXPECT_EQ(w->chucktype, 1);
             EXPECT_EQ(w->donotcut, 1);
             EXPECT_EQ(w->col, 255u);
             EXPECT_EQ(w->prec, 0.2); // from the defaults
             // The file names work 3 alone; work 0 was there before and must remain the box it
             // was.
             ASSERT_NE(m.work(0), nullptr);
             EXPECT_EQ(m.work(0)->shape, kBox);
         }},
        {"a ninth new work is ignored with its sub-lines", kHeader21, nineWorks,
         [](const WorkModel& m) {
             // Eight works are the limit. Identifiers 0 to 7 fill it, partly by reusing the
             // existing work 0, and the ninth line finds no free record.
             EXPECT_EQ(m.works.size(), 8u);
             EXPECT_EQ(m.work(9), nullptr);
             ASSERT_NE(m.work(7), nullptr);
             EXPECT_EQ(m.work(7)->pos.x, 7.0);
         }},
        {"a thirty-third jig is ignored with its sub-lines", kHeader21, thirtyThreeJigs,
         [](const WorkModel& m) {
             // Jigs have a higher limit than works: 32 records, identifiers 0 to 31.
             EXPECT_EQ(m.jigs.size(), 32u);
             EXPECT_EQ(m.jig(32), nullptr);
             ASSERT_NE(m.jig(31), nullptr);
             EXPECT_EQ(m.jig(31)->pos.y, 31.0);
         }},
        {"a work line of two values keeps the default name and unit", kHeader21, {".WUD0.work 2 8706"},
         [](const WorkModel& m) {
             const tagWrkJigInterface* w = m.work(2);
             ASSERT_NE(w, nullptr);
             EXPECT_EQ(w->shape, kBar);
             // The line ends after identifier and shape, so the name comes from the engine's
             // defaults and the unit stays 0.
             EXPECT_EQ(std::wstring(w->name), defaultWorkName(2));
             EXPECT_EQ(w->unit, 0);
         }},
        {"a parameter line of 15 values reads 13", kHeader21, {".WUD0.work 1 8451 A 0", params("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15")},
         [](const WorkModel& m) {
             ASSERT_NE(m.work(1), nullptr);
             // Slots 0 to 12 receive 1 to 13; the surplus 14 and 15 are dropped and the load still
             // succeeds.
             for (int i = 0; i < 13; ++i)
                 EXPECT_EQ(m.work(1)->dims[i], i + 1.0);
         }},
        {"a parameter line of two values keeps the rest", kHeader21, {".WUD0.work 0 8451", params("50 60")},
         [](const WorkModel& m) {
             ASSERT_NE(m.work(0), nullptr);
             EXPECT_EQ(m.work(0)->dims[0], 50.0);
             EXPECT_EQ(m.work(0)->dims[1], 60.0);
             // Slot 4 is not reached by the two values given, so it still has the 100 of the box
             // that was there before.
             EXPECT_EQ(m.work(0)->dims[4], 100.0);
         }},
        {"a line with a negative identifier is ignored with its sub-lines", kHeader21, {".WUD0.work -1 8706 X 0", ".wrkjig.pos 5 5 5"},
         [](const WorkModel& m) {
             // The count stays at one, and the unmoved x shows that the position line did not fall
             // back on work 0.
             EXPECT_EQ(m.works.size(), 1u);
             ASSERT_NE(m.work(0), nullptr);
             EXPECT_EQ(m.work(0)->pos.x, 0.0);
         }},
        {"jig and chuck lines with their sub-lines", kHeader21,
         {".WUD0.jig 4 8451 \"Vice A\" 0", params("20 30 0 0 10 0 0 0 0 0 0 0 0"), ".wrkjig.pos 1 2 3", ".wrkjig.donot_collisioncheck ON",
          ".WUD0.chuck 1 8706 Chuck 20743 0", params("0 160 0 0 0 60 0 0 0 0 0 0 0"), ".wrkjig.jawparam 30 3 40 20 10 0 5 8 0 0 0 0 0",
          ".wrkjig.clamp ON", ".wrkjig.clampval 2.5"},
         [](const WorkModel& m) {
             // Sub-lines belong to the latest work, jig or chuck line above them: the first
             // parameter line goes to the jig, the second to the chuck.
             const tagWrkJigInterface* j = m.jig(4);
             ASSERT_NE(j, nullptr);
             EXPECT_STREQ(j->name, L"Vice A");
             EXPECT_EQ(j->dims[4], 10.0);
             EXPECT_EQ(j->pos.z, 3.0);
             EXPECT_EQ(j->donot_collisioncheck, 1);
             const tagWrkJigInterface* c = m.chuck(1);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->jawshape, kOuterJaw);
             EXPECT_EQ(c->dims[1], 160.0);
             // The jaw has an array of its own, so jawparam leaves the chuck's dims alone: slot 1
             // is 160 in one and 3 in the other.
             EXPECT_EQ(c->jawdims[1], 3.0);
             EXPECT_EQ(c->clamp, 1);
             EXPECT_EQ(c->clampval, 2.5);
         }},
        {"a unit line with a specified point creates the unit", kHeader21,
         {".WUD.stdpostype 1 SPECIFIED_POINT 10 20 30", ".WUD0.work 1 8451 U 1", ".WUD.stdpostype 7 SPECIFIED_POINT 1 1 1"},
         [](const WorkModel& m) {
             // SPECIFIED_POINT reads as type 1 and brings its coordinates with it. The line for
             // unit 7, beyond the four units, is ignored without failing the load, and unit 2,
             // which no line names, stays absent.
             EXPECT_EQ(m.unitTypes[1], 1);
             EXPECT_EQ(m.unitPoints[1].y, 20.0);
             ASSERT_NE(m.work(1), nullptr);
             EXPECT_EQ(m.work(1)->unit, 1);
             EXPECT_EQ(m.unitTypes[2], -1);
         }},
        {"version 2.0 unit 0 position type", kHeader20, {".WUD0.stdpostype WORKSETCOMP_POINT"},
         [](const WorkModel& m) { EXPECT_EQ(m.unitTypes[0], 2); }},
        {"the version 2.0 unit key means nothing in a 2.1 file", kHeader21, {".WUD0.stdpostype WORKSETCOMP_POINT"},
         [](const WorkModel& m) { EXPECT_EQ(m.unitTypes[0], 0); }},
        {"type-1 bar stock from its form and diameter", kHeaderType1,
         {".setting.workform BARMATERIAL", ".setting.work_dia 40.0", ".setting.work_length 120.0", ".setting.part0p.z -5.0",
          ".setting.precision 0.05", ".setting.turnwork_chucking INNER"},
         [](const WorkModel& m) {
             // Type-1 files describe the stock by separate keys, which are gathered into work 0:
             // the diameter goes to slot 1, the length to slot 5 and part0p.z to the z position.
             const tagWrkJigInterface* w = m.work(0);
             ASSERT_NE(w, nullptr);
             EXPECT_EQ(w->shape, kBar);
             EXPECT_EQ(w->dims[1], 40.0);
             EXPECT_EQ(w->dims[5], 120.0);
             EXPECT_EQ(w->pos.z, -5.0);
             EXPECT_EQ(w->prec, 0.05);
             EXPECT_EQ(w->chucktype, 1);
         }},
        {"type-1 stock definition in the old parameter order", kHeaderType1,
         {".setting.workform BOXMATERIAL", ".setting.StockDef 0 4 8706 16", ".CWJDEF-I any", ".CWJDEF-P 30 80", ".setting.ChuckDef 0 1 8706 16",
          ".CWJDEF-P 1 2 3"},
         [](const WorkModel& m) {
             const tagWrkJigInterface* w = m.work(0);
             ASSERT_NE(w, nullptr);
             EXPECT_EQ(w->shape, kBar); // a definition line wins over the form
             // The old order lists diameter and length next to each other, so "30 80" has to be
             // spread over slots 1 and 5.
             EXPECT_EQ(w->dims[1], 30.0);
             EXPECT_EQ(w->dims[5], 80.0);
             // The chuck definition creates no chuck, and its own parameter line "1 2 3" must be
             // skipped with it: applied to the work, it would put 1 here and 2 in place of the 30.
             EXPECT_EQ(w->dims[0], 0.0);
             EXPECT_EQ(m.chucks.size(), 0u);
         }},
    };
    for (const LoadCase& c : cases) {
        // Adds the row's name to any failure below, including those raised inside the check.
        SCOPED_TRACE(c.name);
        startEngine();
        CTxPrjSerializeManager manager;
        ASSERT_EQ(manager.Load(writeProject(c.header, c.lines), false), 0) << platToUtf8(manager.GetErrorText());
        c.check(readWorkModel());
    }
}

TEST_F(PrjWrkJigTest, ASaveWritesEveryWorkJigAndChuckLineBack)
{
    startEngine();
    // Input and expected output at once, so the lines must stand in the order and with the
    // decimals a save uses: four for param and jawparam, six for positions and the other lengths.
    // What the list omits counts too: work 2 has no position line, and the save must not add one.
    const std::vector<std::string> setUp = {
        ".WUD.stdpostype 1 SPECIFIED_POINT 10.000000 20.000000 30.000000",
        ".WUD0.work 0 8451 Stock 0",
        ".wrkjig.param 100.0000 80.0000 0.0000 0.0000 30.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000",
        ".wrkjig.pos 1.000000 2.000000 3.000000",
        ".wrkjig.col 32896",
        ".wrkjig.prec 0.100000",
        ".wrkjig.fineness 6",
        ".wrkjig.chucktype INNER",
        ".wrkjig.vmstl ON",
        ".wrkjig.vmstlpath \"models/stock.stl\"",
        ".wrkjig.vmdiff 0.500000 0.000000 0.000000",
        ".wrkjig.donotcut ON",
        ".WUD0.work 2 11904 \"Cast part\" 1",
        ".wrkjig.param 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000",
        ".wrkjig.path \"models/cast.stl\"",
        ".wrkjig.rot 0.000000 0.000000 45.000000",
        ".wrkjig.col 255",
        ".wrkjig.prec 0.200000",
        ".wrkjig.fineness 5",
        ".wrkjig.donot_collisioncheck ON",
        ".WUD0.jig 0 8451 Vice 0",
        ".wrkjig.param 20.0000 30.0000 0.0000 0.0000 10.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000",
        ".wrkjig.pos 0.000000 -40.000000 0.000000",
        ".wrkjig.col 32896",
        ".WUD0.chuck 0 8706 Chuck 20743 0",
        ".wrkjig.param 0.0000 160.0000 0.0000 0.0000 0.0000 60.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000",
        ".wrkjig.col 32768",
        ".wrkjig.jawparam 30.0000 3.0000 40.0000 20.0000 10.0000 0.0000 5.0000 8.0000 0.0000 0.0000 0.0000 0.0000 0.0000",
        ".wrkjig.clamp ON",
        ".wrkjig.clampval 2.500000",
    };
    const std::wstring path = writeProject(kHeader21, setUp);
    CTxPrjSerializeManager manager;
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    const std::string first = saveText(manager, path);
    // work 2 beside work 0 alone: the save still gives it its line
    EXPECT_EQ(linesWith(first, kSetUpKeys), setUp) << first;

    CTxPrjSerializeManager reloaded;
    // The saved body goes back to the same path under a header, so the relative model paths
    // resolve against the same folder as before.
    writeBytes(path, crlfLines({kHeader21}) + first);
    ASSERT_EQ(reloaded.Load(path, false), 0) << platToUtf8(reloaded.GetErrorText());
    // This time the whole body is compared, not just the set-up lines.
    EXPECT_EQ(saveText(reloaded, path), first);
}

// A version-2.0 file's unit key reaches the unit; a save writes it with the unit line that
// newer files read, and a 2.1 file reads that one alone.
TEST_F(PrjWrkJigTest, AVersion20UnitTypeIsSavedAsAUnitLine)
{
    startEngine();
    const std::wstring path = writeProject(kHeader20, {".WUD0.stdpostype WORKSETCOMP_POINT"});
    CTxPrjSerializeManager manager;
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    const std::string text = saveText(manager, path);
    // Both spellings are expected, the older key first, so that either file version finds the one
    // it reads.
    const std::vector<std::string> unitLines{".WUD0.stdpostype WORKSETCOMP_POINT", ".WUD.stdpostype 0 WORKSETCOMP_POINT"};
    EXPECT_EQ(linesWith(text, {".WUD.stdpostype", ".WUD0.stdpostype"}), unitLines) << text;

    // The first load left unit 0 at type 2, the very value expected below; a fresh engine starts
    // it at 0, so the 2 has to come from the second file.
    startEngine();
    // The two keys disagree on purpose: had the old one been read, the unit would not end up as
    // type 2.
    writeBytes(path, crlfLines({kHeader21, ".WUD0.stdpostype MACHINE_ZERO", ".WUD.stdpostype 0 WORKSETCOMP_POINT"}));
    CTxPrjSerializeManager reloaded;
    ASSERT_EQ(reloaded.Load(path, false), 0) << platToUtf8(reloaded.GetErrorText());
    EXPECT_EQ(readWorkModel().unitTypes[0], 2);
}

TEST_F(PrjWrkJigTest, AType1SaveDescribesWork0AndReadsBack)
{
    startEngine();
    const std::wstring path = writeProject(kHeaderType1, {".setting.workform BARMATERIAL", ".setting.work_dia 40.0", ".setting.work_length 120.0",
                                                          ".setting.precision 0.05", ".operation.finenessno 4"});
    CTxPrjSerializeManager manager;
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    // Type 1 and minor 0 select the old format, in which the work is written both as separate keys
    // and as a definition line.
    const std::string text = saveText(manager, path, 1, 0);
    for (const char* line : {".setting.workform BARMATERIAL", ".setting.work_dia 40.000000", ".setting.StockDef 0 4 8706 16",
                             ".CWJDEF-P 40.0000 120.0000", ".setting.precision 0.050000", ".operation.finenessno 4"})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << "\n" << text;

    // Without the restart, the bar from the first load would still be in the engine and the checks
    // below could pass even if the saved text were unusable.
    startEngine();
    CTxPrjSerializeManager reloaded;
    writeBytes(path, crlfLines({kHeaderType1}) + text);
    ASSERT_EQ(reloaded.Load(path, false), 0) << platToUtf8(reloaded.GetErrorText());
    const WorkModel model = readWorkModel();
    const tagWrkJigInterface* work = model.work(0);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->shape, kBar);
    EXPECT_EQ(work->dims[1], 40.0);
    EXPECT_EQ(work->dims[5], 120.0);
    // The file gives the fineness under .operation and not with the other stock keys, yet it must
    // reach the same work.
    EXPECT_EQ(work->fineness, 4);
}

// The program cuts the box a project set up exactly as it cuts the box the job builds itself.
TEST_F(PrjWrkJigTest, ABoxWorkFromAProjectIsTheStockTheProgramCuts)
{
    const ExampleJob job;
    const JobFiles files = jobExampleFiles();
    startEngine();
    // Both runs have to use the same fineness; otherwise the two stocks would be divided
    // differently and could not match byte for byte. The coarsest one keeps the runs short.
    const int fineness = jobCoarsestFineness();
    // The box is 100 by 80 by 30, in slots 0, 1 and 4, and has to agree with the stock of the
    // example job, since the second run takes its stock from there.
    const std::wstring project =
        writeProject(kHeader21, {".WUD0.work 0 8451", params("100 80 0 0 30 0 0 0 0 0 0 0 0"), ".wrkjig.fineness " + std::to_string(fineness)});
    // a load starts from an empty job: the machine and the tools come after it, as the
    // project-load job loads them
    CTxPrjSerializeManager manager;
    ASSERT_EQ(manager.Load(project, false), 0) << platToUtf8(manager.GetErrorText());
    ASSERT_EQ(guiFileOpenMch(files.mch.c_str()), 0);
    ASSERT_EQ(toolLoadTolFile(0, files.tol.c_str(), 0), 0);
    // The stock is rebuilt once the project, the machine and the tools are in place, before its
    // volume is measured and the program runs.
    ASSERT_EQ(guiReBuildWJ(), 0);
    // The stock is divided into finite steps, so its volume is compared within one per cent: for
    // 100 x 80 x 30 = 240000 that allows 2400.
    EXPECT_NEAR(jobStockVolume(), job.stockVolume(), job.stockVolume() * 0.01);
    ASSERT_EQ(jobRun(files.nc), 0);
    const std::wstring fromProject = folder.file(L"project.wrk");
    // The cut stock must be on disk before the engine is restarted, because the restart ends the
    // session that holds it.
    ASSERT_EQ(guiFileSaveWrk(0, 0, fromProject.c_str()), 0);

    startEngine();
    // The reference run: the job sets up the stock itself, with the same files and the same
    // fineness, and no project is involved.
    ASSERT_EQ(jobLoad(files, job, fineness), 0);
    ASSERT_EQ(jobRun(files.nc), 0);
    const std::wstring direct = folder.file(L"direct.wrk");
    ASSERT_EQ(guiFileSaveWrk(0, 0, direct.c_str()), 0);
    const std::string bytes = readBytes(fromProject);
    // Two empty or nearly empty files would also be equal; the minimum size makes sure that there
    // is content to compare.
    EXPECT_GT(bytes.size(), 128u);
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not the binary contents of
    // both files.
    EXPECT_TRUE(bytes == readBytes(direct)) << "the stock set up by the project was cut differently";
}

} // namespace
