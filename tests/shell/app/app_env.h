// A private runtime folder (instance markers) and data folder (settings) for each test,
// set as XDG_RUNTIME_DIR and XDG_DATA_HOME while the test runs.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "plat_text.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

class AppFolders : public ::testing::Test {
protected:
    std::string runtime() const { return runtime_.path().string(); }
    std::string data() const { return data_.path().string(); }
    // The settings file the program reads (engine version 27).
    std::string settingsFile() const { return data() + "/txshell/txshell2025.xml"; }
    void writeSettings(const std::string& xml) const
    {
        std::filesystem::create_directories(data() + "/txshell");
        writeBytes(platFromUtf8(settingsFile()), xml);
    }

    const TempFolder runtime_{"txshell-run-"};
    const TempFolder data_{"txshell-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data()};
};
