// The toolbar layout as a file of its own: each toolbar's buttons, where it sits (docked
// side, row and rectangle, or floating) and whether it is shown, written from the bars'
// stored state into an XML document (root "TxToolBars", one section per toolbar named by
// its state key, "TxToolBar-<id>") and taken back from one. The file is
// plain XML: a layout holds nothing secret, and a cipher with a key built into the program
// would protect nothing.
#pragma once
#include <string>
#include <vector>

#include "mfc/form_dialog.h"
#include "mfc/toolbar_ex.h"

// Each byte as two letters from A to P, its low four bits first.
std::wstring TxToolBarBytesText(const std::vector<BYTE>& bytes);
// Pairs of letters back to bytes; an unpaired last letter is dropped.
std::vector<BYTE> TxToolBarTextBytes(const std::wstring& text);

class CTxToolBarsStore {
public:
    explicit CTxToolBarsStore(std::vector<CTxToolBarEx*> bars) : m_bars(std::move(bars)) {}

    // Every bar's layout into the file (replaced): 1, or 0 when it could not be written.
    int WriteXmlFile(const std::wstring& path) const;
    // The file's layouts to the bars: a bar whose section holds buttons takes them, one whose
    // section holds its place goes there, and every bar the file does not name is hidden
    // and docked. 0 (no bar changed) for a file that is no
    // toolbar layout; 1 otherwise.
    int ApplyXmlFile(const std::wstring& path) const;

private:
    std::vector<CTxToolBarEx*> m_bars;
};

class CMainFrame;

// The toolbar layout dialog: the frame's toolbar layout exported to a file and imported
// from one (View > Toolbar layout).
class CTxToolBarsCustomizePage : public TxDynamic<CTxToolBarsCustomizePage, CTxFormDialog, "CTxToolBarsCustomizePage"> {
public:
    static constexpr UINT IDD = 701, kExport = 2289, kImport = 2290;

    explicit CTxToolBarsCustomizePage(CMainFrame& frame);
    void OnButton(UINT id) override;

private:
    CMainFrame& m_frame;
};
