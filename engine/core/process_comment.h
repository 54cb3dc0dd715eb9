// The machining report names its processes: a program stop asks for the comments of the
// line after it, which the block scanner keeps as the next process's comment.
#pragma once
#include <cstdint>
#include <string>

struct ProcessCommentRead {
    int32_t request = 0;
    int64_t lineStart = -1; // where the line after the stop begins
    std::wstring text;      // the last comment kept, without its comment characters
    uint32_t serial = 0;    // grows with every comment kept
};

inline ProcessCommentRead& ncProcessCommentRead()
{
    static ProcessCommentRead read;
    return read;
}

// A process comment keeps this many characters.
constexpr size_t kProcessCommentChars = 63;
