// Image sinks: where a drawn picture (a screenshot of a view) goes once it is read back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlatImageSink {
public:
    virtual ~PlatImageSink() = default;
    // Takes width x height RGBA pixels, rows from the top. False when the image could not
    // be stored; the reason is then in Error().
    virtual bool Write(int width, int height, const uint8_t* rgba) = 0;
    virtual const std::string& Error() const = 0;
};

// A sink writing a PNG file: the image goes to a temporary file beside the path that is
// renamed onto it once complete, so a failure never leaves a partial file.
std::unique_ptr<PlatImageSink> platCreatePngFileSink(const std::wstring& path);

// Decodes a PNG held in memory into width x height RGBA pixels, rows from the top; false for
// data that is no PNG it can read.
bool platReadPng(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* rgba);
