#include "localization/TranslationFile.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string unescapeNewlines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

TranslationFile TranslationFile::Parse(std::string_view text) {
    TranslationFile result;
    // Editors on some systems put a byte-order mark in front of UTF-8 files; left
    // in, it would become part of the first key (or hide a leading comment).
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        // A CR counts as part of the break only when the LF follows it.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;

        std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && line.front() != '#') {
            std::string key(line.substr(0, eq));
            if (result.fields.count(key) != 0) {
                result.error = TranslationFileError{
                    lineNumber, key, "duplicate key \"" + key + "\" at line " + std::to_string(lineNumber)};
                return result;
            }
            result.fields.emplace(std::move(key), unescapeNewlines(line.substr(eq + 1)));
        }

        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return result;
}
