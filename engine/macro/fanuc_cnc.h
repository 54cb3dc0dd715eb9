// The FANUC-family controller class: its variable tables, variable access and the macro
// statements it executes for the block parser.
#pragma once
#include <memory>
#include <string>

#include "macro/cnc_controller.h"
#include "macro/fanuc_variable_tables.h"
#include "macro/macro_eval.h"
#include "macro/program_flow.h"
#include "core/engine_status.h"

struct BlockWord;
struct BlockWordTable;
struct MacroKeywordRow;

// Statements of the J-set dialect consumed without effect of their own (code 195 on).
constexpr int32_t kStmtGon = 195, kStmtGof = 196, kStmtHon = 197, kStmtHof = 198;

// Statement outcomes the parser reads after request 6000.
enum FanucStatementOutcome : int32_t {
    kOutcomeNone = 0,
    kOutcomeValue = 3,
    kOutcomeRan = 4,
    kOutcomeConsumed = 10, // the statement is done; the parser goes on at the returned position
    kOutcomeBlockDone = 6000,
};

// Messages of the statement handling.
constexpr long kMsgMacroWarning = -2001;

constexpr int kStatementChars = 511;

// What ENTOOL does: build the path's magazine from a tool file of the definition, or load tool
// 99 of the current magazine and put the definition as its tool record, or nothing.
constexpr int8_t kEntoolWithToolFile = 0, kEntoolShort = 1, kEntoolIgnored = 2;

// What a call by code marks on the code's other definitions: when refused inside its macro
// the first of them runs (or, without one, no modal move), every one runs (a G code: no modal
// move), or as the first and, after a call, every one is done. kMarksGCodesOnly: only a
// refused G code marks as the first; the others and the T, B and S calls touch no definition.
// kMarksNone: a refused call does nothing at all.
constexpr int8_t kMarksFirst = 0, kMarksEvery = 1, kMarksDone = 2, kMarksGCodesOnly = 3, kMarksNone = 4;

// Which words name the program, repeat count and start sequence of M98 (and G65). MELDAS: G65
// L or A with P repeats, M98 A, L or the running program P times from sequence H. Lathe: M98 P
// (or the running program) L times from sequence H. Both return by M99 H, no word setting the count.
constexpr int8_t kCallWordsFanuc = 0, kCallWordsMeldas = 1, kCallWordsLathe = 2;
// The calling code of a request: the word's letter and the definition's code value.
CallCode ncCallCodeOf(void* word, void* definition, uint16_t flags = 0);
// The word a MELDAS call names its program by: P as the programs are written (M98 P2000 L2),
// else the older L, else A; null with none.
const BlockWord* ncMeldasProgramWord(BlockWordTable& words);
// The word that repeats a MELDAS call: L when P names the program, else P.
const BlockWord& ncMeldasRepeatWord(BlockWordTable& words);

