// CDxfAdjust: moves one DXF layer by two points picked in the 3D view, a base point on the
// layer and a target point (picked or typed). Move shifts the layer by target minus base
// through the display dialog; the base then follows, so a second move needs a new target.
// The dialog lives while the frame's DXF-adjust pick mode is on.
#pragma once
#include <array>
#include <memory>

#include "gui_types.h"
#include "form_dialog.h"

class CDxfDisplay;

constexpr long PICKMODE_DXF_ADJUST = 0x1000000;

class CDxfAdjust : public TxDynamic<CDxfAdjust, CTxFormDialog, "CDxfAdjust"> {
public:
    static constexpr UINT IDD = 786;
    static constexpr UINT kBaseX = 2572, kTargetX = 2575, kPickBase = 2133, kPickTarget = 2134, kMove = 2579,
                          kBaseLabel = 2285, kTargetLabel = 1705, kTargetFromSource = 2136,
                          kAxisFromSource = 2245, kReset = 1086, kSpare = 2135;

    explicit CDxfAdjust(CDxfDisplay& display);

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void OnButton(UINT id) override;
    // A point source chosen on 2136 (the whole target) or 2245-2247 (its X, Y or Z only).
    void OnMenu(UINT id, int index) override;
    // Enter moves once and ends; Cancel only ends. Both leave the pick mode.
    void OnOK() override;
    void OnCancel() override;
    // A pick in a view hit something: the base or the target point takes it.
    void Picked();
    // Base, target and offset to the origin, no layer, the base pick armed.
    void Reset();

    bool BasePicked() const { return m_bBasePicked; }
    long Layer() const { return m_lLayer; }
    const txpos& Base() const { return m_base; }
    const txpos& Target() const { return m_target; }
    const txpos& Offset() const { return m_offset; }

private:
    void TogglePick(UINT clicked);
    void Enable();
    void ShowPoint(bool target);
    void Move();
    void TargetChanged();

    CDxfDisplay& m_display;
    txpos m_base{0, 0, 0}, m_target{0, 0, 0}, m_offset{0, 0, 0};
    long m_lLayer = -1;
    bool m_bBasePicked = false;
    std::array<std::shared_ptr<const TxIcon>, 2> m_pickImages; // off, on
};
