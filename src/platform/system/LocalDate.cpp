/*
 * Gives today's date from the system clock or from a replacement clock, and writes dates by a
 * small pattern language.
 */
#include "platform/system/LocalDate.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex mutex;
std::function<Date()> fixed;
}  // namespace

Date LocalDate::today() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The replacement runs with the mutex held, so it must not call today() or setClock()
        // itself.
        if (fixed) return fixed();
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string LocalDate::format(const Date& d, const std::string& pattern) {
    std::string out;
    char buf[16];
    for (std::size_t i = 0; i < pattern.size();) {
        // 7 March 2024 with "dd.MM.yyyy" gives "07.03.2024"; a lone "d" or "yy" is copied as it
        // is.
        if (pattern.compare(i, 4, "yyyy") == 0) {
            std::snprintf(buf, sizeof buf, "%04d", d.year);
            out += buf;
            i += 4;
        } else if (pattern.compare(i, 2, "dd") == 0) {
            std::snprintf(buf, sizeof buf, "%02d", d.day);
            out += buf;
            i += 2;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            std::snprintf(buf, sizeof buf, "%02d", d.month);
            out += buf;
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

void LocalDate::setClock(std::function<Date()> clock) {
    std::lock_guard<std::mutex> lock(mutex);
    fixed = std::move(clock);
}

}  // namespace engine
