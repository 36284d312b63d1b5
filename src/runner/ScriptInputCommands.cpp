// The script commands a player's hands stand for: tap PATH, type LETTERS, back.
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ObjectLookup.h"
#include "engine/ScriptHooks.h"
#include "runner/ScriptCommand.h"
#include "runner/ScriptRunner.h"
#include "runner/ScriptText.h"

namespace {
// How long a letter's flight from the pool to its slot may take.
constexpr float LetterFlightSeconds = 0.2f;

// A finger pressed and released on the middle of the object, then one frame.
int Tap(ScriptRunner& runner, const std::string& path, std::string& error) {
    engine::GameObject* object = engine::FindActiveObject(runner.Engine(), path, &error);
    if (!object) {
        return ScriptRunner::BadLine;
    }
    const engine::Rect rect = object->WorldRect();
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    engine::Input::QueuePointer(engine::PointerPhase::Down, centre);
    engine::Input::QueuePointer(engine::PointerPhase::Up, centre);
    runner.Frames(1);
    return 0;
}

// Each letter taps the first free pool tile carrying it, and its flight ends.
int Type(ScriptRunner& runner, const std::string& letters, std::string& error) {
    std::vector<std::string> split;
    if (!script_text::SplitUtf8(letters, split)) {
        error = "type needs UTF-8 letters";
        return ScriptRunner::BadLine;
    }
    for (const std::string& letter : split) {
        const auto& tapper = ScriptHooks::GetLetterTapper();
        if (!tapper) {
            error = "type needs the game scene: no letter tapper is registered";
            return ScriptRunner::BadLine;
        }
        if (!tapper(letter)) {
            error = "no free pool tile carries " + script_text::Quote(letter);
            return ScriptRunner::BadLine;
        }
        runner.Wait(static_cast<double>(LetterFlightSeconds));
    }
    return 0;
}

const ScriptCommand::Registration tap({
    .name = "tap",
    .argument = "PATH",
    .needs = "an object path",
    .run = [](ScriptRunner& runner, const std::string& argument, std::ostream&,
              std::string& error) { return Tap(runner, argument, error); },
});

const ScriptCommand::Registration type({
    .name = "type",
    .argument = "LETTERS",
    .needs = "letters",
    .run = [](ScriptRunner& runner, const std::string& argument, std::ostream&,
              std::string& error) { return Type(runner, argument, error); },
});

const ScriptCommand::Registration back({
    .name = "back",
    .argument = {},
    .needs = {},
    .run =
        [](ScriptRunner& runner, const std::string&, std::ostream&, std::string&) {
            engine::Input::PressKey(engine::Key::Escape);
            engine::Input::ReleaseKey(engine::Key::Escape);
            runner.Frames(1);
            return 0;
        },
});
}  // namespace
