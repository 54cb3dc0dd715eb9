// The file dialog for shape files. Where it offers STEP files, its Tessellation button sets
// how finely the chosen STEP file is turned into facets: the values reach the engine's next
// STEP conversion (guiGetOCCSTEPParam gives them back with the file's path).
#pragma once
#include <string>

#include "filedlg/tx_file_dialog.h"
#include "file_dialog.h"
#include "toolparts/tool_services.h"
#include "workdlg/wrkjig_shape_dlg.h"

// The Tessellation button's press: the STEP filter must be shown and a file that exists
// chosen; the tessellation dialog then opens for that file and, on OK, hands its values and
// the path to the engine.
class CTxShapeFileOpenHandler : public CFileDialogEvents {
public:
    void OnButtonClicked(CFileDialog& dialog, UINT id) override;
    // The STEP filter's place in the dialog's filters (1-based); 0: the dialog offers none.
    int m_nStepFilter = 0;
};

class CTxShapeFileDialog : public TxDynamic<CTxShapeFileDialog, CTxFileDialog, "CTxShapeFileDialog"> {
public:
    static constexpr UINT kOptions = 2375;
    static constexpr int kStepSlot = 32;

    // Opens files of the kind; the Tessellation button is there when the kind offers STEP.
    CTxShapeFileDialog(CWnd* parent, int kind, int selection = 0, int defaultSlot = -1);
    ~CTxShapeFileDialog() override;

    bool OffersStep() const { return m_handler.m_nStepFilter > 0; }
    // After OK: whether the file type the user chose was the STEP type.
    bool StepChosen() const { return OffersStep() && m_nFilterIndex == m_handler.m_nStepFilter; }

    CTxShapeFileOpenHandler m_handler;
};

// The set-up's shape file of the file kind, chosen from the path given (the kind's last
// folder when empty). A STEP file comes with the tessellation set for it in the dialog
// (0, 0 when none was); the engine's stored tessellation is cleared afterwards, as the
// shape keeps its own.
CSetWrkJigShape::ShapeFileChoice TxChooseShapeFile(CWnd* parent, int kind, const std::wstring& path);

// A shape file of the file kind to load at once, chosen from the path given (the kind's last
// folder when empty); empty when the user cancelled. A tessellation set in the dialog for the
// chosen STEP file stays in the engine for its conversion (one set for another file is
// cleared); the caller clears it after the load.
std::wstring TxChooseShapeFileToLoad(CWnd* parent, int kind, const std::wstring& path);

// An attachment's shape file of the file kind, chosen from the path given (the kind's last
// folder when empty), and whether it was chosen as a STEP file. A tessellation set in the
// dialog stays in the engine for the caller, which reads and clears it.
TxShapeFileChosen TxChooseAttachmentShapeFile(CWnd* parent, int kind, const std::wstring& path);
