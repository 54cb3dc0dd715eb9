// Searches of the interpreter's program text that do not run it: the next program header
// and the block that holds a jump target (a sequence number or name). Positions are
// indices into the program text; -1 stands for none.
#pragma once
#include <cstdint>

constexpr long kMsgCommentOpenAtEnd = -2034;

// Reports a comment still open at the end of the block that starts at the position, with the
// block as detail and the block's place in the message record for the GUI.
void ncReportOpenComment(int64_t blockStart);
// 1 when only blanks stand between the position and the start of its block.
int ncAtBlockStart(int64_t position);
// The next block from the position on that starts a program, or -1 (also after a comment
// left open at a block's end, which is reported).
int64_t prgNextProgramHeader(int64_t position);

struct AddressTarget {
    wchar_t letter = L'N';
    double value = 0.0;           // sequence numbers
    const wchar_t* name = nullptr; // sequence names (used when not null)
    bool blockStartOnly = false;   // the word opens its block (a skip mark may stand before it)
};

// The target word between start and end (forward) or from start down to begin (backward),
// or -1; programBoundary is set when the search stopped at another program's header.
int64_t ncFindAddressWord(const AddressTarget& target, int64_t start, int64_t end, int* programBoundary);
int64_t ncFindAddressWordBackward(const AddressTarget& target, int64_t begin, int64_t start, int* programBoundary);
// The last place at or before the position where a forward search for the letter would stop
// at another program: kNoIndex when there is none, kLetterIsProgramAddress when the letter is
// itself a program address.
constexpr int64_t kLetterIsProgramAddress = -2;
int64_t ncProgramBoundaryBefore(wchar_t letter, int64_t position);
