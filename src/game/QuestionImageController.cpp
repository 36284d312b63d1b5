/*
 * Turns a question into the sprite on the view: the type picks position and scale, and the sprite
 * name picks the JPEG resource, which is decoded and rounded before Show puts it up. Setup stores
 * the question, and ShowRightImage reads it later to load the solved variant, so Setup has to come
 * first. Show is the one place that replaces the held sprite, and null lets it go.
 */
#include "game/QuestionImageController.h"

#include <stdexcept>

#include "app/ModelUtils.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/RoundedSprite.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"

namespace {
// A Missing picture is drawn larger on the same frame as the others.
constexpr float MissingFactor = 1.0889f;
}  // namespace

void QuestionImageController::Setup(const Question& question) {
    _question = question;
    // Cleared before the type is looked at, so an unknown type, too, leaves no old picture behind
    // when it throws.
    Show(nullptr);

    Framing framing{};
    float factor = 1.0f;
    switch (question.Type()) {
        case QuestionType::Logic:
        case QuestionType::Eyes:
            framing = _rectGamePosition;
            break;
        case QuestionType::Missing:
            framing = _rectGamePosition;
            factor = MissingFactor;
            break;
        case QuestionType::Country:
        case QuestionType::Face:
        case QuestionType::Shadow:
            framing = _roundGamePosition;
            break;
        case QuestionType::Overall:
            framing = _triangleGamePosition;
            break;
        default:
            throw std::out_of_range(
                "question.Type(): " + std::to_string(static_cast<int>(question.Type())) +
                " is not a question type");
    }
    engine::GameObject& view = _questionImage->gameObject();
    view.SetPosition({framing.x, framing.y, view.Position().z});
    // A Missing question gets 1.0889 * 0.92, about 1.002; a Logic one stays at 0.92.
    const float scale = factor * framing.scale;
    view.SetLocalScale({scale, scale, 1.0f});
    if (LocalizedText* title = _typeTitle.Get()) {
        title->SetText(ModelUtils::GetTitleTextKey(question));
    }

    Show(LoadQuestionSprite(question.SpriteName()));
}

void QuestionImageController::ShowRightImage() {
    if (!_question) {
        throw std::logic_error("[QIC] ShowRightImage : no question has been set up");
    }
    // The load finishes before Show replaces anything, which is why a throw here changes nothing
    // on screen.
    Show(LoadQuestionSprite(_question->SpriteName() + SolvedSuffix));
}

void QuestionImageController::OnDestroy() {
    Show(nullptr);
}

engine::SpritePtr QuestionImageController::LoadQuestionSprite(const std::string& spriteName) const {
    const std::string path = std::string(ImagesFolder) + spriteName + ".jpg";
    const auto bytes = engine::Resources::LoadBytes(path);
    if (!bytes) {
        throw std::runtime_error("[QIC] Setup : no imge found '" + path + "'");
    }
    engine::SpritePtr sprite = engine::Sprites::Decode(*bytes, spriteName);
    if (!sprite) {
        throw std::runtime_error("[QIC] Setup : cannot decode the picture '" + path + "'");
    }
    // The radius follows the width in pixels: 512 give 28, 1024 give 56.
    return engine::RoundCorners(*sprite, CornerFraction * static_cast<float>(sprite->Width()));
}

void QuestionImageController::Show(engine::SpritePtr sprite) {
    _questionSprite = std::move(sprite);
    if (auto* view = _questionImage.Get()) {
        view->SetSprite(_questionSprite);
        // Null leaves the view's size as it was; only a picture resizes it.
        if (_questionSprite) {
            view->gameObject().SetSize(_questionSprite->WidthUnits(),
                                       _questionSprite->HeightUnits());
        }
    }
}
