// The device's current local date, and a way for tests to fix it.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

class LocalDate {
public:
    static Date today();
    // Formats with "dd", "MM" and "yyyy" replaced by the two-digit day, the
    // two-digit month and the four-digit year; other characters stay.
    static std::string format(const Date& date, const std::string& pattern);
    static void setClock(std::function<Date()> clock);  // empty: the real clock
};

}  // namespace engine
