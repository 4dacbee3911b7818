/*
 * Parses float and double in two steps: numberEnd() finds by hand how far the general format
 * reaches, then the C library converts exactly that piece in the "C" locale. Both parseFloating()
 * overloads run the same template, which writes the caller's value on success alone and reports
 * the scanned end even when the number is out of range.
 */
#include "platform/core/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "platform/core/Ascii.h"

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `word` must be lower case, since just the text is folded. The end is tested before each read, as
// the text need not be terminated.
bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || lowerAscii(*p) != *word) return false;
    return true;
}

// The end of the longest start of [first, last) that the general format
// reads as a number; first when there is none.
const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "inf")) {
        p += 3;
        return startsWithWord(p, last, "inity") ? p + 5 : p;
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || (lowerAscii(*q) >= 'a' && lowerAscii(*q) <= 'z') || *q == '_')) ++q;
            // Without the closing bracket the number ends right after "nan".
            if (q != last && *q == ')') p = q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != fraction;
    }
    // A lone "-" or "." has no digit, so nothing was read.
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && isDigit(*q)) ++q;
        // An exponent without digits is left out: "2e+" ends after the 2.
        if (q != exponent) p = q;
    }
    return p;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// The unnamed pointer carries no data; its type picks the overload for parse().
double convert(const char* text, char** end, double*) { return strtod_l(text, end, cLocale()); }
float convert(const char* text, char** end, float*) { return strtof_l(text, end, cLocale()); }

template <typename Number>
std::from_chars_result parse(const char* first, const char* last, Number& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The C reader wants a terminated string and would also take forms
    // (a '+', hexadecimal) that the general format does not: it only ever
    // sees the part already checked.
    const std::string text(first, end);
    errno = 0;
    Number read = convert(text.c_str(), nullptr, static_cast<Number*>(nullptr));
    // ERANGE may also accompany a tiny but nonzero result, which is kept as a valid number.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result parseFloating(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

std::from_chars_result parseFloating(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}

}  // namespace engine
