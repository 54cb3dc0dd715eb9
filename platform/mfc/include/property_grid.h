// A state-only property grid: top-level properties (groups or items), each group holding
// sub-items, every property with a name, a value text, a data word, and whether it is shown,
// editable and expanded. The grid owns its properties. While redrawing is off the grid only
// keeps its state; a GUI back-end reads the shown rows (Rows) when the grid's revision moved.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_wnd.h"
#include "toolbar_slider.h"

using DWORD_PTR = uintptr_t; // a data word that may hold a pointer

class CMFCPropertyGridCtrl;

class CMFCPropertyGridProperty {
public:
    // A group.
    explicit CMFCPropertyGridProperty(std::wstring groupName, DWORD_PTR data = 0);
    // An item with a value text.
    CMFCPropertyGridProperty(std::wstring name, std::wstring value, std::wstring description, DWORD_PTR data = 0);
    virtual ~CMFCPropertyGridProperty() = default;
    CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
    CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetValue() const { return m_value; }
    const std::wstring& GetDescription() const { return m_description; }
    DWORD_PTR GetData() const { return m_data; }
    void SetData(DWORD_PTR data) { m_data = data; }
    bool IsGroup() const { return m_bGroup; }

    // Takes the sub-item; FALSE (and the sub-item deleted) for a null one or an item that is
    // not a group.
    BOOL AddSubItem(CMFCPropertyGridProperty* sub);
    int GetSubItemsCount() const { return static_cast<int>(m_subItems.size()); }
    CMFCPropertyGridProperty* GetSubItem(int index) const;
    CMFCPropertyGridProperty* GetParent() const { return m_pParent; }

    void Show(BOOL show = TRUE) { m_bVisible = show != FALSE; }
    BOOL IsVisible() const { return m_bVisible; }
    void AllowEdit(BOOL allow = TRUE) { m_bAllowEdit = allow != FALSE; }
    BOOL IsAllowEdit() const { return m_bAllowEdit; }
    // A disabled property is greyed and takes no input.
    void Enable(BOOL enable = TRUE) { m_bEnabled = enable != FALSE; }
    BOOL IsEnabled() const { return m_bEnabled; }
    // The choices a drop-down property offers (none: the value is typed).
    void AddOption(std::wstring option) { m_options.push_back(std::move(option)); }
    const std::vector<std::wstring>& Options() const { return m_options; }
    void Expand(BOOL expand = TRUE);
    BOOL IsExpanded() const { return m_bExpanded; }
    // Items with a button act when it is pressed.
    virtual bool HasButton() const { return false; }
    virtual void OnClickButton() {}
    // The in-place editor's value taken as the property's; TRUE when taken.
    virtual BOOL OnUpdateValue() { return TRUE; }
    void SetValueText(std::wstring value) { m_value = std::move(value); }
    // The grid the property (or its top-level group) was added to; null before.
    CMFCPropertyGridCtrl* GetGrid() const;

private:
    friend class CMFCPropertyGridCtrl;
    CMFCPropertyGridCtrl* m_pWndList = nullptr;
    std::wstring m_name, m_value, m_description;
    DWORD_PTR m_data = 0;
    bool m_bGroup = false;
    bool m_bVisible = true;
    bool m_bAllowEdit = true;
    bool m_bExpanded = true;
    bool m_bEnabled = true;
    std::vector<std::wstring> m_options;
    CMFCPropertyGridProperty* m_pParent = nullptr;
    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> m_subItems;
};

// One shown row: its depth (0 for a top-level property), name and value; groups have no
// value.
struct TxPropertyRow {
    int depth = 0;
    std::wstring name;
    std::wstring value;
    bool group = false;
    bool operator==(const TxPropertyRow&) const = default;
};

class CMFCPropertyGridCtrl : public TxDynamic<CMFCPropertyGridCtrl, CWnd, "CMFCPropertyGridCtrl"> {
public:
    // Child window of the parent with the control id.
    BOOL Create(CWnd* parent, UINT id);
    UINT GetDlgCtrlID() const { return m_nID; }

