// The per-channel record of the program store and the program-name map.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "nc_data.h"

struct PrgNameEntry {
    long file = 0;
    int line = -1; // -1: the header is not at a line start
};

struct PrgNameMap {
    std::unordered_map<std::wstring, PrgNameEntry> map;
    std::vector<std::wstring> order; // the map's own order: first insertion
};

struct CNcDataChannel {
    std::vector<std::unique_ptr<CNcData>> programs;
    std::unique_ptr<CNcDataMarkerExec> exec;
    std::unique_ptr<CNcDataMarkerExec> execPrev;
    std::unique_ptr<CNcDataMarker> startPrg;
    std::vector<std::unique_ptr<CNcDataMarker>> bookmarks;
    int currentBookmark = -1;
    std::unique_ptr<PrgNameMap> names;
    int dryrunRequest = 1;
    std::vector<std::wstring> prgNameChars{L"O"};
    int prgNamesNumeric = 1;
    std::wstring seqNameChar = L"N";
    int seqNamesNumeric = 1;
};
