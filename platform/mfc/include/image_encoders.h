// Image encoders by MIME type and the clipboard for pictures. PNG (libpng) and BMP are
// built in; a GUI back-end adds its own encoders (JPEG among them) and the clipboard.
#pragma once
#include <cstdint>
#include <string>

// Writes width x height RGBA pixels (rows from the top) as the type ("image/png",
// "image/bmp", "image/jpeg", compared without case) with the quality (0-100, where the
// type has one); false when no encoder takes the type or the file cannot be written.
bool AfxEncodeImageFile(const std::wstring& mime, const std::wstring& path, int width, int height, const uint8_t* rgba,
                        int quality);
// Puts the picture on the clipboard, opaque on black; false without a clipboard.
bool AfxCopyImageToClipboard(int width, int height, const uint8_t* rgba);

using TxImageEncoder = bool (*)(const std::wstring& mime, const std::wstring& path, int width, int height,
                                const uint8_t* rgba, int quality);
using TxImageClipboard = bool (*)(int width, int height, const uint8_t* rgba);
// The back-end's encoder is asked first; null leaves the built-in ones.
void AfxSetImageServices(TxImageEncoder encoder, TxImageClipboard clipboard);
