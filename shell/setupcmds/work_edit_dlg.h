// CWorkEdit: the stock edit. It changes a work's stock in place: its anchor point, a quarter
// turn about Z, a turn-over, a free rotation about a centre and its colour. Each Apply is
// carried out at once by the engine's work edit and shown in a preview of the stock; the
// list beside it shows the stock's position and size. Reset takes every edit back, OK saves
// the edited stock to a work file, and closing asks whether pending edits are kept.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "picks/point_menu_button.h"
#include "coldetail/preview_dialog.h"
#include "gui_types.h"
#include "form_dialog.h"

// What the dialog asks of the program around it; any may be empty.
struct TxWorkEditServices {
    std::function<void()> showErrors;  // the engine's pending messages shown as a list
    std::function<void()> redrawViews; // the 3D views drawn again
    // A number in the program's number format (three decimals without one).
    std::function<std::wstring(double)> formatNumber;
    // A work file to save to, starting at the proposal; empty when the user cancelled.
    std::function<std::wstring(CWnd* parent, const std::wstring& proposal)> chooseWorkFile;
    // The edited work written to the path by the program's work-file saver (closing with
    // Yes): an add-in bound to work saving may take the save over. The engine's status.
    std::function<long(long work, const std::wstring& path)> saveWork;
};

class CWorkEdit;

// The anchor page: the point of the stock that becomes its reference point.
class CWorkEditAncP {
public:
    static constexpr UINT IDD = 593;
    static constexpr UINT kPoint = 1842, kPointMenu = 2076;
    // The point menu's own commands after the point sources: the top and bottom face centres.
    static constexpr int kTopCentre = 33022, kBottomCentre = 33024;

    explicit CWorkEditAncP(CWorkEdit& window) : m_window(window) {}
    void Init(bool lathe);
    txpos Point();
    void Zero();
    void MenuChosen(int item);
    void SetWorkId(long id) { m_workId = id; }
    // The menu's commands in menu order.
    const std::vector<int>& MenuCommands() const { return m_menu; }

private:
    CWorkEdit& m_window;
    long m_workId = 0;
    CTxPointMenuButton m_button;
    std::vector<int> m_menu;
};

// The quarter turns about Z.
class CWorkEditZRot {
public:
    static constexpr UINT IDD = 596;
    static constexpr UINT kNote = 2080, kStep = 2079;
    explicit CWorkEditZRot(CWorkEdit& window) : m_window(window) {}
    void Init();
    long Value();

private:
    CWorkEdit& m_window;
};

// The turn-over: about X, and about Y where the stock allows it.
class CWorkEditReverse {
public:
    static constexpr UINT IDD = 597;
    static constexpr UINT kNote = 2078, kWay = 2084;
    explicit CWorkEditReverse(CWorkEdit& window) : m_window(window) {}
    void Init(int32_t modes);
    long Value();

private:
    CWorkEdit& m_window;
};

// The free rotation: three angles about a centre.
class CWorkEditRot {
public:
    static constexpr UINT IDD = 595;
    // The centre's edits have ids of their own here: the anchor page's share the form.
    static constexpr UINT kAngles = 1756, kCentre = 1845, kPointMenu = 2495;
    explicit CWorkEditRot(CWorkEdit& window) : m_window(window) {}
    void Init(bool lathe);
    // The data exchange, saving: false when a text is no number.
    bool Exchange(txpos& centre, txpos& angles);
    void MenuChosen(int item);
    void SetWorkId(long id) { m_workId = id; }

private:
    CWorkEdit& m_window;
    long m_workId = 0;
    CTxPointMenuButton m_button;
    std::vector<int> m_menu;
};

// The colour: one of the cut colours, or the engine's first colour for the stocks that take
// only that.
class CWorkEditColor {
public:
    static constexpr UINT IDD = 594;
    static constexpr UINT kColour = 2257;
    explicit CWorkEditColor(CWorkEdit& window) : m_window(window) {}
    void Init(int32_t modes);
    long Value();
    void Chosen(COLORREF colour);

private:
    CWorkEdit& m_window;
    std::vector<COLORREF> m_colours;
    long m_index = -1;
};

class CWorkEdit : public TxDynamic<CWorkEdit, CTxPreviewDialog, "CWorkEdit"> {
public:
    static constexpr UINT IDD = 591;
    static constexpr UINT kTabs = 2074, kApply = 2075, kReset = 1086, kWorks = 2376, kPreview = 1441,
                          kProperties = 2082;
    static constexpr long kShapeBox = 8451, kShapeBar = 8706;
    enum Kind : int16_t { kAnchor = 0, kZRotation = 1, kReverse = 2, kRotation = 3, kColor = 4 };

    explicit CWorkEdit(TxWorkEditServices services = {}, CWnd* parent = nullptr);
    ~CWorkEdit() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormSelected(UINT id, int index) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormColored(UINT id, COLORREF color) override;
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;

    // The edit kinds behind the tabs, in tab order.
    const std::vector<Kind>& Pages() const { return m_pages; }
    void ShowPage(int index);
    // The point of the page shown marked in the preview (an anchor or a centre off the origin).
    void UpdateAxis();
    void Apply();
    void Reset();

    long WorkId() const { return m_workId; }
    bool Modified() const { return m_modified != 0; }
    bool AxisShown() const { return m_axisShown != 0; }
    bool Lathe() const { return m_lathe; }

    // A row of the property list: a group's title (no value) or an item.
    struct Property {
        std::wstring name, value, description;
        bool group = false;
    };
    const std::vector<Property>& Properties() const { return m_properties; }
    // A number as the property list shows it: trailing zeros stripped, one decimal kept.
    std::wstring PropertyNumber(double value) const;
    std::wstring Format(double value) const;
    txpos ReadPoint(UINT firstId);
    void ShowPoint(UINT firstId, const txpos& point);
    void ShowErrors();
    const TxWorkEditServices& Services() const { return m_services; }

    CWorkEditAncP& AnchorPage() { return m_anchor; }
    CWorkEditRot& RotationPage() { return m_rotation; }
    CWorkEditColor& ColorPage() { return m_color; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);
    bool HasPage(Kind kind) const;
    Kind CurrentKind();
    // A fresh start of the engine's edit of the work; false (errors shown) when it failed.
    bool BeginEdit(long id);
    void BuildProperties(long shape);
    void RefreshProperties();
    void FitPreview();
    void Unmodified();
    // A work file chosen by the user, offered the work's own file (none for a standard
    // work); empty when the user dismissed the file dialog.
    std::wstring ChooseFile(long work);
    // The edited stock written to a file chosen by the user: false when it was dismissed.
    bool SaveToChosenFile(long work);
    void Finish(int result);

    TxWorkEditServices m_services;
    long m_workId = 0;
    int16_t m_modified = 0;
    long m_axisShown = 0;
    bool m_lathe = false;
    long m_shape = 0;
    bool m_editing = false; // the engine's edit runs for this dialog
    std::vector<Kind> m_pages;
    std::vector<long> m_workIds;
    std::vector<std::wstring> m_workPaths;
    std::vector<Property> m_properties;
    // the position, size and grid groups' first rows in m_properties, -1 when absent
    std::array<int, 3> m_propGroups{-1, -1, -1};
    CWorkEditAncP m_anchor{*this};
    CWorkEditZRot m_zRotation{*this};
    CWorkEditReverse m_reverse{*this};
    CWorkEditRot m_rotation{*this};
    CWorkEditColor m_color{*this};
};
