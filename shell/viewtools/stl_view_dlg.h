// CStlViewDlg: a shape file (STL, or STEP converted by the engine) shown on its own in a small
// preview with its triangle count and box; the user shifts and turns it and writes it out
// again as one STL file, or through CStlViewDivOutDlg as two files cut by a plane. The engine
// holds the model and does the geometry; the dialog only hands it the six values.
#pragma once
#include <functional>
#include <string>

#include "coldetail/preview_dialog.h"
#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

class CStlViewDlg : public TxDynamic<CStlViewDlg, CTxPreviewDialog, "CStlViewDlg"> {
public:
    static constexpr UINT IDD = 566;
    static constexpr UINT kPreview = 1929, kPath = 1931, kLoad = 1475, kReset = 1086, kShiftX = 1842, kShiftY = 1843,
                          kShiftZ = 1844, kRotA = 1756, kRotB = 1757, kRotC = 1758, kAxis = 2084, kStep = 2056,
                          kStepDown = 2058, kStepUp = 2057, kDivided = 1937, kSave = 1938, kInfo = 1939,
                          kShiftGroup = 1932, kRotGroup = 1498, kStepLabel = 2007, kFileLabel = 1930,
                          kOutLabel = 1936;
    static constexpr long kPreviewKind = 8192;
    // The transform's edits in the engine's order: shift X, Y, Z, rotation A, B, C.
    static constexpr UINT kValueIds[6] = {kShiftX, kShiftY, kShiftZ, kRotA, kRotB, kRotC};

    // load reads the shape file into the engine's STL view (the frame runs it behind a
    // progress dialog): the engine's result.
    CStlViewDlg(TxViewToolServices services, std::function<long(CWnd*, const std::wstring&)> load,
                CWnd* parent = nullptr);
    ~CStlViewDlg() override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }
    void FormTyped(UINT id, const std::wstring& text) override;
    // Enter in the file's field loads the typed file; in a value it takes the value.
    bool FormEnterPressed(UINT id) override;

    // Loads the file as the load button does once the user has chosen it.
    void LoadFile(const std::wstring& path);
    // The model's information, or an empty text without a model.
    void ShowModelInfo();
    void EnableControls(bool loaded);
    // The step buttons: the chosen axis's value down (-1) or up (+1) by the step.
    void StepTransform(int direction);
    double Value(int index) const { return m_values[index]; }

    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;

private:
    // A chosen or typed file loaded (none: nothing loaded), then the converter's tessellation
    // back to its own suggestion.
    void LoadChosen(const std::wstring& path);
    // The edits' values into m_values; false when one is no number.
    bool ReadValues();
    void ShowValues();
    void SendValues();
    void Close(INT_PTR result);
    std::wstring Format(double value) const;

    TxViewToolServices m_services;
    std::function<long(CWnd*, const std::wstring&)> m_load;
    double m_values[6] = {0, 0, 0, 0, 0, 0};
    uint16_t m_format = 0;
    std::wstring m_loaded; // the file the model was read from
};

// The divided output: the plane's axis and position and the two files the halves go to.
class CStlViewDivOutDlg : public TxDynamic<CStlViewDivOutDlg, CTxFormDialog, "CStlViewDivOutDlg"> {
public:
    static constexpr UINT IDD = 567;
    static constexpr UINT kAxisX = 1944, kAxisY = 1945, kAxisZ = 1946, kPosition = 1942, kPositionLabel = 1941,
                          kFilesLabel = 2061, kFirst = 2039, kSecond = 2232, kWrite = 1937;

    explicit CStlViewDivOutDlg(TxViewToolServices services, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    // The file edits' buttons: a file to save to, starting at the edit's text.
    void OnBrowse(UINT id) override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;

    // Writes the two halves as the write button does: the engine's result, -1 when the
    // plane is refused or a position is no number.
    long WriteDivided();

private:
    TxViewToolServices m_services;
};

// "stloutx10" given at start-up: the user is asked whether the model is written ten times
// larger. 1 for ten times, 0 otherwise.
int16_t TxStlTenTimes();