// What sets one FANUC-family dialect apart from the others: the same statements, calls and
// data setting run on tables shaped by this record.
struct FanucDialect {
    uint32_t nonVolatileFirst = 200; // #n of the non-volatile block is record n - nonVolatileFirst
    int32_t extendedWorkCount = 300; // G54.1 P1..Pn (selection, G10 L20 and names)
    bool fullWorkSystems = true;     // G54.2, G10 L21, #100301 rows, and G54.1 sets its P number
    bool memoryAOrBOnly = false;     // the option words MEMORY_A and MEMORY_B alone shape the tables
    bool parameterInput = true;      // G10 L50
    bool latheCycle = true;          // request 6090 gives the lathe-cycle cell
    bool latheOffsetVariables = false; // #2301-#2964 address the lathe offset tables
    bool latheWearVariables = false;   // and #2001-#2264 their X, Z and nose-radius wear
    bool toolNumberWritable = true;  // #4120 writable
    bool extraToolRows = true;       // #4130 and #4400
    bool answersHoleDetail = false;  // request 7016
    bool commonVariableFiles = true; // requests 7024 and 7025
    uint32_t nonVolatileLast = 1140;
    bool initEmptiesNonVolatile = true; // the user's switch may empty them at initialisation
    // The classic offset memory: #2001 H and #2401 D values without wear variables; offset n
    // answers value n plus value n + secondOffsetStep (0: the wear value), and G10 L10/L12 write.
    bool classicOffsets = false;
    int32_t firstWorkOffsetP = 0;     // G10 L2 P0 sets the external offset; the classic control starts at G54
    int32_t secondOffsetStep = 0;      // -1: the machine's CUTTER_OFFSET_COUNT, kNoSecondOffset: none
    bool repeatInProgramWord = false;  // M98 P: a count in front of four program digits
    // G54-G59 in 27 sets chosen by J (or P), with their own variable map, and the offset
    // variables of the option words BASIC_SH ... 1199_SP.
    bool yasnacWorkSets = false;
    int8_t entoolForm = kEntoolWithToolFile;
    long endRefusedMessage = 0;      // reported after the loop's own message when END is refused (0: none)
    bool dateVariables = true;       // #3011 and #3012
    // Inside a call level a code calls its macro by the letter rule (a letter other than the
    // one that opened the level), not by the code rule.
    bool nestByLetter = false;
    // The MELDAS family's differences (each off for the FANUC dialects).
    wchar_t optionVariableChar = 0;   // the option word "D" makes this the variable character
    bool shortKeywords = true;        // WHI and TH stand for WHILE and THEN
    bool ifNeedsFollower = true;      // a true IF without GOTO or THEN is reported
    int32_t messageFunction = 29;     // the location of the statement and call messages
    bool memoryOptionWords = true;    // MEMORY_A ... MEMORY_CI, M98H and F6W are read
    bool type1OffsetWords = false;    // the option word TYPE1 puts H and D at #1001-#1200 on the H table
    // Work records without the external offset: 0 G53, 1-6 G54-G59, 7 on G54.1 P1; G10 without
    // L sets the current work system (or the H table by P and R); 7013 selects nothing.
    bool meldasWorkRecords = false;
    int8_t callWords = kCallWordsFanuc;
    // The lathe offset variables #2001-#2940 and #10001-#18040 (40 numbers each) and the G10
    // L2 (G53-G59 by U/X, V/Y, W/Z) and L10 (lathe tables) forms.
    bool meldasLatheOffsets = false;
    bool programNumberWithoutG = false; // a block with a G word sets no program number
    bool addressNumberAtBlockStart = false; // a program number is read only at a block start
    bool wideOffsetWindows = false;   // the classic H and D tables also at #10001-#10999 and #12001-#12999
    bool returnMessageOwn = false;    // -2510 (a program end outside the main program) at messageFunction
    bool m98nOption = false;          // the option word M98N: M98 enters P (or the running program) at N
    // A level repeated by its M99 runs on under the M99's code, so that inside the repeat the
    // code that opened the level may call again (otherwise the level keeps its opening code).
    bool repeatUnderReturnCode = false;
    bool returnReadsWords = true;     // M99 takes a return sequence and a repeat count from its block
    int32_t modalGroupVariables = 30; // #4001 on: the modal codes of this many G-code groups
    bool stopAndMirrorRows = true;    // #3006 (the stop message) and #3007 (mirror image)
    bool alarmValueDetail = false;    // the #3000 alarm's detail ends ":#3000=" and the value
    // #2001-#2264 show a lathe's second X, Z and nose-radius values, #10001 on its tables by
    // number (the MEMORY_A window is 160 numbers, otherwise 512 with the second values).
    bool latheWideVariables = false;
    // The #10001 windows hold 160 numbers of each table in either memory and take no writes.
    bool latheWideReadOnly = false;
    bool tosnucArguments = false;     // letters to their letter variables as written (VA-VZ)
    bool maskEveryBlockArgs = true;   // G66.1 keeps the G, L and P words out of its arguments
    // Under the option word F6W the work offsets are #2500 + 100 j + k for the first f6wXyzOnly
    // ? 3 : 5 axes j; the three-axis form keeps the record names.
    bool f6wXyzOnly = false;
    // A letter written twice gives a called macro its first occurrence only, I, J and K
    // their values as written (G65, calls by code and G66 calls).
    bool firstOccurrenceArgs = false;
    // I, J and K written again make the sets #4-#33; without sets every letter gives its first
    // occurrence to its own local of the argument table.
    bool argumentSets = true;
    // The option word M98H gives M98 its start sequence in H alone (no Q, no A program) and
    // leaves the variable tables as they are.
    bool m98hSequenceOnly = false;
    // An M98H start-sequence jump into another program leaves the caller's number current
    // (until the called program's own header).
    bool m98hJumpKeepsProgram = false;
    bool listsExtraCommons = false; // the debugger's common list ends with the block past #1140
    bool repeatDigitOptions = true;   // M98's options l3p4 and l4p4 split P into count and program
    // The dialect's own statement keywords (null: the default table), and whether a statement
    // starts only with the variable character, "[" or one of the pairs IF WH GO TH DO EN (else
    // any two capitals may start one).
    const MacroKeywordRow* statements = nullptr;
    const MacroKeywordRow* functions = nullptr; // the dialect's own functions (null: the default)
    bool classicRecognition = false;
    int32_t callByCodePrograms = 30; // CALLP9000 on name programs 9000 up to this many
    uint32_t workOffsetAxes = 15;    // axes of a work record the #5201 rows show
    bool everyBlockCalls = true;     // G66.1 (requests 6024 and 6025)
    bool codeCallTable = true;       // CALLBYGM: the machine's table of programs by code (request 6062)
    bool faceAndLaterCodeCalls = true; // the face calls and CALLP9040-CALLP9049 (6067-6072, 6140-6149)
    // The debugger's system groups are the thousands from #2001 on, this many of them (0: the
    // newer store's groups).
    int32_t classicListThousands = 0;
    int32_t localReportLineBreaks = 2; // after the last line of the macro trace's local report
    int8_t callByCodeMarks = kMarksFirst;
    // O9028 and O9029 take the B and the S code whatever letter the code is bound to.
    bool fixedAuxiliaryCalls = false;
    // G10 reads L forms (else without L: the current work system, or the H table by P and R).
    bool g10LForms = true;
    // G10 L2 and L20 write X-C as given in either mode and leave the work offset in force as it
    // was until the next selection (else all axes, added in incremental mode, in force at once).
    bool g10WorkAsWritten = false;
    bool clockRowsTakeStores = false; // #3011 and #3012 take a store (kept until the next read)
    // A word value in brackets keeps the form of its expression (a whole number written
    // without a point counts least increments), as a variable does; otherwise it has a point.
    bool bracketKeepsForm = false;
    uint32_t localFirst = 1, localCount = 99;                // #1-#99 on local records 0-98
    uint32_t volatileCommonFirst = 100, volatileCommonCount = 100; // #100-#199
    bool latheToolOffsetRows = false; // #5081 and #5082: X and Z of the turning offset in force
    bool fiveDigitListNames = false;  // the debugger lists system variables as #02001, not #002001
};

