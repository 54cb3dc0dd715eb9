// The milling tool editor: number (or a text in its place), name, holder, index head, cut
// colour, the options B and C and the kind's dimensions, beside the engine's preview of the
// tool in its holder. Save stores the tool in the channel's list (asking when the number
// belongs to another tool), tells the owner (UM_ITEM_STORED) and stays open for the next
// tool unless continuous input is off or the number is fixed; Close stores nothing.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "toolparts/tool_mill_pages.h"
#include "toolparts/tool_mill_param.h"
#include "toolparts/tool_params_dlg.h"
#include "toolparts/tool_preview.h"
#include "toolparts/tool_profile_table.h"
#include "toolparts/tool_select_holder.h"
#include "toolparts/tool_services.h"

class CToolMill : public TxDynamic<CToolMill, CTxFormDialog, "CToolMill"> {
public:
    static constexpr UINT IDD = 531;
    static constexpr UINT kNumber = 1022, kNumberIsText = 2238, kName = 1023, kKindName = 1011, kHolder = 1024,
                          kOptionB = 1743, kWithIndex = 1744, kIndex = 1025, kHolderLength = 1026, kTotalLength = 1027, kOptionC = 1760,
                          kCutColour = 2257, kPreview = 1441, kFit = 1754, kSave = 1771, kClose = 1772,
                          kContinuous = 2310, kPages = 1749, kPresets = 1753, kSaveAsNew = 1530, kAlsoLibrary = 2426,
                          kEditHolder = 1747;
    // The tab pages in their order; the feed-optimisation page is last and not always there.
    enum Page { kReportPage, kCutPage, kHolePage, kOptPage };
    static constexpr long kPreviewKind = 64;
    // DoModalEdit's modes.
    static constexpr int kNewTool = 0, kListTool = 1, kLibraryTool = 2;

    CToolMill(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services = TxNoToolServices());
    ~CToolMill() override;

    // Mode 0 a new tool of the kind key, 1 the channel's tool of that number (or text), 2 one
    // from the tool library's entry key (in library mode that entry itself): the dialog's
    // result, 2 without a dialog when the tool is not there or the mode is unknown.
    INT_PTR DoModalEdit(int mode, long key, const wchar_t* text = nullptr);
    // 0 after storing the tool, -1 when it was refused or not stored.
    int Save();
    // The preview tool built from the fields; the preview fitted and drawn again.
    void UpdatePreview();
    long Preview() const { return m_preview.Number(); }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnBrowse(UINT id) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    // Option C taken from its list: the preview follows it, as it follows a typed value.
    void FormSelected(UINT id, int index) override;
    void FormDroppedDown(UINT id) override;
    void FormFocused(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    bool FormButtonShown(UINT) override { return false; }
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    void OnCancel() override;
    // The Enter key: saves, and closes after a save only while continuous input is off.
    void OnOK() override;

    CWnd* m_pNotifyWnd;
    // Editing the tool library itself: the number is the entry's (1 to 9999), Save stores the
    // entry, and the fields a library entry keeps no value for (holder, index head, a text in
    // the number's place) are not shown.
    bool m_bLibMode = false;
    long m_nToolNo = 0;
    bool m_bToolNoText = false;
    std::wstring m_strToolNoText; // without its "T$"
    std::wstring m_strName;
    int32_t m_nKind = 90001;
    long m_nHolderNo = 0;
    int m_nCutColor = 1;
    bool m_bOptionB = false;
    bool m_bWithIndexNo = false;
    long m_nIndexNo = 0;
    double m_dOptionC = 0.0;
    // The values of the tab pages as the tool holds them: report, cutting and hole
    // conditions in their slots of the exchange block; the feed model's nine values.
    tagGUIPackParams m_conditions{};
    std::array<double, 9> m_dOptim{5, 10, 200, 100, 50, 3000, 1000, 0, 0};
    // The parameter of the preset field that had the focus last (-1 none).
    long m_nFocusParam = -1;
    CToolReport m_report;
    CToolCut m_cut;
    CToolHole m_hole;
    CToolOpt m_opt;
    bool HasOptPage() const { return m_bOptPage; }
    // The part that edits the kind's shape, made for the kind when the form opens.
    CToolMillParamBase* ParamDlg() const { return m_pParamDlg.get(); }

private:
    template <UINT Message> LRESULT OnProfileMessage(WPARAM list, LPARAM lParam);
    bool LoadListTool(long number, const wchar_t* text);
    // A new tool of the channel that starts from the tool library's milling entry; false when
    // the library has no milling tool of that id.
    bool LoadLibraryTool(long id);
    void InitDefaults(int32_t kind);
    void ShowKind();
    // The part for the kind, filled as DoModalEdit's mode asks.
    void CreateParamDlg();
    void UpdateLengths();
    // The holder number of the field when the channel has that holder; else the user is
    // told, the field shows 0 and the result is 0.
    long CheckedHolder();
    // The exchange block of the editor's own fields, with that holder.
    tagGUIPackParams FieldsBlock(long holder) const;
    void RestoreTitle(const std::wstring& suffix = {});
    // Library mode's save: the entry of the number field in the tool library.
    int SaveToLibrary(long number, bool tellOwner = true);
    // Outside library mode: the item also stored once as a new entry of the library, under
    // its first free number; the channel's list stays as it is.
    void AlsoStoreInLibrary();
    // The holder editor on the channel's holder of the holder field; a message when there is
    // none.
    void EditHolder();
    // The engine's check of the preview tool: refused (its errors shown), or unusual sizes
    // the user did not accept.
    bool DimensionsAccepted();
    // A line typed into the profile table that the engine's check refuses: its message.
    void CheckTypedLine();
    // Library mode: the entry stored under the library's first free number.
    void SaveAsNewEntry();
    void BindPages();
    // The preset button: the focused parameter's presets edited; the lists of that
    // parameter fill again at their next drop-down.
    void OnDefinePresets();
    void CalculateFeedModel();
    // The blocks of the pages' values for the tool entry.
    void SavePages();

    const TxToolServices& m_services;
    long m_nChannel;
    bool m_bNumberEditable;
    std::wstring m_strNumber, m_strHolder, m_strIndex;
    TxToolPreview m_preview;
    std::unique_ptr<CToolMillParamBase> m_pParamDlg;
    // DoModalEdit's arguments, for the part made when the form opens.
    int m_nEditMode = kNewTool;
    long m_nEditKey = 0;
    std::wstring m_pszEditText;
    bool m_bEditText = false;
    bool m_bOptPage = false;
    TxPresetField m_optionCPreset{kOptionC, 8};
    // The holder field and the index head field, each with its chooser.
    CToolSelectHolderBrowseEdit m_holderEdit{kHolder};
    CToolSelectHolderBrowseEdit m_indexEdit{kIndex, CToolSelectHolder::kMillAttachments | 0x2};
    LRESULT OnHolderChosen(WPARAM id, LPARAM);
};
