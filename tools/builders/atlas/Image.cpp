/*
 * Scales and blends pictures in premultiplied RGBA and writes them as PNG. Premultiplied form is
 * kept up to the two writers, which convert to straight alpha and then bleed colour into the
 * transparent surroundings. writePng leaves the encoding to libpng, while writePngStrip assembles
 * the chunks itself so that it can tell where each picture's compressed rows lie. Both write a
 * temporary and rename it over the target.
 */
#include "Image.h"

#include "ReplaceFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Catmull-Rom cubic: 1 at distance 0, 0 at 1 and from 2 on. Between 1 and 2 it is negative
// (-0.0625 at 1.5), which keeps edges sharp but lets sums leave 0..255, so results are clamped
// later.
double catmullRom(double x) {
    x = std::fabs(x);
    if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

// The taps of one output pixel along one axis: source indices relative to the
// area's start, with their normalised weights.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// Output pixel i (of `count`, starting at `origin` in output space, where the
// scaled picture begins at `offset`) reads source pixels around
// (i + 0.5 - offset) / scale. Shrinking widens the kernel by 1 / scale so that
// every source pixel contributes; taps outside [0, size) read as transparent.
std::vector<Taps> makeTaps(int count, int origin, double offset, double scale, int size) {
    double widen = scale < 1.0 ? 1.0 / scale : 1.0;
    double support = 2.0 * widen;
    std::vector<Taps> all(count);
    for (int i = 0; i < count; ++i) {
        double centre = (origin + i + 0.5 - offset) / scale;
        // At scale 0.5 the kernel is 2 times wider and support is 4; output pixel 0 with no offset
        // has its centre at 1.0 and takes taps -3 to 5. The outermost ones may weigh 0.
        int first = static_cast<int>(std::floor(centre - support));
        int last = static_cast<int>(std::ceil(centre + support));
        Taps& taps = all[i];
        taps.first = first;
        double sum = 0.0;
        for (int s = first; s <= last; ++s) {
            double w = catmullRom((s + 0.5 - centre) / widen);
            taps.weights.push_back(w);
            sum += w;
        }
        for (size_t k = 0; k < taps.weights.size(); ++k) {
            int s = first + static_cast<int>(k);
            // The division uses the sum of all taps, including those outside, so a picture fades
            // out at its border instead of having the border pixels weighted up. The exact 0.0 is
            // also what drawScaled tests to avoid reading outside the source.
            taps.weights[k] = (s < 0 || s >= size) ? 0.0 : taps.weights[k] / sum;
        }
    }
    return all;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Source-over for premultiplied pixels, the 127 rounding to nearest: source 128 at alpha 128 over
// 255 gives 128 + (255 * 127 + 127) / 255 = 255. No source colour may exceed its alpha, or the sum
// could pass 255 and wrap in the byte.
void over(const uint8_t* src, uint8_t* dst) {
    unsigned keep = 255u - src[3];
    for (int c = 0; c < 4; ++c) dst[c] = static_cast<uint8_t>(src[c] + (dst[c] * keep + 127u) / 255u);
}

}  // namespace

// The bounds start inverted, so x1 is still -1 if no pixel has alpha; the empty Rect returned then
// is what callers recognise by w == 0.
Rect opaqueBounds(const Image& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y)[3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Overwrites the destination, alpha included, without blending or clipping; the caller must make
// sure that the area lies inside both images.
void copyArea(const Image& src, Rect area, Image& dst, int dx, int dy) {
    for (int y = 0; y < area.h; ++y)
        std::copy_n(src.at(area.x, area.y + y), static_cast<size_t>(area.w) * 4, dst.at(dx, dy + y));
}

void drawScaled(const Image& src, Rect area, Image& dst, int dx, int dy, double box) {
    if (area.w <= 0 || area.h <= 0) return;
    // The longer side fills the box and the shorter one is centred: 136 by 128 in a box of 128
    // scales by about 0.94 to a height of 120.5, leaving offY near 3.8.
    double scale = box / std::max(area.w, area.h);
    // A fractional box is rounded up so that its last partial pixel is drawn too: 22.5 covers 23
    // pixels.
    int outW = static_cast<int>(std::ceil(box));
    int outH = outW;
    double offX = (box - area.w * scale) / 2.0;
    double offY = (box - area.h * scale) / 2.0;
    std::vector<Taps> colTaps = makeTaps(outW, 0, offX, scale, area.w);
    std::vector<Taps> rowTaps = makeTaps(outH, 0, offY, scale, area.h);

    // Horizontal pass into a float buffer of area.h rows × outW columns.
    std::vector<double> mid(static_cast<size_t>(area.h) * outW * 4, 0.0);
    // The kernel is separable, so filtering rows and then columns gives the two-dimensional result
    // with far fewer reads. Values stay unrounded between the passes, negative ones included.
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < outW; ++x) {
            const Taps& t = colTaps[x];
            double acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                double w = t.weights[k];
                if (w == 0.0) continue;
                const uint8_t* p = src.at(area.x + t.first + static_cast<int>(k), area.y + y);
                for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
            }
            std::copy_n(acc, 4, &mid[(static_cast<size_t>(y) * outW + x) * 4]);
        }

    for (int y = 0; y < outH; ++y) {
        // Clipping happens per output pixel, so a box hanging over the edge of dst keeps its scale
        // and position.
        int ty = dy + y;
        if (ty < 0 || ty >= dst.height) continue;
        const Taps& t = rowTaps[y];
        for (int x = 0; x < outW; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst.width) continue;
            double acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                double w = t.weights[k];
                if (w == 0.0) continue;
                const double* p = &mid[(static_cast<size_t>(t.first + static_cast<int>(k)) * outW + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
            }
            uint8_t px[4];
            px[3] = toByte(acc[3]);
            // The kernel's negative parts can push a colour above the filtered alpha; capping it
            // restores the premultiplied rule that over() depends on.
            for (int c = 0; c < 3; ++c) px[c] = std::min(toByte(acc[c]), px[3]);
            over(px, dst.at(tx, ty));
        }
    }
}

