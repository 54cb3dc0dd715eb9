// Sample dialogs of every form control kind, laid out as data, for the form tests: one
// dialog per kind and a gallery that holds them all. One class serves all of them: it
// exchanges each control its layout has with one member.
#pragma once
#include <string>

#include "mfc/form_dialog.h"
#include "mfc/string_table.h"

namespace form_gallery {

// Templates.
constexpr UINT kLabel = 0x7F01, kGroupBox = 0x7F02, kDropDown = 0x7F03, kDropList = 0x7F04, kSpin = 0x7F05,
               kSlider = 0x7F06, kBrowse = 0x7F07, kGallery = 0x7F00;
// Controls.
constexpr UINT kCaption = 101, kStockBox = 102, kKeepStock = 103, kToolName = 104, kUnit = 105, kCount = 106,
               kSpeed = 107, kFolder = 108, kName = 109, kSideLeft = 110, kSideRight = 111, kReset = 112;
// Texts (titles share the template's number).
constexpr UINT kTextCaption = 0x7F11, kTextStockBox = 0x7F12, kTextKeepStock = 0x7F13, kTextToolName = 0x7F14,
               kTextUnit = 0x7F15, kTextName = 0x7F16, kTextLeft = 0x7F17, kTextRight = 0x7F18, kTextReset = 0x7F19, kTextCount = 0x7F1A, kTextSpeed = 0x7F1B,
               kTextFolder = 0x7F1C;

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
};

inline constexpr TxFormLayout kLayouts[] = {
    {kLabel, kLabel, kLabelItems},       {kGroupBox, kGroupBox, kGroupBoxItems}, {kDropDown, kDropDown, kDropDownItems},
    {kDropList, kDropList, kDropListItems}, {kSpin, kSpin, kSpinItems},         {kSlider, kSlider, kSliderItems},
    {kBrowse, kBrowse, kBrowseItems},    {kGallery, kGallery, kGalleryItems},
};

inline void enter()
{
    AfxAddStrings(kStrings);
    for (const TxFormLayout& layout : kLayouts)
        AfxAddFormLayout(layout);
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
    bool operator==(const Values&) const = default;
};

class CFormSample : public CTxFormDialog {
public:
    explicit CFormSample(UINT templateId) : CTxFormDialog(templateId)
    {
        SetItems(kToolName, {L"T1 end mill", L"T2 drill", L"T3 ball mill"});
        SetItems(kUnit, {L"mm", L"inch", L"m"});
        SetRange(kCount, 1, 20);
        SetRange(kSpeed, 0, 10);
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
    }
    void OnButton(UINT id) override
    {
        if (id == kReset)
            ++m.resets;
    }

    Values m;
};

} // namespace form_gallery
