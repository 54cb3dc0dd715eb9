// The holder editor: number, name and kind of one holder of the channel, its shape (the
// single holder's dimensions or the combined holder's pieces) and the engine's preview of
// it. Save stores the holder in the channel's list (asking when the number belongs to
// another holder), tells the owner (UM_ITEM_STORED) and stays open for the next holder
// unless continuous input is off or the number is fixed; Close stores nothing more.
#pragma once
#include <memory>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "toolparts/tool_holder_param.h"
#include "toolparts/tool_preview.h"
#include "toolparts/tool_services.h"

class CToolHolder : public TxDynamic<CToolHolder, CTxFormDialog, "CToolHolder"> {
public:
    static constexpr UINT IDD = 533;
    static constexpr UINT kNumber = 1022, kName = 1023, kKindName = 1011, kPreview = 1441, kFit = 1495, kSave = 1771,
                          kClose = 1772, kContinuous = 2310, kSaveAsNew = 1530, kAlsoLibrary = 2426;
    static constexpr long kPreviewKind = 256;
    // DoModalEdit's modes.
    static constexpr int kNewHolder = 0, kListHolder = 1, kLibraryHolder = 2;

    CToolHolder(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services = TxNoToolServices());
    ~CToolHolder() override;

    // Mode 0 a new holder of the kind key, 1 the channel's holder of that number: the
    // dialog's result, 2 without a dialog when the holder is not there or the mode unknown.
    INT_PTR DoModalEdit(int mode, long key);
    // 0 after storing the holder, -1 when it was refused or not stored.
    int Save();
    // Editing the holder library itself: the number is the entry's (1 to 9999) and Save
    // stores that entry.
    bool m_bLibMode = false;
    long Preview() const { return m_preview.Number(); }
    CToolHolderParamBase* ParamPage() const { return m_pParamPage.get(); }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void DoDataExchange(TxFormExchange& dx) override;
    bool FormButtonShown(UINT) override { return false; }
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    void OnCancel() override;
    // The Enter key: saves, and closes after a save only while continuous input is off.
    void OnOK() override;

    CWnd* m_pNotifyWnd;
    int32_t m_nKind = 100001;
    long m_nHolderNo = -1; // -1: not stored yet
    std::wstring m_strName;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnClick(WPARAM list, LPARAM click);
    // The outline table's list events go to the table; true when the list is its.
    bool ProfileMessage(UINT message, WPARAM list, LPARAM lParam, LRESULT& answer);
    template <UINT Message> LRESULT OnProfileMessage(WPARAM list, LPARAM lParam);
    // The form's id of the list; 0 for none of the editor's.
    UINT ListId(WPARAM list);
    void UpdatePreview();
    void RestoreTitle(const std::wstring& suffix = {});
    // False, after saying so, for a number no holder may have.
    bool NumberInRange(long number);
    // True when the number is free, or the user lets its holder be overwritten; prefix
    // names what the number counts (a holder of the channel or of the library).
    bool OverwriteAccepted(long number, bool taken, UINT prefix);

    const TxToolServices& m_services;
    long m_nChannel;
    bool m_bNumberEditable;
    int m_nMode = kNewHolder;
    // Library mode's save: the entry of the number field in the holder library.
    int SaveToLibrary(long number, bool tellOwner = true);
    // Outside library mode: the holder also stored once as a new entry of the holder
    // library, under its first free number; the channel's list stays as it is.
    void AlsoStoreInLibrary();
    // The library entry a holder of kLibraryHolder starts from, and its outline.
    tagGUIPackParams m_libraryEntry{};
    std::vector<double> m_libraryOutline;
    std::wstring m_strNumber;
    std::unique_ptr<CToolHolderParamBase> m_pParamPage;
    TxToolPreview m_preview;
};
