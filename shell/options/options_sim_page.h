// The options sheet's simulation page: one check box per bit of the engine's simulation
// option word, the two values that go with two of the bits and the stock resolution, edited
// in its own dialog. Which boxes may change depends on the edition and on whether a machine
// model is loaded; a bit whose box is disabled that way is left out of what the engine
// applies.
#pragma once
#include <string>

#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_SIMULATION = 331;
constexpr UINT IDD_STOCK_RESOLUTION = 766;

class CSimSetting : public TxDynamic<CSimSetting, CTxPropertyPage, "CSimSetting"> {
public:
    static constexpr UINT kFirstValue = 1022, kSecondValue = 1023, kToleranceButton = 2458;
    static constexpr double kLeastValue = 0.01;
    static constexpr DWORD kToleranceBit = 0x20000000;

    // edition: the application's edition bits; machineModel: whether one is loaded.
    CSimSetting(DWORD edition, bool machineModel);

    // Kind 1 of the engine's settings.
    void LoadParams(const tagGUIPackParams& block);
    void SaveParams(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // The two values read back; a text that is not a number of at least 0.01 is refused.
    BOOL WriteValues() override;
    void FormClicked(UINT id) override;
    void OnButton(UINT id) override;

    DWORD Options() const { return m_dwOptions; }
    DWORD ValidMask() const { return m_dwValid; }
    double Tolerance() const { return m_dTolerance; }

private:
    enum class Edition { Standard, Brenmo, Kestal, Pelmor, Dravik, QorRx5 };
    void ApplyEditionMask();
    // Enables the control unless its bit is left out of the valid mask.
    void Enable(UINT id, bool on);
    bool Ticked(UINT id) { return Control(id).checked; }
    void Untick(UINT id) { Control(id).checked = false; }
    void CuttingRule(bool on);
    void StockCheckRule(bool on);
    void MachineCheckRule();
    void CompensationRule();
    void ProjectValueRule();

    Edition m_edition;
    bool m_bMachineModel;
    DWORD m_dwOptions = 0;
    DWORD m_dwValid = 0xFFFFFFFF;
    double m_dFirst = kLeastValue;
    double m_dSecond = 0.0;
    double m_dTolerance = 0.0;
    std::wstring m_strFirst, m_strSecond;
};

// The stock resolution: whether it is set and its value.
class CTolerance : public TxDynamic<CTolerance, CTxFormDialog, "CTolerance"> {
public:
    static constexpr UINT kUse = 2459, kValue = 1022;
    CTolerance(double value, bool use, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void FormClicked(UINT id) override;
    // A value that is not a number of at least 0.01 is refused and the dialog stays open.
    void OnOK() override;

    double m_dValue;
    bool m_bUse;

private:
    std::wstring m_strValue;
};

// A number of at least 0.01 in the text; false when it is not one.
bool TxParseLeastValue(const std::wstring& text, double& value);
// The value as the application shows numbers, trailing zeros trimmed.
std::wstring TxFormatValue(double value);
