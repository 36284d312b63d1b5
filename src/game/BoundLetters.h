#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "game/AnswerLetter.h"
#include "game/RandomLetter.h"

// Which pool tile fills which slot, in the order the bindings were made. The game scene keeps
// a slot a key at most once and a tile a value at most once. Entries hold handles, so a copy
// kept past its question reads as empty rather than dangling.
class BoundLetters {
public:
    using key_type = engine::Handle<AnswerLetter>;
    using mapped_type = engine::Handle<RandomLetter>;
    using value_type = std::pair<key_type, mapped_type>;
    using const_iterator = std::vector<value_type>::const_iterator;

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    // The tile bound to the slot, or none.
    RandomLetter* Find(const AnswerLetter& answerLetter) const {
        const auto it = std::find_if(begin(), end(), [&](const value_type& entry) {
            return entry.first.Get() == &answerLetter;
        });
        return it == end() ? nullptr : it->second.Get();
    }
    bool ContainsKey(const AnswerLetter& answerLetter) const {
        return Find(answerLetter) != nullptr;
    }
    bool ContainsValue(const RandomLetter& randomLetter) const {
        return std::any_of(begin(), end(), [&](const value_type& entry) {
            return entry.second.Get() == &randomLetter;
        });
    }
    // The slots, in binding order.
    std::vector<key_type> Keys() const {
        std::vector<key_type> keys;
        for (const auto& entry : _entries) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    void Add(AnswerLetter& answerLetter, RandomLetter& randomLetter) {
        _entries.emplace_back(&answerLetter, &randomLetter);
    }
    // False when the slot was not bound.
    bool Remove(const AnswerLetter& answerLetter) {
        return std::erase_if(_entries, [&](const value_type& entry) {
                   return entry.first.Get() == &answerLetter;
               }) != 0;
    }
    void Clear() { _entries.clear(); }

private:
    std::vector<value_type> _entries;
};
