// The common base of the set-up's item pages (a stock, a jig or a chuck): it keeps one
// item record as members, so an item keeps its values while the set-up shows another,
// and fixes how the set-up hands a record in, reads it back and asks what changed. A page
// stands in the set-up's window under its item's tab: every change is the item's at once
// and the page tells the set-up, whose preview follows. A page never closes: Enter and
// Escape stay in it, and the set-up writes the items to the engine on its own OK.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui_work.h"
#include "form_dialog.h"
#include "workdlg/coord_value_table.h"

class CWrkJigChuckDlg : public TxDynamic<CWrkJigChuckDlg, CTxFormDialog, "CWrkJigChuckDlg"> {
public:
    // The placement edits every page has: position x, y, z and the three rotation angles.
    static constexpr UINT kPosX = 1842, kRotFirst = 1756;

    explicit CWrkJigChuckDlg(UINT templateId) : TxDynamic(templateId) {}

    // Enter and Escape close nothing: the page lives as long as its item.
    void OnOK() override {}
    void OnCancel() override {}
    bool FormKeepsEnterAndEscape() override { return true; }
    // The item's values shown again after the set-up changed them.
    virtual void ShowValues();
    // A value typed is the item's at once: a placement here, the page's own values in
    // TakeTyped.
    void FormTyped(UINT id, const std::wstring& text) override;

    // Takes every field of the record; with undo, a changed placement is a new undo step.
    virtual int SetItem(const tagWrkJigInterface& record, BOOL undo);
    // Writes every field back; texts are cut to their fields.
    virtual int GetItem(tagWrkJigInterface& record);
    // Either corner may be null: that one is kept.
    virtual int SetModelBox(const txpos* min, const txpos* max);
    // The item's shape dialog; IDOK when the item takes a shape.
    virtual INT_PTR EditShape() { return IDOK; }
    virtual bool IsModified() const { return m_bModified != 0; }
    // The placement typed into the edits, a step of its own on the list of placements the
    // page has had when it changed; TRUE then (the preview must follow).
    virtual BOOL ApplyFocusedEdit();
    // The placement as it is now becomes a step of that list.
    virtual void PushUndo();
    // Ctrl+Z steps back through the placements, Ctrl+Y forward again.
    bool FormShortcut(TxFormShortcut shortcut) override;

    // The set-up's work coordinates as its list shows them, stored or not, for the
    // work-coordinate chooser the page opens; null until the set-up hands them over.
    std::unique_ptr<CoordValueTable, CoordValueTableDeleter> m_pCoordItems;
    // Told of every change: whether the item's solid is to be built again (shape, size,
    // colour, ...) and whether the preview is to be fitted to the items again.
    std::function<void(bool rebuild, bool fit)> m_changed;

    int32_t m_nPreviewId = -1;
    int32_t m_nJawPreviewId = -1;
    int32_t m_bChuck = 0;
    int16_t m_bModified = 0;
    int32_t m_bLathe = 0;
    int32_t m_bMachineModel = 0;

    int32_t m_nId = 0;
    int32_t m_nShape = 0;
    double m_dParam[kWrkShapeDims] = {};
    std::wstring m_strShapeFile;
    std::wstring m_strName;
    txpos m_ptPos{};
    txpos m_ptRot{};
    txpos m_ptMin{};
    txpos m_ptMax{};
    COLORREF m_crColor = 0;
    int32_t m_bNoCollision = 0;
    int32_t m_nOption = 0;
    std::wstring m_strWorkFile;
    double m_dPrecision = 0;
    double m_dBufferSize = 0;
    int32_t m_nDensity = 0;
    int32_t m_bFromFile = 0;
    double m_dBufferRange[2] = {};
    int32_t m_bNoCut = 0;
    int32_t m_bVmFlag = 0;
    std::wstring m_strVmText;
    double m_dVmValue[3] = {};
    int32_t m_nJawShape = 0;
    double m_dJawParam[kWrkShapeDims] = {};
    std::wstring m_strJawFile;
    int32_t m_bJawPos = 0;
    double m_dJawPos = 0;

protected:
    // The shape dialog of the kind (0 a stock, 1 a jig) on the item's shape, a bar along X
    // or Y offered as the plain bar; on IDOK the item takes the shape and is modified.
    INT_PTR RunShapeDialog(int kind, const std::wstring& library, const std::function<void()>& showErrors);
    void Changed(bool rebuild, bool fit);
    // The placement edits filled from the item, or read back into it.
    void ExchangePlacement(TxFormExchange& dx);
    // A text the edit of another control than the placement's took.
    virtual void TakeTyped(UINT, const std::wstring&) {}
    // The list of placements starts from the placement the page opens with.
    void StartUndo();
    // A step back or forward through it: the placement shown, the preview told; false at its
    // end, where nothing changes.
    bool StepPlacement(bool back);

private:
    std::vector<std::pair<txpos, txpos>> m_undo; // position and rotation, oldest first
    size_t m_undoAt = 0;
};

// Copies the text into a fixed field, cut to leave room for the terminating zero.
void TxCopyToField(const std::wstring& text, wchar_t* field, size_t size);
