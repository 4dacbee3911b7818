#include "PictureColours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::array<std::string_view, kColourCount> kNames = {"red",  "orange", "yellow", "green", "blue", "purple",
                                                               "pink", "brown",  "black",  "white", "grey", "beige"};

// Prototypes of each colour name, as sRGB: mostly the fills the emoji font
// draws things of that colour in, and their shading. A pixel takes the name
// of the nearest prototype in CIELAB; several per name let one name cover a
// bent region (red runs from scarlet to crimson and dark red). The font draws
// black things in dark grey (#4C4C4C), so that is a prototype of black; brown runs
// from its reddish dark fill (#885858) to the orange-brown of a boot
// (#C8704C) and the golden brown of a crust (#C87818); beige (skin, peach,
// a pale ballet shoe) is no category's colour. Colours the font uses for
// things of two names (the vermilion of its apples and foxes, the grey-blue of
// its whales and rhinos) lie between prototypes of both, so that either name
// is plausible.
struct Prototype {
    Colour colour;
    std::uint32_t rgb;
};
constexpr Prototype kPrototypes[] = {
    {Colour::Red, 0xF84838},    {Colour::Red, 0xFC2C24},    {Colour::Red, 0xDC0C24},    {Colour::Red, 0xC82828},
    {Colour::Red, 0xA82818},    {Colour::Red, 0x8B0000},    {Colour::Red, 0xF81808},    {Colour::Red, 0xF84420},
    {Colour::Red, 0xE85858},    {Colour::Orange, 0xF89808}, {Colour::Orange, 0xFC8C04}, {Colour::Orange, 0xF86818},
    {Colour::Orange, 0xF87808}, {Colour::Orange, 0xE65100}, {Colour::Orange, 0xF8A858}, {Colour::Yellow, 0xF8C828},
    {Colour::Yellow, 0xF8B808}, {Colour::Yellow, 0xF8D838}, {Colour::Yellow, 0xF8E868}, {Colour::Yellow, 0xFFF59D},
    {Colour::Yellow, 0xFCC404}, {Colour::Yellow, 0xE0F020}, {Colour::Green, 0x08A848},  {Colour::Green, 0x78B848},
    {Colour::Green, 0x88C828},  {Colour::Green, 0xB8D818},  {Colour::Green, 0x788838},  {Colour::Green, 0x287838},
    {Colour::Green, 0x087818},  {Colour::Green, 0x9CB414},  {Colour::Green, 0x2C7C34},  {Colour::Green, 0x08B8A8},
    {Colour::Blue, 0x1878D8},   {Colour::Blue, 0x1868C8},   {Colour::Blue, 0x08A8F8},   {Colour::Blue, 0x38B8E8},
    {Colour::Blue, 0x48C8F8},   {Colour::Blue, 0x084878},   {Colour::Blue, 0x1848A8},   {Colour::Blue, 0x88D8F8},
    {Colour::Blue, 0xB4E4EC},   {Colour::Blue, 0xBCE4FC},   {Colour::Purple, 0xA848B8}, {Colour::Purple, 0x8828A8},
    {Colour::Purple, 0xA878F8}, {Colour::Purple, 0x7858D8}, {Colour::Purple, 0x481868}, {Colour::Purple, 0xC898D8},
    {Colour::Purple, 0xDCBCF4}, {Colour::Pink, 0xF8A8A8},   {Colour::Pink, 0xF8B8D8},   {Colour::Pink, 0xF86898},
    {Colour::Pink, 0xE878A8},   {Colour::Pink, 0xE84888},   {Colour::Pink, 0xF47CAC},   {Colour::Pink, 0xFCBCDC},
    {Colour::Pink, 0xEC4C8C},   {Colour::Brown, 0x885858},  {Colour::Brown, 0x845C4C},  {Colour::Brown, 0xA85838},
    {Colour::Brown, 0x784838},  {Colour::Brown, 0x583828},  {Colour::Brown, 0x684838},  {Colour::Brown, 0xB88858},
    {Colour::Brown, 0xA86848},  {Colour::Brown, 0x986858},  {Colour::Brown, 0x5D4037},  {Colour::Brown, 0xC8704C},
    {Colour::Brown, 0xC87818},  {Colour::Brown, 0xAC9484},  {Colour::Brown, 0xE0A060},  {Colour::Beige, 0xFCD4B4},
    {Colour::Beige, 0xE4AC84},  {Colour::Beige, 0xDCBCAC},  {Colour::White, 0xFFFFFF},  {Colour::White, 0xE8E8E8},
    {Colour::White, 0xFCECCC},  {Colour::White, 0xD8E8F8},  {Colour::White, 0xF8E8E8},  {Colour::Grey, 0xB4B4B4},
    {Colour::Grey, 0x9C9C9C},   {Colour::Grey, 0x7C7C7C},   {Colour::Grey, 0x94A4A4},   {Colour::Blue, 0x4C9CC8},
    {Colour::Black, 0x000000},  {Colour::Black, 0x2C2C2C},  {Colour::Black, 0x4C4C4C},  {Colour::Black, 0x5C6464},
    {Colour::Black, 0x586878},
};

