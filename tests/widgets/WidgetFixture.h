#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "support/EngineHarness.h"

// An engine with an empty scene loaded, for widgets on objects made by the test.
class WidgetTest : public ::testing::Test {
protected:
    explicit WidgetTest(float step = testing_support::EngineHarness::DefaultStep) : harness(step) {
        harness.Engine().RegisterScene("Empty", [](engine::Scene&) {});
        harness.Engine().LoadSceneNow("Empty");
    }

    // An object with a text view and the component T.
    template <class T>
    T& MakeWithText(const std::string& name) {
        engine::GameObject& object = engine::CreateObject(name);
        object.AddComponent<engine::TextView>();
        return object.AddComponent<T>();
    }

    testing_support::EngineHarness harness;
};
