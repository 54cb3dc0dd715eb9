// One line of a batch file as a command object: its text, number, status and arguments,
// the three phases the runner drives (reset and argument parsing before anything runs,
// then the run step), and the argument rules every command shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "automation/batch_host.h"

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

constexpr long kBatchSyntaxError = -1600;
constexpr long kBatchNoCommand = -1602;

// BatchFlags bits.
constexpr uint32_t kBatchFlagEcho = 0x1;

// Batch-wide values shared by the runner and its commands.
struct BatchState {
    BatchHost* host = nullptr;
    std::wstring folder; // folder of the batch file, with a trailing '/'
    std::wstring stem;   // its file name without extension
    uint32_t flags = kBatchFlagEcho;
    bool exitSeen = false;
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
    std::wstring comment;
    std::vector<std::wstring> args;

protected:
    // Marks a syntax error with its reason; returns the syntax-error status.
    int SyntaxError(const std::wstring& reason);
    // False (with a syntax error) when fewer than count arguments are given.
    bool NeedArgs(size_t count);
    // The whole argument must be a number (C-locale form); else a syntax error.
    bool ReadNumber(size_t i, double* out);
    bool ReadInteger(size_t i, long* out);
    // Argument i made absolute against the batch file's folder; false (reported) when it is
    // empty or too long.
    bool ReadPath(size_t i, std::wstring* out);
    // An existing file, made absolute against the batch file's folder.
    bool ReadInputPath(size_t i, std::wstring* out);
    // A file to write, made absolute likewise; its missing folders are created.
    bool ReadOutputPath(size_t i, std::wstring* out);

    // Ends a run step the way a command that did nothing (more) ends.
    int FinishAsBase();
    // Reports an execution failure; the batch goes on with the next line.
    int Fail(long number, const std::wstring& detail);
    void Echo(const std::wstring& text) const;
    BatchHost& Host() const { return *batch_.host; }

    BatchState& batch_;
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
