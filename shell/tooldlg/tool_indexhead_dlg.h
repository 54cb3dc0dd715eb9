// The dialog of one attachment (an index head or another fixture mounted with the tools) of
// a channel's attachment list, or of one attachment-library entry: number, name, shape kind,
// the values of that kind (a list edited in place) and its shape files, with the kind's
// picture and the engine's preview of the attachment. Save checks the values, stores the
// entry, tells the owner (UM_ITEM_STORED) and stays open for the next one in continuous
// input.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "toolparts/tool_preview.h"
#include "toolparts/tool_services.h"

class CIndexheadShape : public TxDynamic<CIndexheadShape, CTxFormDialog, "CIndexheadShape"> {
public:
    static constexpr UINT IDD = 565;
    static constexpr UINT kNumber = 1022, kName = 1023, kKindTitle = 1004, kFile1 = 1024, kFile2 = 1025,
                          kBrowse1 = 1475, kBrowse2 = 1476, kFileLabel1 = 1889, kFileLabel2 = 1890,
                          kOk = 1771, kCancel = 1772, kContinuous = 2310, kToLibrary = 2426, kSaveAsNew = 1530,
                          kList = 1838, kPicture = 1892, kPreview = 1441, kAngleLabel = 2081, kAngle = 2079;
    static constexpr int kRows = 11;
    static constexpr long kPreviewKind = 512;
    // The file kind of attachment shape files in the file dialog.
    static constexpr long kShapeFileKind = 33;

    CIndexheadShape(long channel, bool numberEditable, CWnd* owner, bool libMode,
                    const TxToolServices& services = TxNoToolServices());

    void SetShapeParams(const tagGUIPackParams& block);
    void BuildShapeParams(tagGUIPackParams& block) const;
    // True when every value of the block's kind lies in its range; otherwise the first one
    // outside is reported by its name.
    static bool ValidateShapeParams(const tagGUIPackParams& block);
    // 0 after storing under the number (read from the number field when below 1), -1 when
    // refused or not stored.
    int Register(long number);
    // The names of the kind's value rows, in row order.
    static std::vector<std::wstring> RowNames(int32_t kind);
    // The file fields a kind needs: 0, 1 or 2.
    static int FilesOf(int32_t kind);
    // The rows whose change only moves the attachment: the preview follows without a rebuild.
    static std::vector<int> PlacementRows(int32_t kind);
    // The kind that takes its shape file as STEP: the kind itself when it has no such variant
    // (or is one already).
    static int32_t StepVariantOf(int32_t kind);
    // The kind's picture in the kind bitmap, -1 for none.
    static constexpr int kNoPicture = -1; // a kind without a picture
    static int PictureOf(int32_t kind);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnOK() override;
    void FormClicked(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    bool FormButtonShown(UINT) override { return false; }
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    // The engine's preview number, -1 while none is open.
    long Preview() const { return m_wndPreview.Number(); }

    CWnd* m_pNotifyWnd;
    long m_nUnit;
    bool m_bNumberEditable;
    bool m_bLibMode;
    long m_nAttachNo = -1;
    int32_t m_nKind = 1;
    std::wstring m_strName;
    std::array<double, kRows> m_dParams{};
    double m_dAngle = 0.0;
    std::wstring m_strFile1, m_strFile2, m_strFile3;
    std::array<double, 4> m_dStepParams{};

protected:
    static const TxMessageMap* GetThisMessageMap();
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

private:
    void ShowKind();
    void RestoreTitle();
    // The attachment of the values built anew (behind the frame's progress dialog), or only
    // moved for a placement row, and drawn again.
    void RebuildPreview();
    // rebuild: the solids built anew from the values, else only moved to their placement
    void MovePreview(bool rebuild = false);
    // Shape file 1 (file 0) or 2 (file 1) chosen in the shape file dialog: a STEP file turns
    // the kind into its STEP variant and brings the tessellation set for it.
    void ChooseFile(int file);
    template <UINT Message> LRESULT OnValueList(WPARAM list, LPARAM lParam);

    const TxToolServices& m_services;
    std::wstring m_strNumber;
    std::vector<std::wstring> m_strRowNames;
    std::vector<int> m_placementRows;
    TxToolPreview m_wndPreview;
};
