// Reader of Truevision TGA pictures for style folders: true-colour images,
// uncompressed (type 2) or run-length encoded (type 10), with 16, 24 or 32
// bits per pixel.  Anything else, and every file whose header promises more
// than the file holds, gives an invalid image; the reader never reads past
// its buffer.
#pragma once

#include <wx/image.h>

#include <cstddef>
#include <cstdint>

// Pictures of more pixels than this are refused by the style loaders, in
// every format: a key face or background never needs more than a large
// screen has (a 4K screen is half of it), and a huge or lying header must not
// make the keyboard decode for seconds or allocate gigabytes at start.
constexpr std::uint64_t kMaxStylePicturePixels = 4096ull * 4096ull;

// Decodes a complete TGA file held in memory.  16-bit pixels are A1R5G5B5
// (the attribute bit is used as alpha when the descriptor announces alpha
// bits), 32-bit pixels carry their alpha channel; 24-bit images have none.
// The descriptor's top-left-origin bit (0x20) is honoured; descriptors of 64
// and above (interleaved rows) are refused.
wxImage readTga(const unsigned char* data, std::size_t size);
