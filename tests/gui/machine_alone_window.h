// An edition's window started as a new user starts it, with files of their own in the data
// folder and nothing opened: the files are opened through the File menu's file dialog.
#pragma once
#include "gui/edition_window.h"

#include <cwchar>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "setupcmds/work_edit_dlg.h"
#include "gui/gui_window.h"
#include "gui_engine.h"
#include "file_dialog.h"
#include "plat_text.h"

inline std::vector<std::wstring> sizeRows(const CWorkEdit& edit)
{
    std::vector<std::wstring> rows;
    bool inSize = false;
    for (const CWorkEdit::Property& row : edit.Properties()) {
        if (row.group)
            inSize = row.name == L"Size";
        else if (inSize)
            rows.push_back(row.name + L" " + row.value);
    }
    return rows;
}

// The pixels in which two pictures of one size differ (0 for pictures of other sizes).
inline size_t differingPixels(const Image& a, const Image& b)
{
    if (a.rgba.size() != b.rgba.size())
        return 0;
    size_t differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            differing += a.at(x, y) != b.at(x, y);
    return differing;
}

class MachineAloneWindow : public EditionWindowTest {
protected:
    // The file of that folder copied into the user's data folder.
    void copyIn(const char* folder, const char* name)
    {
        std::filesystem::copy_file(std::filesystem::path(folder) / name, data_.path() / name);
    }
    std::wstring dataFile(const char* name) const { return platFromUtf8((data_.path() / name).string()); }
    // The edition (the mill's tile edition unless named) started with the FANUC mill's
    // definition and the example program in the data folder, nothing opened yet; false when
    // the test is skipped.
    bool startWithTheMillAndTheExampleProgram(const wchar_t* edition = L"-qor_%_")
    {
        QtTest::SetUp();
        if (IsSkipped())
            return false;
        copyIn(TX_MACHINES_DIR, "fanuc_mill.mch");
        copyIn(TX_EXAMPLES_DIR, "job.nc");
        Start(edition);
        return true;
    }
    // A file command answered with that file of the data folder, as the file dialog would.
    void openFile(const char* command, const char* name)
    {
        const std::wstring path = dataFile(name);
        qt_->AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
        ASSERT_TRUE(trigger(command)) << command;
        ASSERT_TRUE(waitForJob());
    }
    // Cutting on and Run > Run at the fastest animation, waited for.
    void runCutting()
    {
        frame_->SetSliderValue(4);
        ASSERT_TRUE(trigger("&Cutting"));
        ASSERT_TRUE(trigger("&Run"));
        ASSERT_TRUE(waitForJob());
        qt_->ProcessEventsFor(300);
    }
    // The size group's rows of Edit the stock's property list ("name value") as the dialog
    // opens and after Apply on its first page as it stands; the dialog is then cancelled.
    std::pair<std::vector<std::wstring>, std::vector<std::wstring>> stockEditSizes()
    {
        std::vector<std::wstring> opened, applied;
        qt_->AddResponder(CWorkEdit::IDD, [&](CDialogEx& dialog) {
            auto& edit = static_cast<CWorkEdit&>(dialog);
            qt_->ProcessEventsFor(200);
            opened = sizeRows(edit);
            edit.Apply();
            qt_->ProcessEventsFor(200);
            applied = sizeRows(edit);
            return IDCANCEL;
        });
        qt_->ScriptBox(0, IDNO, TxResponderLife::Standing); // a question on leaving the edited stock
        EXPECT_TRUE(trigger("&Edit the stock..."));
        EXPECT_EQ(frame_->MessagePaneText().find(L"cannot be edited"), std::wstring::npos);
        return {opened, applied};
    }
    // The view's pixels the tool and its holder cover: where the view drawn with them differs
    // from the view drawn without them.
    size_t toolPixels()
    {
        constexpr int32_t kToolShowBits = 0x7E; // the tool, the holder and the attachments
        tagGUIPackParams shown{};
        guiGetSimSetting(5, &shown);
        const auto showTools = [&](bool on) {
            tagGUIPackParams draw{};
            draw.ints[0] = on ? shown.ints[0] : 0;
            draw.ints[1] = kToolShowBits;
            guiSetSimSetting(5, &draw, false);
        };
        const Image withTool = viewFromAbove(*frame_, *qt_);
        showTools(false);
        const Image withoutTool = viewFromAbove(*frame_, *qt_);
        showTools(true);
        return differingPixels(withTool, withoutTool);
    }
};
