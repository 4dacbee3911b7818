// Reads a translation file: lines of key, "=" and text, into a key -> text table.
//
// Pure text work, no resources and no engine. Lines end at a CR LF pair or at a
// lone LF, so both line-end styles give the same table; a lone CR stays part of
// its line. A line without "=" is skipped, and so is a line whose very first
// character is "#". The key is everything before the first "=", the text
// everything after it; neither is trimmed. In the text, backslash + n becomes a
// newline. A key met a second time stops the reading at that line: the table
// keeps what came before and the error names the line and the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct TranslationFileError {
    int line = 0;         // 1-based line of the offending entry
    std::string key;      // the key that was already present
    std::string message;  // one line of plain text for the log
};

struct TranslationFile {
    std::unordered_map<std::string, std::string> fields;
    std::optional<TranslationFileError> error;

    bool ok() const { return !error.has_value(); }

    static TranslationFile Parse(std::string_view text);
};
