// Fuzz target of the attachment list reader: the input is loaded as a list file, the list
// saved again and each attachment's pose built from what was read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "txl_attach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string base = "/tmp/txl-fuzz-idx-" + std::to_string(getpid());
    const std::string input = base + ".idx", output = base + ".out";
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    tagAttachList* list = nullptr;
    txlLoadAttachList(&list, std::wstring(input.begin(), input.end()).c_str());
    txlSaveAttachList(&list, std::wstring(output.begin(), output.end()).c_str());
    for (tagAttachList* node = list; node; node = node->next)
        if (node->attachment)
            txlBuildAttachmentParam(node->attachment);
    txlAllDeleteAttachList(&list);
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
