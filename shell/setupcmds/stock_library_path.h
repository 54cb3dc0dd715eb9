// Where the set-up's stock library lies for the current machine definition, as the
// settings place it ("WrkJigLIBMch", "WrkJigLIBPath" of "Common").
#pragma once
#include <string>

class CTxshellApp;

std::wstring TxStockLibraryPath(const CTxshellApp& app);
