// A batch run without a main frame: the engine called directly, and a small loop playing the
// frame's part of the batch protocol one posted message at a time.
#include "automation/engine_batch_host.h"

#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>

#include "automation/batch_commands.h"
#include "automation/tx_batch.h"
#include "gui_batch.h"
#include "gui_engine_views.h"
#include "gui_tools.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_modelcomp.h"
#include "gui_safemon.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "nc_data.h"
#include "plat_text.h"
#include "foundation/shell_status.h"

namespace TXBATCH {
namespace {

// Where the engine's message list says a batch error comes from.
constexpr long kBatchMessageFunction = 108;
constexpr long kBatchMessageFlags = 1;
// The engine's simulation settings: the frame's option word.
constexpr long kSimSettings = 1;
// Tool-file loads that loaded the file and reported what they found.
constexpr int kToolsLoadedWithFindings = -1;
constexpr int kToolsLoadedWithoutHolders = -1154;

// Where the engine's messages of a batch are said to come from on stderr. The engine
// reports from its workers too, hence the atomic line.
struct MessageEchoSource {
    std::wstring batchFile;
    std::atomic<int> line{0};
};

MessageEchoSource& echoSource()
{
    static MessageEchoSource source;
    return source;
}

const wchar_t* kindWord(int32_t kind)
{
    switch (kind) {
    case kMsgError: return L"error ";
    case kMsgWarning: return L"warning ";
    default: return L"information "; // a stop of the run the engine echoes as well
    }
}

void echoMessageToStderr(int32_t kind, long code, const wchar_t* text, const wchar_t* detail, const wchar_t* program,
                         long line)
{
    const MessageEchoSource& source = echoSource();
    const bool inProgram = program && *program && line > 0;
    const long at = inProgram ? line : source.line.load();
    std::wstring out = (inProgram ? std::wstring(program) : source.batchFile) +
                       (at > 0 ? L":" + std::to_wstring(at) : std::wstring()) + L": " +
                       kindWord(kind) + std::to_wstring(code) + L": " + text;
    // some details come in their own parentheses already, such as a cycle's refused word "(E)"
    const std::wstring said = detail ? detail : L"";
    if (!said.empty())
        out += said.front() == L'(' && said.back() == L')' ? L" " + said : L" (" + said + L")";
    std::fprintf(stderr, "%s\n", platToUtf8(out).c_str());
}

} // namespace

void EngineBatchHost::EchoMessagesToStderr(const std::wstring& batchFile)
{
    echoSource().batchFile = batchFile;
    echoingMessages_ = true;
    guiSetMessageEcho(echoMessageToStderr);
}

void EngineBatchHost::CommandStarted(int line) { echoSource().line = line; }

void EngineBatchHost::Post(unsigned message, intptr_t lParam)
{
    queue_.emplace_back(message, lParam);
    posted_.emplace_back(message, lParam);
}

void EngineBatchHost::Echo(const std::wstring& text)
{
    output_.push_back(text);
    if (toStderr)
        std::fprintf(stderr, "%s\n", platToUtf8(text).c_str());
}

void EngineBatchHost::ReportError(long number, const std::wstring& detail)
{
    // into the engine's message list as well, worded by the engine from its number
    guiBatchSetDetailString(detail.c_str());
    guiSetMessage(number, 0, kBatchMessageFunction, 0, kBatchMessageFlags, nullptr);
    const std::wstring line = L"error " + std::to_wstring(number) + (detail.empty() ? L"" : L": " + detail);
    if (echoingMessages_)
        output_.push_back(line); // the engine's echo has put it on stderr in words
    else
        Echo(line);
}

long EngineBatchHost::OpenMachineFile(const std::wstring& path) { return guiFileOpenMch(path.c_str()); }

long EngineBatchHost::LoadToolFile(long unit, const std::wstring& path)
{
    // -1: loaded, but a check of its tools found something (reported); -1154: loaded, with
    // holders missing (reported); any other failure kept the tools the unit had
    const int result = guiLoadTolFile(unit, path.c_str(), 0, 0);
    return result < 0 && result != kToolsLoadedWithFindings && result != kToolsLoadedWithoutHolders ? kShellFailed : 0;
}

// With names wanted the program goes into the program store too, as the window's program
// pane puts it there: a CUT's start program is looked up in the store.
long EngineBatchHost::OpenNcFile(long channel, const std::wstring& path, bool withNames)
{
    if (guiFileOpenNc(channel, 0, path.c_str()) < 0)
        return kShellFailed;
    if (!withNames)
        return 0;
    CNcDataManager& store = CNcDataManager::GetInstance();
    if (store.GetFileCount(channel, 1) == 0 && store.InsertData(channel, 0) != 0)
        return kShellFailed;
    // quiet: the engine's open has reported what is wrong with the program already
    return store.Load(channel, 0, path.c_str(), 0, 1) == 0 ? 0 : kShellFailed;
}

// The model replaces the loaded one and checks for collisions from now on (the switch may
// be turned off again); every work unit's works, jigs and chucks then hang on it, as after
// a load from the frame.
long EngineBatchHost::LoadVmFile(const std::wstring& path)
{
    const long version = guiCheckMsfFileVer(path.c_str());
    if (version < 0) {
        UnloadVm(); // as a failed load leaves none loaded
        return kShellFailed;
    }
    // an older file binds its components to the machine definition's axes by name: the
    // definition's axis table is the load's for its run, as in the frame's load
    const bool olderFormat = version >= 1;
    if (olderFormat)
        guiInitCompatiVmLoad();
    vmLoaded_ = guiVmLoad(path.c_str()) >= 0; // a failed load leaves none loaded
    if (olderFormat)
        guiTermCompatiVmLoad(nullptr, 0);
    if (!vmLoaded_)
        return kShellFailed;
    // the model check finds what the load let through (a component whose shape could not be
    // built stays in the model without faces and would never collide)
    guiVmErrCheck();
    ReportVmLoadFindings(path);
    UpdateSimOptions(kSimMachineCollision, kSimMachineCollision);
    for (long unit = 0; unit < guiGetWUDCnt(); ++unit)
        guiVmAttachWJ(unit);
    return 0;
}

// The window lists what the load and the model check found (lines ignored, values missing,
// components without a shape) in its check dialog; a batch has no dialog, so each finding
// goes to the log and the echo in words, naming the machine file and the line or the
// component it is about.
void EngineBatchHost::ReportVmLoadFindings(const std::wstring& path)
{
    constexpr std::wstring_view kSubjectLead = L" ==> ";
    for (long n = 0; n < guiGetVmErrListCount(0); ++n) {
        const tagGUIVmErrCheckMess* finding = guiGetVmErrList(n);
        if (!finding)
            continue;
        std::wstring_view subject = finding->detail;
        if (subject.starts_with(kSubjectLead))
            subject.remove_prefix(kSubjectLead.size());
        while (subject.starts_with(L' '))
            subject.remove_prefix(1); // the file line's indent
        const std::wstring detail = path + L": " + std::wstring(subject);
        guiSetMessage(finding->code, 0, kBatchMessageFunction, 0, kBatchMessageFlags, detail.c_str());
    }
}

void EngineBatchHost::UnloadVm()
{
    guiVmUnload();
    vmLoaded_ = false;
    frameCalls_.push_back(L"unload machine model");
}

uint32_t EngineBatchHost::SimOptions()
{
    tagGUIPackParams params{};
    const GuiSimSwitches sw{params};
    guiGetSimSetting(kSimSettings, &params);
    return static_cast<uint32_t>(sw.bits());
}

void EngineBatchHost::UpdateSimOptions(uint32_t bits, uint32_t mask)
{
    tagGUIPackParams params{};
    const GuiSimSwitches sw{params};
    sw.bits() = static_cast<int32_t>(bits & mask);
    sw.mask() = static_cast<int32_t>(mask);
    guiSetSimSetting(kSimSettings, &params, false);
}

void EngineBatchHost::UpdateShowElements(uint32_t bits, uint32_t mask)
{
    showElements_ = (showElements_ & ~mask) | (bits & mask);
}

void EngineBatchHost::RedrawViews() { frameCalls_.push_back(L"redraw"); }

void EngineBatchHost::SetShowToolPath(int on, int second)
{
    frameCalls_.push_back(L"tool path " + std::to_wstring(on) + L" " + std::to_wstring(second));
}

void EngineBatchHost::SendFrameCommand(unsigned id) { frameCalls_.push_back(L"command " + std::to_wstring(id)); }

void EngineBatchHost::SendFrameMessage(unsigned message, intptr_t lParam)
{
    frameCalls_.push_back(L"message " + std::to_wstring(message) + L" " + std::to_wstring(lParam));
    // Without a frame the batch mounts the tool it colours itself, as the frame's handler does.
    if (message == kFrameColourTool && lParam > 0)
        guiSetManualTool(0, static_cast<long>(lParam), 0);
}

bool EngineBatchHost::StartModelCompJob()
{
    long result = 0;
    std::thread([&result] { result = guiDoModelComp(); }).join();
    guiTermModelComp();
    frameCalls_.push_back(L"model comparison " + std::to_wstring(result));
    Post(kPostBatchNext, 0);
    return true;
}

bool EngineBatchHost::StartThickJob(double thickness, const std::wstring& path)
{
    long result = 0;
    std::thread([thickness, &path, &result] {
        guiSetThickSetting(thickness);
        result = guiDoThick(path.c_str());
    }).join();
    frameCalls_.push_back(L"thickness " + TxFormatString(L"%.4f", thickness) + L" " + std::to_wstring(result) + L" " +
                          path);
    Post(kPostBatchNext, 0);
    return true;
}

void EngineBatchHost::StartWaitCountdown(long seconds)
{
    frameCalls_.push_back(L"wait " + std::to_wstring(seconds));
    Post(kPostBatchNext, 0);
}

void EngineBatchHost::SetSafeMonitorLink(int mode, long value)
{
    frameCalls_.push_back(L"safety monitor " + std::to_wstring(mode) + L" " + std::to_wstring(value));
    if (mode == 0)
        guiSafeMon_UnLink();
    else if (guiSafeMon_Record(mode, static_cast<unsigned long>(value)) != 0)
        ReportError(kBatchNotAvailable, L"the safe monitor cannot watch this run: it needs a grid stock and a project");
}

int32_t EngineBatchHost::EngineModeFlags() { return guiBatchGetModeFlags(); }

bool EngineBatchHost::Take(std::pair<unsigned, intptr_t>* message)
{
    if (queue_.empty())
        return false;
    *message = queue_.front();
    queue_.pop_front();
    return true;
}

int RunBatchFile(const std::wstring& path, EngineBatchHost& host)
{
    CTxBatch batch(host);
    batch.SetBatchFile(path, path);
    guiSetBatchPathName(path.c_str());
    if (!batch.ReadBatchFile() || !batch.ParseCommands())
        return kBatchUnparsable;
    host.Post(kPostBatchNext, 0);
    std::pair<unsigned, intptr_t> message;
    while (host.Take(&message)) {
        switch (message.first) {
        case kPostBatchNext: batch.RunNext(); break;
        case kPostBatchResetSim:
            treset_sw(0);
            host.Post(kPostBatchAfterReset, 0);
            break;
        case kPostBatchAfterReset:
            if (batch.GetState() == kResultCut) {
                batch.GetCurrent()->BeforeRun();
                host.Post(kPostBatchRunSim, 0);
            } else {
                host.Post(kPostBatchNext, 0);
            }
            break;
        case kPostBatchRunSim:
            contexec();
            host.Post(kPostBatchAfterRun, 0);
            break;
        case kPostBatchAfterRun:
            batch.GetCurrent()->AfterRun();
            host.Post(kPostBatchNext, 0);
            break;
        case kPostBatchStartAsync: {
            // the asynchronous step posts the next line itself when it is done; here it
            // runs at once, and one that posts nothing must not end the batch early
            const size_t posted = host.Posted().size();
            batch.GetCurrent()->StartAsync();
            if (host.Posted().size() == posted)
                host.Post(kPostBatchNext, 0);
            break;
        }
        case kPostClose: BatchRemoveTempFiles(batch.State(), host.RunNumber()); return kBatchCompleted;
        default: break; // the message-list refresh has no pane to refresh here
        }
    }
    BatchRemoveTempFiles(batch.State(), host.RunNumber());
    return kBatchCompleted;
}

} // namespace TXBATCH
