// The option record: the window's own user options that the engine does not hold (NC
// editor and print settings, the general switches, the text editor, the machine model's
// file and drawing options, screenshots, the default contents of new views and a few
// switches). Its defaults are in place before the settings file is read; the settings file
// replaces what it holds, the options sheet's pages change it, every part of the window
// reads it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ncpanes/tarvex.h"
#include "win_types.h"

struct TxOptionRecord {
    static constexpr int kEditorColours = TxNcEditorSettings::kPairs;
    static constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);

    // The NC editor: its font (the second for the Chinese interface), colours (kNoColour:
    // the control's own), show and find options. The program's record shares them with
    // the editor views.
    TxNcEditorSettings ncEditor;

    // NC printing.
    long ncPrintColumns = 0;
    std::wstring ncPrintSpaces;
    long ncPrintFontSize = 0;
    std::wstring ncPrintFont;
    std::array<std::wstring, 3> ncPrintHeader; // left, centre, right
    std::array<std::wstring, 3> ncPrintFooter;
    std::wstring ncPrinter;
    int16_t ncPrintPaperSize = 0;
    int16_t ncPrintOrientation = 0;

    DWORD generalFlags = 0;
    std::wstring ncExtensions;
    // The maker's web pages the Help menu opens (http or https), set by editing the file.
    std::wstring productUpdateUrl;
    std::wstring supportFormUrl;
    long decimals = 0;
    int16_t secondInstance = 0;
    std::array<long, 4> windowRect{}; // left, top, right, bottom
    int16_t toolNotCont = 0;
    int16_t toolSysValueManual = 0;

    // The machine model: 0x1 copy its STL files, 0x2 save it with relative paths; how it
    // is drawn.
    DWORD vmOptionFlags = 0;
    DWORD vmRenderFlags = 0;
    int16_t workJigLibraryMachine = 0;
    std::wstring workJigLibraryPath;

    // Screenshots; switches 0x1 keep the aspect ratio, 0x2 to the clipboard, 0x4 each
    // time, 0x8 a background colour of their own.
    long screenShotFormat = 0;
    std::wstring screenShotFolder;
    std::wstring screenShotFileName;
    long screenShotWidth = 0;
    long screenShotHeight = 0;
    int16_t screenShotSwitches = 0;
    COLORREF screenShotBackground = 0;

    DWORD defaultViewShowFlags = 0;
    int16_t hideVersion = 0;
    uint8_t workScrap = 0;
    uint8_t processTableSetting = 0;
    uint8_t toolpathDxfRapid = 0;
    long toolpathDxfType = 0;
    uint8_t processSheetCustom = 0;
    int16_t fileWatcher = 0;
    uint8_t classicNc = 0;
    uint8_t macroRecorder = 0;
    long gatherOsVersion = 0;

    // Computed on first use (0: not yet).
    double dpiX = 0.0;
    double dpiY = 0.0;
};

// The program's one record.
TxOptionRecord& Options();

// Every field to its default.
void OptionsSetDefaults();
// The fields the settings file keeps back to their defaults, and the DPI factors to 0;
// the consent to gather the OS version stays. Before another settings file is loaded.
void OptionsSetDefaultTexts();
// The value scaled by the screen's horizontal DPI factor, truncated toward zero.
long ScaleByDpi(long value);
