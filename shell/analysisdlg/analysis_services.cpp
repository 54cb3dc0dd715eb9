// The analysis dialogs' message boxes.
#include "analysisdlg/analysis_services.h"

#include "string_table.h"
#include "modal_host.h"

int TxAnalysisBox(std::initializer_list<UINT> textIds, UINT type)
{
    std::wstring prompt;
    for (UINT id : textIds) {
        std::wstring text;
        AfxLoadString(id, text);
        prompt += (prompt.empty() ? L"" : L"\n") + text;
    }
    return AfxMessageBox(prompt.c_str(), type, *textIds.begin());
}
