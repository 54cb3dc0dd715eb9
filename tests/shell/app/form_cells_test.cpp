// Two controls in one cell of a form's grid lie on top of each other in the window, and the
// one below can be neither seen nor typed into. Controls without a label may share a cell
// when the dialog shows one at a time; a control with a label also takes the cell left of
// its field, which is easily forgotten when a button is put beside it. This program is built
// from every shell source, so every form the program enters is checked here.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_strings.h"
#include "form_dialog.h"
#include "ncpanes/nc_strings.h"
#include "ncpanes/tarvex.h"

namespace {

// One cell of a grid: the form's own (tab null) or a page of one of its tab controls.
using Cell = std::tuple<const TxFormEntry*, int, int, int>; // tab, page, row, column

struct Taken {
    size_t entry;
    bool labelled;
    bool field; // the cell holds the control itself, not its label
};

// A spin without a label standing on an edit's field is the edit's arrows: the window draws
// the spin box over the field and the dialog keeps both at the same number.
bool spinOnField(const TxFormEntry& a, const Taken& at, const TxFormEntry& b)
{
    return a.kind == TxFormKind::Spin && !TxFormHasLabel(a) && b.kind == TxFormKind::Edit && at.field;
}

// "A and B share row r, column c" for each cell where a control with a label meets another.
std::vector<std::string> clashesOf(const std::vector<TxFormEntry>& entries)
{
    std::vector<std::string> clashes;
    std::map<Cell, Taken> cells;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TxFormEntry& entry = entries[i];
        if (entry.kind == TxFormKind::GroupBox)
            continue;
        const TxFormEntry* tab = TxFormTabOf(entries, entry);
        const int page = tab ? entry.page : -1;
        const bool labelled = TxFormHasLabel(entry);
        const int first = entry.column + (labelled ? 1 : 0);
        const auto take = [&](int row, int column, bool field) {
            const Taken mine{i, labelled, field};
            const auto [at, fresh] = cells.emplace(Cell{tab, page, row, column}, mine);
            if (fresh || !(labelled || at->second.labelled))
                return;
            const TxFormEntry& other = entries[at->second.entry];
            if (spinOnField(entry, at->second, other) || spinOnField(other, mine, entry))
                return;
            std::ostringstream text;
            text << other.id << " and " << entry.id << " share row " << row << ", column " << column;
            clashes.push_back(text.str());
        };
        if (labelled)
            take(entry.row, entry.column, false);
        for (int row = entry.row; row < entry.row + entry.rowSpan; ++row)
            for (int column = first; column < first + entry.columnSpan; ++column)
                take(row, column, true);
    }
    return clashes;
}

TEST(FormCells, TheCheckFindsAFieldUnderItsNeighbour)
{
    using K = TxFormKind;
    const TxFormEntry file{1, K::Edit, L"File", 0, 0};
    const TxFormEntry bare{1, K::Edit, L"", 0, 0};
    struct Case {
        const char* what;
        std::vector<TxFormEntry> entries;
        size_t clashes;
    };
    const Case cases[] = {
        {"a button where the labelled field goes", {file, {2, K::PushButton, L"Browse...", 0, 1}}, 1},
        {"a button beside the field", {file, {2, K::PushButton, L"Browse...", 0, 2}}, 0},
        {"a control on the label", {{2, K::CheckBox, L"On", 0, 0}, file}, 1},
        {"a wide field running under a button", {{1, K::Edit, L"File", 0, 0, 1, 2}, {2, K::PushButton, L"Insert", 0, 2}}, 1},
        {"a field without a label beside a button", {bare, {2, K::PushButton, L"Browse...", 0, 1}}, 0},
        {"two buttons shown in turn", {{1, K::PushButton, L"Save", 0, 0}, {2, K::PushButton, L"Save as new", 0, 0}}, 0},
        {"the arrows of a labelled field", {file, {2, K::Spin, L"", 0, 1}}, 0},
        {"arrows on a label", {{1, K::Edit, L"Gap", 0, 1}, {2, K::Spin, L"", 0, 1}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clashesOf(c.entries).size(), c.clashes) << c.what;
}

TEST(FormCells, NoFormPutsAControlOverAnother)
{
    // the tables entered on first use, so that every label has its text
    TxshellAddStrings();
    NcPaneAddStrings();
    CTarvex::AddStrings();
    std::ostringstream found;
    int forms = 0;
    for (UINT id = 0; id <= 0xFFFF; ++id) { // template ids are 16-bit resource numbers
        const TxFormLayout* layout = AfxFindFormLayout(id);
        if (!layout)
            continue;
        ++forms;
        for (const std::string& clash : clashesOf(TxFormEntriesOf(*layout)))
            found << "template " << id << ": " << clash << "\n";
    }
    EXPECT_GT(forms, 100) << "the program's forms were not entered";
    EXPECT_EQ(found.str(), "");
}

} // namespace
