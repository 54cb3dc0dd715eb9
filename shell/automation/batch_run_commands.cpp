// The run-control commands (CUT with its work files, WAITSEC, PROMPT, SAFEMONITOR) and the
// switches a batch sets before a CUT: checks, compensation, uncut work, the displays and
// the cut-volume report.

#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_work.h"
#include "nc_data.h"
#include "plat_text.h"
#include "tx_file_path.h"

namespace TXBATCH {
namespace {

using Words = std::vector<std::wstring>;

constexpr long kMaxWaitSeconds = 300;

// Option bits of the frame's simulation option word.
constexpr uint32_t kOptCutting = 0x02;
constexpr uint32_t kOptCutComp = 0x10;
constexpr uint32_t kOptCutCompKeep = 0x20;
constexpr uint32_t kOptCollision = 0x40;
constexpr uint32_t kOptCollisionKeep = 0x80;
constexpr uint32_t kOptVmCollision = kSimMachineCollision;
constexpr uint32_t kOptJigCollision = 0x2000000;
// Show bits of the frame's show-element word.
constexpr uint32_t kShowTool = 0x2;
constexpr uint32_t kShowHolder = 0x4;

// The cutting-load analysis of the 3-axis grid goes with the cut volume: its steps become
// the CUT's load file.
void SwitchCuttingLoad(bool on)
{
    tagGUIPackParams block{};
    const GuiLoadSettings load{block};
    guiGetLoadSetting(&block);
    constexpr int32_t bits = kLoadAnalysisOn | kLoadRateTracking;
    load.word() = on ? load.word() | bits : load.word() & ~bits;
    guiSetLoadSetting(&block);
}

// CUT: the NC program, then optional work-file words: "ic_asw_a_" saves the works after
// the run, "ic_asw_b_" keeps them as they are before it, each optionally followed by the
// work file; a word starting with the controller's program address picks the start program.
class CBCCut : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        program_.clear();
        workFile_.clear();
        startProgram_.clear();
        mode_ = kNoWorkFile;
        leftOut_.clear();
    }
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInputPath(0, &program_))
            return kStatusSyntaxError;
        std::wstring address, modeText;
        CNcDataManager::GetInstance().GetPnumChr(address);
        for (size_t i = 1; i < args.size(); ++i) {
            const int mode = ModeWord(args[i]);
            if (mode == kNoWorkFile) {
                if (!address.empty() && !args[i].empty() && args[i][0] == address[0])
                    startProgram_ = args[i];
                continue; // any other word is ignored
            }
            if (mode_ != kNoWorkFile) // one work file per run: the last word counts
                leftOut_ = modeText;
            mode_ = mode;
            workFile_.clear();
            modeText = args[i];
            if (i + 1 < args.size() && ModeWord(args[i + 1]) == kNoWorkFile) {
                if (!ReadOutputPath(++i, &workFile_))
                    return kStatusSyntaxError;
                modeText += L" " + args[i];
            }
        }
        if (mode_ != kNoWorkFile && workFile_.empty())
            workFile_ = batch_.folder + batch_.stem + L"_" + programStem() + L".wrk";
        if (mode_ != kNoWorkFile)
            batch_.savedWorks.push_back(workFile_);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        // a run without a stock would cut nothing and still account its moves as cutting
        if (guiBatchCountCuttableWorks() == 0)
            return Fail(kMsgNoStockToCut, L"CUT " + program_);
        guiBatchWrkBackup();
        if (Host().OpenNcFile(0, program_, !startProgram_.empty()) != 0) {
            guiBatchWrkRestore(0, L"", L""); // the works stay as they are, without backups left behind
            return FailReported(L"NC program not opened: " + program_);
        }
        if (!leftOut_.empty())
            Host().ReportError(kBatchCommandFailed, L"one work file per CUT, the last word counts: \"" + leftOut_ +
                                                      L"\" is left out");
        const WorkFileName name = Name();
        if (mode_ == kKeepBefore)
            guiBatchWrkRestore(1, name.prefix.c_str(), name.extension.c_str());
        else
            guiBatchWrkRestore(0, L"", L"");
        // without a start program word (or with one the program lacks) the run starts at the
        // top, whatever an earlier CUT chose
        CNcDataManager& store = CNcDataManager::GetInstance();
        if (startProgram_.empty())
            store.SetStartPrgName(0, L""); // nothing to clear before the store holds the channel
        else if (!store.SetStartPrgName(0, startProgram_)) {
            store.SetStartPrgName(0, L"");
            Host().ReportError(kBatchCommandFailed, L"start program not found, the run starts at the top: " +
                                                      startProgram_);
        }
        if (batch_.flags & kBatchFlagResultFile)
            guiBatchCutVandorDEBCom(1);
        return kResultCut;
    }
    void BeforeRun() override
    {
        if (batch_.flags & kBatchFlagSafeMonitor)
            Host().SetSafeMonitorLink(batch_.safeMonitorMode, batch_.safeMonitorValue);
        if (batch_.flags & kBatchFlagColourTool) {
            guiBatchSetTool(1);
            Host().SendFrameMessage(kFrameColourTool, batch_.colourTool);
        }
        guiBatchSetTool(0);
    }
    void AfterRun() override
    {
        if (batch_.flags & kBatchFlagSafeMonitor)
            Host().SetSafeMonitorLink(0, 0);
        const WorkFileName name = Name();
        guiBatchWrkAfterCut(mode_ == kSaveAfter ? 1 : 0, name.prefix.c_str(), name.extension.c_str());
        if (batch_.flags & kBatchFlagCutVolume) {
            guiBatchReportCutVolume(program_.c_str());
            if (EngineMode(kModeGrid3Axis))
                SaveCuttingLoad();
        }
        if (batch_.flags & kBatchFlagResultFile)
            guiBatchCutVandorDEBCom(0);
        guiBatchWrkBackup();
    }

