// The tool dialogs reached from their command on an example job: the job opened, the
// dialog and its editors played by scripts, the message boxes they showed.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "filedlg/tx_file_dialog.h"
#include "gui_tools.h"
#include "ncpanes/tx_message_dlg.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "tooldlg/tool_setting_dlg.h"

constexpr UINT kTextOutOfRange = 40033, kTextToolNumber = 40031, kTextInUse = 40002;

class ToolDialogs : public StartingFrame {
protected:
    // The example job's files copied and its project opened.
    void openJob(std::initializer_list<const char*> files, const wchar_t* project)
    {
        copyExampleFiles(job_, files);
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        boxes_.AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
        frame_.RestoreLastState();
        waitForJobEnd();
        answers_ = {job_.file(project)};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
    }
    // The dialog opened from its command and played by `play`.
    void openToolSetting(std::function<void(CToolSetting&)> play)
    {
        boxes_.AddResponder(CToolSetting::IDD, [play](CDialogEx& dialog) {
            play(dynamic_cast<CToolSetting&>(dialog));
            return IDOK;
        });
        frame_.SendMessage(WM_COMMAND, ID_TOOL_SETTING);
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    }
    // The next editor of the template is played by `play`.
    template <class Editor> void playEditor(UINT templateId, std::function<void(Editor&)> play)
    {
        boxes_.AddResponder(templateId, [play](CDialogEx& dialog) {
            play(dynamic_cast<Editor&>(dialog));
            return IDOK;
        });
    }
    static void type(CTxFormDialog& dialog, UINT id, const wchar_t* text) { dialog.FormTyped(id, text); }
    // The diameter of the channel's tool as the engine holds it; -1 without the tool.
    static double diameterOf(long number, int32_t kind)
    {
        if (guiSetNextToolItem(0, 3, number, nullptr) != 0)
            return -1;
        tagGUIPackParams block{};
        block.ints[4] = kind;
        guiGetCurToollistData(0x10, &block, nullptr, nullptr, nullptr);
        return block.dbls[0];
    }
    std::vector<std::wstring> messageTexts(UINT id) const
    {
        std::vector<std::wstring> found;
        for (size_t i = 0; i < boxes_.shown.size(); ++i)
            if (boxes_.shown[i] == id)
                found.push_back(boxes_.texts[i]);
        return found;
    }
    const TempFolder job_{"txshell-tool-setting-"};
    std::vector<std::wstring> answers_;
};
