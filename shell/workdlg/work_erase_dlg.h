// CWorkErase: scrap removal. Cutting can leave pieces of the stock joined to nothing; the user
// switches removal on, clicks such pieces in a preview of the work to erase them, and saves
// the cleaned stock to a work file, takes the removals back, or leaves. The engine's work edit
// holds the stock and a temporary copy of it while removal is on.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "coldetail/preview_dialog.h"
#include "form_dialog.h"

// What the dialog asks of the program around it; any may be empty.
struct TxWorkEraseServices {
    std::function<void()> showErrors;  // the engine's pending messages shown as a list
    std::function<void()> redrawViews; // the 3D views drawn again
    // A work file to save to, starting at the proposal; empty when the user cancelled.
    std::function<std::wstring(CWnd* parent, const std::wstring& proposal)> chooseWorkFile;
};

// The works of the set-up as a combo's items, "number : name" with the number from 1, and
// their identifiers; with fewer than two works the combo is hidden and no identifier is
// kept. The first item is chosen.
void TxFillWorkChoice(CTxFormDialog& dialog, UINT comboId, std::vector<long>& ids);

class CWorkErase : public TxDynamic<CWorkErase, CTxPreviewDialog, "CWorkErase"> {
public:
    static constexpr UINT IDD = 587;
    static constexpr UINT kPreview = 1441, kRemoval = 2125, kSave = 1432, kReset = 1086, kStatus = 1540, kWorks = 2376;
    // The pick of a scrap piece: the plain pick bit with the engine's scrap erase.
    static constexpr long kScrapPick = 0x10000 | 0x8000000;
    static constexpr long kPickKinds = 0x3FF0000 | 0xC000000;

    // variant 0 opens from the stock edit's command, 1 from the scrap removal command (it
    // checks that the stock has scrap to erase).
    CWorkErase(long unused, long variant, TxWorkEraseServices services = {}, CWnd* parent = nullptr);
    ~CWorkErase() override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnCancel() override;
    void OnOK() override { OnCancel(); }
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormPreviewClicked(UINT id, int x, int y) override;

    // A pick in the preview hit something: one more piece counted.
    void OnPreviewPick();
    long WorkId() const { return m_workId; }
    long Removed() const { return m_removed; }
    bool TempSaved() const { return m_tempSaved != 0; }
    bool StandardWork() const { return m_standardWork != 0; }
    long PickWord() const { return m_pickWord; }

    bool FormButtonShown(UINT id) override { return id == IDCANCEL; }
    std::wstring FormCancelText() override;

private:
    void SwitchRemoval();
    void RemovalOff();
    void WriteStatus();
    void FitPreview();
    // The save-or-drop question of pending removals on the work: false for Cancel.
    bool SettlePending();
    void Save();
    void Reset();
    void ShowErrors();

    long m_variant;
    long m_workId = 0;
    long m_removed = 0;
    int16_t m_tempSaved = 0;
    int16_t m_standardWork = 1;
    bool m_editing = false; // the engine's edit runs for this dialog
    long m_pickWord = 0;
    std::vector<long> m_workIds;
    std::wstring m_workPath; // the engine's work file of the work
    TxWorkEraseServices m_services;
};
