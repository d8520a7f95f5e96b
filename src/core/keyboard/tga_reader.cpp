/*
 * Decodes a TGA file held in memory into a wxImage. The header is checked first, then the data
 * length is compared with the least the pixels need. Pixels are decoded in file order into
 * separate RGB and alpha buffers and finally copied row by row into the image, flipped unless the
 * origin is top-left. Any failure returns an invalid image.
 */
#include "core/keyboard/tga_reader.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 18;

unsigned readLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// One pixel of the file in wxImage's RGB + alpha form.
inline void decodePixel(const unsigned char* p, int bytesPerPixel, bool alpha16, unsigned char* rgb,
                        unsigned char* a) {
    switch (bytesPerPixel) {
    case 2: {
        unsigned v = readLe16(p);
        unsigned r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        // Widens a 5-bit channel to 8 bits by repeating its top bits, so 31 gives 248|7 = 255 and
        // 16 gives 128|4 = 132.
        rgb[0] = static_cast<unsigned char>((r << 3) | (r >> 2));
        rgb[1] = static_cast<unsigned char>((g << 3) | (g >> 2));
        rgb[2] = static_cast<unsigned char>((b << 3) | (b >> 2));
        *a = alpha16 ? ((v & 0x8000) ? 255 : 0) : 255;
        break;
    }
    case 3:
        // The file stores blue, green, red; they are swapped into wxImage's RGB order.
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
        *a = 255;
        break;
    // Only 32-bit pixels reach here, because the header check admits 16, 24 or 32 bits alone.
    default:
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
        *a = p[3];
        break;
    }
}

}  // namespace

wxImage readTga(const unsigned char* data, std::size_t size) {
    if (!data || size < kHeaderSize) return wxImage();
    const unsigned idLength = data[0];
    const unsigned colourMapType = data[1];
    const unsigned imageType = data[2];
    const unsigned mapLength = readLe16(data + 5);
    const unsigned mapEntryBits = data[7];
    const unsigned width = readLe16(data + 12);
    const unsigned height = readLe16(data + 14);
    const unsigned bits = data[16];
    const unsigned descriptor = data[17];

    if (imageType != 2 && imageType != 10) return wxImage();
    if (bits != 16 && bits != 24 && bits != 32) return wxImage();
    if (descriptor >= 64 || colourMapType > 1) return wxImage();
    if (width == 0 || height == 0) return wxImage();
    // The product is taken in 64 bits because 65535 x 65535 would overflow a 32-bit unsigned.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels > kMaxStylePicturePixels) return wxImage();

    // A true-colour file may still carry a colour map; it is skipped.
    std::size_t offset = kHeaderSize + idLength;
    // A colour map of 256 entries of 24 bits adds 768 bytes to skip.
    if (colourMapType == 1) offset += std::size_t(mapLength) * ((mapEntryBits + 7) / 8);
    // Needed before the subtraction below, which would wrap if the offset lay past the end.
    if (offset > size) return wxImage();

    const int bpp = static_cast<int>(bits / 8);
    const std::size_t available = size - offset;
    // Check the least amount of data the pixels need before allocating.
    if (imageType == 2) {
        if (available < pixels * bpp) return wxImage();
    } else {
        // Each packet covers at most 128 pixels and holds at least a header byte plus one pixel,
        // so 300 pixels at 3 bytes need at least 3 packets of 4 bytes.
        const std::uint64_t packets = (pixels + 127) / 128;
        if (available < packets * (1 + bpp)) return wxImage();
    }

    // The low four descriptor bits give the alpha bit count.
    const bool alpha16 = bits == 16 && (descriptor & 0x0F) != 0;
    const bool hasAlpha = bits == 32 || alpha16;

    // Decode in file order into a buffer of RGB and alpha.
    std::vector<unsigned char> rgb(pixels * 3);
    std::vector<unsigned char> alpha(pixels, 255);
    const unsigned char* p = data + offset;
    const unsigned char* end = data + size;
    if (imageType == 2) {
        for (std::uint64_t i = 0; i < pixels; ++i, p += bpp)
            decodePixel(p, bpp, alpha16, &rgb[i * 3], &alpha[i]);
    } else {
        std::uint64_t i = 0;
        while (i < pixels) {
            if (p >= end) return wxImage();  // the packets stop before the image is full
            const unsigned header = *p++;
            const unsigned count = (header & 0x7F) + 1;
            const bool run = (header & 0x80) != 0;
            const std::size_t need = run ? std::size_t(bpp) : std::size_t(bpp) * count;
            // A run packet stores one pixel, while a raw packet stores count pixels.
            if (std::size_t(end - p) < need) return wxImage();
            // A packet that promises more pixels than remain is cut at the image's end.
            for (unsigned k = 0; k < count && i < pixels; ++k, ++i) {
                decodePixel(p, bpp, alpha16, &rgb[i * 3], &alpha[i]);
                if (!run) p += bpp;
            }
            if (run) p += bpp;
        }
    }

    wxImage image(static_cast<int>(width), static_cast<int>(height), false);
    if (!image.IsOk()) return wxImage();
    if (hasAlpha) image.InitAlpha();
    unsigned char* outRgb = image.GetData();
    unsigned char* outAlpha = hasAlpha ? image.GetAlpha() : nullptr;
    const bool topDown = (descriptor & 0x20) != 0;
    for (unsigned row = 0; row < height; ++row) {
        // By default the file's first row is the bottom row of the picture.
        const unsigned target = topDown ? row : height - 1 - row;
        std::memcpy(outRgb + std::size_t(target) * width * 3, &rgb[std::size_t(row) * width * 3],
                    std::size_t(width) * 3);
        if (outAlpha)
            std::memcpy(outAlpha + std::size_t(target) * width, &alpha[std::size_t(row) * width], width);
    }
    return image;
}
