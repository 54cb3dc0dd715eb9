// The shape dialog of a chuck: the chuck's kind and values and, when the chuck has jaws, the
// jaws' kind, values and placement, both drawn in a preview of their own. The chuck block
// and the jaw block go in through SetParams and come back through GetParams on OK.
#pragma once
#include <functional>
#include <span>
#include <string>

#include "coldetail/preview_dialog.h"
#include "gui_types.h"
#include "gui_work.h"
#include "form_dialog.h"
#include "workdlg/shape_kinds.h"

// A chuck or jaw kind: its button, shape code, name, its values and its file kind (0: none).
struct TxChuckPartKind {
    UINT button;
    int32_t code;
    const wchar_t* name;
    std::span<const TxShapeValue> values;
    int fileKind;
};

class CSelectChuckJawShape : public TxDynamic<CSelectChuckJawShape, CTxPreviewDialog, "CSelectChuckJawShape"> {
public:
    static constexpr UINT IDD = 718;
    static constexpr UINT kJawsLabel = 2347, kChuckLabel = 2348, kJawsOn = 2368, kPreview = 1441;
    static constexpr UINT kChuckValueLabel = 2500, kChuckValue = 2510, kChuckFile = 2520;
    static constexpr UINT kJawValueLabel = 2530, kJawValue = 2540, kJawFile = 2550;
    static constexpr UINT kPlaceLabel = 2560, kPlaceValue = 2570;
    static constexpr long kPreviewKind = 16;
    static constexpr COLORREF kChuckColor = RGB(210, 210, 210), kJawColor = RGB(156, 156, 156);
    static constexpr size_t kMaxValues = 7, kPlacementValues = 2;

    CSelectChuckJawShape()
        : TxDynamic(IDD, nullptr, kPreview,
                    [this](long) {
                        TurnToLathePlane();
                        UpdatePreviewFacet(0);
                        UpdatePreviewFacet(1);
                    },
                    false)
    {
    }
    ~CSelectChuckJawShape() override;

    static std::span<const TxChuckPartKind> ChuckKinds();
    static std::span<const TxChuckPartKind> JawKinds();

    // Takes both blocks (neither may be null): 0, or -1 when a block is missing or does not
    // fit the kinds' values.
    int SetParams(const tagGUIPackParams* chuck, const tagGUIPackParams* jaws);
    // Fills both blocks: 0, or -1 (blocks untouched) when one is missing or the last build
    // of the chuck or of its jaws failed. Jaws off leave the jaw block's code 0.
    int GetParams(tagGUIPackParams* chuck, tagGUIPackParams* jaws) const;
    void TermPreview() { m_preview.Term(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;

    int ChuckKind() const { return m_nChuckKind; }
    int JawKind() const { return m_nJawKind; }
    bool JawsOn() const { return m_bJawsOn; }
    bool ChuckPreviewFailed() const { return m_bChuckFailed; }
    bool JawPreviewFailed() const { return m_bJawFailed; }
    long Preview() const { return m_preview.PreviewId(); }
    // The kind of the chuck (or of the jaws) becomes the one at index, as its button does.
    void SelectChuckKind(int index);
    void SelectJawKind(int index);
    void SetJawsOn(bool on);

    bool m_bLathe = false;
    // Runs with both blocks; on IDOK they hold the chosen shapes.
    tagGUIPackParams* m_pChuckBlock = nullptr;
    tagGUIPackParams* m_pJawBlock = nullptr;
    std::function<void()> m_showErrors;

private:
    // One part's current values: doubles by index and the file.
    struct PartState {
        double values[kWrkShapeDims] = {};
        std::wstring file;
    };
    void ShowChuck();
    void ShowJaws();
    // slot 0 the chuck, 1 the jaws
    void UpdatePreviewFacet(int slot);
    tagGUIPackParams PartBlock(int slot) const;
    void Fill(PartState& part, const TxChuckPartKind& kind, const tagGUIPackParams& block);

    PartState m_chucks[3];
    PartState m_jaws[5];
    double m_place[kPlacementValues] = {100.0, 0.0}; // jaw values 7 and 9
    int m_nChuckKind = 0, m_nJawKind = 0;
    bool m_bJawsOn = true;
    bool m_bLengthToJaws = false; // the chuck's length becomes jaw value 7 at the next build
    bool m_bChuckFailed = false, m_bJawFailed = false;
    // a lathe's chuck is seen in the lathe's machine plane
    void TurnToLathePlane();
};
