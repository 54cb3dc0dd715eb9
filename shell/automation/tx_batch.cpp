// The batch runner: one command per line, every line's arguments parsed before anything runs,
// then one line run per step, each step asking the host for the next.
#include "automation/tx_batch.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "foundation/tx_file_parser.h"
#include "plat_text.h"
#include "tx_char_converter.h"

namespace TXBATCH {
namespace {

// Turns a batch file into a list of command objects and steps through them at the host's pace.
// ReadBatchFile decodes the file line by line and feeds the tokeniser, whose handler hands each
// finished line to AddCommand. ParseCommands then checks the arguments and sets the statuses, and
// RunNext runs one command per call and posts the message that leads to the next call.
// SetBatchFile comes first, then these three in that order, and RemoveAll goes before a second
// read because reading only appends. Bad lines are both kept in errors_ and reported to the host
// at once.
constexpr int kBatchCodePage = 932;
// What a converter gives for bytes that are no character of the code page.
constexpr wchar_t kReplacement = 0xFFFD;
constexpr wchar_t kSubstitute = 0x1A;

// Receives the tokeniser's fields and turns each line into a command of the runner.
class CTxBatchHandler : public CTxFileHandler {
public:
    explicit CTxBatchHandler(CTxBatch& batch) : batch_(batch) {}

