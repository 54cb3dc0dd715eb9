// The set-up's "   +" page: one button per kind of new item. A button only asks the set-up
// to add the item; the set-up builds the item, checks its limits and opens its tab.
#pragma once
#include <cstdint>
#include <functional>

#include "form_dialog.h"

class CSetWrkJigAdd : public TxDynamic<CSetWrkJigAdd, CTxFormDialog, "CSetWrkJigAdd"> {
public:
    static constexpr UINT IDD = 710;
    static constexpr UINT kAddWork = 1442, kAddWorkFromFile = 2332, kAddJig = 1443, kAddChuck = 1444;
    static constexpr int kItemWork = 1, kItemJig = 2, kItemChuck = 3;

    // add(kind, fromFile) is the set-up's; modeFlags the engine's mode word.
    CSetWrkJigAdd(uint32_t modeFlags, std::function<void(int kind, bool fromFile)> add, CWnd* parent = nullptr)
        : TxDynamic(IDD, parent), m_modeFlags(modeFlags), m_add(std::move(add))
    {
    }

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    // The buttons for the current unit: the grid and turning stocks are one stock a unit, so
    // Add a stock is offered there only while it has none; the 5-axis grid's jigs and chucks
    // stand on a machine model.
    void Offer(bool unitHasStock, bool machineModel);

private:
    void ShowButtons();

    uint32_t m_modeFlags;
    bool m_unitHasStock = false, m_machineModel = false;
    std::function<void(int, bool)> m_add;
};
