/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified API, which works in two
 * steps both ways: begin then finish for reading, measure then write for writing. The file
 * functions wrap these with whole-file reads and writes.
 */
#include "platform/media/PngCodec.h"

#include <png.h>

#include "platform/store/Files.h"

namespace engine {

namespace {

// libpng's simplified reader keeps its state in the image and frees it on
// every path out.
struct PngImage {
    // Zeroed, so the destructor finds nothing to free when no read or write has begun.
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    // A copy would share libpng's internal pointer and free it twice.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    std::string message() const { return image.message[0] ? image.message : "not a PNG file"; }
};

}  // namespace

std::optional<DecodedPicture> decodeAnyPng(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (!data || size == 0) {
        error = "empty file";
        return std::nullopt;
    }
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, data, size)) {
        error = png.message();
        return std::nullopt;
    }
    // Checked before the pixels are allocated: at 4 bytes each, 8192 x 8192 pixels bound the
    // buffer at 268,435,456 bytes.
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > std::uint32_t(kMaxPngSide) ||
        png.image.height > std::uint32_t(kMaxPngSide)) {
        error = "picture of " + std::to_string(png.image.width) + "x" + std::to_string(png.image.height) +
                " pixels is outside the sizes read";
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer's size from the format.
    png.image.format = PNG_FORMAT_RGBA;
    DecodedPicture picture;
    picture.width = int(png.image.width);
    picture.height = int(png.image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, picture.rgba.data(), 0, nullptr)) {
        error = png.message();
        return std::nullopt;
    }
    return picture;
}

std::optional<DecodedPicture> readPngFile(const std::string& path, std::string& error) {
    std::optional<files::Bytes> bytes = files::readBytes(path, &error);
    if (!bytes) return std::nullopt;
    if (std::optional<DecodedPicture> fast = decodePng(bytes->data(), bytes->size())) return fast;
    // The fast decoder gives no reason for refusing, so the one reported for a bad picture comes
    // from libpng.
    return decodeAnyPng(bytes->data(), bytes->size(), error);
}

std::optional<std::vector<std::uint8_t>> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height,
                                                   std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        error = "no picture to write";
        return std::nullopt;
    }
    PngImage png;
    png.image.width = png_uint_32(width);
    png.image.height = png_uint_32(height);
    png.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        error = png.message();
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    // On entry size is the room in the buffer, on success the bytes written, to which the result
    // is then trimmed.
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        error = png.message();
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

bool writePngFile(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                  std::string& error) {
    std::optional<std::vector<std::uint8_t>> png = encodePng(rgba, width, height, error);
    // A failed encoding stops here, before the file at the path is touched.
    return png && files::writeBytes(path, *png, &error);
}

}  // namespace engine
