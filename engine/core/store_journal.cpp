// The journal of a block's variable stores: each store keeps the old value's bytes, and an
// error block takes them back newest first, so a refused block leaves every variable as it was.
#include "core/store_journal.h"

#include <cstring>
#include <vector>

#include "core/message_list.h"

namespace {

struct StoreRecord {
    StoreRestore restore;
    void* target;
    int64_t key;
    size_t offset; // of the old value in the journal's bytes, which end where the next one's begin
};

// Records and old values live in two arrays whose room is kept from block to block, so
// that a block's stores cost no allocation once the first blocks have run.
struct StoreJournal {
    std::vector<StoreRecord> records;
    std::vector<unsigned char> bytes;
    int depth = 0;
    bool undoing = false;
    int64_t nestedErrors = 0; // the errors of scopes that have ended inside the open ones
};

constinit StoreJournal g_journal;

StoreJournal& journal() { return g_journal; }

} // namespace

StoreJournalScope::StoreJournalScope()
    : mark_(journal().records.size()), errorsAtStart_(msgErrorsReported()), nestedErrorsAtStart_(journal().nestedErrors)
{
    ++journal().depth;
}

StoreJournalScope::~StoreJournalScope()
{
    StoreJournal& j = journal();
    // the enclosing block does not answer for the errors of this one
    const int64_t own = msgErrorsReported() - errorsAtStart_;
    j.nestedErrors = nestedErrorsAtStart_ + (own > 0 ? own : 0);
    if (--j.depth == 0) {
        j.records.clear();
        j.bytes.clear();
        j.nestedErrors = 0;
    }
}

bool StoreJournalScope::ErrorReported() const
{
    const int64_t nested = journal().nestedErrors - nestedErrorsAtStart_;
    return msgErrorsReported() - errorsAtStart_ > nested;
}

void StoreJournalScope::Undo()
{
    StoreJournal& j = journal();
    j.undoing = true;
    while (j.records.size() > mark_) {
        const StoreRecord r = j.records.back();
        r.restore(r.target, r.key, j.bytes.data() + r.offset);
        j.records.pop_back();
        j.bytes.resize(r.offset);
    }
    j.undoing = false;
}

bool ncStoresJournaled()
{
    const StoreJournal& j = journal();
    return j.depth > 0 && !j.undoing;
}

void ncNoteStore(StoreRestore restore, void* target, int64_t key, const void* old, size_t size)
{
    StoreJournal& j = journal();
    if (j.depth == 0 || j.undoing)
        return;
    const size_t offset = j.bytes.size();
    j.bytes.resize(offset + size);
    std::memcpy(j.bytes.data() + offset, old, size);
    j.records.push_back({restore, target, key, offset});
}
