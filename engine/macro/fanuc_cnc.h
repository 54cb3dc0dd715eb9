// The FANUC-family controller class: its variable tables, variable access and the macro
// statements it executes for the block parser.
#pragma once
#include <memory>
#include <string>

#include "cnc_controller.h"
#include "fanuc_variable_tables.h"
#include "macro_eval.h"
#include "program_flow.h"

struct BlockWord;

// Statement outcomes the parser reads after request 6000.
enum FanucStatementOutcome : int32_t {
    kOutcomeNone = 0,
    kOutcomeValue = 3,
    kOutcomeRan = 4,
    kOutcomeBlockDone = 6000,
};

// Messages of the statement handling.
constexpr long kMsgMacroIfWithoutGoto = -2532;
constexpr long kMsgMacroGotoValue = -2515;
constexpr long kMsgMacroNoSequence = -2516;
constexpr long kMsgMacroWhileWithoutDo = -2517;
constexpr long kMsgMacroEndValue = -2518;
constexpr long kMsgMacroNoEnd = -2519;
constexpr long kMsgMacroWarning = -2001;
// A write that no table takes (read-only or unknown variable): a control alarms here.
constexpr long kMsgMacroWriteRefused = -2507;

constexpr int kStatementChars = 511;

class CNCFanucBase : public CNC {
public:
    CNCFanucBase(long controllerId, std::wstring name, int32_t extraCommonFirst = 0, int32_t extraCommonLast = 0);

    void Initialise() override;
    void FullReset() override;
    void ReadVariable(void* data, long number) override;
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override;
    void CallMacroG65(void* word, void* definition) override;
    void CallSubprogramM98(void* word, void* definition) override;
    void EndOfCallLevel(void* word, void* definition) override;
    bool WriteLocalVariable(const void* record, long number) override;
    void SelectWorkCoordinate(void* word, void* definition) override;
    void SetWorkCoordIndex() override;

    // Calls by code, modal calls and program numbers.
    void CallMacroByCode(long request, void* word, void* definition) override;
    void CallMacroByGMCode(void* word, void* definition) override;
    void SetModalCallG66(void* word, void* definition) override;
    void SetModalCallG661(void* word, void* definition) override;
    void CancelModalCall() override;
    void CallModalAfterMove() override;
    void EndOfMacro() override; // the every-block modal call
    void SetProgramNumber(void* word, void* definition) override;
    // The option words about calls ("M98H").
    void ApplyCallOptions(const std::vector<std::wstring>& options);

    bool ReadVariable(vardats& value, int64_t number);
    bool WriteVariable(const vardats& value, int64_t number);
    void ResetVariableTables();

    long controllerId() const { return controllerId_; }
    const std::wstring& controllerName() const { return name_; }
    // The outcome of the last statement (what the parser reads).
    int32_t lastOutcome() const { return outcome_; }

protected:
    virtual void CreatePcodeVariables() {}
    std::unique_ptr<CNcFanucSystemVariables> system_;
    std::unique_ptr<CNcFanucPcodeVariables> pcode_;

private:
    const wchar_t* RunStatement(const wchar_t* text, const std::wstring& buffer, vardats& value, double unit);
    const wchar_t* RunAssignmentOrValue(const wchar_t* text, const std::wstring& buffer, vardats& value, double unit);
    const wchar_t* RunIf(const wchar_t* text, const std::wstring& buffer, size_t rest);
    void RunEnwarning(const std::wstring& rest);
    void SetOutcome(int32_t outcome);
    // Macro call with the block's words as arguments; true when the call was entered.
    bool CallMacroWithArguments(const CallCode& code, const BlockWord& program, int16_t mode);
    void FinishReturn(const BlockWord& returnSequence);
    bool M98HCountFromP() const;
    bool m98h_ = false;

    long controllerId_;
    std::wstring name_;
    std::unique_ptr<CNcFanucLocalVariables> local_;
    std::unique_ptr<CNcFanucCommonVariables> common_;
    int32_t outcome_ = 0;
};

class CNCFanuc30i : public CNCFanucBase {
public:
    CNCFanuc30i() : CNCFanucBase(27, L"FANUC30") {}

protected:
    void CreatePcodeVariables() override;
};

// Makes the object of a controller id, or none when the id runs through its hook.
std::unique_ptr<CNC> cncFanucClassFactory(long controllerId, const std::vector<std::wstring>& options);
