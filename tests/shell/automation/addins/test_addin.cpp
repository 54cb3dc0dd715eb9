// A tiny add-in for the tests: it serves NC and machine-definition loading and work saving, "converts" a
// file into two produced paths (with an empty one between), and runs a short save
// exchange. Every call is appended to the file named by TX_TEST_ADDIN_LOG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "automation/addin_interface.h"

namespace {

std::u16string g_outputs[3];
int g_next = 0;
const int32_t g_commands[] = {1, 5, 2, 0x51001, 0x51002, 0x51003, 0x51004, -1};
int g_command = 0;

void log(const std::string& line)
{
    if (const char* path = std::getenv("TX_TEST_ADDIN_LOG"))
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
}

std::string narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text < 128 ? *text : '?');
    return out;
}

void copy(const char* text, char16_t* buffer, int32_t size)
{
    int32_t i = 0;
    for (; text[i] && i + 1 < size; ++i)
        buffer[i] = static_cast<char16_t>(text[i]);
    buffer[i] = 0;
}

} // namespace

extern "C" {

// 0x800 is claimed but not described, so it gets no entry.
__attribute__((visibility("default"))) int32_t TXADDINGetType() { return 0x1 | 0x40 | 0x200 | 0x800; }

__attribute__((visibility("default"))) int32_t TXADDINGetDescription(int32_t kind, char16_t* buffer, int32_t size)
{
    if (kind == 0x1)
        copy("test NC converter", buffer, size);
    else if (kind == 0x40)
        copy("test MCH converter", buffer, size);
    else if (kind == 0x200)
        copy("test work saver", buffer, size);
    else
        return 0;
    return 1;
}

__attribute__((visibility("default"))) void TXADDINSetTarvexVersion(int32_t version)
{
    log("version " + std::to_string(version));
}

__attribute__((visibility("default"))) void TXADDINSetTarvexWatch(const char16_t* edition)
{
    log("edition " + narrow(edition));
}

__attribute__((visibility("default"))) int32_t TXADDINEnableTarvexWatch(int32_t word) { return word == 99 ? 0 : 1; }

// TX_TEST_ADDIN_COMPILER stands in for a library built against another ABI number.
__attribute__((visibility("default"))) int32_t TXADDINGetVisualCVersion()
{
    const char* other = std::getenv("TX_TEST_ADDIN_COMPILER");
    return other ? std::atoi(other) : 1; // the host's ABI number
}

__attribute__((visibility("default"))) int32_t TXADDINLoadFile(int32_t kind, const char16_t* path)
{
    log("load " + std::to_string(kind) + " " + narrow(path));
    const std::u16string input = path;
    g_outputs[0] = input + u".1";
    g_outputs[1] = u"";
    g_outputs[2] = input + u".2";
    g_next = 0;
    return 1;
}

__attribute__((visibility("default"))) const char16_t* TXADDINGetFilePath() { return g_outputs[g_next].c_str(); }

__attribute__((visibility("default"))) int32_t TXADDINLoadNextFile() { return ++g_next < 3 ? 1 : 0; }

__attribute__((visibility("default"))) int32_t TXADDINSaveFile(int32_t kind, const char16_t* path)
{
    log("save " + std::to_string(kind) + " " + narrow(path));
    g_command = 0;
    return 1;
}

__attribute__((visibility("default"))) int32_t TXADDINSaveCommand() { return g_commands[g_command++]; }

__attribute__((visibility("default"))) void TXADDINDoneCommand(int32_t code) { log("done " + std::to_string(code)); }

__attribute__((visibility("default"))) void TXADDINSetPos(int32_t request, int32_t index, TxAddInPos p)
{
    log("pos " + std::to_string(request) + " " + std::to_string(index) + " " + std::to_string(static_cast<int>(p.x)) +
        " " + std::to_string(static_cast<int>(p.y)) + " " + std::to_string(static_cast<int>(p.z)));
}

// Positions the program asks for: the code's last digit and the index, so a test sees which
// position went where.
__attribute__((visibility("default"))) TxAddInPos TXADDINGetPos(int32_t code, int32_t index)
{
    return {static_cast<double>(code & 0xF), static_cast<double>(index), 0};
}

__attribute__((visibility("default"))) void TXADDINShowAdvanced(int32_t kind) { log("advanced " + std::to_string(kind)); }

} // extern "C"
