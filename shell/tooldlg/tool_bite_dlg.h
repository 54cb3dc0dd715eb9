// The turning insert editor: number, name, the kind's shapes and hands, the nose position,
// the cut colour and the values the kind and its shape take. Save stores the insert in the
// channel's list (asking when the number belongs to another tool) with everything it had
// that the editor does not show, tells the owner (UM_ITEM_STORED) and stays open for the
// next insert unless continuous input is off or the number is fixed; Close stores nothing.
#pragma once
#include <array>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "toolparts/tool_load_pages.h"
#include "toolparts/tool_mill_pages.h"
#include "toolparts/tool_preview.h"
#include "toolparts/tool_profile_table.h"
#include "toolparts/tool_select_holder.h"
#include "toolparts/tool_services.h"

class CToolBite : public TxDynamic<CToolBite, CTxFormDialog, "CToolBite"> {
public:
    static constexpr UINT IDD = 532;
    static constexpr UINT kNumber = 1022, kName = 1023, kKindName = 1011, kShape = 1659, kHand = 1782,
                          kNose = 1760, kCutColour = 2257, kFirstLabel = 1797, kFirstValue = 1784, kSave = 1771,
                          kClose = 1772, kContinuous = 2310, kPages = 1749, kPreview = 1441, kFit = 1755,
                          kAlsoLibrary = 2426, kPresets = 1753, kSaveAsNew = 1530, kNumberIsText = 2238,
                          kOrientation = 1783, kYDirection = 2298, kMillTurnLabel = 1008, kMillTurnAngle = 1026,
                          kWithAttachment = 1744, kAttachment = 1025, kUseSetPos = 2297, kSetPosXLabel = 1094,
                          kSetPosX = 2294, kSetPosZLabel = 1096, kSetPosZ = 2296;
    // The outline of the user-defined kinds: its rows, and the engine's preview kind.
    static constexpr size_t kPointRows = 45;
    // The pages of the tab control: the report, the cutting conditions, then the
    // cutting-load pages.
    static constexpr int kReportPage = 0, kCutPage = 1, kLoadPage = 2, kLoadOptPage = 3;
    static constexpr long kPreviewKind = 128;
    // The insert lies in the turning plane: seen across it, not edge-on.
    static constexpr long kPreviewPlane = 7;
    // The kinds outlined by points: with corner radii, and without (the second is stored as
    // the first with the points-only flag).
    static constexpr int32_t kUserKind = 80011, kUserPointsKind = 80111;
    // The value fields: the shape's three, then the kind's ten.
    static constexpr int kShapeValues = 3, kParams = 10, kValues = kShapeValues + kParams;
    // What the editor reads of a list entry and stores back: besides its own fields the
    // insert's attachment, orientation, cutting values and position travel unchanged.
    static constexpr uint32_t kEntryFields = 0x840DE54F, kDimensions = 0x10, kShapeDimensions = 0x20000;

    CToolBite(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services = TxNoToolServices());

