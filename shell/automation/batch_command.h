// One line of a batch file as a command object: its text, number, status and arguments,
// the three phases the runner drives (reset and argument parsing before anything runs,
// then the run step), and the argument rules every command shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "automation/batch_host.h"
#include "foundation/shell_status.h"
#include "gui_types.h"
#include "gui_batch.h"

namespace TXBATCH {

// Parse and run status of a command.
enum BatchStatus : int {
    kStatusBlank = 0,
    kStatusReady = 1,
    kStatusSyntaxError = 2,
    kStatusRunning = 3,
    kStatusStopped = 4,
    kStatusFinishedWithError = 5,
    kStatusDone = 6,
    kStatusNotRun = 7,
    kStatusSkipped = 8,
    kStatusNotApplicable = 9,
    kStatusFailed = 10,
};

// Result of a run step: what the runner does next.
enum BatchResult : int {
    kResultNothing = 0,
    kResultDone = 1,
    kResultSyntaxError = 2,
    kResultEnd = 3,
    kResultExit = 4,
    kResultError = 5,
    kResultSkipped = 6,
    kResultResetSim = 7,
    kResultCut = 8,
    kResultAsyncFirst = 9,
    kResultWait = 11,
};

// kBatchSyntaxError, kBatchNoCommand, kBatchNotAvailable and kMsgNoStockToCut (a CUT with no
// stock to cut): foundation/shell_status.h.

// BatchFlags bits. All but echo carry a set-up command's choice to every later CUT.
constexpr uint32_t kBatchFlagEcho = 0x1;
constexpr uint32_t kBatchFlagColourTool = 0x2;   // SETTOOL chose a tool to colour
constexpr uint32_t kBatchFlagCutVolume = 0x4;    // CUTVOLUME on: report after each CUT
constexpr uint32_t kBatchFlagResultFile = 0x8;   // VANDORDE_BCOM: each CUT writes its result file
constexpr uint32_t kBatchFlagSafeMonitor = 0x20; // SAFEMONITOR linked the runs

// BatchState::tempFiles bits: temporary files the batch made, removed at shutdown.
constexpr uint32_t kBatchTempThickened = 0x10; // ENTHICK's grown stock

// Batch-wide values shared by the runner and its commands.
struct BatchState {
    BatchHost* host = nullptr;
    std::wstring folder; // folder of the batch file, with a trailing '/'
    std::wstring stem;   // its file name without extension
    uint32_t flags = kBatchFlagEcho;
    bool exitSeen = false;
    long colourTool = 0;        // the tool SETTOOL colours
    int safeMonitorMode = 0;    // SAFEMONITOR's link for the next CUT
    long safeMonitorValue = 0;
    int promptState = 0;        // PROMPT was run
    uint32_t tempFiles = 0;     // kBatchTemp* bits
    // Work files the batch writes itself; a later LOADWORK may name them before they exist.
    std::vector<std::wstring> savedWorks;
};

class CBCommand {
public:
    // words: the line text, the comment, then the arguments.
    CBCommand(int index, int line, const std::vector<std::wstring>& words, BatchState& batch);
    virtual ~CBCommand() = default;
    CBCommand(const CBCommand&) = delete;
    CBCommand& operator=(const CBCommand&) = delete;

    virtual int ParseArgs();
    virtual int Execute();
    virtual void BeforeRun() {}
    virtual void StartAsync() {}
    virtual void AfterRun() {}
    virtual void Reset() { message.clear(); }

    // The run step: echoes the line and executes the command by its status.
    int Run();

    int displayStatus = 0;
    int status = 0;
    int commandIndex;
    int lineNumber;
    long errorCode = 0;
    std::wstring lineText;
    std::wstring message; // why the line failed
    // What the user should hear about the line's arguments although it parsed: a number
    // with text after it, a word read as 0.
    std::vector<std::wstring> warnings;
    std::wstring comment;
    std::vector<std::wstring> args;

protected:
    // Marks a syntax error with its reason; returns the syntax-error status.
    int SyntaxError(const std::wstring& reason);
    // False (with a syntax error) when fewer than count arguments are given.
    bool NeedArgs(size_t count);
    // The number at the start of the argument (C-locale decimal form); a word reads 0 and
    // text after the number is ignored, each with a warning. A syntax error only for a
    // number beyond the type's range.
    bool ReadNumber(size_t i, double* out);
    bool ReadInteger(size_t i, long* out);
    // Argument i made absolute against the batch file's folder; false (reported) when it is
    // empty or too long.
    bool ReadPath(size_t i, std::wstring* out);
    // An existing file, made absolute against the batch file's folder.
    bool ReadInputPath(size_t i, std::wstring* out);
    // An existing file, or a work file an earlier line of the batch writes.
    bool ReadWorkOrInputPath(size_t i, std::wstring* out);
    // A file to write, made absolute likewise; its missing folders are created.
    bool ReadOutputPath(size_t i, std::wstring* out);
    // Three numbers from argument `from` on, all required.
    bool ReadPoint(size_t from, txpos* out);
    // Three numbers from argument `from` on, taken (given := 1) only when all three are
    // there; otherwise zero and not given.
    bool ReadOptionalPoint(size_t from, txpos* out, int16_t* given);
    // A work or jig number of 0 to max: numbers from 1 name indices from 0, 0 names 0.
    bool ReadItemNumber(size_t i, long max, const wchar_t* what, long* index);
    // The warning for argument i read up to end (0: no number) as the value read.
    void WarnOfTail(size_t i, size_t end, const std::wstring& read);
    // The line cannot run in this edition: status 9 with -3990.
    int NotAvailable();
    bool EngineMode(int32_t bits) const { return (Host().EngineModeFlags() & bits) != 0; }
    // Case-insensitive comparison with a lower-case word.
    static bool WordIs(const std::wstring& word, const wchar_t* lower);

    // Ends a run step the way a command that did nothing (more) ends.
    int FinishAsBase();
    // Reports an execution failure; the batch goes on with the next line.
    int Fail(long number, const std::wstring& detail);
    // An execution failure whose cause the engine has reported in words: the line fails
    // (its echo says what) without a second message for the same failure.
    int FailReported(const std::wstring& detail, long number = kShellFailed);
    void Echo(const std::wstring& text) const;
    BatchHost& Host() const { return *batch_.host; }

    BatchState& batch_;
};

// A command that, once its line parsed well, marks its row running and applies itself;
// Apply returns the run result.
class CBCAppliedCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Execute() final;

protected:
    virtual int Apply() = 0;
};

// Commands that take "on" or "off" (none means on).
class CBOnOffCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    void Reset() override;

protected:
    int ParseOnOff();
    // Echoes the switch state, then finishes like the base.
    int FinishSwitch();

    int16_t on = 0;
};

// Formats "%ld.  %s": a line number and the line.
std::wstring BatchEchoLine(int line, const std::wstring& text);

} // namespace TXBATCH
