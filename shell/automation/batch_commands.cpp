// The commands that are built run against the engine through the host; every other name
// of the table parses its line and, when it runs, reports that it is not built yet, so no
// line of a batch is skipped without a word.
#include "automation/batch_commands.h"

#include <cwctype>
#include <filesystem>

#include "automation/batch_command_table.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "plat_text.h"

namespace TXBATCH {
namespace {

// A line without a command word: blank, a comment, or a first word that is no command.
class CBCNone : public CBCommand {
public:
    using CBCommand::CBCommand;
    int ParseArgs() override
    {
        if (args.empty())
            return kStatusBlank;
        errorCode = kBatchNoCommand;
        message = L"no batch command is named " + args[0];
        return kStatusSyntaxError;
    }
    int Execute() override { return kResultNothing; }
};

class CBCNotBuilt : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Execute() override
    {
        return Fail(kBatchCommandFailed, std::wstring(BatchLongName(commandIndex)) + L": not built yet");
    }
};

class CBCExit : public CBCommand {
public:
    using CBCommand::CBCommand;
    int ParseArgs() override
    {
        batch_.exitSeen = true;
        return CBCommand::ParseArgs();
    }
    int Execute() override { return status == kStatusReady ? kResultExit : FinishAsBase(); }
};

class CBCEcho : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int ParseArgs() override { return ParseOnOff(); }
    int Execute() override
    {
        if (status == kStatusReady) {
            batch_.flags = on ? batch_.flags | kBatchFlagEcho : batch_.flags & ~kBatchFlagEcho;
            displayStatus = kStatusRunning;
        }
        return FinishSwitch();
    }
};

// OPSKIP and OPSTOP: the optional block skip and the optional stop of the run.
class CBCOpSwitch : public CBOnOffCommand {
public:
    CBCOpSwitch(int index, int line, const std::vector<std::wstring>& words, BatchState& batch, void (*apply)(int16_t))
        : CBOnOffCommand(index, line, words, batch), apply_(apply)
    {
    }
    int ParseArgs() override { return ParseOnOff(); }
    int Execute() override
    {
        if (status == kStatusReady) {
            displayStatus = kStatusRunning;
            apply_(on);
        }
        return FinishSwitch();
    }

private:
    void (*apply_)(int16_t);
};

void applyOpSkip(int16_t on) { guiSetOpSkip(0, on); }

using BatchCommandFactory = std::unique_ptr<CBCommand> (*)(int, int, const std::vector<std::wstring>&, BatchState&);
// The command families other files build, asked in turn; each answers null for a command
// that is not one of its own.
constexpr BatchCommandFactory kCommandFamilies[] = {BatchCreateSetupCommand,  BatchCreateRunCommand,
                                                    BatchCreateAnalysisCommand, BatchCreateOutputCommand,
                                                    BatchCreateHoleCommand,   BatchCreateOptimizeCommand};

} // namespace

std::unique_ptr<CBCommand> BatchCreateCommand(int index, int line, const std::vector<std::wstring>& words,
                                              BatchState& batch)
{
    switch (index) {
    case kCmdNone: return std::make_unique<CBCNone>(index, line, words, batch);
    case kCmdExit: return std::make_unique<CBCExit>(index, line, words, batch);
    case kCmdEcho: return std::make_unique<CBCEcho>(index, line, words, batch);
    case kCmdOpSkip: return std::make_unique<CBCOpSwitch>(index, line, words, batch, applyOpSkip);
    case kCmdOpStop: return std::make_unique<CBCOpSwitch>(index, line, words, batch, guiSetOpStop);
    default:
        for (const BatchCommandFactory create : kCommandFamilies)
            if (std::unique_ptr<CBCommand> command = create(index, line, words, batch))
                return command;
        if (index > kCmdNone && index < kBatchCommandCount)
            return std::make_unique<CBCNotBuilt>(index, line, words, batch);
        return nullptr;
    }
}

} // namespace TXBATCH