    void BeginInput() override { line_ = 0; }
    void EndInput() override {}
    void AddField(const wchar_t* field) override
    {
        // An empty field is dropped before it can count as the command word.
        if (!*field)
            return;
        // A field that starts with '#' is the comment wherever it stands, and it does not use up
        // the command position. With several on a line the last one is kept.
        if (*field == L'#') {
            comment_ = field;
        } else if (expectCommand_) {
            expectCommand_ = false;
            index_ = BatchFindCommand(field);
            // An unknown word is kept as the first argument, so the factory still receives it
            // together with kCmdNone.
            if (index_ == kCmdNone)
                args_.emplace_back(field);
        } else {
            args_.emplace_back(field);
        }
    }
    void EndLine(const wchar_t* line) override
    {
        ++line_;
        // The factory's layout is the raw line at 0, the comment at 1 and the arguments from 2 on.
        // A command with two arguments thus arrives as four words.
        std::vector<std::wstring> words{line, comment_};
        words.insert(words.end(), args_.begin(), args_.end());
        // The result is not needed here: a failure sets abort_, which ends the reading loop.
        batch_.AddCommand(index_, line_, words);
        // All per-line state goes back to its start, or this line's arguments and comment would
        // leak into the next command.
        index_ = kCmdNone;
        args_.clear();
        comment_.clear();
        expectCommand_ = true;
    }

private:
    CTxBatch& batch_;
    int line_ = 0;
    int index_ = kCmdNone;
    std::vector<std::wstring> args_;
    std::wstring comment_;
    bool expectCommand_ = true;
};

// Why a line's bytes are no batch text, or empty when they are.
std::wstring refuseBytes(const std::string& bytes)
{
    // A character of this code page takes at most two bytes, so more than 8192 bytes must be more
    // than 4096 characters and need no decoding. refuseText makes the exact count afterwards.
    if (bytes.size() > 2 * kBatchMaxLineChars)
        return L"line longer than " + std::to_wstring(kBatchMaxLineChars) + L" characters";
    // Fields travel as NUL-terminated strings, so a NUL inside a line would cut its text short
    // unnoticed.
    if (bytes.find('\0') != std::string::npos)
        return L"NUL byte in the line";
    return L"";
}

std::wstring refuseText(const std::wstring& text)
{
    if (text.size() > kBatchMaxLineChars)
        return L"line longer than " + std::to_wstring(kBatchMaxLineChars) + L" characters";
    // This also refuses a line whose decoded text holds the control character 0x1A itself.
    if (text.find(kReplacement) != std::wstring::npos || text.find(kSubstitute) != std::wstring::npos)
        return L"bytes that are not code page 932 text";
    return L"";
}

std::wstring characterName(wchar_t c)
{
    switch (c) {
    case L'\n': return L"the line end";
    case L'\r': return L"a carriage return";
    case L'"': return L"a double quote";
    default: return L"'" + std::wstring(1, c) + L"'";
    }
}

} // namespace

CTxBatch::CTxBatch(BatchHost& host) : host_(host) { batch_.host = &host; }

CTxBatch::~CTxBatch() = default;

// The folder and stem come from the chosen name even when another file is read in its place. The
// path is made absolute now, so a later change of the working directory does not move it:
// "jobs/../a.txt" named in /home gives the folder "/home/" and the stem "a".
void CTxBatch::SetBatchFile(const std::wstring& chosen, const std::wstring& toRead)
{
    const std::filesystem::path path = std::filesystem::absolute(platToUtf8(chosen)).lexically_normal();
    batch_.folder = platFromUtf8(path.parent_path().string()) + L"/";
    batch_.stem = platFromUtf8(path.stem().string());
    batchFile_ = chosen;
    pathToRead_ = toRead;
}

// current_ points into commands_, so it has to be reset together with the list. The file names and
// the shared BatchState stay as they are.
void CTxBatch::RemoveAll()
{
    commands_.clear();
    errors_.clear();
    current_ = nullptr;
    next_ = 0;
    state_ = kResultDone;
}

bool CTxBatch::AddCommand(int index, int line, const std::vector<std::wstring>& words)
{
    std::unique_ptr<CBCommand> command = BatchCreateCommand(index, line, words, batch_);
    if (!command) {
        abort_ = true;
        return false;
    }
    commands_.push_back(std::move(command));
    return true;
}

void CTxBatch::ReportLineError(int line, long number, const std::wstring& detail)
{
    errors_.push_back({line, number, detail});
    host_.ReportError(number, L"line " + std::to_wstring(line) + L": " + detail);
}

bool CTxBatch::ReadBatchFile()
{
    if (pathToRead_.empty()) {
        ReportLineError(0, kBatchSyntaxError, L"no batch file named");
        return false;
    }
    const bool read = ReadLines();
    if (read && commands_.empty()) {
        ReportLineError(0, kBatchSyntaxError, L"the batch file is empty");
        return false;
    }
    // A refused line does not make ReadLines fail, it only leaves an entry in errors_, so both are
    // tested.
    return read && errors_.empty();
}

bool CTxBatch::ReadLines()
{
    std::ifstream stream(platToUtf8(pathToRead_), std::ios::binary);
    if (!stream) {
        ReportLineError(0, kBatchSyntaxError, L"cannot read the batch file " + pathToRead_);
        return false;
    }
    CTxCharConverter converter(kBatchCodePage);
    abort_ = false;
    CTxBatchHandler handler(*this);
    CTxFileParser parser(&handler);
    parser.Reset();
    std::string bytes;
    bool accepted = true;
    // A refused line lets reading go on, so several can be reported in one pass. A character the
    // tokeniser rejects, or a command the factory cannot make, ends it.
    for (int line = 1; accepted && !abort_ && std::getline(stream, bytes); ++line) {
        // eof is set here when the last line had no LF. A CR at its end is then not half of a CR
        // LF pair and stays in the text.
        if (!stream.eof() && !bytes.empty() && bytes.back() == '\r')
            bytes.pop_back(); // CR LF ends a line like LF
        std::wstring refusal = refuseBytes(bytes);
        const std::wstring text = refusal.empty() ? converter.ToWideN(bytes.data(), static_cast<unsigned>(bytes.size()))
                                                  : std::wstring();
        if (refusal.empty())
            refusal = refuseText(text);
        if (!refusal.empty()) {
            // the line still takes its place, so the lines after it keep their numbers
            ReportLineError(line, kBatchSyntaxError, refusal);
            accepted = parser.Input(L'\n');
            continue;
        }
        // Runs one step past the text to feed the line end: three characters make four inputs.
        // Reported columns count from 1.
        for (size_t column = 0; accepted && column <= text.size(); ++column) {
            const wchar_t c = column < text.size() ? text[column] : L'\n';
            accepted = parser.Input(c);
            if (!accepted)
                ReportLineError(line, kBatchSyntaxError,
                                L"syntax error at column " + std::to_wstring(column + 1) + L": " + characterName(c) +
                                    L" is not allowed there (unbalanced or doubled quote?)");
        }
    }
    // a refused line still becomes an entry
    parser.Finish();
    return accepted && !abort_;
}

void CTxBatch::ParseOne(CBCommand& command)
{
    // A line may be parsed twice, so whatever an earlier parse left is cleared first.
    command.Reset();
    command.errorCode = 0;
    command.warnings.clear();
    // Lines after the exit are not parsed at all, so their mistakes are never reported.
    if (batch_.exitSeen) {
        command.status = command.displayStatus = kStatusSkipped;
        return;
    }
    size_t tooLong = 0;
    // tooLong is the argument's position counted from 1, with 0 for none. 1024 characters pass,
    // 1025 do not.
    for (size_t i = 0; i < command.args.size() && !tooLong; ++i)
        if (command.args[i].size() > kBatchMaxArgumentChars)
            tooLong = i + 1;
    if (tooLong) {
        command.errorCode = kBatchSyntaxError;
        command.message = L"argument " + std::to_wstring(tooLong) + L" is longer than " +
                          std::to_wstring(kBatchMaxArgumentChars) + L" characters";
        command.status = kStatusSyntaxError;
    } else {
        command.status = command.ParseArgs();
    }
    // The display shows every status above kStatusNotApplicable as that one, while status keeps
    // the exact value.
    command.displayStatus = command.status > kStatusNotApplicable ? kStatusNotApplicable : command.status;
}

bool CTxBatch::AnyCommandFailed() const
{
    return std::any_of(commands_.begin(), commands_.end(), [](const std::unique_ptr<CBCommand>& command) {
        // Relies on the numeric order of the statuses: everything from kStatusNotApplicable up
        // counts as failed.
        return command->status == kStatusFinishedWithError || command->status >= kStatusNotApplicable;
    });
}

bool CTxBatch::ParseCommands()
{
    batch_.exitSeen = false;
    batch_.flags = kBatchFlagEcho;
    batch_.savedWorks.clear(); // a parse again starts from the file as it is now
    for (const std::unique_ptr<CBCommand>& command : commands_)
        ParseOne(*command);
    // A line may load a work file that a later line of the batch writes: once every
    // written file is known, the lines that failed are read again.
    if (!batch_.savedWorks.empty()) {
        // The flag left by the first pass would make ParseOne mark the failed lines as skipped,
        // and their errors would vanish. It is put back after the second pass.
        const bool exitSeen = std::exchange(batch_.exitSeen, false);
        for (const std::unique_ptr<CBCommand>& command : commands_)
            if (command->status == kStatusSyntaxError)
                ParseOne(*command);
        batch_.exitSeen = exitSeen;
    }
    bool failed = false;
    // Reporting waits until both passes are over, so a line that the second one accepted raises no
    // error.
    for (const std::unique_ptr<CBCommand>& command : commands_) {
        for (const std::wstring& warning : command->warnings)
            host_.Echo(batchFile_ + L":" + std::to_wstring(command->lineNumber) + L": warning: " + warning);
        if (command->status == kStatusSyntaxError) {
            failed = true;
            host_.Echo(BatchEchoLine(command->lineNumber, command->lineText));
            ReportLineError(command->lineNumber, command->errorCode, command->message);
        }
    }
    next_ = 0;
    state_ = kResultDone;
    current_ = nullptr;
    return !failed;
}

// Turns the last Run's result into the final status, so it must run before state_ is overwritten,
// and current_ must be set. Results not listed leave the status alone.
void CTxBatch::CloseCurrent()
{
    switch (state_) {
    case kResultDone:
    case kResultResetSim:
    case kResultCut:
    case kResultAsyncFirst:
    case kResultAsyncFirst + 1:
    case kResultWait: current_->status = current_->displayStatus = kStatusDone; break;
    case kResultSyntaxError: current_->status = current_->displayStatus = kStatusNotRun; break;
    case kResultError: current_->status = current_->displayStatus = kStatusFinishedWithError; break;
    default: break;
    }
}

// The posted message is what brings the next step. A skipped line closes like the exit itself,
// since every line after an exit is skipped.
void CTxBatch::PostFor(int result)
{
    switch (result) {
    case kResultEnd:
    case kResultExit:
    case kResultSkipped: host_.Post(kPostClose, 0); break;
    case kResultResetSim:
    case kResultCut: host_.Post(kPostBatchResetSim, 0); break;
    case kResultAsyncFirst:
    case kResultAsyncFirst + 1:
    case kResultWait: host_.Post(kPostBatchStartAsync, result); break;
    default: host_.Post(kPostBatchNext, 0); break;
    }
}

int CTxBatch::RunNext()
{
    // A command is closed only when the next step begins, because asynchronous and waiting results
    // start their work from the message posted after Run.
    if (current_) {
        host_.Post(kPostEngineRunEnd, 0);
        CloseCurrent();
    }
    // current_ stays on the last command. A further call does not change its status, as
    // CloseCurrent ignores kResultEnd.
    if (next_ >= commands_.size()) {
        state_ = kResultEnd;
        host_.Post(kPostClose, 0);
        return state_;
    }
    // next_ moves on before Run, so GetCurrentIndex already gives this row while the command runs:
    // next_ 1 means row 0.
    current_ = commands_[next_++].get();
    host_.CommandStarted(current_->lineNumber);
    state_ = current_->Run();
    PostFor(state_);
    return state_;
}

} // namespace TXBATCH
