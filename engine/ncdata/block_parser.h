// Generic block parser: the block-parse callback that the controller selection installs.
#pragma once

// Request of the run driver: parse and execute one block.
constexpr long kRequestParseBlock = 1211;
// Result while the word dispatch is not built.
constexpr long kNcParserNotBuilt = -9998;

long ncParseBlockWords(long request, const wchar_t* blockText);
