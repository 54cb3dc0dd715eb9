// The SEICOS_T hook: the FANUC lathe dialect on a controller object of its own with IF ...
// THEN ... ELSE, symbol forms of the relations, 48 G54.1 sets, no date variables, and codes
// that call their macros from inside a call level by the letter rule.
#pragma once
#include <string>

#include "macro/fanuc_cnc.h"

constexpr long kControllerSeicosT = 7;
// The statement code of ELSE in the dialect's keyword table.
constexpr int32_t kSeicosStmtElse = 106;

long seicosHook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);

class CNCSeicosT : public CNCFanucBase {
public:
    CNCSeicosT();
    void Initialise() override;
    void FullReset() override;
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override;
    wchar_t StatementSign() const override { return 0; }
    int16_t elseFlag() const { return elseFlag_; }

private:
    const wchar_t* RunIf(const wchar_t* text, const std::wstring& buffer, size_t rest);
    const wchar_t* RunElse(const wchar_t* text, const std::wstring& buffer, size_t rest);
    // 1 after a true IF or an executed ELSE; 0 after a false IF that found ELSE.
    int16_t elseFlag_ = 1;
};
