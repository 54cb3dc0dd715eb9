// The OSP controller class family: named variables (commons with a prefix such as VC12,
// declared names such as TD, and the locals of the running level), the statement scanner
// that the block parser offers each word position to, and the factory of its rows.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "macro/cnc_controller.h"
#include "macro/macro_eval.h"
#include "core/macro_value_record.h"
#include "controllers/osp_offset_texts.h"
#include "controllers/osp_variables.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

// Statement outcomes of the OSP scanner as the block parser reads them.
enum OspOutcome : int32_t {
    kOspOutcomeNone = 0,
    kOspOutcomeValue = 3,
    kOspOutcomeRan = 4,
    kOspOutcomeLabel = 9,
    kOspOutcomeConsumed = 10, // an executed statement or a stored assignment; reading goes on after it
    kOspOutcomeKeptText = 13, // as 10, and the statement's text stays in the block's output text
    kOspOutcomeOperator = 14,
    kOspOutcomeBlockDone = 6000,
};

// Messages of the OSP statements (routine 40).
constexpr long kMsgOspEndNotInnermost = -2520;
constexpr long kMsgOspPlaneWordMissing = -2042;
constexpr int32_t kFnOspStatements = 40;

constexpr int kOspLocalEntries = 257;
constexpr int32_t kOspCommonCount = 2000;
constexpr int kOspWorkRows = 200; // G15 H1 to H200; H0 is row 0
constexpr size_t kOspMaxNameChars = 16;
constexpr size_t kOspMaxLabelChars = 6;

// A name a class declares: present for the object's life, defined once assigned.
struct OspNamedValue {
    double value = 0.0;
    int16_t integerForm = 0;
    bool defined = false;
};

class CNCOspBase : public CNC {
public:
    CNCOspBase(long controllerId, std::wstring name, std::wstring prefix, bool classicTables);
    ~CNCOspBase() override;

    bool IsOsp() override { return true; }
    // What the macro debugger shows: the controller's name and the vacant value's ("EMPTY").
    const wchar_t* Name() const override { return name_.c_str(); }
    const wchar_t* VacantText() const override { return L"EMPTY"; }
    void Initialise() override;
    // The reset ends the lathe cycle a run left open; the full reset as well.
    void Reset() override;
    void FullReset() override;
    // The cell in which the lathe cycles keep the cycle being defined.
    long GetLatheCycle() override;
    void EndOfBlock(InsertedBlock& inserted) override;
    // its end of block reads the block's words for the special cycles
    bool EndOfPlainMoveDoesNothing() const override { return false; }
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override;
    void ReadVariable(void* data, long number) override;
    // G15 H (or, for the fixture offset, P) names the work-offset row; no common row adds.
    void SelectWorkCoordinate(void* word, void* definition) override;
    void SetWorkCoordIndex() override;
    // The H or D offset the word's number (1 to 9999) names, from the H or D table.
    void GetToolOffsetValue(void* word, void* definition, void* result) override;
    bool WriteLocalVariable(const void* record, long number) override;
    // An arc of the working plane needs both axis words of the plane (when the machine
    // definition asks the controller); a block without one is reported and not moved.
    uint8_t ArcPermitted() override;

    // Calls by program name: CALL (or G65) with the O name and the repeat count Q, and the
    // return (RTS, M99), which repeats the call while its count lasts.
    void CallMacroG65(void* word, void* definition) override;
    void EndOfCallLevel(void* word, void* definition) override;
    // MODIN registers a call of the named program after every move (with the block's named
    // arguments), MODOUT drops the latest, and a move block then calls it with its own words.
    void SetModalCallG66(void* word, void* definition) override;
    void CancelModalCall() override;
    // A G or M code of the machine definition's code-call table calls its program once, or
    // (as a modal call) after every move, with the block's letter words as named arguments.
    // A code does not call again from inside a level it opened.
    void CallMacroByGMCode(void* word, void* definition) override;
    void SetModalCallByGMCode(void* word, void* definition) override;
    void CallModalAfterMove() override;
    // A program header (O and a number or a name): the number becomes the running
    // program's (a named program's is 0); the header block moves nothing.
    void SetProgramNumber(void* word, void* definition) override;
    // Whether the address letter in the program text heads a program: only when it opens its
    // block (blanks, comments and "/n" skip marks before it). A number after it is the
    // program's number; a name answers 0 (a named program), except the O of OMIT.
    void AddressNumericText(wchar_t* text) override;
    // The named locals of the running level as trace lines ("AA=5.000"), seven a line.
    void ReportLocalValues() const;

    // Reads a variable by the name in the record: the commons, "EMPTY", the declared names,
    // then (unless noArguments) the locals of the running level. False when none knows it.
    bool ReadNamedVariable(vardats& record, long index, bool noArguments);
    // Writes a variable by name; false when nothing can take it (a full local array).
    bool WriteNamedVariable(const vardats& record, long index);
    void ResetVariableTables();
    // On a machine named smt_ext_adr TG and PN select tools instead of making T words: TG by
    // its digits 2 to 4, PN by its last two; both read the current tool number.
    static bool ToolAddressesSelectTools();
    static bool SelectToolByAddress(const vardats& record);
    // Rows 0 to lastRow of the work-offset table are named by the format (G15H000 to
    // G15H200), the rest nothing.
    static void NameWorkCoordinates(int lastRow = kOspWorkRows, const wchar_t* format = L"G15H%03d");
    // Whether the block selects a work-offset row by its H word (G15, G16, G351): its H
    // word then selects no length offset.
    static bool HWordSelectsWorkOffset();

