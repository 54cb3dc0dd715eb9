// The graphics environment report for display problems: what the OpenGL driver says of
// itself and of the surface the views draw on, written as a text file, and the report run
// that adds the engine's drawing dump of one view and packs both into a ZIP archive.
#pragma once
#include <memory>
#include <string>

#include "tx_file.h"

class PlatDrawSurface;

class CTxGraphicEnv {
public:
    // surface: a GL surface of the display the views use (null: no GL section); the
    // display's size and colour depth for the display line.
    CTxGraphicEnv(PlatDrawSurface* surface, int displayWidth, int displayHeight, int colourBits);
    virtual ~CTxGraphicEnv();
    CTxGraphicEnv(const CTxGraphicEnv&) = delete;
    CTxGraphicEnv& operator=(const CTxGraphicEnv&) = delete;

    // 0 when the file cannot be opened, else 1 (also when sections were left out).
    int WriteGLEnvironmentReport(const std::wstring& path);
    // The surface's buffer layout; 0 when the file is not open or no context can be made
    // current.
    int WritePixelFormatReport();

private:
    PlatDrawSurface* m_pSurface;
    int m_nWidth, m_nHeight, m_nColourBits;
    CTxFile m_file{932};
};

// The report's archive name for the local time: "GrDump_%04d%02d%02d%02d%02d%02d.zip".
std::wstring TxGraphicDumpName();
// The user's desktop folder ($XDG_DESKTOP_DIR, else ~/Desktop when it exists), else the
// fallback.
std::wstring TxDesktopFolder(const std::wstring& fallback);
