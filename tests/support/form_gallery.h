// Sample dialogs of every form control kind, laid out as data, for the form tests: one
// dialog per kind and a gallery that holds them all. One class serves all of them: it
// exchanges each control its layout has with one member.
#pragma once
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "form_dialog.h"
#include "image_list.h"
#include "string_table.h"

namespace form_gallery {

// Templates.
constexpr UINT kLabel = 0x7F01, kGroupBox = 0x7F02, kDropDown = 0x7F03, kDropList = 0x7F04, kSpin = 0x7F05,
               kSlider = 0x7F06, kBrowse = 0x7F07, kGallery = 0x7F00, kList = 0x7F08, kTree = 0x7F09, kTab = 0x7F0A,
               kImage = 0x7F0B, kColor = 0x7F0C, kMenu = 0x7F0D, kPreview = 0x7F0E, kBigList = 0x7F0F,
               kTabPages = 0x7F10;
// Controls.
constexpr UINT kCaption = 101, kStockBox = 102, kKeepStock = 103, kToolName = 104, kUnit = 105, kCount = 106,
               kSpeed = 107, kFolder = 108, kName = 109, kSideLeft = 110, kSideRight = 111, kReset = 112,
               kParts = 113, kAxes = 114, kPages = 115, kToolPicture = 116, kCutColour = 117, kActions = 118,
               kStockView = 119;
// Texts (titles share the template's number).
constexpr UINT kTextCaption = 0x7F11, kTextStockBox = 0x7F12, kTextKeepStock = 0x7F13, kTextToolName = 0x7F14,
               kTextUnit = 0x7F15, kTextName = 0x7F16, kTextLeft = 0x7F17, kTextRight = 0x7F18, kTextReset = 0x7F19, kTextCount = 0x7F1A, kTextSpeed = 0x7F1B,
               kTextFolder = 0x7F1C, kTextActions = 0x7F1D, kTextAutomatic = 0x7F1E;
// The tool pictures: three 32 x 32 images side by side, white transparent; and the same at
// half the size for the rows of a list.
constexpr UINT kToolBitmaps = 0x7F30, kToolIcons = 0x7F31;
constexpr int kToolPictureSize = 32;

inline constexpr TxStringEntry kStrings[] = {
    {kLabel, L"Label"},
    {kGroupBox, L"Group box"},
    {kDropDown, L"Drop-down combo box"},
    {kDropList, L"Drop-list combo box"},
    {kSpin, L"Spin"},
    {kSlider, L"Slider"},
    {kBrowse, L"Browse edit"},
    {kGallery, L"Form controls"},
    {kTextCaption, L"Tools of the current program"},
    {kTextStockBox, L"Stock"},
    {kTextKeepStock, L"Keep the cut stock"},
    {kTextToolName, L"Tool"},
    {kTextUnit, L"Unit"},
    {kTextName, L"Name"},
    {kTextLeft, L"Left"},
    {kTextRight, L"Right"},
    {kTextReset, L"Reset"},
    {kTextCount, L"Copies"},
    {kTextSpeed, L"Simulation speed"},
    {kTextFolder, L"Output folder"},
    {kList, L"Owner-data list"},
    {kTree, L"Tree with check boxes"},
    {kTab, L"Tab control"},
    {kImage, L"Image"},
    {kColor, L"Colour button"},
    {kMenu, L"Menu button"},
    {kPreview, L"3D preview"},
    {kBigList, L"Ten thousand rows"},
    {kTabPages, L"Tab pages"},
    {kTextActions, L"Actions"},
    {kTextAutomatic, L"Automatic"},
};

using K = TxFormKind;
inline constexpr TxFormItem kLabelItems[] = {{kCaption, K::Label, kTextCaption, 0, 0}};
inline constexpr TxFormItem kGroupBoxItems[] = {{kStockBox, K::GroupBox, kTextStockBox, 0, 0, 1, 1},
                                                {kKeepStock, K::CheckBox, kTextKeepStock, 0, 0}};
inline constexpr TxFormItem kDropDownItems[] = {{kToolName, K::ComboDropDown, kTextToolName, 0, 0}};
inline constexpr TxFormItem kDropListItems[] = {{kUnit, K::ComboDropList, kTextUnit, 0, 0}};
inline constexpr TxFormItem kSpinItems[] = {{kCount, K::Spin, kTextCount, 0, 0}};
inline constexpr TxFormItem kSliderItems[] = {{kSpeed, K::Slider, kTextSpeed, 0, 0}};
inline constexpr TxFormItem kBrowseItems[] = {{kFolder, K::BrowseEdit, kTextFolder, 0, 0}};
inline constexpr TxFormItem kListItems[] = {{kParts, K::List, 0, 0, 0}};
inline constexpr TxFormItem kTreeItems[] = {{kAxes, K::CheckTree, 0, 0, 0}};
inline constexpr TxFormItem kTabItems[] = {{kPages, K::Tab, 0, 0, 0}};
// three pages below the tabs: the tool, the stock (a box on its page) and the machine
inline constexpr TxFormItem kTabPagesItems[] = {
    {kPages, K::Tab, 0, 0, 0, 4, 3},
    {kToolName, K::ComboDropDown, kTextToolName, 1, 0, 1, 2, 0},
    {kCount, K::Spin, kTextCount, 2, 0, 1, 1, 0},
    {kStockBox, K::GroupBox, kTextStockBox, 1, 0, 2, 3, 1},
    {kKeepStock, K::CheckBox, kTextKeepStock, 1, 0, 1, 3, 1},
    {kReset, K::PushButton, kTextReset, 2, 0, 1, 1, 1},
    {kSpeed, K::Slider, kTextSpeed, 1, 0, 1, 2, 2},
    {kName, K::Edit, kTextName, 4, 0, 1, 2},
};
inline constexpr TxFormItem kImageItems[] = {{kToolPicture, K::Image, 0, 0, 0}};
inline constexpr TxFormItem kColorItems[] = {{kCutColour, K::ColorButton, kTextAutomatic, 0, 0}};
inline constexpr TxFormItem kMenuItems[] = {{kActions, K::MenuButton, kTextActions, 0, 0}};
inline constexpr TxFormItem kPreviewItems[] = {{kStockView, K::Preview, 0, 0, 0}};
// a label takes the first column, its control the next two
inline constexpr TxFormItem kGalleryItems[] = {
    {kCaption, K::Label, kTextCaption, 0, 0, 1, 3},
    {kName, K::Edit, kTextName, 1, 0, 1, 2},
    {kToolName, K::ComboDropDown, kTextToolName, 2, 0, 1, 2},
    {kUnit, K::ComboDropList, kTextUnit, 3, 0},
    {kCount, K::Spin, kTextCount, 4, 0},
    {kStockBox, K::GroupBox, kTextStockBox, 5, 0, 2, 3},
    {kKeepStock, K::CheckBox, kTextKeepStock, 5, 0, 1, 3},
    {kSideLeft, K::RadioButton, kTextLeft, 6, 0},
    {kSideRight, K::RadioButton, kTextRight, 6, 1},
    {kReset, K::PushButton, kTextReset, 6, 2},
    {kSpeed, K::Slider, kTextSpeed, 7, 0, 1, 2},
    {kFolder, K::BrowseEdit, kTextFolder, 8, 0, 1, 2},
    {kPages, K::Tab, 0, 0, 3, 1, 3},
    {kParts, K::List, 0, 1, 3, 4, 3},
    {kAxes, K::CheckTree, 0, 5, 3, 3, 1},
    {kStockView, K::Preview, 0, 5, 4, 3, 2},
    {kToolPicture, K::Image, 0, 8, 3},
    {kCutColour, K::ColorButton, kTextAutomatic, 8, 4},
    {kActions, K::MenuButton, kTextActions, 8, 5},
};

inline constexpr TxFormLayout kLayouts[] = {
    {kLabel, kLabel, kLabelItems},       {kGroupBox, kGroupBox, kGroupBoxItems}, {kDropDown, kDropDown, kDropDownItems},
    {kDropList, kDropList, kDropListItems}, {kSpin, kSpin, kSpinItems},         {kSlider, kSlider, kSliderItems},
    {kBrowse, kBrowse, kBrowseItems},    {kGallery, kGallery, kGalleryItems},   {kList, kList, kListItems},
    {kTree, kTree, kTreeItems},          {kTab, kTab, kTabItems},                {kImage, kImage, kImageItems},
    {kColor, kColor, kColorItems},       {kMenu, kMenu, kMenuItems},             {kPreview, kPreview, kPreviewItems},
    {kBigList, kBigList, kListItems},    {kTabPages, kTabPages, kTabPagesItems},
};

// Three tools drawn on white: an end mill, a drill and a ball mill, each a shank over its
// cutting part.
inline TxBitmap toolPictures()
{
    const int size = kToolPictureSize;
    TxBitmap bitmap{24, TxPixels(3 * size, size, 0xFFFFFF)};
    for (int tool = 0; tool < 3; ++tool) {
        const int left = tool * size;
        bitmap.pixels.FillRect({left + 12, 2, left + 20, 14}, 0x808080); // shank
        const COLORREF cutting = tool == 0 ? 0x2060C0 : tool == 1 ? 0x20A040 : 0xC04020;
        for (int y = 14; y < 30; ++y) {
            int half = 7;
            if (tool == 1) // the drill narrows to its point
                half = std::max(1, (30 - y) / 2);
            if (tool == 2 && y > 23) // the ball's round end
                half = std::max(1, static_cast<int>(std::sqrt(49.0 - (y - 23) * (y - 23))));
            bitmap.pixels.FillRect({left + 16 - half, y, left + 16 + half, y + 1}, cutting);
        }
    }
    return bitmap;
}

inline TxBitmap toolIcons()
{
    const TxBitmap large = toolPictures();
    TxBitmap small{24, TxPixels(large.pixels.width / 2, large.pixels.height / 2)};
    for (int y = 0; y < small.pixels.height; ++y)
        for (int x = 0; x < small.pixels.width; ++x)
            small.pixels.Set(x, y, large.pixels.At(2 * x, 2 * y));
    return small;
}

inline const std::vector<std::wstring>& unitItems()
{
    static const std::vector<std::wstring> items{L"mm", L"inch"};
    return items;
}
inline const std::vector<COLORREF>& cutColours()
{
    static const std::vector<COLORREF> colours{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    return colours;
}

inline void enter()
{
    AfxAddStrings(kStrings);
    for (const TxFormLayout& layout : kLayouts)
        AfxAddFormLayout(layout);
    AfxAddBitmap(kToolBitmaps, toolPictures());
    AfxAddBitmap(kToolIcons, toolIcons());
}

// One row of the parts list: used (its check box), name (edited as text), unit (chosen from
// a drop list) and colour (a colour cell).
struct Part {
    bool used = true;
    std::wstring name;
    std::wstring unit = L"mm";
    COLORREF colour = 0x0000FF;
    bool operator==(const Part&) const = default;
};
enum PartColumn { kPartName, kPartUnit, kPartColour, kPartColumns };

inline std::vector<Part> someParts(int count)
{
    std::vector<Part> parts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        parts[static_cast<size_t>(i)].name = L"part " + std::to_wstring(i + 1);
        parts[static_cast<size_t>(i)].colour = cutColours()[static_cast<size_t>(i) % cutColours().size()];
    }
    return parts;
}

// What the sample's members hold.
struct Values {
    bool keepStock = true;
    std::wstring toolName = L"T2 drill";
    int unit = 1;
    int count = 4;
    int speed = 5;
    std::wstring folder = L"/tmp";
    std::wstring name = L"part";
    int side = 0;
    int resets = 0;
    std::vector<Part> parts = someParts(3);
    std::vector<bool> axes{true, false, true, false}; // machine, X, Y, rotary
    int page = 0;
    COLORREF cutColour = static_cast<COLORREF>(-1);
    int actions = 0; // menu choices acted on, the last one's index + 1 each
    bool operator==(const Values&) const = default;
};

// The menu button's items.
inline const std::vector<std::wstring>& actionItems()
{
    static const std::vector<std::wstring> items{L"Load", L"Save", L"Clear"};
    return items;
}

class CFormSample : public CTxFormDialog {
public:
    explicit CFormSample(UINT templateId) : CTxFormDialog(templateId)
    {
        SetItems(kToolName, {L"T1 end mill", L"T2 drill", L"T3 ball mill"});
        SetItems(kUnit, {L"mm", L"inch", L"m"});
        SetRange(kCount, 1, 20);
        SetRange(kSpeed, 0, 10);
        SetItems(kPages, {L"Tools", L"Stock", L"Machine"});
        SetItems(kActions, actionItems());
        if (HasControl(kToolPicture) && m_tools.CreateFromResource(kToolBitmaps, 3, 0xFFFFFF))
            SetImage(kToolPicture, m_tools, 1);
        if (templateId == kBigList)
            m.parts = someParts(10000);
        SetUpParts();
        SetUpAxes();
    }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnMessage<&CFormSample::OnCellInfo>(UM_LIST_CELLINFO),
            msgmap::OnMessage<&CFormSample::OnListClick>(UM_LIST_CLICK),
            msgmap::OnMessage<&CFormSample::OnBeginEdit>(UM_LIST_BEGINEDIT),
            msgmap::OnMessage<&CFormSample::OnEndEdit>(UM_LIST_ENDEDIT),
        };
        static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
        return &map;
    }

    void DoDataExchange(TxFormExchange& dx) override
    {
        const auto has = [this](UINT id) { return HasControl(id); };
        if (has(kKeepStock))
            dx.Check(kKeepStock, m.keepStock);
        if (has(kToolName))
            dx.Text(kToolName, m.toolName);
        if (has(kUnit))
            dx.Index(kUnit, m.unit);
        if (has(kCount))
            dx.Position(kCount, m.count);
        if (has(kSpeed))
            dx.Position(kSpeed, m.speed);
        if (has(kFolder))
            dx.Text(kFolder, m.folder);
        if (has(kName))
            dx.Text(kName, m.name);
        if (has(kSideLeft))
            dx.Radio(kSideLeft, m.side);
        if (has(kParts)) { // the rows are the dialog's own, the list only asks for them
            if (dx.Saving())
                m.parts = rows;
            else
                rows = m.parts;
        }
        if (has(kAxes))
            dx.Checks(kAxes, m.axes);
        if (has(kPages))
            dx.Index(kPages, m.page);
        if (has(kCutColour))
            dx.Color(kCutColour, m.cutColour);
    }
    void OnButton(UINT id) override
    {
        if (id == kReset)
            ++m.resets;
    }
    void OnMenu(UINT id, int index) override
    {
        if (id == kActions)
            m.actions += index + 1;
    }
    // A clear in the colour of the chosen cut colour (grey for automatic) and a triangle of
    // the stock; the pixel at the centre is kept for the tests.
    void OnPreviewPaint(UINT, PlatDrawSurface& surface) override
    {
        int width = 0, height = 0;
        surface.Size(&width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_TRIANGLES);
        glColor3ub(230, 180, 60);
        glVertex2f(-0.8f, -0.8f);
        glVertex2f(0.8f, -0.8f);
        glVertex2f(0.0f, 0.8f);
        glEnd();
        glFinish();
        glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        surface.Swap();
        ++paints;
    }

    // The owner's answers for the list's cells; the count of questions asked.
    LRESULT OnCellInfo(WPARAM, LPARAM lParam)
    {
        auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
        ++cellQueries;
        if (cell->nItem < 0 || cell->nItem >= static_cast<int>(rows.size()))
            return 0;
        const Part& part = rows[static_cast<size_t>(cell->nItem)];
        switch (cell->nSubItem) {
        case kPartName:
            cell->strText = part.name;
            cell->bButton = TRUE;
            cell->nButtonState = part.used ? DFCS_CHECKED : 0;
            cell->nEditKind = kListEditText;
            cell->nImage = cell->nItem % 3; // the part's tool
            if (!part.used)
                cell->clrText = 0x808080;
            break;
        case kPartUnit:
            cell->strText = part.unit;
            cell->nEditKind = kListEditDropList;
            break;
        case kPartColour: // the colour itself, no text
            cell->clrBack = part.colour;
            cell->nEditKind = kListEditColor;
            break;
        default: break;
        }
        return 0;
    }
    // A click on a row's check box uses or leaves out the part.
    LRESULT OnListClick(WPARAM, LPARAM lParam)
    {
        const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
        if (click->bOnButton && click->nSubItem == kPartName && click->nItem >= 0 &&
            click->nItem < static_cast<int>(rows.size()))
            rows[static_cast<size_t>(click->nItem)].used = !rows[static_cast<size_t>(click->nItem)].used;
        return 0;
    }
    // Names may be edited only of parts in use; the editor keeps the text.
    LRESULT OnBeginEdit(WPARAM, LPARAM lParam)
    {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        const int row = info->item.iItem;
        ++beginEdits;
        return row >= 0 && row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)].used ? beginAnswer : 0;
    }
    // A committed edit changes the owner's row.
    LRESULT OnEndEdit(WPARAM, LPARAM lParam)
    {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        ++endEdits;
        const int row = info->item.iItem;
        if (!info->item.pszText || row < 0 || row >= static_cast<int>(rows.size()))
            return 0;
        Part& part = rows[static_cast<size_t>(row)];
        const std::wstring text = info->item.pszText;
        switch (info->item.iSubItem) {
        case kPartName: part.name = text; break;
        case kPartUnit: part.unit = text; break;
        case kPartColour: part.colour = static_cast<COLORREF>(std::stol(text)); break;
        default: break;
        }
        return 0;
    }

    Values m;
    std::vector<Part> rows; // what the list shows while the dialog is open
    int cellQueries = 0, beginEdits = 0, endEdits = 0;
    LRESULT beginAnswer = 2;
    int paints = 0;
    unsigned char centre[4] = {};