    // The editor's values from an exchange block: number ints[1] (-2: the text number of
    // texts[0] after its prefix), kind ints[2], name texts[1], cut colour ints[3], the
    // attachment plus one ints[8], the engine's nose code ints[12], the orientation
    // dbls[25], shape ints[13], hand ints[14], parameters dbls[0..9], shape dimensions
    // dbls[26..28], the tool-setting position flags[6] and trailDbls[0..2], the mill-turn
    // angle dbls[52]; the block is kept for what the editor does not show. With points (45
    // triples X, Z, R) the outline's rows, marked at ints[5]; ints[6] is the points-only flag.
    void SetParams(const tagGUIPackParams& block, const double* points = nullptr);
    // Reads the channel's insert of that number (-2: of that stored text number); false
    // when there is none.
    bool LoadListTool(long number, const wchar_t* textNumber = nullptr);
    static constexpr int kNewInsertAngle = 180;
    // Editing the tool library itself: the number is the entry's (1 to 9999) and Save
    // stores that entry; the copy into the library is then not offered.
    bool m_bLibMode = false;
    // 0 after storing the insert, -1 when it was refused or not stored. A library id above 0
    // stores it as that entry of the tool library instead of the channel's list.
    int Save(long libraryId = 0);
    // Whether the field of a value slot is shown for the kind, shape and hand chosen.
    bool SlotShown(int slot) const;
    // The engine's preview insert from the fields as they stand, fitted and drawn again.
    void UpdatePreview();
    long Preview() const { return m_preview.Number(); }
    bool IsUserKind() const { return m_nKind == kUserKind || m_nKind == kUserPointsKind; }

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormDroppedDown(UINT id) override;
    // A preset field's focus enables the preset button for its parameter.
    void FormFocused(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    bool FormButtonShown(UINT) override { return false; }
    void OnOK() override;
    void OnBrowse(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CWnd* m_pNotifyWnd;
    long m_nToolNo = 0;
    std::wstring m_strName;
    int32_t m_nKind = 80000;
    int32_t m_nShape = 'T';
    int32_t m_nHand = 1;
    int m_nCutColor = 1;
    int m_nNosePos = 0; // as the channel's tool-setting coordinates show it
    // A number that is a text: shown without its prefix.
    bool m_bToolNoText = false;
    std::wstring m_strToolNoText;
    // The mounting orientation in degrees (0, 90, 180, 270) as stored: negated, with -360
    // for 0, when the insert points to -Y.
    int m_nAngle = 180;
    bool m_bMinusY = false;
    // Shown and stored only on a machine in mill-turn mode.
    bool m_bMillTurn = false;
    double m_dMillTurnAngle = 0;
    // The insert's tool-setting position (the engine's coordinates; shown in the channel's
    // tool-setting coordinates) and the turning attachment it is mounted on.
    bool m_bUseToolSetPos = false;
    txpos m_posToolSet{};
    bool m_bHasAttachment = false;
    long m_nAttachmentNo = 0;
    std::array<double, kValues> m_dValues{};
    // What the engine reports of the insert of the list (its times, cutting length and
    // allowances): zeros for an insert that is not in the list.
    CToolReport m_report;
    tagGUIPackParams m_usage{};
    // The insert's cutting conditions: the first two groups, the choice and the value.
    CToolCut m_cut;
    // The cutting-load pages: offered by the start-up switch, shown in the editions with the
    // load analysis.
    CToolLoad m_load;
    CToolLoadOpt m_loadOpt;
    bool m_bLoadPages = false;
    bool m_bLoadPagesShown = false;
    long m_nFocusParam = -1; // of the preset field focused last
    // The outline's rows (user-defined kinds) and the points-only flag.
    TxProfileTable m_aPoints{kPointRows};
    int32_t m_nUdef = 0;

private:
    template <UINT Message> LRESULT OnPointsMessage(WPARAM list, LPARAM lParam);
    // The outline as the engine takes it, or null for the other kinds.
    double* Points();
    // The kind as stored: the points-only kind is the user kind with its flag.
    int32_t StoredKind() const { return m_nKind == kUserPointsKind ? kUserKind : m_nKind; }
    // The block the engine gets: the kept one with the editor's fields.
    tagGUIPackParams EntryBlock(long number) const;
    int SaveToLibrary(long id);
    // The insert as a new entry of the tool library (the owner's library then has changes).
    void StoreInLibrary();
    void LayOutSlots();
    void FillOrientation();
    // The orientation as stored, from the angle shown and the Y direction.
    int StoredAngle() const;
    void PutPlacement(tagGUIPackParams& block) const;
    // The number typed, or -2 for a text number (then its stored text); false when it is
    // out of range or empty.
    bool TypedNumber(long& number, std::wstring& textNumber) const;
    void RestoreTitle(const std::wstring& suffix = {});

    const TxToolServices& m_services;
    long m_nChannel;
    bool m_bNumberEditable;
    tagGUIPackParams m_kept{};
    std::wstring m_strNumber;
    std::vector<int32_t> m_shapes, m_hands, m_angles; // what the lists offer, in their order
    int m_nShapeIndex = -1, m_nHandIndex = -1, m_nAngleIndex = -1, m_nYIndex = 0;
    std::wstring m_strMillTurnAngle, m_strAttachment, m_strSetPosX, m_strSetPosZ;
    CToolSelectHolderBrowseEdit m_attachmentEdit{kAttachment, CToolSelectHolder::kTurnAttachments | 0x2};
    std::vector<double> m_triples;
    TxToolPreview m_preview;
};
