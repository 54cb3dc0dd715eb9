// What the tool library's pages and the library browser share about their entry lists: the
// kind filter, the search by kind, name and D and L ranges, and the sort by a click on a
// column's title. The lists are the engine's views of a library of type 1 (tools), 2
// (holders) or 3 (attachments).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui_tools.h"
#include "form_dialog.h"

// Texts both lists show.
constexpr UINT kTextLibAllKinds = 31300, kTextLibOpenFile = 31301, kTextLibTo = 31303, kTextLibD = 31304,
               kTextLibL = 31305, kTextLibSearch = 2425;

// The caption of a kind as its button and the kind filter show it.
UINT TxLibKindCaptionId(int32_t kind);
// The kinds a kind filter offers after "All kinds", in the order of the kind buttons: of the
// library type, subset 1 the milling side, 0 the turning side, -1 both.
std::vector<int32_t> TxLibFilterKinds(long type, int subset);

// The sizes column of an entry: a milling tool's D, L and E, a holder's D and L, an insert's
// hand and shape (named from the lists of hand and shape names); empty for anything else.
std::wstring TxLibSizesText(const tagToolViewItem& item, const std::vector<std::wstring>& handNames,
                            const std::vector<std::wstring>& codeNames);

// The search controls of one list on its form, and the sort of its view.
class TxLibListSearch {
public:
    struct Ids {
        UINT kind, name, lowD, highD, lowL, highL;
    };
    TxLibListSearch(long type, const Ids& ids) : m_type(type), m_ids(ids) {}

    // "All kinds" and the kinds into the kind filter, the first one chosen.
    void FillKinds(CTxFormDialog& form, const std::vector<int32_t>& kinds);
    // The kind chosen in the filter; -1 for all kinds.
    int32_t ChosenKind(CTxFormDialog& form) const;
    // The ranges count for holders, and for tools of every kind or of a milling kind.
    bool SizesSearched(CTxFormDialog& form) const;
    // The engine's search record of what the controls hold, on top of the flags given.
    tagToolViewSearch Record(CTxFormDialog& form, uint32_t flags) const;
    // A click on a column's title: the kind and the name columns sort the shown entries, each
    // click turning the column's direction (the first ascending). The sorted view; null when
    // the column sorts nothing.
    tagToolView* SortByColumn(int column);

private:
    long m_type;
    Ids m_ids;
    std::vector<int32_t> m_filterData; // the kind filter's entries' kinds, -1 for all
    std::array<bool, 2> m_ascending{};
};
