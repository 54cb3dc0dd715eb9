// PNG files: what the file sink writes reads back pixel for pixel, alpha included, and
// data that is no PNG (empty, cut short, another format) is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "plat_image.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

std::vector<uint8_t> bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlatPng, WhatTheSinkWritesReadsBackAndOtherDataIsRefused)
{
    const TempFolder folder{"plat-png-"};
    const std::filesystem::path file = folder.path() / "three.png";
    // 3 x 2: opaque red, green, blue above half-clear white, clear black, grey
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                         255, 255, 255, 128, 0, 0, 0, 0, 90, 90, 90, 255};
    ASSERT_TRUE(platCreatePngFileSink(platFromUtf8(file.string()))->Write(3, 2, pixels.data()));
    const std::vector<uint8_t> png = bytesOf(file);
    int width = 0, height = 0;
    std::vector<uint8_t> read;
    ASSERT_TRUE(platReadPng(png.data(), png.size(), &width, &height, &read));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(read, pixels);
    const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    for (const std::vector<uint8_t>* bad : {&cut, &gif})
        EXPECT_FALSE(platReadPng(bad->data(), bad->size(), &width, &height, &read));
    EXPECT_FALSE(platReadPng(nullptr, 0, &width, &height, &read));
}

} // namespace
