// The work-coordinate calculator: a new origin derived from the current one. The user gives
// the values the controller builds its coordinate transform from and an offset added to
// the current origin; the engine computes the new origin, which the opener writes into the
// chosen target row. Nothing reaches the engine from here.
#pragma once
#include "gui_types.h"
#include "form_dialog.h"

class CCalcWcoord : public TxDynamic<CCalcWcoord, CTxFormDialog, "CCalcWcoord"> {
public:
    static constexpr UINT IDD = 656;
    static constexpr UINT kCurrentLabel = 2214, kCurrentName = 1004, kCurrentX = 1005, kCurrentY = 1006,
                          kCurrentZ = 1007, kFirstLabel = 2215, kSecondLabel = 2216, kFirstX = 1022,
                          kSecondX = 1025, kTargetLabel = 2221, kTarget = 2220, kCalculate = 1097,
                          kResultX = 1028;

    explicit CCalcWcoord(CWnd* parent = nullptr);

    // Integer 0 the channel, integer 1 the current coordinate's number, tail doubles 0-2 its
    // X, Y and Z.
    void SetParams(tagGUIPackParams params);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnOK() override;

    // After OK: the chosen target (-1 with none), the new origin and the transform values.
    long TargetNumber() const { return m_targetNumber; }
    const txpos& Result() const { return m_result; }
    const txpos& FirstTriple() const { return m_first; }
    // The numbers listed as targets, in order.
    const std::vector<long>& Targets() const { return m_targets; }

private:
    txpos ReadTriple(UINT firstId);
    void ShowTriple(UINT firstId, const txpos& point);

    long m_channel = 0;
    long m_currentNumber = 2;
    long m_targetNumber = 2;
    txpos m_current{};
    txpos m_result{};
    txpos m_first{};
    std::vector<long> m_targets;
};
