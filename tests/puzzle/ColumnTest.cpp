/*
 * Checks how lists of names are compared and how a Column counts and finds its names. Each
 * ListCase runs through three calls, on two plain lists, on a list and a Column, and on two
 * Columns, and all must give the same answer. The comparison is one-sided: each name in the first
 * list needs a partner of its own in the second, whose spare names do not matter.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "puzzle/Column.h"

namespace {

using Names = std::vector<std::string>;

struct ListCase {
    Names list;
    Names list2;
    bool equal;
};

// The name ctest shows for a case: {a, b, b} ~ {b, a, b}.
void PrintTo(const ListCase& c, std::ostream* os) {
    auto names = [os](const Names& list) {
        *os << '{';
        for (std::size_t i = 0; i < list.size(); ++i) *os << (i ? ", " : "") << list[i];
        *os << '}';
    };
    names(c.list);
    *os << (c.equal ? " ~ " : " !~ ");
    names(c.list2);
}

class ColumnCheckEqualLists : public testing::TestWithParam<ListCase> {};

TEST_P(ColumnCheckEqualLists, PairsEveryNameWithADistinctEqualName) {
    const ListCase& c = GetParam();
    EXPECT_EQ(Column::CheckEqualLists(c.list, c.list2), c.equal);
    EXPECT_EQ(Column::CheckEqual(c.list, Column(c.list2)), c.equal);
    EXPECT_EQ(Column::CheckEqual(Column(c.list), Column(c.list2)), c.equal);
}

// The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, ColumnCheckEqualLists,
                         testing::Values(ListCase{{"a", "b", "b"}, {"b", "a", "b"}, true},   // order ignored
                                         ListCase{{"a", "b", "b"}, {"a", "a", "b"}, false},  // duplicates count
                                         ListCase{{"a", "a", "b", "c"}, {"a", "b", "c", "d"}, false},
                                         ListCase{{"a"}, {"a", "b"}, true},  // one-sided
                                         ListCase{{"a", "b"}, {"a"}, false}, ListCase{{}, {"x"}, true},
                                         ListCase{{}, {}, true}, ListCase{{"Cat"}, {"cat"}, false},  // exact comparison
                                         ListCase{{"cat "}, {"cat"}, false}));

TEST(ColumnContents, CountsAndFindsDuplicatedNames) {
    const Column column({"a", "b", "a"});
    // Duplicates count, so three entries with two distinct names give 3.
    EXPECT_EQ(column.Count(), 3);
    EXPECT_TRUE(column.Contains("a"));
    EXPECT_FALSE(column.Contains("A"));
    EXPECT_EQ(Column().Count(), 0);
}

}  // namespace
