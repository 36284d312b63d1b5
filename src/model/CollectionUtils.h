#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"

// Generic collection operations. Random choices come from the engine's shared generator.
class CollectionUtils {
public:
    // Uniform Fisher-Yates shuffle in place: element i swaps with one drawn from [i, n).
    template <typename List>
    static void Shuffle(List& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int other = engine::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(other)]);
        }
    }

    // length elements of data from index on; std::out_of_range when they are not all there.
    template <typename T>
    static std::vector<T> SubArray(const std::vector<T>& data, int index, int length) {
        if (index < 0 || length < 0 ||
            static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > data.size()) {
            throw std::out_of_range("SubArray of " + std::to_string(length) + " from " +
                                    std::to_string(index) + " in " + std::to_string(data.size()) +
                                    " elements");
        }
        const auto first = data.begin() + index;
        return std::vector<T>(first, first + length);
    }

    // A copy in which element i lands at (shift + i) modulo the length.
    template <typename T>
    static std::vector<T> ShiftArray(const std::vector<T>& array, int shift) {
        const auto count = static_cast<std::int64_t>(array.size());
        if (count == 0) {
            return {};
        }
        const std::int64_t offset = ((shift % count) + count) % count;
        std::vector<T> shifted(array.size());
        for (std::int64_t i = 0; i < count; ++i) {
            shifted[static_cast<std::size_t>((offset + i) % count)] =
                array[static_cast<std::size_t>(i)];
        }
        return shifted;
    }

    // The first key, in iteration order, whose value equals value.
    template <typename Map, typename Value>
    static typename Map::key_type GetKeyByValue(const Map& dict, const Value& value) {
        for (const auto& [key, mapped] : dict) {
            if (mapped == value) {
                return key;
            }
        }
        throw std::runtime_error("Dictionary did not contains value.");
    }
};
