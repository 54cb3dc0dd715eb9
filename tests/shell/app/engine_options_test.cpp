// The engine option keys of the settings file: what the load makes of them, and that the
// engine still has them when the program's run uses them.
#include "settings/env_file.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_macro_debug.h"
#include "gui_messages.h"
#include "shell/app/app_env.h"
#include "support/example_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using EngineOptions = AppFolders;

std::string settingsWith(const std::string& commonKeys)
{
    return "<config><Common>" + commonKeys + "</Common></config>";
}

TEST_F(EngineOptions, KeysFillTheBlockWithTheirDefaults)
{
    struct Case {
        const char* keys;
        int flag;      // the flag checked, -1 for none
        int16_t value; // its value
        int dbl;       // the double checked, -1 for none
        double number;
    } cases[] = {
        {"", 0, 1, 0, 0.0},                                                  // absent divide angle: 0
        {"", 4, 1, 1, 1e-7},                                                 // absent axis tolerance
        {"", 2, 0, 2, -1.0},                                                 // absent plane tolerance
        {"<RotateAxisTolerance>-0.5</RotateAxisTolerance>", -1, 0, 1, 1e-7}, // negative: the least
        {"<RotateDivideAngle>2.5</RotateDivideAngle>", -1, 0, 0, 2.5},
        {"<RotateDivideAngle>abc</RotateDivideAngle>", -1, 0, 0, 0.0},
        {"<EnableCheckHHCycle>3</EnableCheckHHCycle>", 2, 1, -1, 0},
        {"<MacroRecorder>2</MacroRecorder>", 7, 0, -1, 0},                 // only 1 turns it on
        {"<MacroRecorder>1</MacroRecorder>", 7, 1, -1, 0},
        {"<EnableClassicNC>2</EnableClassicNC>", 1, 1, -1, 0},
        {"<OspPrgNumVariable>0</OspPrgNumVariable>", 4, 0, -1, 0},
        {"<ApplyMillCut>2</ApplyMillCut>", 9, 0, -1, 0},
    };
    const std::wstring folder = platFromUtf8(data() + "/txshell/");
    for (const Case& c : cases) {
        writeSettings(settingsWith(c.keys));
        CEnvFile env(folder, kEditionQor, 27);
        ASSERT_TRUE(env.Load(0)) << c.keys;
        const tagGUIPackParams& block = env.EngineOptions();
        if (c.flag >= 0) {
            EXPECT_EQ(block.flags[c.flag], c.value) << c.keys << " flag " << c.flag;
        }
        if (c.dbl >= 0) {
            EXPECT_EQ(block.dbls[c.dbl], c.number) << c.keys << " double " << c.dbl;
        }
        EXPECT_EQ(block.flags[3], 0);
        EXPECT_EQ(block.flags[5], 0);
    }
}

// The codes of the engine's message list.
std::vector<long> messageCodes()
{
    std::vector<long> codes;
    const long total = guiGetMessageTotalCount();
    for (long n = 0; n <= total; ++n)
        if (const tagMessage* m = guiGetMessage(n))
            codes.push_back(m->code);
    return codes;
}

// A HEIDENHAIN program with a cycle the dialect does not know runs as a batch: the user's
// cycle check in the settings file decides whether the run refuses it.
TEST_F(EngineOptions, TheCycleCheckOfTheSettingsFileReachesTheRun)
{
    constexpr long kUnknownCycle = -2059;
    const struct {
        const char* keys;
        bool refused;
    } cases[] = {
        {"<EnableCheckHHCycle>1</EnableCheckHHCycle><RotateDivideAngle>2.5</RotateDivideAngle>", true},
        {"", false},
    };
    for (const auto& c : cases) {
        writeSettings(settingsWith(c.keys));
        const TempFolder work{"engine-options-"};
        copyExampleFiles(work, {"heidenhain.mch", "job.tol"});
        writeBytes(work.file(L"check.h"), "BEGIN PGM CHECK MM\nTOOL CALL 1 Z S3000\nL Z+35 FMAX\n"
                                          "CYCL DEF 13 ORIENTATION\nL X+10 FMAX\nEND PGM CHECK MM\n");
        writeBytes(work.file(L"check.txb"), "LOADMACHINE heidenhain.mch\nLOADTOOLSET job.tol\n"
                                            "LOADBOXMATERIAL 100 80 30\nCUT check.h\nEXIT\n");
        CTxshellApp app(platFromUtf8(work.path().string()));
        app.m_arguments = {L"-qor_%_", L"-batchmode", L"-batch", L"check.txb"};
        ASSERT_TRUE(app.InitInstance()) << c.keys;
        tagGUIPackParams kept{};
        guiGetTempEnvSetting(&kept);
        EXPECT_EQ(kept.dbls[0], c.refused ? 2.5 : 0.0) << "the engine's start kept the settings";
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        const std::vector<long> codes = messageCodes();
        const bool refused = std::find(codes.begin(), codes.end(), kUnknownCycle) != codes.end();
        EXPECT_EQ(refused, c.refused) << c.keys;
        app.ExitInstance();
    }
}

// The example job (a FANUC_CNC machine, whose controller has both a class object and a
// hook) run as a batch: EnableClassicNC has the hook serve, so there are no records to show;
// otherwise the object serves and records the run's variables only when MacroRecorder is 1.
TEST_F(EngineOptions, TheHookAndRecorderKeysDecideWhoServesAndWhatIsRecorded)
{
    const struct {
        const char* keys;
        bool objectServes;
        bool recorded;
    } cases[] = {
        {"", true, false},
        {"<MacroRecorder>1</MacroRecorder>", true, true},
        {"<EnableClassicNC>1</EnableClassicNC>", false, false},
        {"<EnableClassicNC>1</EnableClassicNC><MacroRecorder>1</MacroRecorder>", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        writeSettings(settingsWith(c.keys));
        const TempFolder work{"engine-options-"};
        copyExampleFiles(work, {"job.mch", "job.tol", "job.nc"});
        writeBytes(work.file(L"run.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n"
                                          "LOADBOXMATERIAL 100 80 30\nCUT job.nc\nEXIT\n");
        CTxshellApp app(platFromUtf8(work.path().string()));
        app.m_arguments = {L"-qor_%_", L"-batchmode", L"-batch", L"run.txb"};
        ASSERT_TRUE(app.InitInstance());
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        MDBGRecords records;
        EXPECT_EQ(guiGetMDBGRecords(records), c.objectServes);
        EXPECT_EQ(!records.accesses.empty(), c.recorded);
        app.ExitInstance();
    }
}

} // namespace
