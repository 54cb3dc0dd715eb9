// The macro-variable stores a block makes while its words are scanned, kept until the
// scan ends, so that a block refused with an error assigns nothing: its stores are taken
// back and the later blocks see the variables as they were before it.
#pragma once
#include <cstddef>
#include <functional>

// While one lives, the stores noted are kept; the outermost one forgets them at its end.
// A block scanned inside another (a call made by a statement) nests its own.
class StoreJournalScope {
public:
    StoreJournalScope();
    ~StoreJournalScope();
    StoreJournalScope(const StoreJournalScope&) = delete;
    StoreJournalScope& operator=(const StoreJournalScope&) = delete;
    // Takes back, newest first, every store noted since this scope began.
    void Undo();

private:
    size_t mark_;
};

// Notes how to take one store back; nothing is kept outside a scope or while undoing.
void ncNoteStore(std::function<void()> undo);
