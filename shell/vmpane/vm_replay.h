// The collision replay: a small modeless dialog whose slider and step buttons put the machine
// model at the positions the engine recorded while the run moved it, so that the user sees in
// the 3D views how the machine came to a collision. The end of each recorded block is a mark;
// closing puts the machine back where the run left it.
#pragma once
#include <functional>
#include <vector>

#include "form_dialog.h"

constexpr UINT IDD_VM_REPLAY = 783;

class CVmReplay : public TxDynamic<CVmReplay, CTxFormDialog, "CVmReplay"> {
public:
    static constexpr UINT kSlider = 2340, kPreviousMark = 2530, kBackBig = 2531, kBack = 2532, kForward = 2533,
                          kForwardBig = 2534, kNextMark = 2535, kLabel = 2438;
    static constexpr int kBigStep = 5;

    // redrawViews draws the 3D views again; closed is told when the dialog has closed (the
    // machine is back at the run's position by then).
    CVmReplay(std::function<void()> redrawViews, std::function<void()> closed);

    // Prepares the replay: true when the engine recorded at least two positions to show.
    bool Prepare();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormMoved(UINT id, int position) override;
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;

    // The machine at recorded position p (the slider follows).
    void SetPosition(int position);
    int Position() { return Control(kSlider).position; }
    int LastIndex() const { return m_nLast; }
    // The positions where a recorded block ends, ascending, 0 first.
    const std::vector<long>& Marks() const { return m_marks; }

private:
    void Close(INT_PTR result);
    // The slider's target for a step button from position c.
    int StepTarget(UINT id, int c) const;

    std::function<void()> m_redrawViews;
    std::function<void()> m_closed;
    int m_nLast = 0;
    std::vector<long> m_marks;
};
