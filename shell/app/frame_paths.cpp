// The paths the main frame and its command groups work out: a file name given the
// extension of its kind or of a file dialog's filter, and a file the loaded project names.
#include "app/main_frame.h"
#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "tx_file_path.h"
#include "tx_format.h"

std::wstring txPathWithExtension(const std::wstring& path, const std::wstring& extension, bool append)
{
    CTxFilePath file;
    file.SetPath(path.c_str());
    const std::wstring current = file.GetExtension(); // with its dot
    if (!current.empty() && TxCompareNoCase(current.substr(1), extension) == 0)
        return path;
    if (append || current.empty())
        return path + L"." + extension;
    std::wstring replaced;
    file.ReplaceExtension(&replaced, extension.c_str());
    return replaced;
}

std::wstring txSlotExtension(int slot)
{
    std::wstring extension;
    ExtractSubString(&extension, TxshellString(TxFilterStringId(slot)).c_str(), 0, L'\n');
    return extension;
}

std::wstring txProjectLoadFile(long kind, long index, const std::wstring& projectFolder)
{
    wchar_t path[kGuiPathChars] = {};
    if (guiGetPrjLoadFile(kind, index, path, projectFolder.c_str()) < 0)
        return {};
    path[kGuiPathChars - 1] = 0;
    return path;
}
