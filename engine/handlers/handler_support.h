// Small services every keyword handler uses: the run kind tests (core/run_state.h),
// reporting a message with the current block as its detail, the block's words, the
// keyword options and the status texts kept for the words a program repeats.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/nc_word_defs.h"
#include "core/run_state.h"
#include "ncdata/block_words.h"

int32_t ncDefinitionSerial();
bool ncTurningMachine();
int32_t ncControllerTypeId();

// Text of the block being run (at most 511 characters), empty without a program.
std::wstring ncCurrentBlockText();
// Reports number with the current block text as detail at the location F + I * 2^24; a tail
// after the block text names what in the block the message is about.
void ncReportBlockMessage(long number, long function, long site = 0, const std::wstring& tail = {});

// The block's word of address c, read-only, or null for a character outside " " to "Z".
// A handler and the helpers it passes its words to read them from that parameter
// (words.word(c)); this is for code that has no words parameter yet.
const BlockWord* ncWord(wchar_t c);
// The same word to change. Only the handlers that still rewrite their block's words (a word
// converted for the handler after them, a piece fed to the handler they call) take it; a
// word taken out of the block is spent (ncdata/word_spending.h), a move goes out as move
// words or records.
BlockWord* ncRewriteWord(wchar_t c);
// True when the live word of c is present (words.present(c) where the words are a parameter).
bool ncWordPresent(wchar_t c);
// The value of a present word, scaled by the least increment when written without a point.
double ncScaledValue(const BlockWord& word);
// The block's value of an axis word (scaled as ncScaledValue), doubled for a word in diameter
// mode; 0 when the block has no such word.
double ncGetAxisWordValue(wchar_t letter);

// The keyword as the program writes it: the address letter and the code the definition
// binds, or the block's value of the word for a definition that takes any value (G41, M03).
std::wstring ncKeywordAsWritten(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def);

// A move cancels the modal canned cycle: the cycle group forgets its function.
void ncCancelModalCycle();
// A move block under a modal canned cycle: on TOSNUC_M a cycle other than the cancel keeps
// its function and performs the move (true: the move handler ends and leaves the block's
// move to the cycle, the motion code kept in pendingCycleMotion); elsewhere the move
// cancels the cycle (false).
bool ncCycleTakesMove(int32_t motionCode);

// The code value of def when it names an exact code, else fallback.
double ncDefCodeValue(const KeywordDefinition* def, double fallback);
// Option n (0-based) of def, empty when def is null.
const wchar_t* ncDefOption(const KeywordDefinition* def, int n);
// True when option n of def starts with prefix, ignoring case.
bool ncDefOptionStarts(const KeywordDefinition* def, int n, const wchar_t* prefix);
bool ncDefOptionIs(const KeywordDefinition* def, int n, const wchar_t* text);
// True when def has an option. Most definitions have none, and a handler that runs for every
// block skips its lookups of named options on them.
bool ncDefHasOptions(const KeywordDefinition* def);

// The move-mode status item shows the motion keyword as its word: the address letter ('G'
// without one) and the keyword's code, fallbackCode when it has none; in the controller's
// notation unless plain is set.
void ncShowMotionWord(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, long fallbackCode,
                      bool plain = false);
// While held (the reset's search run, the continuous run), ncShowMotionWord keeps its word
// unwritten until the item is read, ncSettleMotionWord is called or the hold ends. With
// markEachWord the item is marked changed by the words as written words mark it: for a
// holder that hands the lock over without settling.
void ncHoldMotionWords(bool hold, bool markEachWord = false);
// Writes the motion word left unwritten, if any.
void ncSettleMotionWord();
// The move-mode item shows text (a word no code table formats).
void ncShowMoveModeText(std::wstring text);
// The distance mode put in force and its word: the item shows the incremental text while
// incremental programming is in force, the absolute text (shared with the motion word) else.
void ncShowDistanceModeText(bool incremental, std::wstring text);

// The texts of the last few keys a status word was formatted for. A program repeats a few
// motion codes and feeds block after block, and looking one up costs less than formatting
// it again. The text must depend on the key alone.
template <class Key, int Count = 4>
class RecentTexts {
public:
    template <class Format>
    const std::wstring& Get(const Key& key, Format format)
    {
        for (int i = 0; i < m_used; ++i)
            if (m_keys[i] == key)
                return m_texts[i];
        const int slot = m_next;
        m_next = (m_next + 1) % Count;
        m_used = std::max(m_used, slot + 1);
        m_keys[slot] = key;
        m_texts[slot] = format();
        return m_texts[slot];
    }

private:
    std::array<Key, Count> m_keys{};
    std::array<std::wstring, Count> m_texts;
    int m_used = 0;
    int m_next = 0;
};
