// The run's look-ahead set by hand in the settings file, read by the program's settings load
// (compiled with the engine's objects to read the engine's size back).
#include "core/engine_state.h"
#include "gui_engine.h"
#include "settings/env_file.h"
#include "app/txshell_app.h"
#include "shell/app/app_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LookAheadSettings = AppFolders;

// A value above 0 reaches the engine (which takes 1 to 10 steps); anything else leaves the
// engine's own.
TEST_F(LookAheadSettings, TheStackSizeOfTheSettingsFileReachesTheEngine)
{
    const struct {
        const char* keys;
        int32_t steps; // the engine's look-ahead afterwards, in its steps
    } cases[] = {
        {"<LsStack>3</LsStack>", 3}, {"<LsStack>10</LsStack>", 10}, {"<LsStack>0</LsStack>", 2},
        {"<LsStack>-4</LsStack>", 2}, {"", 2},                        {"<LsStack>11</LsStack>", 1},
    };
    const std::wstring folder = platFromUtf8(data() + "/txshell/");
    for (const auto& c : cases) {
        guiSetLsStackSize(2);
        writeSettings(std::string("<config><Common>") + c.keys + "</Common></config>");
        CEnvFile env(folder, kEditionQor, 27);
        ASSERT_TRUE(env.Load(0)) << c.keys;
        EXPECT_EQ(engState().lookAheadStackSize, c.steps * kLookAheadStackUnit) << c.keys;
    }
    guiSetLsStackSize(1);
}

} // namespace
