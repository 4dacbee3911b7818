// The sprite list: which emoji become the pictures of the atlas, in atlas order.
//
// One sprite per line, "name<TAB>codepoints", the codepoints upper-case hex
// separated by single spaces ("snowflake\t2744 FE0F"); lines starting with '#'
// and empty lines are skipped. Names are unique. Any line that does not follow
// the format stops the read with an error naming the file and the line: a
// malformed list fails the build instead of shipping a shifted atlas.
#pragma once

#include <string>
#include <vector>

struct SpriteEntry {
    std::string name;
    std::vector<char32_t> codepoints;
    int line = 0;
};

// Throws std::runtime_error ("FILE:LINE: what is wrong") on the first bad line.
std::vector<SpriteEntry> readSpriteList(const std::string& path);

// "2744 FE0F": the codepoints as the list writes them, for messages.
std::string formatCodepoints(const std::vector<char32_t>& codepoints);
