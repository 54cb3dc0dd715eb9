// The index-head file: channel 0's attachment list loaded from and saved to its file, and
// the library of index heads the machine definition names. Loading takes the mounted
// station off first, since it may carry an attachment of the list it replaces.
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "gui_attach.h"
#include "gui_tools.h"
#include "mchdef/mch_definition.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_attach.h"

namespace {

constexpr long kIndexHeadChannel = 0;
constexpr long kAttachFileFunction = 397;

void report(long code, long site, const wchar_t* path)
{
    ncSetErrorText(path);
    msgReport(code, 0, msgLocation(kAttachFileFunction, site), kMsgNoBlockPosition);
}

} // namespace

int guiLoadIdxFile(const wchar_t* path)
{
    CEngineLockGuard guard;
    if (!path || !path[0])
        return static_cast<int>(kTxlErrArgument);
    ChannelToolRecord& record = toolChannelRecord(kIndexHeadChannel);
    guiDeleteAllAttachlist(kIndexHeadChannel);
    const long status = txlLoadAttachList(&record.attachList, path);
    if (record.attachList)
        txlSortAttachList(&record.attachList);
    toolLinkAttachments(kIndexHeadChannel);
    if (status < 0)
        report(status, 1, path);
    return static_cast<int>(status);
}

int guiSaveIdxFile(const wchar_t* path)
{
    CEngineLockGuard guard;
    if (!path || !path[0])
        return static_cast<int>(kTxlErrArgument);
    const long status = txlSaveAttachList(&toolChannelRecord(kIndexHeadChannel).attachList, path);
    if (status < 0)
        report(status, 2, path);
    return static_cast<int>(status);
}

std::wstring guiGetIdxheadLibName()
{
    CEngineLockGuard guard;
    return mchDef().machine.indexHeadLibraries[0]; // the definition names tool station 0's
}
