// HOLECHECK on | off | report <CSV file>: the hole check of the following runs, and the
// report of the holes the last run recorded.
#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "engine_status_codes.h"
#include "gui_hole.h"

namespace TXBATCH {
namespace {

// Parsing turns the first argument into a stored word, and for a report also a file path, which
// the later run step acts on. The switch words set the engine's hole check, while a report is
// written at once from what is already recorded, so it belongs after the run it describes.
class CBCHoleCheck : public CBCommand {
public:
    using CBCommand::CBCommand;
    void Reset() override
    {
        CBCommand::Reset();
        word_ = Word::On;
        path_.clear();
    }
    int ParseArgs() override
    {
        if (!NeedArgs(1))
            return kStatusSyntaxError;
        if (WordIs(args[0], L"on") || WordIs(args[0], L"off")) {
            word_ = WordIs(args[0], L"on") ? Word::On : Word::Off;
            return CBCommand::ParseArgs();
        }
        if (!WordIs(args[0], L"report"))
            return SyntaxError(L"on, off or report expected: " + args[0]);
        word_ = Word::Report;
        // The count is tested first, so argument 1 exists when read; missing folders are created
        // here, during parsing, before any line runs.
        if (!NeedArgs(2) || !ReadOutputPath(1, &path_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        // A line that failed to parse may still hold Report with an empty path, so only a ready
        // one goes on.
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        if (word_ == Word::Report) {
            // Only a negative return fails the line; zero counts as success.
            if (guiBatchHoleCheckReport(path_.c_str()) < 0)
                return Fail(kMsgWriteFailed, path_);
            return FinishAsBase();
        }
        guiSetHoleCheck(word_ == Word::On ? 1 : 0);
        Echo(L"$  " + std::wstring(BatchLongName(commandIndex)) + (word_ == Word::On ? L" on" : L" off"));
        return FinishAsBase();
    }

private:
    enum class Word { On, Off, Report };
    Word word_ = Word::On;
    std::wstring path_;
};

} // namespace

std::unique_ptr<CBCommand> BatchCreateHoleCommand(int index, int line, const std::vector<std::wstring>& words,
                                                  BatchState& batch)
{
    if (index == kCmdHoleCheck)
        return std::make_unique<CBCHoleCheck>(index, line, words, batch);
    // Null sends BatchCreateCommand on to the next family.
    return nullptr;
}

} // namespace TXBATCH
