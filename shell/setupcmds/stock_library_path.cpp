// The stock library's path from the machine definition's name and the settings file.
#include "setupcmds/stock_library_path.h"

#include <cwchar>

#include "settings/env_file.h"
#include "app/txshell_app.h"
#include "foundation/tx_gui_xml.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "workdlg/wrkjig_lib.h"

std::wstring TxStockLibraryPath(const CTxshellApp& app)
{
    tagGUIPackParams block{};
    const GuiRegisteredPath path{block};
    path.kind() = 2; // the machine definition
    guiGetPathName(&block);
    CEnvFile env;
    CTxGuiXML settings;
    settings.Load(env.Path().c_str());
    const bool byMachine = settings.GetInt(L"Common", L"WrkJigLIBMch", 1) != 0;
    return TxWrkJigLibPath(std::wstring(path.path(), wcsnlen(path.path(), kGuiPathChars)), byMachine,
                           settings.GetString(L"Common", L"WrkJigLIBPath", L""), app.m_szUserDataDir);
}