constexpr int32_t kNoSecondOffset = -2;

class CNCFanucBase : public CNC {
public:
    CNCFanucBase(long controllerId, std::wstring name, int32_t extraCommonFirst = 0, int32_t extraCommonLast = 0,
                 const FanucDialect& dialect = {});
    ~CNCFanucBase() override;

    void Initialise() override;
    void Reset() override;
    void FullReset() override;
    void ReadVariable(void* data, long number) override;
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override;
    // its statements begin with the variable character, "[" or two capitals
    wchar_t StatementSign() const override { return variableChar_; }
    void CallMacroG65(void* word, void* definition) override;
    void CallSubprogramM98(void* word, void* definition) override;
    void EndOfCallLevel(void* word, void* definition) override;
    bool WriteLocalVariable(const void* record, long number) override;
    void SelectWorkCoordinate(void* word, void* definition) override;
    void SetWorkCoordIndex() override;
    // The number after an address letter, and the cell that holds the lathe-cycle object.
    void AddressNumericText(wchar_t* text) override;
    long GetLatheCycle() override;
    void ReleaseLatheCycle();
    // #500-#999 as the common-variable file holds them, where the dialect keeps one.
    bool WriteCommonVariables(const wchar_t* path) override;
    void ReadCommonVariables(const wchar_t* path) override;

