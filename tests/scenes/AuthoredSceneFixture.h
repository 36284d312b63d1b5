#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "data/PrefHashedValContainer.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/ThemeGameSceneController.h"
#include "model/Constants.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"

namespace scenes_test {

// The authored scenes with the real service holder and house ads; the game scene is reached
// from the menu, as a player reaches it.
class AuthoredSceneTest : public ::testing::Test {
protected:
    AuthoredSceneTest() { RegisterScenes(harness.Engine()); }

    // The menu, then Play: the game scene at the question after `lastQuestion`.
    void Play(int lastQuestion = 0) {
        PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->SetValue(lastQuestion);
        harness.Engine().LoadSceneNow("MainMenu");
        harness.Frames(1);
        harness.Tap("playButton");
        harness.Frames(2);
    }
    ThemeGameSceneController& Controller() const {
        return *harness.Find("SceneRoot").GetComponent<ThemeGameSceneController>();
    }
    std::vector<AnswerLetter*> Slots() const {
        std::vector<AnswerLetter*> slots;
        for (const auto& slot : Controller().AnswerLetters()->Letters()) {
            slots.push_back(slot.Get());
        }
        return slots;
    }

    testing_support::EngineHarness harness;
};

}  // namespace scenes_test
