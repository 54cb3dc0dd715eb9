// The tool-path output dialogs: CToolpathDxf asks for a file, the plane, a work coordinate
// and whether rapid moves are left out, and has the engine write the current channel's tool
// path as a DXF drawing; CToolpathOut edits the line width and single-colour switch of the
// plotted tool path before the view prints itself.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "form_dialog.h"

// What the dialogs ask of the program around them; any may be empty.
struct TxToolpathOutServices {
    // A path of the engine's file kind to save to, starting at the proposal; empty when the
    // user cancelled.
    std::function<std::wstring(CWnd* parent, int fileKind, const std::wstring& proposal)> chooseSavePath;
    // The engine's pending messages shown as a list.
    std::function<void()> showErrors;
};

class CToolpathDxf : public TxDynamic<CToolpathDxf, CTxFormDialog, "CToolpathDxf"> {
public:
    static constexpr UINT IDD = 318;
    static constexpr UINT kBrowse = 1475, kSkipRapids = 1048, kFile = 1022, kFileLabel = 1490,
                          kWorkLabel = 2221, kPlaneLabel = 2466, kPlane = 1761, kUseWork = 2738, kWork = 1762;
    static constexpr int kDxfFileKind = 12, kSaveOptions = 4;
    // The plane list's entries after the first ("as the path is").
    static constexpr const wchar_t* kPlaneNames[] = {L"XY", L"YZ", L"ZX", L"XZ", L"YX", L"ZY"};

    explicit CToolpathDxf(TxToolpathOutServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse(UINT id) override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;

    // The two settings: read when the dialog opens, written back on OK (the caller saves
    // them): rapid moves written (1) or left out (0), and the plane's index.
    uint8_t m_nRapid = 1;
    long m_nType = 0;
    // The engine's answer to the last write (0 before any).
    int m_nResult = 0;

private:
    void EnableWorkCoordinate();

    TxToolpathOutServices m_services;
    std::vector<long> m_workEntries; // the work-coordinate list's item data
};

class CToolpathOut : public TxDynamic<CToolpathOut, CTxFormDialog, "CToolpathOut"> {
public:
    static constexpr UINT IDD = 317;
    static constexpr UINT kMono = 1053, kWidthLabel = 1051, kWidthUnit = 1052, kSpareLabel1 = 1049,
                          kSpareLabel2 = 1050, kSpareEdit = 1022, kWidth = 1023;

    explicit CToolpathOut(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the caller hands to the engine's plot settings after OK.
    int32_t m_nLineWidth = 1;
    int32_t m_bMono = 0;
};
