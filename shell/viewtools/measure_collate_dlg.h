// CMeasureCollate: measured points compared with the cut height grid. The user names a
// text file of measured points, which items of a line hold X, Y and Z, the item separator
// and the tolerances; the engine checks every point against the stock height and writes
// its verdicts to the run log and its messages.
#pragma once
#include <string>

#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

class CMeasureCollate : public TxDynamic<CMeasureCollate, CTxFormDialog, "CMeasureCollate"> {
public:
    static constexpr UINT IDD = 323;
    static constexpr UINT kFile = 1022, kSeparator = 1023, kItemX = 1024, kItemY = 1025, kItemZ = 1026,
                          kAboveTolerance = 1027, kBelowTolerance = 1028;
    // The engine's file kind of the measured-point file.
    static constexpr int kPointFileKind = 16;

    explicit CMeasureCollate(TxViewToolServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Sends the settings and runs the check; closes with OK whatever the check found.
    void OnOK() override;
    void OnBrowse(UINT id) override;

    // The engine's result of the last check (0, or a negative code).
    long Result() const { return m_lResult; }

private:
    TxViewToolServices m_services;
    long m_lResult = 0;
};
