// A started engine for tests: the Qor edition, a temporary application-data folder, a
// frame window whose posted messages the test reads, and helpers to load programs.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/controller_select.h"
#include "core/engine_state.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "plat_files.h"
#include "plat_text.h"
#include "core/program_text.h"
#include "core/run_state.h"

struct PostedMessage {
    UINT message;
    WPARAM wParam;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of its own: test processes run side by side and the engine keeps
        // fixed file names (standard stocks, temporary works) in its data folder.
        std::wstring shared;
        ASSERT_TRUE(platTempFolder(&shared));
        std::string pattern = platToUtf8(shared + L"tx-engine-test-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        tempFolder_ = platFromUtf8(pattern) + L"/";
        tagGUIPackParams params{};
        params.flags[kFlagQor] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        guiSetAppDataPath(tempFolder_.c_str());
        ASSERT_EQ(guiInitDll(1), 0);
        frame_ = platCreateWindow([this](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
            posted_.push_back({m, w});
            return 0;
        });
        guiSetFrameHwnd(frame_);
    }

    void TearDown() override
    {
        guiTermDll();
        DestroyWindow(frame_);
        for (const std::wstring& file : files_)
            platRemoveFile(file.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(platToUtf8(tempFolder_), ignored);
    }

    // Messages posted to the frame since the last call.
    std::vector<PostedMessage> takePosted()
    {
        platPumpMessages(frame_);
        std::vector<PostedMessage> out;
        out.swap(posted_);
        return out;
    }

    static int countOf(const std::vector<PostedMessage>& posted, UINT message)
    {
        int n = 0;
        for (const auto& p : posted)
            n += p.message == message;
        return n;
    }

    // Writes a temporary file with the given UTF-8 bytes and returns its path.
    std::wstring writeFile(const std::string& bytes, const std::wstring& prefix = L"nc-")
    {
        std::wstring path;
        EXPECT_TRUE(platMakeTempFile(tempFolder_, prefix, &path));
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files_.push_back(path);
        return path;
    }

    // Loads a program and pretends a machine definition has been read.
    void loadProgram(const std::string& text)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(text).c_str()), 0);
        engState().machineDefinitionState = 100;
    }

    std::wstring tempFolder_;
    HWND frame_ = nullptr;
    std::vector<PostedMessage> posted_;
    std::vector<std::wstring> files_;
};
