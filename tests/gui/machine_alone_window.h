// An edition's window started as a new user starts it, with files of their own in the data
// folder and nothing opened: the files are opened through the File menu's file dialog.
#pragma once
#include "gui/edition_window.h"

#include <cwchar>
#include <filesystem>
#include <string>

#include "gui/gui_window.h"
#include "gui_engine.h"
#include "mfc/file_dialog.h"
#include "plat_text.h"

class MachineAloneWindow : public EditionWindowTest {
protected:
    // The file of that folder copied into the user's data folder.
    void copyIn(const char* folder, const char* name)
    {
        std::filesystem::copy_file(std::filesystem::path(folder) / name, data_.path() / name);
    }
    std::wstring dataFile(const char* name) const { return platFromUtf8((data_.path() / name).string()); }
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
    // The stock's volume that View > Stock properties to the messages writes in the message
    // pane, or -1 without one.
    double stockVolume()
    {
        if (!trigger("Stock properties to the messages"))
            return -1;
        qt_->ProcessEventsFor(100);
        const std::wstring text = frame_->MessagePaneText();
        const size_t at = text.rfind(L"Stock volume ");
        return at == std::wstring::npos ? -1 : std::wcstod(text.c_str() + at + 13, nullptr);
    }
    // The view's pixels the tool and its holder cover: where the view drawn with them differs
    // from the view drawn without.
    size_t toolPixels()
    {
        const auto showTools = [](bool on) {
            tagGUIPackParams draw{};
            draw.ints[0] = on ? 0x6 : 0; // the tool and the holder (the tool-show bits 1 and 2, shifted)
            draw.ints[1] = 0x7E;
            guiSetSimSetting(5, &draw, false);
        };
        const Image withTool = viewFromAbove(*frame_, *qt_);
        showTools(false);
        const Image withoutTool = viewFromAbove(*frame_, *qt_);
        showTools(true);
        if (withTool.rgba.size() != withoutTool.rgba.size())
            return 0;
        size_t differing = 0;
        for (int y = 0; y < withTool.height; ++y)
            for (int x = 0; x < withTool.width; ++x)
                differing += withTool.at(x, y) != withoutTool.at(x, y);
        return differing;
    }
};