private:
    enum { kNoWorkFile = 0, kKeepBefore = 1, kSaveAfter = 2 };
    // The grid's load file of the cut beside its program; the analysis ends with the cut's
    // report, as the cut volume does.
    static void SaveCuttingLoad()
    {
        guiSaveCuttingLoad(nullptr);
        SwitchCuttingLoad(false);
    }
    struct WorkFileName {
        std::wstring prefix, extension;
    };

    static int ModeWord(const std::wstring& word)
    {
        return WordIs(word, L"ic_asw_a_") ? kSaveAfter : WordIs(word, L"ic_asw_b_") ? kKeepBefore : kNoWorkFile;
    }
    // The work file split into the path without its extension and the extension with its
    // point; both empty without a work file.
    WorkFileName Name() const
    {
        CTxFilePath file;
        if (!file.SetPath(workFile_.c_str()))
            return {};
        return {file.GetPathWithoutExtension(), file.GetExtension()};
    }

    std::wstring programStem() const
    {
        CTxFilePath program;
        return program.SetPath(program_.c_str()) ? program.GetStem() : std::wstring();
    }

    std::wstring program_;
    std::wstring workFile_;
    std::wstring startProgram_;
    std::wstring leftOut_; // an earlier work-file word the last one replaced, with its file
    int mode_ = kNoWorkFile;
};

// WAITSEC seconds: the batch waits 1 to 300 seconds before its next line.
class CBCWaitSec : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        seconds_ = 0;
    }
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInteger(0, &seconds_))
            return kStatusSyntaxError;
        if (seconds_ < 1 || seconds_ > kMaxWaitSeconds)
            return SyntaxError(L"the wait must be 1 to 300 seconds: " + args[0]);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        return kResultWait;
    }
    void StartAsync() override { Host().StartWaitCountdown(seconds_); }

private:
    long seconds_ = 0;
};

// PROMPT: the engine keeps the run's errors for the user to answer during the batch.
class CBCPrompt : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    int Apply() override
    {
        guiBatchPrompt(1);
        batch_.promptState = 1;
        return kResultResetSim;
    }
};

// SAFEMONITOR always | every n | point n | times n | first | off: the safety monitor's link
// for the following CUTs.
class CBCSafeMonitor : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        mode_ = 0;
        value_ = 0;
    }
    int ParseArgs() override
    {
        if (EngineMode(kModeMaskTileStock))
            return NotAvailable();
        if (!NeedArgs(1))
            return kStatusSyntaxError;
        static const struct {
            const wchar_t* word;
            int mode;
            bool needsValue;
            long value;
        } kWords[] = {{L"always", 1, false, 0}, {L"every", 2, true, 0}, {L"point", 3, true, 0},
                      {L"times", 4, true, 0},   {L"first", 5, false, 1}, {L"off", 0, false, 0}};
        for (const auto& row : kWords) {
            if (!WordIs(args[0], row.word))
                continue;
            mode_ = row.mode;
            value_ = row.value;
            if (row.needsValue && (!NeedArgs(2) || !ReadInteger(1, &value_)))
                return kStatusSyntaxError;
            return CBCommand::ParseArgs();
        }
        return SyntaxError(L"always, every, point, times, first or off expected: " + args[0]);
    }
    int Apply() override
    {
        batch_.safeMonitorMode = mode_;
        batch_.safeMonitorValue = value_;
        if (mode_ != 0) {
            batch_.flags |= kBatchFlagSafeMonitor;
            Echo(L"$  Connected to RavuRaz");
        } else {
            batch_.flags &= ~kBatchFlagSafeMonitor;
            Echo(L"$  Disconnected from RavuRaz");
        }
        return kResultDone;
    }

