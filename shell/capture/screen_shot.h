// Screenshots: a 3D view read back from its own framebuffer or the main window grabbed
// from its own window (never the desktop), scaled by the options' percentages or by the
// size asked each time, then saved through the image encoders as JPEG, PNG or BMP, or put
// on the clipboard.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "app/frame_menu_ids.h"
#include "win_types.h"


// The characters a file name cannot hold on any system the files travel to go.
std::wstring TxCleanFileName(const std::wstring& name);
// The picture scaled to the size with bicubic interpolation (RGBA, rows from the top).
std::vector<uint8_t> TxScaleBicubic(const std::vector<uint8_t>& rgba, int width, int height, int toWidth,
                                    int toHeight);

class CScreenShot {
public:
    // Results: saved or on the clipboard; nothing done.
    static constexpr int kSaved = 1, kNothing = 2;

    explicit CScreenShot(UINT command) : m_nCommand(command) {}

    // The format, folder, file-name template, percentages and switches from the options.
    void LoadOptions();
    // The template with its "&[Date]" and "&[Time]" tokens replaced by the moment's.
    static std::wstring ExpandFileName(const std::wstring& pattern, const std::tm& when);
    // The pixels captured (RGBA, rows from the top).
    void SetCapture(int width, int height, std::vector<uint8_t> rgba);
    // Scales and saves (or copies) the capture; kSaved or kNothing.
    int SaveCapture();
    // The folder used when the options name none: the pictures folder's program folder, or
    // the per-user data folder when that cannot be made.
    static std::wstring DefaultFolder(const std::wstring& userDataFolder);

    UINT m_nCommand;
    long m_nFormat = 0;
    std::wstring m_strTemplate, m_strFolder, m_strExtension, m_strMime;
    long m_nWidthPercent = 100, m_nHeightPercent = 100;
    bool m_bClipboard = false, m_bAskSize = false;
    int m_nCaptureWidth = 0, m_nCaptureHeight = 0;
    int m_nOutputWidth = 0, m_nOutputHeight = 0;
    std::vector<uint8_t> m_capture;
    // The file written by the last save.
    std::wstring m_strSavedPath;
    // The moment the file name takes; now when unset.
    std::time_t m_when = 0;
};
