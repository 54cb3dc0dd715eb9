// An interactive main frame for tests: its own per-user folder with the edition's
// sub-folder, message boxes answered by string id and recorded, and (StartingFrame) a
// started engine so that the frame's jobs can run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "file_dialog.h"
#include "modal_host.h"
#include "shell/app/app_env.h"
#include "shell/app/frame_queue.h"

// Message boxes answered by string id; every box shown is kept in order.
class RecordingBoxes : public HeadlessBackend {
public:
    int MessageBox(const std::wstring& text, UINT type, UINT stringId) override
    {
        shown.push_back(stringId);
        texts.push_back(text);
        const auto answer = answers.find(stringId);
        return answer == answers.end() ? TxDefaultBoxAnswer(type) : answer->second;
    }
    std::vector<UINT> shown;
    std::vector<std::wstring> texts;
    std::map<UINT, int> answers;
};

// A file dialog answered with the next path in line: IDOK with it, IDCANCEL when none is left.
inline INT_PTR answerWithNextPath(CDialogEx& dialog, std::vector<std::wstring>& answers)
{
    auto& files = static_cast<CFileDialog&>(dialog);
    if (answers.empty())
        return IDCANCEL;
    files.m_paths = {answers.front()};
    answers.erase(answers.begin());
    return IDOK;
}

// An interactive frame with a per-user folder of its own and its edition's sub-folder.
class InteractiveFrame : public AppFolders {
protected:
    void SetUp() override
    {
        AfxSetBackend(&boxes_);
        app_.m_dwBatchMode = 0;
        app_.UiBusyFlags = 0;
        app_.m_szUserDataDir = platFromUtf8(data()) + L"/";
        app_.m_strEditionName = L"Qor";
        app_.m_dwEnvFlags = kEnvPerEditionFolders;
        std::filesystem::create_directories(data() + "/Qor");
        app_.m_pMainWnd = &frame_;
        ASSERT_TRUE(frame_.CreateHandle());
    }
    void TearDown() override
    {
        waitForJobEnd();
        app_.m_pMainWnd = nullptr;
        frame_.DestroyWindow();
        AfxSetBackend(nullptr);
    }
    void pump() { pumpQueue(); }
    void waitForJobEnd() { waitForFrameJob(frame_); }
    std::wstring keepFile() const { return platFromUtf8(data()) + L"/Qor/keep.trxx"; }
    std::wstring project(const char* name) const
    {
        const std::wstring path = platFromUtf8(data()) + L"/" + platFromUtf8(name);
        writeBytes(path, "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/\n");
        return path;
    }

    RecordingBoxes boxes_;
    CTxshellApp app_{L"/"};
    CMainFrame frame_;
};

// The same frame over a started engine, so that the start-up load job can run.
class StartingFrame : public InteractiveFrame {
protected:
    void SetUp() override
    {
        guiSetAppDataPath((platFromUtf8(data()) + L"/Qor/").c_str());
        std::filesystem::create_directories(data() + "/Qor");
        ASSERT_EQ(guiInitDll(1), 0);
        InteractiveFrame::SetUp();
    }
    void TearDown() override
    {
        InteractiveFrame::TearDown();
        guiTermDll();
    }
};

