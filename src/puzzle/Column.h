// One group of a level's solution: the card names that share a category.
//
// Group comparisons ignore order, count duplicates and compare names exactly
// (case-sensitive). The comparison is one-sided: every name of the first list
// must find its own equal name in the second, so for lists of equal length it
// is equality as multisets.
#pragma once

#include <string>
#include <vector>

struct Column {
    // The group's card names, in the order of the pack file.
    std::vector<std::string> list;

    Column() = default;
    explicit Column(std::vector<std::string> names);

    bool Contains(const std::string& name) const;
    int Count() const;

    static bool CheckEqual(const Column& col1, const Column& col2);
    static bool CheckEqual(const std::vector<std::string>& list, const Column& col2);
    // True when removing, for each name of list2, its first occurrence from a
    // copy of list leaves nothing.
    static bool CheckEqualLists(const std::vector<std::string>& list, const std::vector<std::string>& list2);
};
