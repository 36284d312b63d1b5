#pragma once

#include <memory>
#include <vector>

#include "model/Hint.h"

// The hint catalogue, built once from the built-in table.
class HintContainer {
public:
    static const std::vector<Hint>& GetHints();
    // The first hint of that type, or null when there is none.
    static const Hint* GetHint(HintType hintType);

private:
    class IHintLoader {
    public:
        virtual ~IHintLoader() = default;
        virtual std::vector<Hint> LoadHints() = 0;
    };
    class HardcodedHintLoader;

    static IHintLoader& HintLoader();
};
