// The index-head file: channel 0's attachment list loaded from and saved to its file, and
// the library of index heads the machine definition names. Loading takes the mounted
// station off first, since it may carry an attachment of the list it replaces.
#include <string>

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

void report(long code, long site, const std::wstring& detail)
{
    ncSetErrorText(detail.c_str());
    msgReport(code, 0, msgLocation(kAttachFileFunction, site), kMsgNoBlockPosition);
}

// The file with the line that went wrong, and the word of it that no kind of head has.
std::wstring faultDetail(const wchar_t* path, const tagAttachLoadFault& fault)
{
    std::wstring detail = path;
    if (fault.line > 0)
        detail += L", line " + std::to_wstring(fault.line);
    if (fault.keyword[0])
        detail += L": \"" + std::wstring(fault.keyword) + L"\" is not a kind of index head";
    return detail;
}

} // namespace

int guiLoadIdxFile(const wchar_t* path)
{
    CEngineLockGuard guard;
    if (!path || !path[0])
        return static_cast<int>(kTxlErrArgument);
    ChannelToolRecord& record = toolChannelRecord(kIndexHeadChannel);
    guiDeleteAllAttachlist(kIndexHeadChannel);
    tagAttachLoadFault fault;
    const long status = txlLoadAttachList(&record.attachList, path, &fault);
    if (record.attachList)
        txlSortAttachList(&record.attachList);
    toolLinkAttachments(kIndexHeadChannel);
    if (status < 0)
        report(status, 1, faultDetail(path, fault));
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
