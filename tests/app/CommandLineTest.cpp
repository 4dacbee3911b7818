// The command line: what each option accepts, and what a refused value is
// told (the option, the range or the choices, and the value given).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// The outcome of one parse: tests read options after a success and error after a refusal.
struct Parsed {
    bool ok;
    app::Options options;
    std::string error;
};

Parsed parse(std::vector<std::string> args) {
    // Stands in for the program name in argv[0]. It goes in before the pointers are taken, because
    // inserting moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "kindred");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    p.ok = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

}  // namespace

TEST(CommandLine, RefusedValuesSayWhatIsAccepted) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> saying;  // fragments of the message
    };
    // Several values lie just outside a limit: 63 is one below the smallest width,
    // 18446744073709551616 is one above the largest unsigned 64-bit number, and 2147483648 is one
    // above the largest 32-bit int, so a value that wrapped round would be noticed.
    const std::vector<Case> cases = {
        {{"--window", "63x960"}, {"--window", "from 64 to 16384", "'63x960'"}},
        {{"--window", "540x99999"}, {"from 64 to 16384"}},
        {{"--window", "540"}, {"WIDTHxHEIGHT"}},
        {{"--seed", "-1"}, {"--seed", "from 0 to 18446744073709551615", "'-1'"}},
        {{"--seed", "18446744073709551616"}, {"from 0 to 18446744073709551615"}},
        {{"--autoplay", "0"}, {"--autoplay", "from 1 to 1000000", "'0'"}},
        {{"--autoplay", "2147483648"}, {"from 1 to 1000000"}},
        {{"--frames", "-2"}, {"--frames", "from 0"}},
        {{"--data-dir", ""}, {"--data-dir", "empty"}},
        {{"--lang", "Klingon"}, {"English, German, French, Italian, Spanish, Portuguese", "'Klingon'"}},
        {{"--lang", "german"}, {"'german'"}},
        {{"--lang"}, {"--lang needs a value"}},
        {{"--bogus"}, {"unknown option '--bogus'"}},
    };
    for (const Case& c : cases) {
        // Names the failing case. The size check is needed because the last two cases hold an
        // option without a value.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok);
        for (const std::string& fragment : c.saying) EXPECT_NE(p.error.find(fragment), std::string::npos) << p.error;
    }
}

TEST(CommandLine, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    // Width takes the lower limit and height the upper one; seed and autoplay take their largest
    // values, frames its smallest.
    Parsed p = parse({"--window", "64x16384", "--seed", "18446744073709551615", "--autoplay", "1000000", "--lang",
                      "Portuguese", "--data-dir", "D", "--frames", "0"});
    // Stops here on a refusal, since the fields compared below would then say nothing about the
    // limits.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.windowWidth, 64);
    EXPECT_EQ(p.options.windowHeight, 16384);
    EXPECT_TRUE(p.options.seedSet);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.autoplay, 1000000);
    EXPECT_EQ(p.options.lang, "Portuguese");
    EXPECT_EQ(p.options.dataDir, "D");
    EXPECT_EQ(p.options.frames, 0);
}
