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
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "engine/core/engine_start.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "motion/mof_records.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

// Codes of every message in the engine's message list, oldest first.
inline std::vector<long> allMessageCodes()
{
    std::vector<long> codes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        codes.push_back(n->msg.code);
    return codes;
}

// Codes of the messages reported after the one numbered seenSerial, which moves on to the
// newest; start it at -1 for all of them.
inline std::vector<long> messageCodesAfter(int32_t& seenSerial)
{
    std::vector<long> codes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->serial > seenSerial)
            codes.push_back(n->msg.code), seenSerial = n->serial;
    return codes;
}

struct PostedMessage {
    UINT message;
    WPARAM wParam;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tempFolder_.empty());
        ASSERT_EQ(startEngineIn(tempFolder_), 0);
        mofSetRecordCapacity(kMofRecordCopyCapacity); // tests read what their blocks made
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
        const std::wstring path = writeTempFile(tempFolder_, prefix, bytes);
        EXPECT_FALSE(path.empty());
        files_.push_back(path);
        return path;
    }

    // Loads a program and pretends a machine definition has been read.
    void loadProgram(const std::string& text)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(text).c_str()), 0);
        engState().definitionLoadSerial = 100;
    }

    // A folder of its own for the engine's data and the files a test writes.
    const TempFolder scratch_{"tx-engine-test-"};
    const std::wstring tempFolder_ = scratch_.folder();
    HWND frame_ = nullptr;
    std::vector<PostedMessage> posted_;
    std::vector<std::wstring> files_;
};
