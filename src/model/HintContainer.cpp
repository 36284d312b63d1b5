/*
 * Builds the hint list on first use from a hard-coded loader and keeps it in a static vector.
 * GetHint searches that same vector, so the pointer it returns refers to a shared entry that the
 * caller must not delete.
 */
#include "model/HintContainer.h"

class HintContainer::HardcodedHintLoader final : public HintContainer::IHintLoader {
public:
    std::vector<Hint> LoadHints() override {
        // The last two numbers add up to the price: 19 + 11 = 30, 27 + 23 = 50 and 44 + 56 = 100.
        return {
            Hint(HintType::RandomLetter, "random_letter", "Hint_random_letter_title",
                 "Hint_random_letter_description", "Hint_random_letter_description_watch", 19, 11),
            Hint(HintType::FirstAndLast, "first_and_last", "Hint_first_and_last_title",
                 "Hint_first_and_last_description", "Hint_first_and_last_description_watch", 27,
                 23),
            Hint(HintType::RemoveRedundant, "remove_redundant", "Hint_remove_redundant_title",
                 "Hint_remove_redundant_description", "Hint_remove_redundant_description_watch", 44,
                 56),
        };
    }
};

HintContainer::IHintLoader& HintContainer::HintLoader() {
    static const std::unique_ptr<IHintLoader> hintLoader = std::make_unique<HardcodedHintLoader>();
    return *hintLoader;
}

const std::vector<Hint>& HintContainer::GetHints() {
    static const std::vector<Hint> hints = HintLoader().LoadHints();
    return hints;
}

const Hint* HintContainer::GetHint(HintType hintType) {
    for (const auto& hint : GetHints()) {
        if (hint.Type() == hintType) {
            return &hint;
        }
    }
    return nullptr;
}
