#include "core/store_journal.h"

#include <vector>

namespace {

struct StoreJournal {
    std::vector<std::function<void()>> undos;
    int depth = 0;
    bool undoing = false;
};

StoreJournal& journal()
{
    static StoreJournal j;
    return j;
}

} // namespace

StoreJournalScope::StoreJournalScope() : mark_(journal().undos.size()) { ++journal().depth; }

StoreJournalScope::~StoreJournalScope()
{
    StoreJournal& j = journal();
    if (--j.depth == 0)
        j.undos.clear();
}

void StoreJournalScope::Undo()
{
    StoreJournal& j = journal();
    j.undoing = true;
    while (j.undos.size() > mark_) {
        const std::function<void()> undo = std::move(j.undos.back());
        j.undos.pop_back();
        undo();
    }
    j.undoing = false;
}

void ncNoteStore(std::function<void()> undo)
{
    StoreJournal& j = journal();
    if (j.depth > 0 && !j.undoing)
        j.undos.push_back(std::move(undo));
}
