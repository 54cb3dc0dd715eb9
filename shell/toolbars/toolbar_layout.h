// The toolbar layout as a file of its own: each toolbar's buttons, where it sits (docked
// side, row and rectangle, or floating) and whether it is shown, written from the bars'
// stored state into an XML document (root "TxToolBars", one section per toolbar named by
// its state key, "TxToolBar-<id>") and taken back from one. The file is
// plain XML: a layout holds nothing secret, and a cipher with a key built into the program
// would protect nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "form_dialog.h"
#include "toolbar_ex.h"

// Each byte as two letters from A to P, its low four bits first.
std::wstring TxToolBarBytesText(const std::vector<BYTE>& bytes);
// Pairs of letters back to bytes; an unpaired last letter is dropped.
std::vector<BYTE> TxToolBarTextBytes(const std::wstring& text);

// One key of the bars' stored layout: in the toolbar list a toolbar's key (its name, and the
// number the name carries after "TxToolBar-", 0 for none); in the pane list a key below one
// (its name there, and the position of its toolbar in the toolbar list). A bar keeps its
// pane values in one unnamed key below its own.
struct TXTOOLBARSTOREDATA {
    int32_t nID = 0;
    wchar_t szName[256] = {}; // longer names are cut to 255 characters
};

class CTxToolBarsStore {
public:
    explicit CTxToolBarsStore(std::vector<CTxToolBarEx*> bars) : m_bars(std::move(bars)) {}

    // The toolbar keys the bars left under the store's path, in the store's order; 1 when
    // there is one.
    int ReadToolBarKeys();
    // The keys below each toolbar key; 1 when there is one.
    int ReadPaneKeys();
    // Every pane hidden and docked; 0 without a toolbar key or when a value cannot be written.
    int ResetPaneFlags();

    // Every bar's layout into the file (replaced): 1, or 0 when it could not be written.
    int WriteXmlFile(const std::wstring& path);
    // The file's layouts to the bars: a bar whose section holds buttons takes them, one whose
    // section holds its place goes there, and every bar the file does not name is hidden
    // and docked. 0 (no bar changed) for a file that is no toolbar layout; 1 otherwise.
    int ApplyXmlFile(const std::wstring& path);

    std::vector<TXTOOLBARSTOREDATA> m_aToolBars;
    std::vector<TXTOOLBARSTOREDATA> m_aPanes;

private:
    // The bars' present state under the store's path, whatever an earlier use left there gone.
    void SaveBars();
    void RemoveAll();
    // The key of a toolbar entry, and of a pane entry, under the store's path.
    static std::wstring ToolBarKey(const TXTOOLBARSTOREDATA& toolBar);
    std::wstring PaneKey(const TXTOOLBARSTOREDATA& pane) const;

    std::vector<CTxToolBarEx*> m_bars;
};

class CToolBarCommands;

// The toolbar layout dialog: the frame's toolbar layout exported to a file and imported
// from one (View > Toolbar layout).
class CTxToolBarsCustomizePage : public TxDynamic<CTxToolBarsCustomizePage, CTxFormDialog, "CTxToolBarsCustomizePage"> {
public:
    static constexpr UINT IDD = 701, kExport = 2289, kImport = 2290;

    explicit CTxToolBarsCustomizePage(CToolBarCommands& bars);
    void OnButton(UINT id) override;

private:
    CToolBarCommands& m_commands;
};