// Pixels this transparent are edge smoothing or glow, not the thing drawn.
constexpr int kLeastAlpha = 128;
// A pixel darker than this (CIELAB lightness) counts only inside a dark area:
// with every pixel of the square of this radius around it dark too. Thinner
// dark lines are outlines and details (the font's are near #2C2C2C, lighter
// than its black fills), which a player does not see as the picture's colour.
constexpr double kDarkLightness = 26.0;
constexpr int kDarkRadius = 2;
// A pixel nearly as close to a prototype of another name (its distance at
// most this many times the nearest one's, plus this margin in CIELAB units,
// which matters next to a prototype) could be called either: a
// red-orange, an orange-brown. It counts for both where the rule asks whether
// a member could be seen as its colour, and for neither where it asks whether
// a picture surely reads as one: the rule gives a picture the benefit of the
// doubt both ways.
constexpr double kAmbiguity = 1.3;
constexpr double kAmbiguityMargin = 6.0;
// A pixel surely has its name when no other name comes within this many times
// its distance: a fox's vermilion is then neither surely red nor surely orange.
constexpr double kSureRatio = 1.15;

struct Lab {
    double l, a, b;
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double labCurve(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

Lab toLab(double r8, double g8, double b8) {
    const double r = linear(r8 / 255.0), g = linear(g8 / 255.0), b = linear(b8 / 255.0);
    // sRGB to XYZ, relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Squared CIE76 distance.
double distance(const Lab& p, const Lab& q) {
    return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

// Every colour at 6 bits a channel, named once: a picture's pixels are then
// table lookups. An entry holds the nearest name in its low four bits, one bit
// for each name the pixel could also be given (bits 4 to 15), and whether it
// is dark in bit 16, whether it surely has its nearest name in bit 17.
constexpr int kLevels = 64;
constexpr std::uint32_t kDarkBit = 1u << 16;
constexpr std::uint32_t kSureBit = 1u << 17;
constexpr std::uint32_t kClearEntry = 0xFFFFFFFF;

Colour nearestOf(std::uint32_t e) { return static_cast<Colour>(e & 0xF); }
bool sureOf(std::uint32_t e) { return e & kSureBit; }
std::uint16_t plausibleOf(std::uint32_t e) { return static_cast<std::uint16_t>(e >> 4); }

const std::vector<std::uint32_t>& nameTable() {
    static const std::vector<std::uint32_t> table = [] {
        std::vector<Lab> prototypes;
        for (const Prototype& p : kPrototypes)
            prototypes.push_back(toLab((p.rgb >> 16) & 0xFF, (p.rgb >> 8) & 0xFF, p.rgb & 0xFF));
        std::vector<std::uint32_t> names(kLevels * kLevels * kLevels);
        for (int i = 0; i < kLevels * kLevels * kLevels; ++i) {
            auto level = [](int q) { return q * 255.0 / (kLevels - 1); };
            const Lab pixel = toLab(level(i >> 12), level((i >> 6) & 63), level(i & 63));
            std::array<double, kColourCount> nearest;
            nearest.fill(1e300);
            for (std::size_t p = 0; p < prototypes.size(); ++p) {
                double& best = nearest[static_cast<int>(kPrototypes[p].colour)];
                best = std::min(best, distance(prototypes[p], pixel));
            }
            const int first = static_cast<int>(std::min_element(nearest.begin(), nearest.end()) - nearest.begin());
            std::uint32_t e = static_cast<std::uint32_t>(first) | (pixel.l < kDarkLightness ? kDarkBit : 0);
            bool sure = true;
            for (int c = 0; c < kColourCount; ++c) {
                if (std::sqrt(nearest[c]) <= kAmbiguity * std::sqrt(nearest[first]) + kAmbiguityMargin)
                    e |= 1u << (4 + c);
                if (c != first && nearest[c] <= kSureRatio * kSureRatio * nearest[first]) sure = false;
            }
            if (sure) e |= kSureBit;
            names[i] = e;
        }
        return names;
    }();
    return table;
}

std::uint32_t lookup(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Rounded to the nearest of the 64 levels.
    auto q = [](std::uint8_t c) { return (c * (kLevels - 1) + 127) / 255; };
    return nameTable()[(q(r) << 12) | (q(g) << 6) | q(b)];
}

std::string percent(double share) { return std::to_string(static_cast<int>(std::lround(100.0 * share))) + "%"; }

}  // namespace

std::string_view colourName(Colour colour) { return kNames[static_cast<int>(colour)]; }

Colour colourOf(std::string_view key) {
    for (const ColourCategory& c : kColourCategories)
        if (c.key == key) return c.colour;
    throw std::invalid_argument(std::string(key) + " is no colour category");
}

Colour nameColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return nearestOf(lookup(r, g, b)); }

Colour ColourShares::dominant() const {
    return static_cast<Colour>(std::max_element(share.begin(), share.end()) - share.begin());
}

std::string ColourShares::describe() const {
    std::vector<std::pair<double, int>> order;
    for (int c = 0; c < kColourCount; ++c)
        if (share[c] >= 0.05) order.emplace_back(-share[c], c);
    std::sort(order.begin(), order.end());
    std::string text;
    for (const auto& [minus, c] : order)
        text += (text.empty() ? "" : ", ") + std::string(kNames[c]) + " " + percent(-minus);
    return text.empty() ? "nothing visible" : text;
}

std::vector<PixelName> namePixels(const std::uint8_t* rgba, int width, int height, std::size_t stride) {
    const std::size_t count = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
    std::vector<std::uint32_t> entries(count, kClearEntry);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + y * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            if (p[3] >= kLeastAlpha) entries[static_cast<std::size_t>(y) * width + x] = lookup(p[0], p[1], p[2]);
        }
    }
    auto darkAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const std::uint32_t e = entries[static_cast<std::size_t>(y) * width + x];
        return e != kClearEntry && (e & kDarkBit);
    };
    std::vector<PixelName> names(count);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t e = entries[static_cast<std::size_t>(y) * width + x];
            if (e == kClearEntry) continue;
            bool inside = true;
            if (e & kDarkBit)
                for (int dy = -kDarkRadius; dy <= kDarkRadius && inside; ++dy)
                    for (int dx = -kDarkRadius; dx <= kDarkRadius && inside; ++dx) inside = darkAt(x + dx, y + dy);
            if (inside)
                names[static_cast<std::size_t>(y) * width + x] = {true, nearestOf(e), plausibleOf(e), sureOf(e)};
        }
    return names;
}

