// Generic block parser. The word dispatch over the NC keyword table is not built yet:
// every block is accepted unparsed and reported back as not built.
#include "block_parser.h"

long ncParseBlockWords(long, const wchar_t*) { return kNcParserNotBuilt; }