    long controllerId() const { return controllerId_; }
    const std::wstring& controllerName() const { return name_; }
    const std::wstring& variablePrefix() const { return prefix_; }
    bool classicTables() const { return classic_; }
    int32_t lastOutcome() const { return outcome_; }

protected:
    void DeclareName(const std::wstring& name) { named_[name] = OspNamedValue{}; }
    // What a dialect of the family sets apart: its last common (VC number), its last work
    // row and the format of the row names, and whether TL, BA, BT and SB make lathe words.
    int32_t commonCount_ = kOspCommonCount;
    int32_t lastWorkRow_ = kOspWorkRows;
    const wchar_t* workRowFormat_ = L"G15H%03d";
    bool latheConverters_ = false;
    // Where the call messages (-2510, -2031) are reported; 0: the OSP statements' and modal
    // calls' own locations.
    int32_t callMessageFunction_ = 0;

private:
    // The common number a name addresses (the index for the bare prefix), or -1.
    bool ParseCommonName(const wchar_t* name, long index, long& number) const;
    void SetOutcome(int32_t outcome);
    // The expression of text from the position on; while a strict one runs, a name that
    // nothing knows is reported as it is read.
    tagMacroEvalResult Evaluate(const std::wstring& text, size_t from, double unit, int16_t strict);
    const wchar_t* Scan(const wchar_t* p, vardats& v, bool rounded, InsertedBlock& inserted);
    const wchar_t* ScanPendingLabel(const wchar_t* p, vardats& v);
    const wchar_t* ScanProgramNumberExpression(const wchar_t* p, vardats& v, double unit);
    const wchar_t* ScanSingleCharacter(const wchar_t* p, vardats& v, bool rounded);
    const wchar_t* ScanToken(const wchar_t* p, vardats& v, double unit, InsertedBlock& inserted);
    const wchar_t* RunKeyword(int32_t code, size_t length, const wchar_t* p, const std::wstring& t);
    const wchar_t* RunAssignment(const wchar_t* p, const std::wstring& t, vardats& v, double unit,
                                 InsertedBlock& inserted);
    const wchar_t* RunLabelJump(const wchar_t* p, const wchar_t* afterN, const std::wstring& t, int32_t site);
    void RunLoop(const std::wstring& t, size_t afterKeyword, bool isWhile);
    void StartArgumentCollection();
    // HA and DA: the H or D offset numbered as the current tool goes into force; the D word
    // stays in the block, the H word does not.
    static void ApplyCurrentToolOffset(wchar_t letter);
    void RegisterModalCall(const CallCode& code);
    // COPY opens a range repeated with a coordinate shift; each COPYE goes back to the
    // block after the COPY block until the count is done.
    void OpenCopyRange(InsertedBlock& inserted);
    void EndCopyRepetition(InsertedBlock& inserted);
    void AppendOffsetLine(InsertedBlock& inserted, const OspRepetition* record);
    // Stores an assignment of a call block as a named argument; false when the table is full.
    bool StoreArgument(const vardats& record);
    // The running level's locals become the arguments the level was entered with.
    void EnterCalledLevel(int32_t callerLevel, const std::vector<vardats>& arguments);
    void RunEnd(const std::wstring& t, size_t afterKeyword);

    long controllerId_;
    std::wstring name_;
    std::wstring prefix_;
    bool classic_;
    int32_t outcome_ = 0;
    bool collectingArguments_ = false;
    bool strictEvaluation_ = false;
    wchar_t pendingLetter_ = 0;
    bool copyPending_ = false;
    bool copyEndPending_ = false;
    std::unique_ptr<OspRepetition> copy_;
    std::vector<vardats> commons_;
    std::vector<vardats> locals_; // the named locals of the running level
    std::vector<vardats> arguments_; // the named arguments the block's call will pass
    // Per call level: the caller's locals while it waits, and the arguments of its call
    // (given again to each repeat).
    std::vector<std::vector<vardats>> callerLocals_;
    std::vector<std::vector<vardats>> callArguments_;
    std::map<std::wstring, OspNamedValue> named_;
    std::unique_ptr<OspSystemVariables> system_;
    void* ncLatheCycleCell = nullptr;
    void ReleaseLatheCycle();
};

class CNCOsp7000 : public CNCOspBase {
public:
    CNCOsp7000() : CNCOspBase(15, L"OSP-M-CL", L"VC", true) {}
};

class CNCOspM : public CNCOspBase {
public:
    CNCOspM() : CNCOspBase(29, L"OSP-M", L"VC", false) {}
};

class CNCOspL : public CNCOspBase {
public:
    explicit CNCOspL(std::wstring prefix = L"V", bool classicTables = false)
        : CNCOspBase(30, L"OSP-L", std::move(prefix), classicTables)
    {
        DeclareName(L"TD");
    }
};

class CNCOspMultus : public CNCOspL {
public:
    CNCOspMultus() : CNCOspL(L"VC", true) {}
};

class CNCOspMultusL : public CNCOspL {
public:
    CNCOspMultusL() : CNCOspL(L"V", true) {}
};

// Makes the object of an OSP controller id (14-18, 20, 21, 29, 30), or none: MACTURN (19)
// runs through its hook alone.
std::unique_ptr<CNC> cncOspClassFactory(long controllerId, const std::vector<std::wstring>& options);

// The block hooks of the CALL, RTS, MODIN and MODOUT statements.
BlockHook ospCallHook();
BlockHook ospReturnHook();
BlockHook ospModalCallHook();
BlockHook ospModalCancelHook();
