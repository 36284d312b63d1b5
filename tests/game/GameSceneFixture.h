/*
 * Builds a small game scene in code and lets tests play it through taps, waits and stored values.
 * Start puts the question list and the saved progress in place, then loads the scene, and during
 * that load Build creates the objects and sets the controller pointer. The lookup helpers read
 * slots and tiles through that pointer, so they work only after Start. The controller type is a
 * template parameter, with a default that records its hooks so that tests can check when they ran.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommonScene.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/GameSceneController.h"
#include "game/HintController.h"
#include "game/QuestionImageController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "localization/Utf.h"
#include "model/IQuestionLoader.h"
#include "model/MoneyHelper.h"
#include "model/Question.h"
#include "model/QuestionsContainer.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "support/EngineHarness.h"
#include "support/RecordingAudioDevice.h"
#include "widgets/Moving.h"

namespace game_test {

// A catalogue given by the test.
class ListLoader final : public IQuestionLoader {
public:
    explicit ListLoader(std::vector<Question> questions) : questions_(std::move(questions)) {}
    // Hands out a copy and keeps its own list, so loading again gives the same questions.
    std::vector<Question> LoadQuestions() override { return questions_; }

private:
    std::vector<Question> questions_;
};

// A words key that the text table lacks is its own answer, so a question's answer is written
// straight into its words key.
inline Question Q(const std::string& words, QuestionType type = QuestionType::Shadow,
                  const std::string& sprite = "shadow_apple") {
    // The first argument is made from the words, so "CAT" gives "q_CAT", and two questions with
    // equal words share it.
    return Question("q_" + words, type, sprite, words);
}

// The game scene controller with its hooks counted.
class RecordingController final : public GameSceneController {
public:
    using GameSceneController::GetNextAnswerLetter;
    // One entry for each call of the hook, in call order, holding the flag it was given.
    std::vector<bool> questionChanges;
    int answerFilled = 0;
    // The slots' letters each time the answer was reported complete.
    std::vector<std::u16string> filledWith;

protected:
    void OnQuestionChanged(bool newQuestion) override { questionChanges.push_back(newQuestion); }
    // The letters are copied at the moment of the call, so slots emptied or refilled later don't
    // change the record. The base hook is not called.
    void OnAnswerFilled() override {
        ++answerFilled;
        std::u16string letters;
        for (const auto& slot : AnswerLetters()->Letters()) {
            letters += slot->Letter();
        }
        filledWith.push_back(letters);
    }
};

// Layout of the small test scene, in world units.
struct Layout {
    // Eleven slots or tiles of 0.5 take 5.5 of this width before any spacing; a twelfth would not
    // fit on the line.
    static constexpr float AreaWidth = 5.6f;
    static constexpr float SlotWidth = 0.5f;
    static constexpr float SlotHeight = 0.6f;
    static constexpr float SlotY = -1.0f;
    static constexpr float TileWidth = 0.5f;
    static constexpr float Line1Y = -3.0f;
    // The lines are 0.6 apart and a tile is 0.5 high, which leaves a gap of 0.1 between the rows.
    static constexpr float Line2Y = -3.6f;
};

// A slot: a see-through hit area, the letter, the line under it and the cross.
inline void BuildSlot(engine::GameObject& slot) {
    using namespace engine;
    slot.SetPivot({0.0f, 0.0f});
    slot.SetSize(Layout::SlotWidth, Layout::SlotHeight);
    slot.AddComponent<ImageView>().SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    slot.AddComponent<Button>();
    GameObject& text = CreateObject("text", &slot);
    // With the pivot at the corner, the middle of the slot is at half its size, here (0.25, 0.3).
    text.SetLocalPosition({Layout::SlotWidth / 2, Layout::SlotHeight / 2, 0.0f});
    text.SetSize(Layout::SlotWidth, Layout::SlotHeight);
    auto& textView = text.AddComponent<TextView>();
    // The children lie over the slot, so none of them may take the tap; it has to reach the Button
    // on the slot itself.
    textView.SetRaycastTarget(false);
    GameObject& underscore = CreateObject("underscore", &slot);
    auto& underscoreView = underscore.AddComponent<ImageView>();
    underscoreView.SetRaycastTarget(false);
    GameObject& cross = CreateObject("cross", &slot);
    cross.AddComponent<ImageView>().SetRaycastTarget(false);
    cross.SetActive(false);
    slot.AddComponent<AnswerLetter>().SetViews(&textView, &underscoreView, &cross);
}

// A tile: its face catches taps; the letter flies.
inline void BuildTile(engine::GameObject& tile) {
    using namespace engine;
    tile.SetPivot({0.0f, 0.0f});
    tile.SetSize(Layout::TileWidth, Layout::TileWidth);
    auto& face = tile.AddComponent<ImageView>();
    tile.AddComponent<Button>();
    GameObject& text = CreateObject("text", &tile);
    text.SetLocalPosition({Layout::TileWidth / 2, Layout::TileWidth / 2, 0.0f});
    text.SetSize(Layout::TileWidth, Layout::TileWidth);
    auto& textView = text.AddComponent<TextView>();
    textView.SetRaycastTarget(false);
    // Moving sits on the text child and not on the tile, so the letter can travel while the face
    // and its Button stay where they are.
    text.AddComponent<Moving>();
    tile.AddComponent<RandomLetter>().SetViews(&textView, nullptr, &face);
}

// An area of the given width centred at x = 0, holding one template.
inline engine::GameObject& BuildArea(const std::string& name, float y, engine::GameObject& parent,
                                     const std::string& templateName,
                                     engine::GameObject::Builder builder) {
    engine::GameObject& area = engine::CreateObject(name, &parent);
    area.SetLocalPosition({0.0f, y, 0.0f});
    area.SetSize(Layout::AreaWidth, 1.0f);
    engine::GameObject& templ = engine::CreateTemplate(templateName, &area, std::move(builder));
    // This repeats the area's local (0, y) through SetPosition, so the two points agree only while
    // the parent sits at the origin.
    templ.SetPosition({0.0f, y, 0.0f});
    templ.SetActive(true);
    return area;
}

// A small game scene: the controller C with the picture and hints beside it, the answer area,
// the two pool lines and a sound player that records what it plays.
template <class C = RecordingController>
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() : device(InstallRecordingDevice()) {
        harness.Engine().RegisterScene("MainMenu", [](engine::Scene&) {});
    }

    // Loads the scene over this catalogue and runs its first frame.
    void Start(std::vector<Question> questions, int lastQuestion = 0, int money = 100) {
        // The catalogue and the progress must be set before LoadSceneNow, since the scene may read
        // them while it is being built or in its first frame.
        QuestionsContainer::SetQuestionLoader(std::make_unique<ListLoader>(std::move(questions)));
        SetProgress(lastQuestion, money);
        // The builder captures this fixture, and loading "Game" again runs Build again and points
        // controller at the new component.
        harness.Engine().RegisterScene("Game", [this](engine::Scene&) { Build(); });
        harness.Engine().LoadSceneNow("Game");
        harness.Frames(1);
    }

    // The body stands at the end of the header, after the includes it needs.
    void SetProgress(int lastQuestion, int money);

    C& Controller() const { return *controller; }
    std::vector<engine::Handle<AnswerLetter>> Slots() const {
        return controller->AnswerLetters()->Letters();
    }
    std::vector<engine::Handle<RandomLetter>> Tiles() const {
        return controller->RandomLetters()->Letters();
    }
    // The first free tile carrying the letter.
    RandomLetter& TileOf(char16_t letter) const {
        // A tile already bound to a slot still carries its letter, so it has to be ruled out here.
        // For "AAB" the second A therefore finds another tile than the first.
        const auto bound = controller->BoundedLetters();
        for (const auto& tile : Tiles()) {
            if (tile->Letter() == letter && !tile->Blocked() && !bound.ContainsValue(*tile)) {
                return *tile;
            }
        }
        throw std::runtime_error("no free tile carries the letter");
    }
    // Taps the tiles of these letters one by one, letting each flight end.
    void Type(const std::u16string& letters) {
        // Each tile is looked up only after the previous flight has ended, so the bindings TileOf
        // checks are up to date.
        for (const char16_t c : letters) {
            harness.Tap(TileOf(c).gameObject());
            harness.Wait(0.2f);
        }
    }
    std::u16string ShownLetters() const {
        std::u16string letters;
        for (const auto& slot : Slots()) {
            // An empty slot has letter 0 and shows as '_', so "CAT" with only its middle slot
            // filled reads "_A_".
            letters += slot->Letter() == 0 ? u'_' : slot->Letter();
        }
        return letters;
    }
    int Played(const std::string& clip) const {
        int count = 0;
        // Counts every recorded start of the clip, whether or not it is still sounding.
        for (const auto& started : device.started) {
            count += started.clip == clip ? 1 : 0;
        }
        return count;
    }

    // Members are initialised in declaration order, so the harness exists before the recording
    // device is installed.
    testing_support::EngineHarness harness;
    RecordingAudioDevice& device;
    // Null until Build has run; the scene's root object holds the component, and this only points
    // to it.
    C* controller = nullptr;
    // Adds to the scene once it is built, before its first frame.
    std::function<void(C& controller, engine::GameObject& root)> decorate;

private:
    void Build() {
        using namespace engine;
        GameObject& sounds = CreateObject("sounds");
        std::vector<AudioClipPtr> clips;
        for (const char* name :
             {"sound_put", "sound_clean", "sound_correctly", "sound_draw", "sound_game_over"}) {
            clips.push_back(Audio::LoadClip(name));
        }
        sounds.AddComponent<SoundPlayer>().SetAudioClips(std::move(clips));
        sounds.AddComponent<StaticContainer>();

        GameObject& root = CreateObject("SceneRoot");
        // 5.625 by 10 is a 9:16 portrait shape, just wide enough for the 5.6 areas.
        root.SetSize(5.625f, 10.0f);
        root.AddComponent<CommonScene>().SetBackAction(CommonScene::BackAction::Main);
        GameObject& picture = CreateObject("picture", &root);
        auto& sprite = picture.AddComponent<SpriteView>();
        root.AddComponent<QuestionImageController>().SetQuestionImage(&sprite);
        root.AddComponent<HintController>();
        GameObject& menu = CreateObject("menuButton", &root);
        menu.SetSize(0.6f, 0.6f);
        menu.SetLocalPosition({-2.4f, 4.5f, 0.0f});
        menu.AddComponent<ImageView>();
        auto& menuButton = menu.AddComponent<Button>();
        GameObject& answers = BuildArea("answers", Layout::SlotY, root, "slot", BuildSlot);
        GameObject& line1 = BuildArea("line1", Layout::Line1Y, root, "tile", BuildTile);
        GameObject& line2 = BuildArea("line2", Layout::Line2Y, root, "tile", BuildTile);
        controller = &root.AddComponent<C>();
        // Both pool lines call their template "tile", so each is searched for from its own area.
        controller->SetSceneObjects(&menuButton, answers.Find("slot"), line1.Find("tile"),
                                    line2.Find("tile"));
        // The dialogs hang under SceneRoot/Canvas, and tests find their texts by that path, so
        // renaming the root breaks them.
        BuildDialogContainer(look::Canvas(root));
        // Runs last, when the controller has its scene objects and the dialogs exist. Set it
        // before Start, or it is missed.
        if (decorate) {
            decorate(*controller, root);
        }
    }
};

}  // namespace game_test

#include "data/PrefHashedValContainer.h"
#include "model/Constants.h"

template <class C>
void game_test::GameSceneTest<C>::SetProgress(int lastQuestion, int money) {
    // Progress 0 starts at question number 1, and a right answer there stores 1.
    PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->SetValue(lastQuestion);
    PrefHashedValContainer::GetInt(MoneyHelper::PrefMoney)->SetValue(money);
}
