// Links reach the opener as one argument, never through a shell; dates format by pattern.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/system/Links.h"
#include "platform/system/LocalDate.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(LinksTest, TheLinkIsOneArgumentAndNeverReachesAShell) {
    fs::path dir = fs::temp_directory_path() / ("kindred-links-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path opener = dir / "opener";
    fs::path out = dir / "args";
    fs::path pwned = dir / "pwned";
    {
        // The inner block closes the stream before the script is started. Until then its text may
        // still be in the buffer, and Linux can refuse to run a file that is open for writing.
        std::ofstream s(opener);
        // The script writes the number of its arguments on the first line and the first argument
        // on the second.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    Links::setProgram(opener.string());
    // A shell would split this at & and ; and run touch, which would create the pwned file. Passed
    // as a single argument it arrives unchanged.
    std::string hostile = "https://example.org/?a=1&b=2; touch " + pwned.string() + " $(id)";
    ASSERT_TRUE(Links::open(hostile));
    // The opener may still be running when open returns, so wait up to 200 x 10 ms for its output.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before printf fills it, so its existence alone does not
    // mean that the lines are there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, hostile);
    EXPECT_FALSE(fs::exists(pwned));
    // The program is shared by the whole process, so it is set back for later tests.
    Links::setProgram("xdg-open");
    fs::remove_all(dir);
}

TEST(LinksTest, AMissingOpenerIsAWarningAndFalse) {
    // Has to exist before open is called, to catch the warning.
    LogCapture cap;
    Links::setProgram("/nonexistent/kindred-opener");
    EXPECT_FALSE(Links::open("https://example.org"));
    EXPECT_TRUE(cap.contains("could not open the link"));
    Links::setProgram("xdg-open");
}

TEST(LocalDateTest, FormatsDayMonthYear) {
    struct Case {
        Date date;
        const char* pattern;
        const char* expect;
    };
    // Numbers are padded with zeros to the width of the pattern: month 1 gives "01" and year 987
    // gives "0987".
    for (Case c : {Case{{2026, 12, 22}, "dd/MM/yyyy", "22/12/2026"}, Case{{2027, 1, 5}, "dd/MM/yyyy", "05/01/2027"},
                   Case{{987, 3, 9}, "yyyy-MM-dd", "0987-03-09"}})
        EXPECT_EQ(LocalDate::format(c.date, c.pattern), c.expect);
    LocalDate::setClock([] { return Date{2030, 7, 14}; });
    EXPECT_EQ(LocalDate::today().year, 2030);
    // A null clock brings the real date back, which the next line checks by its year.
    LocalDate::setClock(nullptr);
    EXPECT_GE(LocalDate::today().year, 2024);
}