    // Takes the property (a null one adds nothing); its index, or -1.
    int AddProperty(CMFCPropertyGridProperty* property);
    void RemoveAll();
    int GetPropertyCount() const { return static_cast<int>(m_properties.size()); }
    CMFCPropertyGridProperty* GetProperty(int index) const;
    void ExpandAll(BOOL expand = TRUE);

    // Redrawing off keeps the rows a back-end shows until it is on again.
    void SetRedraw(BOOL redraw) { m_bRedraw = redraw != FALSE; }
    BOOL IsRedrawOn() const { return m_bRedraw; }
    // Marks the grid for drawing again; a back-end shows it when redrawing is on.
    void Invalidate() { ++m_revision; }
    unsigned long Revision() const { return m_revision; }

    // Looks: the column titles of the header (shown when on), the description area, the
    // Visual Studio look, marking modified values.
    void EnableHeaderCtrl(BOOL on, const wchar_t* nameTitle, const wchar_t* valueTitle);
    BOOL IsHeaderCtrl() const { return m_bHeader; }
    const std::wstring& HeaderTitle(int column) const { return column == 0 ? m_nameTitle : m_valueTitle; }
    void EnableDescriptionArea(BOOL on) { m_bDescriptionArea = on != FALSE; }
    BOOL IsDescriptionArea() const { return m_bDescriptionArea; }
    void SetVSDotNetLook(BOOL on) { m_bVSDotNetLook = on != FALSE; }
    void MarkModifiedProperties(BOOL mark, BOOL subItems) { m_bMarkModified = mark != FALSE, m_bMarkSubItems = subItems != FALSE; }
    // Colours: kTxGridColorDefault for the framework's own.
    void SetCustomColors(COLORREF background, COLORREF text, COLORREF groupBackground, COLORREF groupText,
                         COLORREF descriptionBackground, COLORREF descriptionText, COLORREF line);
    COLORREF GroupBackground() const { return m_groupBackground; }
    COLORREF GroupText() const { return m_groupText; }

    // The name column's width in pixels and the control's size.
    int GetLeftColumnWidth() const { return m_nLeftColumnWidth; }
    void SetLeftColumnWidth(int width) { m_nLeftColumnWidth = width; }
    void SetClientSize(int cx, int cy);
    int GetClientWidth() const { return m_cx; }
    // The average character width of the grid's font, in pixels.
    int AverageCharWidth() const { return kAverageCharWidth; }

    // The rows shown: visible properties in order, the sub-items of expanded groups below
    // their group.
    std::vector<TxPropertyRow> Rows() const;
    // The property of the shown row (in the order of Rows); null past the last.
    CMFCPropertyGridProperty* ShownProperty(size_t row) const;
    // The user typed or chose a value in the shown row: the property takes it and the grid
    // hears of the change. False (nothing changed) for a group, a read-only or disabled
    // property, or a text that is not one of a drop-down's choices.
    bool EditRow(size_t row, const std::wstring& text);
    // A press of the button of the shown row's property; false when it has none.
    bool ClickButtonOfRow(size_t row);
    // The range and value of the shown row's slider property, for a back-end's slider;
    // false when the row holds none or it takes no input.
    bool SliderOfRow(size_t row, int* low, int* high, int* position) const;
    // The user moved that slider: its in-place editor stands at the position and the
    // property takes it (the grid hears of each change). False as above.
    bool SlideRow(size_t row, int position);
    // A property's value changed: the grid's owner hears of it (here: counted).
    virtual void OnPropertyChanged(CMFCPropertyGridProperty* property);
    int PropertyChanges() const { return m_nPropertyChanges; }
    // The list's background colour: kTxGridColorDefault for the framework's.
    COLORREF GetBkColor() const { return m_background; }

