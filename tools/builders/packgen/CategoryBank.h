// The category bank as the pack generator sees it: the picture cards of
// assets/source/sprites.txt, the categories of assets/source/categories.json
// their column headers in assets/source/headers/<Language>.txt and the texts
// of the word cards in assets/source/cards/<Language>.txt.
//
// Loading refuses a bank that the game could not play fairly: it throws
// std::runtime_error listing every fault (a category with fewer than six
// members, a card both member and avoided, a header key missing from one
// language, two categories with the same header text in one language, a word
// card without a text in one language, ...).
// Cards are numbered; a card is a picture card when sprites.txt names it.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct Category {
    std::string key;
    int level = 0;
    std::vector<std::string> family;
    std::vector<int> members;
    std::vector<int> avoid;
};

class CategoryBank {
public:
    static constexpr std::array<const char*, 6> kLanguages = {"English", "German",  "French",
                                                              "Italian", "Spanish", "Portuguese"};
    // The header key of a group whose cards share no category of its level.
    static constexpr const char* kOtherKey = "other";

    static CategoryBank load(const std::filesystem::path& sourceDir);

    const std::vector<Category>& categories() const { return categories_; }
    const std::vector<std::string>& cards() const { return cards_; }
    int cardCount() const { return static_cast<int>(cards_.size()); }
    bool isPicture(int card) const { return picture_[card]; }
    // The card is a member of the category.
    bool belongs(int card, int category) const { return relation_[category][card] == kMember; }
    // The card must not be shown beside the category unless it is one of its members.
    bool near(int card, int category) const { return relation_[category][card] != kNone; }
    const std::string& header(int category, std::size_t language) const {
        return headers_[language].at(categories_[category].key);
    }
    // What a word card reads in the language; a picture card has no text.
    const std::string& cardText(int card, std::size_t language) const { return cardTexts_[language].at(cards_[card]); }
    // Pairs of cards that read as one another (eye and eyes, elk and moose):
    // no level shows both.
    const std::vector<std::array<int, 2>>& lookalikes() const { return lookalikes_; }
    // Categories sharing a family tag.
    bool sameFamily(int a, int b) const;
    // Cards of one category that the other must not be shown beside, both ways.
    int overlap(int a, int b) const { return overlap_[a][b]; }
    bool inFamily(int category, const std::string& family) const;

private:
    enum : unsigned char { kNone, kAvoid, kMember };

    std::vector<Category> categories_;
    std::vector<std::string> cards_;
    std::vector<bool> picture_;
    std::vector<std::array<int, 2>> lookalikes_;
    std::vector<std::vector<unsigned char>> relation_;
    std::vector<std::vector<int>> overlap_;
    std::array<std::map<std::string, std::string>, kLanguages.size()> headers_;
    std::array<std::map<std::string, std::string>, kLanguages.size()> cardTexts_;
};