private:
    void SetUpParts()
    {
        if (!HasControl(kParts))
            return;
        CTxListCtrlEx& list = List(kParts);
        list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
        list.m_bTabEdit = 1;
        list.m_bBodyResize = TRUE;
        if (m_icons.CreateFromResource(kToolIcons, 3, 0xFFFFFF))
            list.m_pCellImages = &m_icons;
        list.InsertColumn(kPartName, L"Part", 160);
        list.InsertColumn(kPartUnit, L"Unit", 60);
        list.InsertColumn(kPartColour, L"Colour", 80);
        list.m_aComboColumns = {kPartUnit};
        list.m_aComboItems = {&unitItems()};
        list.m_aColorColumns = {kPartColour};
        list.m_aColorPalettes = {&cutColours()};
        list.SetClientSize(300, 8 * CTxListCtrlEx::kRowHeight);
        list.SetItemCountEx(static_cast<int>(m.parts.size()));
    }
    void SetUpAxes()
    {
        if (!HasControl(kAxes))
            return;
        CTxTreeCtrlEx& tree = Tree(kAxes);
        HTREEITEM machine = tree.InsertItem(L"Machine");
        tree.InsertItem(L"X axis", 0, 0, machine);
        tree.InsertItem(L"Y axis", 0, 0, machine);
        tree.InsertItem(L"Rotary table");
        tree.Expand(machine, TVE_EXPAND);
    }

    CTxImageList m_tools, m_icons;
};

} // namespace form_gallery
