// The progress file's bytes: the progress tree in a tagged byte form, wrapped
// in one bzip2 stream.
//
// Node encoding, one tag byte then its payload, numbers little-endian:
//   1 array   int32 count, then the items
//   2 object  int32 count, then per child its key string and the child
//   3 text    a string
//   4 integer int32           5 double  IEEE 754 binary64
//   6 boolean one byte (any non-zero byte reads as true)
//   7 float   IEEE 754 binary32
// A string is its UTF-8 byte length as base-128 (seven bits per byte, low
// group first, top bit on every byte but the last, at most five bytes), then
// the bytes. A value is written with the first of integer, float, double and
// boolean whose text form gives back its text exactly, else as text; a value
// read back therefore has exactly the text it was written from. Floats and
// doubles take the shortest text that reads back to the same number
// (std::to_chars: "1.5", "1e+20", "-0", "inf").
//
// Reading stops when the root node is complete: bytes after it, and bytes
// after the end of the bzip2 stream, are ignored. Damaged data throws
// ProgressFormatError and never yields half a tree: an unknown tag, data that
// ends early, a count or string length larger than the bytes left, a string
// length over five bytes or 2^31 - 1, nodes nested deeper than
// kMaxProgressDepth. A negative count reads as no children. The writer refuses
// trees the reader would refuse.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/JsonNode.h"

class ProgressFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How deep nodes may nest, the root counting as depth 1.
inline constexpr int kMaxProgressDepth = 64;

// bzip2 streams are decompressed up to this many bytes; the tree must end
// within them (a real progress tree is a few hundred bytes).
inline constexpr std::size_t kMaxProgressBytes = 64u << 20;

std::vector<std::uint8_t> serializeProgress(const engine::JsonNode& root);
engine::JsonNode deserializeProgress(std::span<const std::uint8_t> bytes);

// One bzip2 stream with 900 k blocks; the first stream of `stream`, up to
// kMaxProgressBytes of it.
std::vector<std::uint8_t> compressProgress(std::span<const std::uint8_t> raw);
std::vector<std::uint8_t> decompressProgress(std::span<const std::uint8_t> stream);

// The whole file: serialise and compress, decompress and deserialise.
std::vector<std::uint8_t> encodeProgressFile(const engine::JsonNode& root);
engine::JsonNode decodeProgressFile(std::span<const std::uint8_t> fileBytes);

// Reads a progress file from disk; a missing or unreadable file throws too.
engine::JsonNode readProgressFile(const std::string& path);
// Writes atomically, so a crash mid-save keeps the previous file. Answers
// false (with the reason in `error`) when the file could not be written;
// throws ProgressFormatError for a tree that cannot be stored.
bool writeProgressFile(const std::string& path, const engine::JsonNode& root, std::string* error = nullptr);
