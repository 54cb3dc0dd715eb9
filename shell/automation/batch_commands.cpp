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

constexpr int kWorkUnitTools = 0;

// A line without a command word: blank, a comment, or a first word that is no command.
class CBCNone : public CBCommand {
public:
    using CBCommand::CBCommand;
    int ParseArgs() override
    {
        if (args.empty())
            return kStatusBlank;
        errorCode = kBatchNoCommand;
        message = L"unknown command: " + args[0];
        return kStatusSyntaxError;
    }
    int Execute() override { return kResultNothing; }
};

class CBCNotBuilt : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Execute() override
    {
        return Fail(kBatchSyntaxError, std::wstring(BatchLongName(commandIndex)) + L": not built yet");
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

// A command whose one argument is a file to read.
class CBCInputFileCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    void Reset() override
    {
        CBCommand::Reset();
        path_.clear();
    }

protected:
    std::wstring path_;
};

class CBCLoadMachine : public CBCInputFileCommand {
public:
    using CBCInputFileCommand::CBCInputFileCommand;
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInputPath(0, &path_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        if (Host().OpenMachineFile(path_) != 0)
            return Fail(kBatchSyntaxError, L"machine definition not loaded: " + path_);
        return kResultDone;
    }
};

class CBCLoadToolset : public CBCInputFileCommand {
public:
    using CBCInputFileCommand::CBCInputFileCommand;
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInputPath(0, &path_))
            return kStatusSyntaxError;
        if (std::filesystem::path(platToUtf8(path_)).extension().string().size() < 2)
            return SyntaxError(L"a tool file needs an extension: " + path_);
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        if (Host().LoadToolFile(kWorkUnitTools, path_) != 0)
            return Fail(kBatchSyntaxError, L"tool file not loaded: " + path_);
        return kResultDone;
    }
};