    static constexpr COLORREF kTxGridColorDefault = 0xFFFFFFFF;

protected:
    // Places the name column for the control's size.
    virtual void AdjustLayout() {}
    int m_cx = 0;
    int m_cy = 0;
    int m_nLeftColumnWidth = 0;

private:
    // Each shown property with its depth, in the order the rows show them.
    void ForEachShown(const std::function<void(CMFCPropertyGridProperty&, int)>& visit) const;
    static constexpr int kAverageCharWidth = 7;
    UINT m_nID = 0;
    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> m_properties;
    bool m_bRedraw = true;
    unsigned long m_revision = 0;
    bool m_bHeader = false;
    std::wstring m_nameTitle, m_valueTitle;
    bool m_bDescriptionArea = true;
    bool m_bVSDotNetLook = false;
    bool m_bMarkModified = false;
    bool m_bMarkSubItems = false;
    COLORREF m_groupBackground = kTxGridColorDefault;
    COLORREF m_groupText = kTxGridColorDefault;
    COLORREF m_background = kTxGridColorDefault;
    int m_nPropertyChanges = 0;
};

// The program's grid: a first column that takes a share of the control's width, and an
// optional frame round the list.
class CTxPropertyGridCtrl : public TxDynamic<CTxPropertyGridCtrl, CMFCPropertyGridCtrl, "CTxPropertyGridCtrl"> {
public:
    int m_nLeftColumnPercent = 0; // 0: the framework's width
    int m_bDrawBorder = 0;

protected:
    void AdjustLayout() override;
};

// A grid item for a point: besides its name and value text it keeps the three coordinates
// as shown.
class CTxPropertyGridProperty : public CMFCPropertyGridProperty {
public:
    CTxPropertyGridProperty(std::wstring name, std::wstring value, double x, double y, double z);
    bool HasButton() const override { return true; }
    // Hands the point to the application's handler.
    void OnClickButton() override;
    double m_dX, m_dY, m_dZ;
};

// What a point item's button does; the application sets it (without one: nothing).
using TxPointButtonHandler = std::function<void(CTxPropertyGridProperty&)>;
void TxSetPointButtonHandler(TxPointButtonHandler handler);

class CTxSliderProp;

// The slider a slider property edits with: painted in the grid's background, it hands every
// movement to its property at once.
class CTxPropSliderCtrl : public TxDynamic<CTxPropSliderCtrl, CSliderCtrl, "CTxPropSliderCtrl"> {
public:
    CTxPropSliderCtrl() = default;
    CTxPropSliderCtrl(COLORREF background, CTxSliderProp* property) : m_background(background), m_pProperty(property) {}
    COLORREF Background() const { return m_background; }
    // A drag or a key that moved the thumb updates the property and redraws it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_background = 0;
    CTxSliderProp* m_pProperty = nullptr;
};

// A whole-number property edited with a slider (0 to 100) in its value cell.
class CTxSliderProp : public CMFCPropertyGridProperty {
public:
    CTxSliderProp(std::wstring name, long value, std::wstring description, DWORD_PTR data = 0);
    long GetLongValue() const { return m_nValue; }
    // The value as the property shows it (its owner sets the text), else the slider's last.
    long CurrentValue() const;
    // The editor over the value cell (left, top, right, bottom), its left edge moved right by
    // the cell's height and 5; it stands at the value. *defaultFormat is set.
    CTxPropSliderCtrl* CreateInPlaceEdit(int left, int top, int right, int bottom, bool* defaultFormat);
    CTxPropSliderCtrl* InPlaceEdit() const { return m_pSlider.get(); }
    int EditLeft() const { return m_nEditLeft; }
    // The slider's position as the value; the grid hears of each change from the value just
    // before.
    BOOL OnUpdateValue() override;

    static constexpr UINT kSliderId = 3;
    // The in-place slider's range, which it is left at.
    static constexpr int kLowest = 0, kHighest = 100;
    // The window colour the framework uses when the grid has no colour of its own.
    static constexpr COLORREF kWindowColour = 0xFFFFFF;

private:
    long m_nValue;
    int m_nEditLeft = 0;
    std::unique_ptr<CTxPropSliderCtrl> m_pSlider;
};
