/*
 * Holds a group's card names and compares groups by striking matched names off a copy.
 */
#include "puzzle/Column.h"

#include <algorithm>
#include <utility>

Column::Column(std::vector<std::string> names) : list(std::move(names)) {}

bool Column::Contains(const std::string& name) const { return std::find(list.begin(), list.end(), name) != list.end(); }

int Column::Count() const { return static_cast<int>(list.size()); }

bool Column::CheckEqual(const Column& col1, const Column& col2) { return CheckEqualLists(col1.list, col2.list); }

bool Column::CheckEqual(const std::vector<std::string>& list, const Column& col2) {
    return CheckEqualLists(list, col2.list);
}

bool Column::CheckEqualLists(const std::vector<std::string>& list, const std::vector<std::string>& list2) {
    std::vector<std::string> rest = list;
    for (const std::string& name : list2) {
        // One match strikes off one name, so {a, a, b} against {a, b, b} leaves an a and fails.
        // Surplus names in list2 are ignored, and an empty first list matches anything.
        auto it = std::find(rest.begin(), rest.end(), name);
        if (it != rest.end()) rest.erase(it);
    }
    return rest.empty();
}