    // Macro call with the block's words as arguments; true when the call was entered. The
    // repeat word is the block's L unless one is given.
    bool fanucCallMacro(const CallCode& code, const BlockWord& program, int16_t mode,
                                const BlockWord* repeat = nullptr);
    // Registers a call for every block (G66.1) and makes its first call at once; 0, or the
    // message that refused the registration.
    long fanucRegisterEveryBlockCall(const CallCode& code, const BlockWord& program);

    // Calls by code, modal calls and program numbers.
    void CallMacroByCode(long request, void* word, void* definition) override;
    void CallMacroByGMCode(void* word, void* definition) override;
    void SetModalCallG66(void* word, void* definition) override;
    void SetModalCallG661(void* word, void* definition) override;
    void CancelModalCall() override;
    void CallModalAfterMove() override;
    void EndOfMacro() override; // the every-block modal call
    void SetProgramNumber(void* word, void* definition) override;

    // Options, tool offsets, G10 data setting and the debugger's variable lists.
    // The selected controller line's option words shape the offset memory and the tables.
    void ApplyOptions();
    void CreateVariableTables();
    void EndOfBlock(InsertedBlock& inserted) override;
    // A line or an arc has no E word and no G11; only an open lathe cycle's contour capture
    // acts on it.
    bool EndOfPlainMoveDoesNothing() const override { return ncLatheCycleCell == nullptr; }
    void GetToolOffsetValue(void* word, void* definition, void* result) override;
    void SetDataByG10(void* word, void* definition) override;
    void CheckLengthOffsetWord() override;
    bool GetFixedWorkOffsetIndex(int32_t* index) override;
    const wchar_t* Name() const override { return name_.c_str(); }
    void CollectBlockVariables(const wchar_t* text) override;
    bool ListLocalVariables(tagMDBGVar& list);
    bool ListCommonVariables(tagMDBGVar& list);
    bool ListSystemVariables(tagMDBGVar& list);
    bool GetCommonVariableFilter(std::vector<std::wstring>& names) const;
    bool GetSystemVariableFilter(std::vector<std::wstring>& names) const;
    const CNcFanucSystemVariables* systemVariables() const { return system_.get(); }
    // True while #10000-#29999 address the extended store (the 30i with #8570 set).
    bool ExtendedStoreActive() const { return pcode_ && system_ && system_->IsCustomVariableSet(); }
    int32_t memoryType() const { return memoryType_; }

    bool ReadVariable(vardats& value, int64_t number);
    bool WriteVariable(const vardats& value, int64_t number);
    void ResetVariableTables();

    long controllerId() const { return controllerId_; }
    // The block of value records past the non-volatile one (#9000-#9299, CNCEX #8000-#9999).
    int32_t extraCommonFirst() const { return extraCommonFirst_; }
    int32_t extraCommonLast() const { return extraCommonLast_; }
    const FanucDialect& dialect() const { return dialect_; }
    const std::wstring& controllerName() const { return name_; }
    // "#", or the dialect's other character when the machine gives its option word.
    wchar_t variableChar() const { return variableChar_; }
    // The outcome of the last statement (what the parser reads).
    int32_t lastOutcome() const { return outcome_; }

protected:
    virtual void CreatePcodeVariables() {}
    // A dialect's second option word for the other variable character (set before Initialise).
    void SetVariableChar(wchar_t c) { variableChar_ = c; }
    void SetOutcome(int32_t outcome);
    // Whether a code may call its macro from inside the current call level.
    bool NestedCallAllowed(double value, wchar_t letter) const;
    std::unique_ptr<CNcFanucSystemVariables> system_;
    std::unique_ptr<CNcFanucPcodeVariables> pcode_;

