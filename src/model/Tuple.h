/*
 * Takes both values by value and moves them in, then lends them out as const references valid
 * while it lives.
 */
#pragma once

#include <utility>

// An immutable pair of two values.
template <typename U, typename V>
class Tuple {
public:
    Tuple(U item1, V item2) : _item1(std::move(item1)), _item2(std::move(item2)) {}

    const U& Item1() const { return _item1; }
    const V& Item2() const { return _item2; }

    friend bool operator==(const Tuple&, const Tuple&) = default;

private:
    U _item1;
    V _item2;
};
