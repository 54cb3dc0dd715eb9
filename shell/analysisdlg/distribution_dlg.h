// CDistributionF and CDistributionL: the colour bands of the tool path coloured by feed rate
// or by cutting load. Each shows the band colours and the path's range and takes the four
// thresholds between the five bands; thresholds not yet given are proposed in equal steps
// over the range. The caller fills the values before DoModal and reads the thresholds after
// OK; they are taken as entered, in any order.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "form_dialog.h"

class CDistributionF : public TxDynamic<CDistributionF, CTxFormDialog, "CDistributionF"> {
public:
    static constexpr UINT IDD = 311;
    static constexpr UINT kMinimum = 1004, kMaximum = 1005, kFirstThreshold = 1023, kFirstSwatch = 1013;
    static constexpr int kColours = 6;

    // numberFormat: how numbers are shown ("%.4lf").
    explicit CDistributionF(std::wstring numberFormat = L"%.4lf", CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    double m_dMinimum = 0, m_dMaximum = 0;
    std::array<double, 4> m_dThreshold{};

private:
    std::wstring m_strNumberFormat;
    std::vector<COLORREF> m_colours;
};

class CDistributionL : public TxDynamic<CDistributionL, CTxFormDialog, "CDistributionL"> {
public:
    static constexpr UINT IDD = 312;
    static constexpr UINT kMaximum = 1004, kFirstThreshold = 1024, kFirstSwatch = 1013;
    static constexpr int kColours = 7;

    explicit CDistributionL(std::wstring numberFormat = L"%.4lf", CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    double m_dMaximum = 0;
    std::array<double, 4> m_dThreshold{};

private:
    std::wstring m_strNumberFormat;
    std::vector<COLORREF> m_colours;
};