private:
    int mode_ = 0;
    long value_ = 0;
};

// An on/off switch whose effect is one function of the host and the state.
class CBCSwitch : public CBOnOffCommand {
public:
    using Apply = void (*)(BatchHost&, BatchState&, bool on);
    // Why switching on cannot take effect now, or null when it can.
    using Refusal = const wchar_t* (*)(BatchHost&);
    CBCSwitch(int index, int line, const Words& words, BatchState& batch, Apply apply, int32_t notIn = 0,
              int32_t onlyIn = 0, Refusal refusal = nullptr)
        : CBOnOffCommand(index, line, words, batch), apply_(apply), notIn_(notIn), onlyIn_(onlyIn), refusal_(refusal)
    {
    }
    int ParseArgs() override
    {
        if ((notIn_ && EngineMode(notIn_)) || (onlyIn_ && !EngineMode(onlyIn_)))
            return NotAvailable();
        return ParseOnOff();
    }
    int Execute() override
    {
        if (status == kStatusReady) {
            displayStatus = kStatusRunning;
            apply_(Host(), batch_, on != 0);
            // A check asked for that cannot run must not look switched on.
            if (const wchar_t* why = on && refusal_ ? refusal_(Host()) : nullptr)
                return Fail(kBatchCommandFailed, why);
        }
        return FinishSwitch();
    }

private:
    Apply apply_;
    int32_t notIn_, onlyIn_;
    Refusal refusal_;
};

// Sets the option bits when on (or while the keeping bit is set), else clears the clear
// bits; the frame applies the bits of mask.
void switchOption(BatchHost& host, bool on, uint32_t setBits, uint32_t clearBits, uint32_t keepWhile, uint32_t mask)
{
    const uint32_t options = host.SimOptions();
    const bool keep = keepWhile && (options & keepWhile);
    host.UpdateSimOptions(on || keep ? (options | setBits) : (options & ~clearBits), mask);
}

void applyCollisionCheck(BatchHost& host, BatchState&, bool on)
{
    switchOption(host, on, kOptCollision | kOptCutting, kOptCollision, kOptCollisionKeep, kOptCollision | kOptCutting);
}
void applyJigCollision(BatchHost& host, BatchState&, bool on)
{
    switchOption(host, on, kOptJigCollision, kOptJigCollision, 0, kOptJigCollision);
}
void applyVmCollision(BatchHost& host, BatchState&, bool on)
{
    switchOption(host, on && host.IsVmLoaded(), kOptVmCollision, kOptVmCollision, 0, kOptVmCollision);
}
const wchar_t* refuseWithoutMachineModel(BatchHost& host)
{
    return host.IsVmLoaded() ? nullptr : L"no machine model is loaded (LOAD_VM): the machine model's collision check stays off";
}
void applyCutComp(BatchHost& host, BatchState&, bool on)
{
    switchOption(host, on, kOptCutComp, kOptCutComp, kOptCutCompKeep, kOptCutComp);
}
void applyUncutWork(BatchHost&, BatchState&, bool on) { guiSetCutterCheck(on ? 1 : 0); }

void showElement(BatchHost& host, bool on, uint32_t bit)
{
    host.UpdateShowElements(on ? bit : 0, bit);
    host.RedrawViews();
}
void applyShowTool(BatchHost& host, BatchState&, bool on) { showElement(host, on, kShowTool); }
void applyShowHolder(BatchHost& host, BatchState&, bool on) { showElement(host, on, kShowHolder); }
void applyShowSolid(BatchHost& host, BatchState&, bool on)
{
    host.SendFrameCommand(on ? kFrameSolidDisplay : kFrameWireDisplay);
}
void applyShowWire(BatchHost& host, BatchState&, bool on)
{
    host.SendFrameCommand(on ? kFrameWireDisplay : kFrameSolidDisplay);
}
void applyShowVm(BatchHost& host, BatchState&, bool on) { host.ShowVm(on); }

