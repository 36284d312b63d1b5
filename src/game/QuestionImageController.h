#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"
#include "model/Question.h"

namespace engine {
class SpriteView;
}

// The picture of the question on screen, placed and sized by the question's type, and its
// solved variant. Pictures are JPEG resources decoded when shown, with their corners cut round;
// one is held at a time. The view's object takes the picture's size, so a frame drawn on it
// lines up with the picture.
class QuestionImageController : public engine::Component {
public:
    static constexpr const char* ImagesFolder = "questions/images/";
    static constexpr const char* SolvedSuffix = "_ok";
    // The pictures' corners are cut round by this part of their width, as the frame's art
    // (ui/picture_frame, drawn over the picture's edge) is: 28 px of 512.
    static constexpr float CornerFraction = 28.0f / 512.0f;

    void SetQuestionImage(engine::SpriteView* questionImage) { _questionImage = questionImage; }
    // The title over the picture that says what kind of question it is ("Whose eyes?"): the
    // question's own title or its type's (ModelUtils::GetTitleTextKey), chosen with each
    // question in the language of the moment (the language changes only in the menu).
    void SetTypeTitle(LocalizedText* typeTitle) { _typeTitle = typeTitle; }

    // Frames the view for the question's type, titles it and shows its picture. A missing or
    // undecodable picture throws after the old picture has been let go (the title is set), so
    // nothing stale stays on screen.
    void Setup(const Question& question);
    // The solved picture of the same question; on failure the shown picture stays.
    void ShowRightImage();

    // The picture held now; none before the first set-up or after a failed one.
    const engine::SpritePtr& QuestionSprite() const { return _questionSprite; }

protected:
    void OnDestroy() override;

private:
    // x, y of the picture and its base scale.
    struct Framing {
        float x;
        float y;
        float scale;
    };

    engine::SpritePtr LoadQuestionSprite(const std::string& spriteName) const;
    void Show(engine::SpritePtr sprite);

    const Framing _triangleGamePosition{0.0f, 1.735f, 0.92f};
    const Framing _roundGamePosition{0.0f, 1.96f, 1.006f};
    const Framing _rectGamePosition{0.006f, 1.86f, 0.92f};
    engine::Handle<engine::SpriteView> _questionImage;
    engine::Handle<LocalizedText> _typeTitle;
    std::optional<Question> _question;
    engine::SpritePtr _questionSprite;
};