    // A call by code of O9010-O9019 and the face calls once the nesting rule allowed it: the
    // modal registration of option "-", else the macro call.
    virtual void fanucCallByCode(const CallCode& code, void* word, void* definition, const BlockWord& program);
    // The word that names the program of a G65, G66 or G66.1 (the request): the block's P,
    // unless the dialect names its programs by another word.
    virtual BlockWord CallProgramWord(long request);

    // Runs the statement copied from text (at most one block) as ExecuteStatement does.
    void* ExecuteStatementText(wchar_t* text, const std::wstring& buffer, void* data, long flag);

private:
    const wchar_t* RunStatement(const wchar_t* text, const std::wstring& buffer, vardats& value, double unit);
    const wchar_t* RunAssignmentOrValue(const wchar_t* text, const std::wstring& buffer, vardats& value, double unit);
    const wchar_t* RunIf(const wchar_t* text, const std::wstring& buffer, size_t rest);
    void RunEnwarning(const std::wstring& rest);
    void RunEnprint(const std::wstring& rest);
    void RunEntool(const std::wstring& rest);
    // The block's words as the arguments of the call just entered, in the dialect's form.
    void AssignCallArguments(int32_t modalCalls, const BlockWordTable& words);
    void CallSubprogramMeldas(void* word, void* definition);
    void CallSubprogramAtSequenceN(void* word, void* definition);
    void SetMeldasDataByG10();
    void SetLatheDataByG10(long l);
    // The word naming the sequence an M99 returns to.
    BlockWord ReturnSequenceWord(bool countFromP, bool meldas) const;
    void FinishReturn(const BlockWord& returnSequence);
    bool M98HCountFromP(const FlowLevel& caller) const;
    void SetToolOffsetByG10();
    bool SetWorkSetByG10(bool zeroIsFirst);
    // What offset n adds to its value at n (0: the wear value).
    int32_t secondOffsetStep() const;
    // The distance to the value offset n adds under the memory option in force: 0 where it
    // adds the wear value, nothing, or (memory A) only its own value.
    int32_t laterOffsetStep() const;

    long controllerId_;
    std::wstring name_;
    std::unique_ptr<CNcFanucLocalVariables> local_;
    std::unique_ptr<CNcFanucCommonVariables> common_;
    int32_t outcome_ = 0;
    int32_t extraCommonFirst_ = 0;
    int32_t extraCommonLast_ = 0;
    FanucDialect dialect_;
    const YasnacOffsetOption* yasnacOption_ = nullptr;
    // 0 none given, 1 MEMORY_A, 2 MEMORY_B, 3 MEMORY_B16, 4 MEMORY_C16 or MEMORY_CI
    int32_t memoryType_ = 0;
    uint8_t m98h_ = 0;
    uint8_t m98n_ = 0;
    uint8_t f6w_ = 0;
    uint8_t type1_ = 0;
    wchar_t variableChar_ = L'#';
    void* ncLatheCycleCell = nullptr; // created in this cell by the lathe contour cycles
};

// The set number of a J word (written without a point it counts least increments); 0 when absent.
double ncWorkSetNumber(const BlockWord* j);

// How the lathe contour cycles destroy the object they created in the lathe-cycle cell.
using LatheCycleRelease = void (*)(void* cycle);
void cncSetLatheCycleRelease(LatheCycleRelease release);

// Messages of ENPRINT and ENTOOL.
constexpr long kMsgEntoolCone = -1101;
// The G10 L50 parameter-input mode (on until a block with G11 ends).
int16_t& ncParameterInputMode();

class CNCFanuc30i : public CNCFanucBase {
public:
    CNCFanuc30i() : CNCFanucBase(27, L"FANUC30", 9000, 9299) {}

protected:
    void CreatePcodeVariables() override;
};

// The CNCEX dialect (class and hook alike): the store reaches #8000-#9999, ENTOOL defines
// nothing, messages carry their own location and an M98H jump keeps the caller current.
constexpr int32_t kCncExMessageFunction = 30;
FanucDialect fanucCncExDialect();

// Makes the object of a controller id, or none when the id runs through its hook.
std::unique_ptr<CNC> cncFanucClassFactory(long controllerId, const std::vector<std::wstring>& options);
