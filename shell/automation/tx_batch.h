// The batch runner: reads a batch file into one command per line, parses every line's
// arguments before anything runs, then runs one line per step. Each step ends by asking
// the host to post the next message; the host (the main frame, or a plain driver) calls
// the runner back for it.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/batch_command.h"
#include "automation/batch_host.h"

namespace TXBATCH {

// A line that could not be read or parsed.
struct BatchLineError {
    int line;
    long number;
    std::wstring detail;
};

// Longest line and argument a batch file may hold; longer ones are refused, not cut.
constexpr size_t kBatchMaxLineChars = 4096;
constexpr size_t kBatchMaxArgumentChars = 1024;

class CTxBatch {
public:
    explicit CTxBatch(BatchHost& host);
    ~CTxBatch();
    CTxBatch(const CTxBatch&) = delete;
    CTxBatch& operator=(const CTxBatch&) = delete;

    // The batch file as named (its folder resolves relative paths) and the file to read.
    void SetBatchFile(const std::wstring& chosen, const std::wstring& toRead);
    void RemoveAll();
    // True when the file was read and every line of it is text the batch language accepts.
    bool ReadBatchFile();
    // True when no line has a syntax error; every bad line is reported with its number.
    bool ParseCommands();
    // Runs one step; returns its result code.
    int RunNext();

    // The factory: appends the command of a line; false when the index is no command.
    bool AddCommand(int index, int line, const std::vector<std::wstring>& words);

    int GetState() const { return state_; }
    // True once a step reached the end of the list, EXIT or a line skipped after EXIT.
    bool Finished() const { return state_ == kResultEnd || state_ == kResultExit || state_ == kResultSkipped; }
    // True when a command ended failed, with errors, or could not run in this edition.
    bool AnyCommandFailed() const;
    CBCommand* GetCurrent() const { return current_; }
    // The row of the command last started: the last row once the list is done, 0 before.
    int GetCurrentIndex() const
    {
        if (commands_.empty() || next_ == 0)
            return 0;
        return static_cast<int>(std::min(next_, commands_.size()) - 1);
    }
    const std::vector<std::unique_ptr<CBCommand>>& Commands() const { return commands_; }
    const std::vector<BatchLineError>& Errors() const { return errors_; }
    BatchState& State() { return batch_; }

private:
    bool ReadLines();
    // Parses one line's arguments and sets its status.
    void ParseOne(CBCommand& command);
    void ReportLineError(int line, long number, const std::wstring& detail);
    void CloseCurrent();
    void PostFor(int result);

    BatchHost& host_;
    BatchState batch_;
    std::wstring batchFile_; // as the user named it: the warnings name it
    std::wstring pathToRead_;
    std::vector<std::unique_ptr<CBCommand>> commands_;
    std::vector<BatchLineError> errors_;
    size_t next_ = 0;
    int state_ = kResultDone;
    CBCommand* current_ = nullptr;
    bool abort_ = false;
};

} // namespace TXBATCH
