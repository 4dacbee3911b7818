/*
 * Converts the progress tree to the bytes of its file and back: nodes are written depth first as
 * tagged binary values, and the result is packed as a bzip2 stream. Writing serializes, compresses
 * and then hands the bytes to an atomic file write; reading takes the same steps in reverse.
 * Writer and Reader have to stay mirror images, since a value's tag alone tells the reader how
 * many bytes follow and what they mean.
 */
#include "data/ProgressFormat.h"

#include <bzlib.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/core/NumberText.h"
#include "platform/store/Files.h"

using engine::JsonNode;

namespace {

// These numbers are stored in the file, so changing one makes existing files unreadable or
// misread. A new kind needs a new number and a case in both Writer and Reader.
enum Tag : std::uint8_t {
    kArray = 1,
    kObject = 2,
    kText = 3,
    kInteger = 4,
    kDouble = 5,
    kBoolean = 6,
    kFloat = 7,
};

[[noreturn]] void damaged(const std::string& why) { throw ProgressFormatError("Error deserializing JSON. " + why); }

// Gives the shortest text that reads back as the same value, so a float 0.1 becomes "0.1". The
// shortest form of a float or double fits easily in 64 characters, which is why `ec` is not looked
// at.
template <typename Number>
std::string formatNumber(Number value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// 0 when the text is not exactly a number, as the writer's test wants.
template <typename Number>
Number parseNumberOrZero(const std::string& text) {
    Number value{};
    auto [end, ec] = engine::fromChars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12abc" stops after the 12 and gives 0, whose text "0"
    // then fails the writer's comparison.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return Number{};
    return value;
}

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void node(const JsonNode& node, int depth) {
        // Reader::node applies the same limit, so a tree that could not be read back for its depth
        // is refused before it reaches the file.
        if (depth > kMaxProgressDepth)
            throw ProgressFormatError("Error serializing JSON. Nodes nested deeper than " +
                                      std::to_string(kMaxProgressDepth) + " levels");
        switch (node.type()) {
            case JsonNode::Type::Array: {
                std::vector<JsonNode> items = node.children();
                byte(kArray);
                count(items.size());
                for (const JsonNode& item : items) this->node(item, depth + 1);
                break;
            }
            case JsonNode::Type::Object: {
                auto members = node.members();
                byte(kObject);
                count(members.size());
                for (const auto& [key, child] : members) {
                    string(key);
                    this->node(child, depth + 1);
                }
                break;
            }
            case JsonNode::Type::Value:
                value(node.textOrEmpty());
                break;
            case JsonNode::Type::Missing:
                throw ProgressFormatError("Error serializing JSON. There is no tree to write");
        }
    }

private:
    // The first form whose text gives back the value's text exactly.
    void value(const std::string& text) {
        // Each form is tried by turning it back into text: "5" fits an integer, "0.5" a float,
        // "3.14159265358979" needs a double, and "007" matches none and is stored as text. The
        // fallback 0 does no harm, as it matches only the text "0".
        std::int32_t i = JsonNode::parseInt(text).value_or(0);
        if (std::to_string(i) == text) {
            byte(kInteger);
            u32(static_cast<std::uint32_t>(i));
            return;
        }
        float f = parseNumberOrZero<float>(text);
        if (formatNumber(f) == text) {
            byte(kFloat);
            u32(std::bit_cast<std::uint32_t>(f));
            return;
        }
        double d = parseNumberOrZero<double>(text);
        if (formatNumber(d) == text) {
            byte(kDouble);
            std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
            // Low half first; the reader joins the halves in the same order.
            u32(static_cast<std::uint32_t>(bits));
            u32(static_cast<std::uint32_t>(bits >> 32));
            return;
        }
        bool b = JsonNode::textAsBool(text);
        if ((b ? "true" : "false") == text) {
            byte(kBoolean);
            byte(b ? 1 : 0);
            return;
        }
        byte(kText);
        string(text);
    }

    void byte(std::uint8_t b) { bytes.push_back(b); }
    void u32(std::uint32_t v) {
        // Lowest byte first whatever the machine's own order: 258 is written as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(v >> shift));
    }
    void count(std::size_t n) {
        // The reader takes the count as a signed 32-bit number, so a larger one would come back
        // negative.
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw ProgressFormatError("Error serializing JSON. Too many children");
        u32(static_cast<std::uint32_t>(n));
    }
    void string(const std::string& s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw ProgressFormatError("Error serializing JSON. String too long");
        auto length = static_cast<std::uint32_t>(s.size());
        // The length in bytes goes out in groups of seven bits, lowest first, with the top bit set
        // while more follow. A length of 300 becomes 0xAC, 0x02.
        while (length >= 0x80) {
            byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

class Reader {
public:
    // The span is not a copy: the bytes have to outlive the reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    JsonNode node(int depth) {
        if (depth > kMaxProgressDepth)
            damaged("Nodes nested deeper than " + std::to_string(kMaxProgressDepth) + " levels");
        std::uint8_t tag = byte();
        switch (tag) {
            case kArray: {
                JsonNode array = JsonNode::makeArray();
                std::int32_t n = count();
                for (std::int32_t k = 0; k < n; ++k) array.append(node(depth + 1));
                return array;
            }
            case kObject: {
                JsonNode object = JsonNode::makeObject();
                std::int32_t n = count();
                for (std::int32_t k = 0; k < n; ++k) {
                    // The key is read in its own statement because it comes first in the data, and
                    // the order in which call arguments are evaluated is not fixed.
                    std::string key = string();
                    object.set(key, node(depth + 1));
                }
                return object;
            }
            case kText:
                return JsonNode::makeValue(string());
            case kInteger:
                // Values return to the tree as text. Integers, floats and doubles use the same
                // conversions the writer compared with, so the text comes back unchanged.
                return JsonNode::makeValue(std::to_string(static_cast<std::int32_t>(u32())));
            case kDouble: {
                // Two statements fix the order of the reads; inside one expression the halves
                // could be read the wrong way round.
                std::uint64_t low = u32();
                std::uint64_t high = u32();
                return JsonNode::makeValue(formatNumber(std::bit_cast<double>(low | high << 32)));
            }
            case kBoolean:
                return JsonNode::makeValue(byte() != 0 ? "true" : "false");
            case kFloat:
                return JsonNode::makeValue(formatNumber(std::bit_cast<float>(u32())));
        }
        damaged("Unknown tag: " + std::to_string(tag));
    }

private:
    // This cannot wrap below zero, because byte, u32 and string check what is left before they
    // move pos_.
    std::size_t left() const { return bytes_.size() - pos_; }

    void need(std::size_t n) const {
        if (left() < n) damaged("The data ends in the middle of a node");
    }
    std::uint8_t byte() {
        need(1);
        return bytes_[pos_++];
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * k);
        return v;
    }
    // Every child takes at least one byte, so a larger count cannot be true.
    std::int32_t count() {
        auto n = static_cast<std::int32_t>(u32());
        if (n > 0 && static_cast<std::size_t>(n) > left())
            damaged("Count " + std::to_string(n) + " is larger than the " + std::to_string(left()) + " bytes left");
        return n;
    }
    std::string string() {
        // Five groups of seven bits make 35, more than 32 bits can hold, so the length is gathered
        // in 64 bits and checked against the range afterwards.
        std::uint64_t length = 0;
        for (int k = 0;; ++k) {
            if (k == 5) damaged("String length longer than five bytes");
            std::uint8_t b = byte();
            length |= static_cast<std::uint64_t>(b & 0x7f) << (7 * k);
            if (!(b & 0x80)) break;
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            damaged("String length " + std::to_string(length) + " is out of range");
        if (length > left())
            damaged("String length " + std::to_string(length) + " is larger than the " + std::to_string(left()) +
                    " bytes left");
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> serializeProgress(const JsonNode& root) {
    Writer writer;
    writer.node(root, 1);
    // `bytes` is a member and not a local variable, so without the move the whole buffer would be
    // copied.
    return std::move(writer.bytes);
}

JsonNode deserializeProgress(std::span<const std::uint8_t> bytes) { return Reader(bytes).node(1); }

std::vector<std::uint8_t> compressProgress(std::span<const std::uint8_t> raw) {
    // Half the unsigned range keeps the capacity below from overflowing: the largest input,
    // 2147483647 bytes, gives 2168959084, which still fits.
    if (raw.size() > std::numeric_limits<unsigned int>::max() / 2)
        throw ProgressFormatError("Progress data too large to compress");
    // bzip2's documented worst case: 1% more than the input plus 600 bytes.
    auto capacity = static_cast<unsigned int>(raw.size() + raw.size() / 100 + 601);
    std::vector<std::uint8_t> out(capacity);
    int result = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &capacity,
                                          const_cast<char*>(reinterpret_cast<const char*>(raw.data())),
                                          static_cast<unsigned int>(raw.size()), 9, 0, 0);
    if (result != BZ_OK)
        throw ProgressFormatError("Cannot compress progress data (bzip2 error " + std::to_string(result) + ")");
    // The call has replaced the buffer size in `capacity` with the compressed length, so this cuts
    // off the unused end.
    out.resize(capacity);
    return out;
}

std::vector<std::uint8_t> decompressProgress(std::span<const std::uint8_t> stream) {
    // The zeroed fields select bzip2's default allocator and mean no input yet, so the first pass
    // of the loop feeds a chunk.
    bz_stream bz{};
    if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) throw ProgressFormatError("Cannot start the bzip2 decompressor");
    std::vector<std::uint8_t> out;
    std::size_t fed = 0;
    int result = BZ_OK;
    while (result == BZ_OK && out.size() < kMaxProgressBytes) {
        // bzip2 counts in unsigned int; feed and drain in chunks.
        if (bz.avail_in == 0 && fed < stream.size()) {
            // A stream of 3000000 bytes goes in as 1048576, 1048576 and 902848.
            std::size_t chunk = std::min<std::size_t>(stream.size() - fed, 1u << 20);
            bz.next_in = const_cast<char*>(reinterpret_cast<const char*>(stream.data() + fed));
            bz.avail_in = static_cast<unsigned int>(chunk);
            fed += chunk;
        }
        std::size_t before = out.size();
        std::size_t room = std::min<std::size_t>(kMaxProgressBytes - before, 1u << 16);
        out.resize(before + room);
        // Set again on every pass, since the resize may have moved the buffer.
        bz.next_out = reinterpret_cast<char*>(out.data() + before);
        bz.avail_out = static_cast<unsigned int>(room);
        unsigned int availInBefore = bz.avail_in;
        result = BZ2_bzDecompress(&bz);
        // Keeps only what was delivered: with a room of 65536 and 65000 bytes still free, 536 new
        // bytes stay.
        out.resize(before + room - bz.avail_out);
        // Used-up input alone does not mean the end, as bzip2 may still hold output to deliver.
        // Only a call that neither takes nor gives anything shows that the stream was cut short;
        // without this test such a stream, or an empty file, would loop forever.
        bool stuck = bz.avail_in == availInBefore && out.size() == before;
        if (result == BZ_OK && fed == stream.size() && bz.avail_in == 0 && stuck) {
            BZ2_bzDecompressEnd(&bz);
            throw ProgressFormatError("The progress file's bzip2 stream ends early");
        }
    }
    // bz_stream has no destructor, so its memory is released before the checks below can throw.
    BZ2_bzDecompressEnd(&bz);
    if (result == BZ_DATA_ERROR_MAGIC) throw ProgressFormatError("The progress file is not a bzip2 stream");
    if (result != BZ_OK && result != BZ_STREAM_END)
        throw ProgressFormatError("The progress file's bzip2 stream is damaged (bzip2 error " + std::to_string(result) +
                                  ")");
    return out;
}

std::vector<std::uint8_t> encodeProgressFile(const JsonNode& root) { return compressProgress(serializeProgress(root)); }

JsonNode decodeProgressFile(std::span<const std::uint8_t> fileBytes) {
    return deserializeProgress(decompressProgress(fileBytes));
}

JsonNode readProgressFile(const std::string& path) {
    std::string why;
    std::optional<engine::files::Bytes> bytes = engine::files::readBytes(path, &why);
    if (!bytes) throw ProgressFormatError("Cannot read the progress file: " + why);
    return decodeProgressFile(*bytes);
}

bool writeProgressFile(const std::string& path, const JsonNode& root, std::string* error) {
    // The bytes are complete in memory before the file is touched. A tree that cannot be encoded
    // therefore throws with nothing written, while a failed write is reported through the result
    // and `error`.
    return engine::files::writeBytesAtomic(path, encodeProgressFile(root), error);
}