// CUTVOLUME: a failing switch fails the line instead of echoing.
// VANDORDE_BCOM: the result file's extension, the text written when a run reports no error,
// and the second extension; from here on each CUT writes the run's errors beside its program.
class CBCVandorDEBCom : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    int ParseArgs() override
    {
        if (!NeedArgs(3))
            return kStatusSyntaxError;
        for (size_t i = 0; i < 3; ++i)
            if (args[i].empty())
                return SyntaxError(std::wstring(BatchLongName(commandIndex)) + L": text " + std::to_wstring(i + 1) +
                                   L" is empty");
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        batch_.flags |= kBatchFlagResultFile;
        guiBatchSetVandorDEBCom(args[0].c_str(), args[1].c_str(), args[2].c_str());
        return kResultDone;
    }
};

class CBCCutVolume : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int ParseArgs() override { return EngineMode(kModeGridMultiAxis) ? NotAvailable() : ParseOnOff(); }
    int Execute() override
    {
        if (status == kStatusReady) {
            displayStatus = kStatusRunning;
            batch_.flags = on ? batch_.flags | kBatchFlagCutVolume : batch_.flags & ~kBatchFlagCutVolume;
            if (guiBatchSetCutVolume(on) != 0)
                return Fail(kBatchCommandFailed, L"no tools to account the cut volume of");
            if (EngineMode(kModeGrid3Axis))
                SwitchCuttingLoad(on);
        }
        return FinishSwitch();
    }
};

// SHOWTOOLPATH [on|off [on|off]]: the tool-path display and its second flag; no echo.
class CBCShowToolPath : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        first_ = 1;
        second_ = -1;
    }
    int ParseArgs() override
    {
        if (args.empty())
            return CBCommand::ParseArgs();
        first_ = OnOff(args[0]);
        if (first_ < 0)
            return SyntaxError(L"on or off expected: " + args[0]);
        if (args.size() > 1)
            second_ = OnOff(args[1]); // any other second word leaves the flag
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        Host().SetShowToolPath(first_, second_);
        return kResultDone;
    }

private:
    static int OnOff(const std::wstring& word) { return WordIs(word, L"on") ? 1 : WordIs(word, L"off") ? 0 : kShellFailed; }

    int first_ = 1;
    int second_ = -1;
};

} // namespace

std::unique_ptr<CBCommand> BatchCreateRunCommand(int index, int line, const Words& words, BatchState& batch)
{
    switch (index) {
    case kCmdCut: return BatchMake<CBCCut>(index, line, words, batch);
    case kCmdWaitSec: return BatchMake<CBCWaitSec>(index, line, words, batch);
    case kCmdPrompt: return BatchMake<CBCPrompt>(index, line, words, batch);
    case kCmdSafeMonitor: return BatchMake<CBCSafeMonitor>(index, line, words, batch);
    case kCmdCollisionCheck: return BatchMake<CBCSwitch>(index, line, words, batch, applyCollisionCheck);
    case kCmdCollisionCheckJig: return BatchMake<CBCSwitch>(index, line, words, batch, applyJigCollision, kModeGrid3Axis);
    case kCmdCollisionCheckVm: return BatchMake<CBCSwitch>(index, line, words, batch, applyVmCollision, kModeGrid3Axis, 0,
                                                                 refuseWithoutMachineModel);
    case kCmdCutComp: return BatchMake<CBCSwitch>(index, line, words, batch, applyCutComp);
    case kCmdUncutWork: return BatchMake<CBCSwitch>(index, line, words, batch, applyUncutWork, kModeMaskTileStock);
    case kCmdShowTool: return BatchMake<CBCSwitch>(index, line, words, batch, applyShowTool);
    case kCmdShowHolder: return BatchMake<CBCSwitch>(index, line, words, batch, applyShowHolder);
    case kCmdShowSolid: return BatchMake<CBCSwitch>(index, line, words, batch, applyShowSolid);
    case kCmdShowWire: return BatchMake<CBCSwitch>(index, line, words, batch, applyShowWire);
    case kCmdShowVm: return BatchMake<CBCSwitch>(index, line, words, batch, applyShowVm);
    case kCmdCutVolume: return BatchMake<CBCCutVolume>(index, line, words, batch);
    case kCmdVandorDEBCom: return BatchMake<CBCVandorDEBCom>(index, line, words, batch);
    case kCmdShowToolPath: return BatchMake<CBCShowToolPath>(index, line, words, batch);
    default: return nullptr;
    }
}

} // namespace TXBATCH