// LOADBOXMATERIAL: sizes, then an optional position and an optional rotation group. The
// EX form starts with a work number.
class CBCLoadBoxMaterial : public CBCommand {
public:
    CBCLoadBoxMaterial(int index, int line, const std::vector<std::wstring>& words, BatchState& batch,
                       bool withWorkNumber)
        : CBCommand(index, line, words, batch), first_(withWorkNumber ? 1 : 0)
    {
    }
    void Reset() override
    {
        CBCommand::Reset();
        work_ = 0;
        sizes_[0] = sizes_[1] = sizes_[2] = 0.0;
        position_ = rotation_ = {};
        positionGiven_ = rotationGiven_ = 0;
    }
    int ParseArgs() override
    {
        if (!NeedArgs(first_ + 3) || (first_ && !ReadWorkNumber()))
            return kStatusSyntaxError;
        for (size_t i = 0; i < 3; ++i)
            if (!ReadNumber(first_ + i, &sizes_[i]))
                return kStatusSyntaxError;
        if (!ReadGroup(first_ + 3, &position_, &positionGiven_) || !ReadGroup(first_ + 6, &rotation_, &rotationGiven_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        guiBatchSetLoadBoxMaterial(work_, sizes_[0], sizes_[1], sizes_[2], positionGiven_, position_, rotationGiven_,
                                   rotation_);
        return kResultResetSim;
    }

private:
    // Work numbers 1 to 8 name works 0 to 7; 0 names work 0.
    bool ReadWorkNumber()
    {
        long number = 0;
        if (!ReadInteger(0, &number))
            return false;
        if (number < 0 || number > 8)
            return SyntaxError(L"work number outside 0 to 8: " + args[0]), false;
        work_ = number > 0 ? number - 1 : 0;
        return true;
    }
    // A group of three numbers, taken only when all three are given.
    bool ReadGroup(size_t from, txpos* out, int16_t* given)
    {
        if (args.size() < from + 3)
            return true;
        double v[3];
        for (size_t i = 0; i < 3; ++i)
            if (!ReadNumber(from + i, &v[i]))
                return false;
        *out = {v[0], v[1], v[2]};
        *given = 1;
        return true;
    }

    size_t first_;
    long work_ = 0;
    double sizes_[3] = {};
    txpos position_{}, rotation_{};
    int16_t positionGiven_ = 0, rotationGiven_ = 0;
};

bool wordIs(const std::wstring& word, const wchar_t* lower)
{
    std::wstring folded = word;
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(c));
    return folded == lower;
}

// CUT: the NC program, then optional work-file words: "ic_asw_a_" saves the works after
// the run, "ic_asw_b_" restores them before it, each optionally followed by the work file.
class CBCCut : public CBCommand {
public:
    using CBCommand::CBCommand;
    void Reset() override
    {
        CBCommand::Reset();
        program_.clear();
        workFile_.clear();
        mode_ = kNoWorkFile;
    }
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInputPath(0, &program_))
            return kStatusSyntaxError;
        for (size_t i = 1; i < args.size(); ++i) {
            const int mode = wordIs(args[i], L"ic_asw_a_") ? kSaveAfter : wordIs(args[i], L"ic_asw_b_") ? kRestoreBefore : 0;
            if (mode == 0)
                continue; // other words select a start program, which the engine does not offer yet
            mode_ = mode;
            workFile_.clear();
            if (i + 1 < args.size() && !wordIs(args[i + 1], L"ic_asw_a_") && !wordIs(args[i + 1], L"ic_asw_b_")) {
                if (!ReadOutputPath(++i, &workFile_))
                    return kStatusSyntaxError;
            }
        }
        if (mode_ != kNoWorkFile && workFile_.empty())
            workFile_ = batch_.folder + batch_.stem + L"_" +
                        platFromUtf8(std::filesystem::path(platToUtf8(program_)).stem().string()) + L".wrk";
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        if (mode_ == kRestoreBefore)
            return Fail(kBatchSyntaxError, L"CUT ic_asw_b_ (restoring the works before the run): not built yet");
        if (Host().OpenNcFile(0, program_) != 0)
            return Fail(kBatchSyntaxError, L"NC program not opened: " + program_);
        return kResultCut;
    }
    void AfterRun() override
    {
        const std::filesystem::path file(platToUtf8(workFile_));
        const std::wstring extension = platFromUtf8(file.extension().string());
        const std::wstring prefix = workFile_.substr(0, workFile_.size() - extension.size());
        guiBatchWrkAfterCut(mode_ == kSaveAfter ? 1 : 0, prefix.c_str(), extension.c_str());
    }

    const std::wstring& WorkFile() const { return workFile_; }

private:
    enum { kNoWorkFile = 0, kRestoreBefore = 1, kSaveAfter = 2 };
    std::wstring program_;
    std::wstring workFile_;
    int mode_ = kNoWorkFile;
};

} // namespace

std::unique_ptr<CBCommand> BatchCreateCommand(int index, int line, const std::vector<std::wstring>& words,
                                              BatchState& batch)
{
    switch (index) {
    case kCmdNone: return std::make_unique<CBCNone>(index, line, words, batch);
    case kCmdExit: return std::make_unique<CBCExit>(index, line, words, batch);
    case kCmdCut: return std::make_unique<CBCCut>(index, line, words, batch);
    case kCmdLoadMachine: return std::make_unique<CBCLoadMachine>(index, line, words, batch);
    case kCmdLoadToolset: return std::make_unique<CBCLoadToolset>(index, line, words, batch);
    case kCmdLoadBoxMaterial: return std::make_unique<CBCLoadBoxMaterial>(index, line, words, batch, false);
    case kCmdLoadBoxMaterialEx: return std::make_unique<CBCLoadBoxMaterial>(index, line, words, batch, true);
    case kCmdEcho: return std::make_unique<CBCEcho>(index, line, words, batch);
    case kCmdOpSkip: return std::make_unique<CBCOpSwitch>(index, line, words, batch, applyOpSkip);
    case kCmdOpStop: return std::make_unique<CBCOpSwitch>(index, line, words, batch, guiSetOpStop);
    default:
        if (index > kCmdNone && index < kBatchCommandCount)
            return std::make_unique<CBCNotBuilt>(index, line, words, batch);
        return nullptr;
    }
}

} // namespace TXBATCH
