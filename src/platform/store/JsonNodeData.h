// The nodes behind JsonNode handles, shared by the tree (JsonNode.cpp) and its
// reader (JsonParser.cpp); nothing outside those two files includes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/store/JsonNode.h"

namespace engine {

namespace json_detail {

// Lets the index of a large object be searched with a string_view.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

}  // namespace json_detail

// An object's children by key, in the order the keys were first added.
struct JsonNode::Members {
    static constexpr std::size_t kIndexFrom = 32;

    std::vector<std::pair<std::string, std::shared_ptr<Data>>> list;
    // Key to position in `list`, built only once an object grows large:
    // below that a scan of the keys is faster than hashing, and most
    // objects of the game's files are small.
    std::unique_ptr<std::unordered_map<std::string, std::size_t, json_detail::KeyHash, std::equal_to<>>> index;

    std::shared_ptr<Data>* find(std::string_view key) {
        if (index) {
            auto it = index->find(key);
            return it == index->end() ? nullptr : &list[it->second].second;
        }
        for (auto& [k, child] : list)
            if (k == key) return &child;
        return nullptr;
    }

    void put(std::string key, std::shared_ptr<Data> child) {
        if (std::shared_ptr<Data>* slot = find(key)) {
            *slot = std::move(child);
            return;
        }
        list.emplace_back(std::move(key), std::move(child));
        if (index) {
            index->emplace(list.back().first, list.size() - 1);
        } else if (list.size() >= kIndexFrom) {
            index = std::make_unique<decltype(index)::element_type>();
            for (std::size_t i = 0; i < list.size(); ++i) index->emplace(list[i].first, i);
        }
    }
};

// One node of the tree. Its kind never changes: storing a value where an
// object stood puts a new node there.
struct JsonNode::Data {
    using Items = std::vector<std::shared_ptr<Data>>;

    // A value's text, an array's items or an object's members: only one of
    // them, so that a value, the commonest node, stays small.
    std::variant<std::string, Items, Members> content;

    // An empty value.
    Data() = default;
    template <class Kind>
    explicit Data(std::in_place_type_t<Kind> kind) : content(kind) {}

    static std::shared_ptr<Data> array() { return std::make_shared<Data>(std::in_place_type<Items>); }
    static std::shared_ptr<Data> object() { return std::make_shared<Data>(std::in_place_type<Members>); }
    static std::shared_ptr<Data> value(std::string text) {
        auto node = std::make_shared<Data>();
        *node->text() = std::move(text);
        return node;
    }

    Type type() const {
        if (std::holds_alternative<Items>(content)) return Type::Array;
        if (std::holds_alternative<Members>(content)) return Type::Object;
        return Type::Value;
    }
    std::string* text() { return std::get_if<std::string>(&content); }
    Items* items() { return std::get_if<Items>(&content); }
    Members* members() { return std::get_if<Members>(&content); }
};

}  // namespace engine
