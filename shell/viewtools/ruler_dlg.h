// CRuler: the ruler drawn over the 3D views. The window edits a copy of the engine's ruler
// settings (its scale switches, tick spacings, origin, direction, length and colour) and sends
// one group of them back at a time; step buttons move and lengthen the ruler, one button turns
// the view to face it, and the origin can be picked in a 3D view.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

constexpr long PICKMODE_RULER = 0x200000;

// The menu of the ruler's origin and direction: the point sources, then the three axis
// directions. It stands where the settings list had its menu item.
class CRulerMenuProp {
public:
    static constexpr UINT kZeroPoint = 33020, kWorkCoordinate = 33021, kStockPoint = 33245, kAlongZ = 33071,
                          kAlongY = 33072, kAlongX = 33073;
    CRulerMenuProp();
    const std::vector<std::wstring>& Texts() const { return m_texts; }
    // The command of a menu entry; 0 for an index not in the menu.
    UINT Command(int index) const;

private:
    std::vector<UINT> m_commands;
    std::vector<std::wstring> m_texts;
};

class CRuler : public TxDynamic<CRuler, CTxFormDialog, "CRuler"> {
public:
    static constexpr UINT IDD = 618;
    static constexpr UINT kModeHalfPolar = 1880, kModeSquare = 1881, kModePolar = 1882, kStraight = 2138, kPick = 2141,
                          kLeft = 1060, kRight = 1059, kAhead = 1062, kBack = 1063, kLonger = 2139, kShorter = 2140,
                          kStep = 2036;
    // The settings list's items, each a control here: the tick spacings (the first pair's long
    // and short, then the second pair's), origin, direction, length, menu, colour.
    static constexpr UINT kTicks = 3200, kOrigin = 3210, kDirection = 3213, kLength = 3216, kMenu = 3217,
                          kColour = 3218, kColourLabel = 3219;
    // The settings' groups: what one send of the copy carries.
    enum Group { kGroupSwitches = 1, kGroupTicks = 2, kGroupPlace = 4, kGroupColour = 8 };

    // setPickMode(on) enters or leaves the ruler's pick mode; ended runs when the window
    // closes (the frame clears its slot).
    CRuler(TxViewToolServices services, std::function<void(bool)> setPickMode, std::function<void()> ended,
           std::function<long()> activeView, CWnd* parent = nullptr);
    ~CRuler() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormColored(UINT id, COLORREF color) override;
    bool FormButtonShown(UINT id) override { return id == IDCANCEL; }
    std::wstring FormCancelText() override;

    // The group's values from the controls into the copy, sent to the engine.
    void ApplySettings(int group);
    // The origin moved by the offset in the ruler's own axes.
    void MoveOrigin(const txpos& offset);
    // After a pick in the view: the picked point (and a face's normal as the direction) shown;
    // the pick mode ends.
    void TakePickedPoint();
    // The frame's pick mode came or went: the pick button follows.
    void SetPickPressed(bool pressed);
    bool ClosingItself() const { return m_bClosingItself; }
    const tagGUIPackParams& Settings() const { return *m_settings; }

private:
    void ShowSettings();
    void ShowTicks();
    void ShowLength();
    void ShowPoint(UINT firstId, const txpos& point);
    txpos ReadPoint(UINT firstId);
    double Step();

    TxViewToolServices m_services;
    std::function<void(bool)> m_setPickMode;
    std::function<void()> m_ended;
    std::function<long()> m_activeView;
    std::unique_ptr<tagGUIPackParams> m_settings;
    CRulerMenuProp m_menu;
    bool m_bClosingItself = false;
    bool m_bRulerOn = false;
};
