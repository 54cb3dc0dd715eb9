// The tip or the shank of a face mill: the primitive's kind and its named sizes in a table
// whose size cells are typed in. The shank offers its two kinds (one cylinder, two
// cylinders); OK lets the engine check the sizes and stays open when it refuses them.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"
#include "toolparts/tool_services.h"

class CToolFacemillPrim : public TxDynamic<CToolFacemillPrim, CTxFormDialog, "CToolFacemillPrim"> {
public:
    static constexpr UINT kTipIDD = 815, kShankIDD = 813;
    static constexpr UINT kTipSizes = 2626, kShankSizes = 2622, kOneCylinder = 2647, kTwoCylinders = 2648;
    static constexpr int32_t kTipRound = 1, kShankOneCylinder = 5, kShankTwoCylinders = 6;

    // The tip (tip true) or the shank of that kind and sizes.
    CToolFacemillPrim(bool tip, int32_t kind, const std::vector<double>& sizes, CWnd* parent = nullptr,
                      const TxToolServices& services = TxNoToolServices());

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnOK() override;

    // The kind and the sizes of its rows, read after OK.
    int32_t m_nKind;
    std::vector<double> m_sizes;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnBeginEdit(WPARAM list, LPARAM info);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    UINT ListId() const { return m_bTip ? kTipSizes : kShankSizes; }
    void SetKind(int32_t kind);

    bool m_bTip;
    const TxToolServices& m_services;
    std::vector<std::wstring> m_names; // of the kind's rows
};

// The tip dialog and the shank dialog the face mill dialog opens.
class CToolMillFacemillTipPrim : public CToolFacemillPrim {
public:
    CToolMillFacemillTipPrim(int32_t kind, const std::vector<double>& sizes, CWnd* parent = nullptr,
                             const TxToolServices& services = TxNoToolServices())
        : CToolFacemillPrim(true, kind, sizes, parent, services)
    {
    }
};

class CToolMillFacemillShankPrim : public CToolFacemillPrim {
public:
    CToolMillFacemillShankPrim(int32_t kind, const std::vector<double>& sizes, CWnd* parent = nullptr,
                               const TxToolServices& services = TxNoToolServices())
        : CToolFacemillPrim(false, kind, sizes, parent, services)
    {
    }
};
