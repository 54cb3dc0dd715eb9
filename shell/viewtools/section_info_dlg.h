// CSectionInfo: a section of the cut height grid along a line between two points of the XY
// plane. The output kind says what the engine does with the profile: list it as messages,
// write it to a text file (new or appended to) or an IGES file, or cut the stock along the
// line. The dialog stays open so that several sections can be taken in a row; the engine
// keeps the values between openings.
#pragma once
#include <string>

#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

class CSectionInfo : public TxDynamic<CSectionInfo, CTxFormDialog, "CSectionInfo"> {
public:
    static constexpr UINT IDD = 610;
    static constexpr UINT kKind = 2113, kStartMenu = 2114, kEndMenu = 2115, kStartX = 1022, kStartY = 1023,
                          kEndX = 1024, kEndY = 1025, kStep = 1026, kName = 1027, kSeparator = 1028,
                          kLineEnd = 1029, kLineFeed = 1030, kFile = 1031;
    // The engine's output kinds, in the order of the kind list.
    enum Kind { kMessages = 1, kNewText = 2, kAppendedText = 3, kCutStock = 4, kIges = 5 };
    static constexpr UINT kTextSamePoints = 40077, kTextPointsFound = 20388;
    static constexpr int kTextFileKind = 23, kIgesFileKind = 10;

    explicit CSectionInfo(TxViewToolServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Calculate: sends the values and runs the section; the dialog stays open.
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormSelected(UINT id, int index) override;
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;

    long SelectedKind();
    // The engine's result of the last calculation (points, or a negative code).
    long Result() const { return m_lResult; }

private:
    void EnableByKind();

    TxViewToolServices m_services;
    long m_lResult = 0;
};