// `rgba` must be premultiplied. Positions outside the image are ignored, so shapes may be painted
// across its edge.
void blendPixel(Image& dst, int x, int y, const uint8_t rgba[4]) {
    if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) return;
    over(rgba, dst.at(x, y));
}

void composite(const Image& src, Image& dst, int dx, int dy) {
    for (int y = 0; y < src.height; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst.width) continue;
            over(src.at(x, y), dst.at(tx, ty));
        }
    }
}

namespace {

// Divides the alpha back out, rounding to nearest: 64 at alpha 128 becomes (64 * 255 + 64) / 128 =
// 128. Fully transparent pixels come out black, which is why bleed follows.
std::vector<uint8_t> toStraightAlpha(const Image& image) {
    std::vector<uint8_t> out(image.rgba.size());
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        out[i + 3] = static_cast<uint8_t>(a);
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<uint8_t>(std::min(255u, (image.rgba[i + c] * 255u + a / 2) / a));
    }
    return out;
}

// Grows the colour of visible pixels into their transparent surroundings, one
// ring per pass; each pass reads only the previous one, so the result does not
// depend on the scan order.
void bleed(std::vector<uint8_t>& px, int width, int height, int passes) {
    // `filled` marks pixels whose colour may be read, and `next` collects those gained in this
    // pass. Colours can be written straight into px because a new pixel is not read until `filled`
    // is updated. Alpha is left alone, so the picture looks the same, but a viewer that filters
    // straight-alpha pixels does not pull in dark fringes.
    std::vector<uint8_t> filled(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = px[i * 4 + 3] != 0;
    std::vector<uint8_t> next = filled;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                size_t i = static_cast<size_t>(y) * width + x;
                if (filled[i]) continue;
                unsigned sum[3] = {0, 0, 0}, n = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                        size_t j = static_cast<size_t>(ny) * width + nx;
                        if (!filled[j]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += px[j * 4 + c];
                        ++n;
                    }
                if (n == 0) continue;
                // A plain average of the filled neighbours among the eight around, rounded: 200
                // and 101 give (301 + 1) / 2 = 151.
                for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
                next[i] = 1;
            }
        filled = next;
    }
}

}  // namespace

