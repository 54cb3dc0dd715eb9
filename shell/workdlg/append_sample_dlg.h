// The number and comment under which the shape dialog adds the chosen shape to the
// library; the shape's kind is shown beside them. The caller fills the three texts before
// DoModal and reads the number and the comment after IDOK.
#pragma once
#include <string>

#include "form_dialog.h"

class CAppendSample : public TxDynamic<CAppendSample, CTxFormDialog, "CAppendSample"> {
public:
    static constexpr UINT IDD = 568;
    static constexpr UINT kNumber = 1956, kComment = 1957, kDescription = 1955, kNumberLabel = 1547,
                          kCommentLabel = 1531;

    explicit CAppendSample(CWnd* parent = nullptr) : TxDynamic(IDD, parent) {}

    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL OnInitDialog() override;

    std::wstring m_strNumber;
    std::wstring m_strComment;
    std::wstring m_strDescription;
};
