// Feed, spindle-revolution and dwell settings the feed handlers read, and the feed-change
// record a canned cycle puts when it gives the feed back.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

struct FeedSettings {
    std::array<double, 10> f1DigitFeeds{}; // F0 to F9 feeds; 0 where the definition gives none
    double dwellUnit = 0.001;   // seconds per count of a dwell written without a point
    int16_t dwellTimeFixed = 0; // the dwell is a time also in feed per revolution
    double savedCycleFeed = -9999.9999;
    double lastSpindleSpeed = 0.0; // last S above 0, used when the modal speed is not
    // The feeds in force before the block's words ran: a thread block gives them back, as its
    // F word is the lead and no feed.
    double feedBeforeBlock = 0.0;
    double feedPerRevBeforeBlock = 0.0;
    // A feed a handler of the block worked out (ncSetFeedValue): the feed handler takes it in
    // place of the value the block's feed word wrote. Each block starts without one.
    std::optional<double> blockFeed;
};
FeedSettings& ncFeedSettings();

constexpr long kMsgNoSpindleSpeed = -7003;

// Takes the definition's feed address (the address its feed keyword binds; F without one)
// for the feed handler's calls that come without their address.
void ncTakeFeedAddress();
// The feed word handler's work on a feed word of the value and point as written, for a
// block whose words the word tables do not hold; address null: a feed passed on, taken
// without record or status.
struct AddressDefinition;
struct KeywordDefinition;
long ncTakeFeedWord(double written, bool hasPoint, AddressDefinition* address, KeywordDefinition* def);
// Sets the modal feed from a feed value a cycle or a thread works out, as a feed word of that
// value would: no record, no status. The block's feed word, if its handler runs after, gives
// the same feed: the word itself stays as written. Nothing in the search run before a run.
void ncSetFeedValue(double value);
void ncRecordFeedChange();
// The feed optimisation's writing out of the blocks it still queues, which EOR asks for; the
// engine's start-up hands it in (the optimisation sits above the handlers).
void ncSetOptimiserQueueFlush(void (*flush)());
double dwellRevolutionsToSeconds(double value);
// "%lf" cut to 7 characters, or seven '*' beyond 1e31.
void fmtValueField(wchar_t out[8], double value);