void writePng(const Image& image, const std::string& path) {
    std::vector<uint8_t> px = toStraightAlpha(image);
    bleed(px, image.width, image.height, 3);

    std::filesystem::path target(path);
    std::error_code ec;
    // The error code is not examined here; if the directory could not be made, opening the
    // temporary fails and reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) throw std::runtime_error(temp + ": cannot be written");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then runs the cleanup branch. A
    // jump skips C++ destructors, so no object that needs one may be created between here and
    // png_destroy_write_struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(temp.c_str());
        throw std::runtime_error(path + ": PNG encoding failed");
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, &px[static_cast<size_t>(y) * image.width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    bool ok = std::fflush(file) == 0;
    // fclose stands first so that the file is closed even after a failed flush; it can also report
    // a late write error of its own.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        std::remove(temp.c_str());
        throw std::runtime_error(temp + ": write error");
    }
    // Renaming comes after the close, so the old file is replaced only once the new one has been
    // written out in full.
    std::filesystem::rename(temp, target, ec);
    if (ec) throw std::runtime_error(path + ": " + ec.message());
}

namespace {

void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Appends one chunk; answers where its data starts.
size_t putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    putBigEndian(out, static_cast<uint32_t>(crc));
    return start + 4;
}

// Feeds `input` to the stream and answers everything the flush kind releases.
std::string deflateSome(z_stream& z, std::string input, int flush) {
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    char buffer[1 << 16];
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        int status = deflate(&z, flush);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            throw std::runtime_error("deflate failed");
        out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0 || z.avail_in > 0);
    return out;
}

}  // namespace

std::vector<PngChunkSpan> writePngStrip(const std::vector<Image>& pictures, const std::string& path) {
    if (pictures.empty()) throw std::runtime_error(path + ": no pictures to write");
    const int width = pictures.front().width;
    long long height = 0;
    for (const Image& picture : pictures) {
        if (picture.width != width || picture.height <= 0)
            throw std::runtime_error(path + ": the pictures of a strip must be equally wide");
        height += picture.height;
    }
    // Summed in 64 bits because PNG limits each side to 2^31 - 1, and the header stores it in four
    // bytes.
    if (width <= 0 || height > 0x7FFFFFFF) throw std::runtime_error(path + ": the strip is too large for a PNG");

    // The explicit length, as with the header bytes below, keeps the string independent of zero
    // bytes: the header's five would otherwise stop after two.
    std::string file("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter choice, not interlaced
    putChunk(file, "IHDR", header);

    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) throw std::runtime_error("deflate cannot start");
    std::vector<PngChunkSpan> spans;
    try {
        bool first = true;
        for (const Image& picture : pictures) {
            std::vector<uint8_t> px = toStraightAlpha(picture);
            bleed(px, picture.width, picture.height, 3);
            std::string rows;
            size_t stride = static_cast<size_t>(width) * 4;
            rows.reserve((stride + 1) * picture.height);
            for (int y = 0; y < picture.height; ++y) {
                // Each PNG row starts with its filter type. 0 means unfiltered, so no row needs
                // the one above it, which for a picture's first row would belong to the previous
                // picture.
                rows.push_back('\0');
                rows.append(reinterpret_cast<const char*>(&px[y * stride]), stride);
            }
            // A full flush ends on a byte boundary and makes the compressor forget earlier data,
            // so each picture's bytes can be inflated without those before them. One stream still
            // runs through the whole file, as PNG requires of its IDAT chunks.
            std::string packed = deflateSome(z, std::move(rows), Z_FULL_FLUSH);
            if (first) {
                // The zlib header comes first in the stream: a chunk of its own.
                putChunk(file, "IDAT", packed.substr(0, 2));
                packed.erase(0, 2);
                first = false;
            }
            // With the two header bytes split off, the first span is raw deflate data like the
            // others, and a reader can treat them alike.
            size_t at = putChunk(file, "IDAT", packed);
            spans.push_back({at, packed.size()});
        }
        // Finishing adds the last block and the checksum over the rows of all pictures. It gets a
        // chunk outside the spans, so a reader of one picture meets no end-of-stream mark.
        putChunk(file, "IDAT", deflateSome(z, {}, Z_FINISH));
    } catch (...) {
        deflateEnd(&z);
        throw;
    }
    deflateEnd(&z);
    putChunk(file, "IEND", {});

    // The offsets in `spans` count from the start of `file`, so they hold only if these bytes are
    // written unchanged.
    builders::replaceFile(path, file);
    return spans;
}
