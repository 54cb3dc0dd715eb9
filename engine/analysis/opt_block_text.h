// The feed word of an optimised program's line: the line the block scanner wrote for a
// block, with the feed the optimisation chose.
#pragma once
#include <string>

// The line with its F word given the value (appended when it has none); a comment's text
// and a bracketed expression are one piece each, so an F inside them is not the feed.
std::wstring optReplaceFeed(const std::wstring& line, const std::wstring& feedText);