ColourShares measureColours(const std::uint8_t* rgba, int width, int height, std::size_t stride) {
    std::array<int, kColourCount> nearest{}, sure{}, plausible{};
    ColourShares shares;
    for (const PixelName& name : namePixels(rgba, width, height, stride))
        if (name.counted) {
            ++nearest[static_cast<int>(name.nearest)];
            for (int c = 0; c < kColourCount; ++c)
                if (name.couldBe(static_cast<Colour>(c))) ++plausible[c];
            if (name.sure) ++sure[static_cast<int>(name.nearest)];
            ++shares.area;
        }
    if (shares.area > 0)
        for (int c = 0; c < kColourCount; ++c) {
            shares.share[c] = static_cast<double>(nearest[c]) / shares.area;
            shares.sure[c] = static_cast<double>(sure[c]) / shares.area;
            shares.plausible[c] = static_cast<double>(plausible[c]) / shares.area;
        }
    return shares;
}

std::string ColourFinding::message() const {
    if (kind == kNoCategory) return "colour: the bank has no category " + category;
    const Colour judged = colourOf(category);
    const std::string colour(colourName(judged));
    switch (kind) {
        case kNotItsColour:
            return "colour: \"" + card + "\" is a member of " + category + " but only " +
                   percent(shares.couldBe(judged)) + " of its picture could be called " + colour + " (" +
                   shares.describe() + ")";
        case kUnlisted:
            return "colour: \"" + card + "\" is surely " + colour + " over " + percent(shares.surely(judged)) +
                   " of its picture (" + shares.describe() + ") but is neither a member of " + category +
                   " nor avoided by it";
        case kNoCategory:
            break;
    }
    return {};
}

std::vector<ColourFinding> colourFindings(const CategoryBank& bank,
                                          const std::map<std::string, ColourShares>& pictures) {
    std::vector<ColourFinding> findings;
    const std::vector<Category>& categories = bank.categories();
    std::vector<bool> dealt(bank.cardCount(), false);
    for (const Category& c : categories)
        for (int m : c.members) dealt[m] = true;
    for (const ColourCategory& colourCategory : kColourCategories) {
        auto found = std::find_if(categories.begin(), categories.end(),
                                  [&](const Category& c) { return c.key == colourCategory.key; });
        if (found == categories.end()) {
            findings.push_back({ColourFinding::kNoCategory, std::string(colourCategory.key), {}, {}});
            continue;
        }
        const int category = static_cast<int>(found - categories.begin());
        const ColourRule& rule = kColourRules[static_cast<int>(colourCategory.colour)];
        for (int card = 0; card < bank.cardCount(); ++card) {
            if (!bank.isPicture(card) || !dealt[card]) continue;
            auto picture = pictures.find(bank.cards()[card]);
            if (picture == pictures.end()) continue;
            const ColourShares& shares = picture->second;
            if (bank.belongs(card, category) && shares.couldBe(colourCategory.colour) < rule.memberLeast)
                findings.push_back({ColourFinding::kNotItsColour, found->key, bank.cards()[card], picture->second});
            else if (!bank.near(card, category) && shares.surely(colourCategory.colour) >= rule.crossFit)
                findings.push_back({ColourFinding::kUnlisted, found->key, bank.cards()[card], picture->second});
        }
    }
    return findings;
}

std::size_t colourPictureMembers(const CategoryBank& bank, const std::map<std::string, ColourShares>& pictures) {
    std::size_t count = 0;
    for (const Category& category : bank.categories())
        if (std::any_of(kColourCategories.begin(), kColourCategories.end(),
                        [&](const ColourCategory& c) { return c.key == category.key; }))
            for (int card : category.members)
                if (bank.isPicture(card) && pictures.count(bank.cards()[card])) ++count;
    return count;
}
