#include <string>

#include "app/CommonScene.h"
#include "app/ThreadHelper.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/GameKeyboard.h"
#include "game/HintController.h"
#include "game/QuestionImageController.h"
#include "game/RandomLetter.h"
#include "game/ThemeGameSceneController.h"
#include "localization/LocalizedText.h"
#include "model/HintContainer.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceHolder.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"
#include "widgets/Moving.h"
#include "widgets/ScaleButton.h"
#include "widgets/Scaling.h"

// The game scene. Top to bottom: the bar with the menu button, the question number and the
// coins; the framed picture; the answer slots; the two pool lines; the hint bar (three hints
// with their prices, the open-word video with its countdown, sharing); the strip along the
// bottom edge is left to the ads banner. Positions are world units: the answer area and the
// pool lines are as wide as the frame and centred at x = 0, and the templates' pivots sit at
// their left edges, so the controllers' layout centres every row.
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Answer slots: the band of the template is the row of a one-word answer; the rows of longer
// answers spread about its middle.
constexpr float SlotWidth = 0.48f;
constexpr float SlotHeight = 0.56f;
constexpr float SlotRowBottom = -1.58f;
constexpr float SlotLetterSize = 0.44f;
// Pool tiles: the pitch of a line and the face drawn inside it.
constexpr float TilePitch = 0.55f;
constexpr float TileFace = 0.51f;
constexpr float TileLetterSize = 0.38f;
constexpr float PoolLine1 = -2.62f;
constexpr float PoolLine2 = PoolLine1 - 0.58f;
// The bars. The pictures reach up to 4.54 (a round one), so the top bar stays thin.
constexpr float TopBarHeight = 0.46f;
constexpr float HintBarY = -3.72f;
constexpr float HintButtonSize = 0.78f;
constexpr float HintSpacing = 1.1f;
// A question picture of 512 pixels, before its type's scale.
constexpr float PictureSide = 5.12f;
// The question type's title, in the picture's own units: just inside the frame's top edge.
constexpr float TitleChipWidth = 3.1f;
constexpr float TitleChipHeight = 0.42f;
constexpr float TitleChipY = PictureSide / 2 - 0.11f - TitleChipHeight / 2;
// A little of the picture shows through the chip.
constexpr Color TitleChipTint{1.0f, 1.0f, 1.0f, 0.85f};

constexpr Color TileInk{0.27f, 0.16f, 0.47f, 1.0f};
constexpr Color SlotShade{0.10f, 0.06f, 0.22f, 0.30f};
constexpr Color Gold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color StrikeInk{0.16f, 0.08f, 0.30f, 1.0f};
constexpr float StrikeHeight = 0.06f;

// --- templates

// One answer slot: a faint backdrop (its hit area), the letter, the line under it, the cross
// of a near answer's differing letter and the marks of a wrong answer.
GameObject& BuildAnswerLetterTemplate(GameObject& area, float y) {
    GameObject& slot = engine::CreateTemplate("answerLetter", &area, [](GameObject& root) {
        root.SetPivot({0.0f, 0.0f});
        root.SetSize(SlotWidth, SlotHeight);
        auto& backdrop = root.AddComponent<engine::ImageView>();
        backdrop.SetSprite(engine::Sprites::Load("ui/toast"));
        backdrop.SetColor(SlotShade);
        root.AddComponent<ScaleButton>();
        root.AddComponent<engine::Button>();
        const Vec2 middle{SlotWidth / 2, SlotHeight / 2};
        // A wrong answer's letters stand on a light plate and are struck through: they differ
        // from the others by more than red, and red reads on the plate.
        engine::ImageView& plate = look::Picture("wrongPlate", root, "tile", middle,
                                                 SlotWidth - 0.04f, SlotHeight - 0.04f);
        plate.gameObject().SetActive(false);
        engine::TextView& letter =
            look::Label("text", root, {middle.x, middle.y + 0.03f}, SlotWidth, SlotHeight,
                        SlotLetterSize, look::OnColour);
        // A letter pops as it lands; the row shakes on a wrong answer.
        letter.gameObject().AddComponent<Scaling>();
        root.AddComponent<Moving>();
        engine::ImageView& line =
            look::Picture("underscore", root, "slot", {middle.x, 0.06f}, SlotWidth - 0.1f, 0.07f);
        engine::ImageView& cross = look::Picture("cross", root, "cross", middle, 0.34f, 0.34f);
        cross.gameObject().SetActive(false);
        engine::ImageView& strike = look::Picture(
            "strike", root, "slot", {middle.x, middle.y + 0.03f}, SlotWidth - 0.12f, StrikeHeight);
        strike.SetColor(StrikeInk);
        strike.gameObject().SetActive(false);
        root.AddComponent<AnswerLetter>().SetViews(&letter, &line, &cross.gameObject(),
                                                   {&plate.gameObject(), &strike.gameObject()});
    });
    slot.SetPosition({0.0f, y, 0.0f});
    slot.SetActive(true);
    return slot;
}

// One pool tile: the face (shrinks while pressed) and the letter, which is what flies.
GameObject& BuildRandomLetterTemplate(GameObject& line, float y) {
    GameObject& tile = engine::CreateTemplate("randomLetter", &line, [](GameObject& root) {
        root.SetPivot({0.0f, 0.0f});
        root.SetSize(TilePitch, TilePitch);
        const Vec2 middle{TilePitch / 2, TilePitch / 2};
        GameObject& faceObject = look::Node("face", root, middle, TileFace, TileFace);
        auto& face = faceObject.AddComponent<engine::ImageView>();
        face.SetSprite(engine::Sprites::Load("ui/tile"));
        faceObject.AddComponent<ScaleButton>();
        root.AddComponent<engine::Button>();
        engine::TextView& letter = look::Label("text", root, {middle.x, middle.y + 0.01f}, TileFace,
                                               TileFace, TileLetterSize, TileInk);
        letter.gameObject().AddComponent<Moving>();
        root.AddComponent<RandomLetter>().SetViews(&letter, nullptr, &face);
    });
    tile.SetPosition({0.0f, y, 0.0f});
    tile.SetActive(true);
    return tile;
}

// --- bars

struct TopBar {
    engine::Button* menu = nullptr;
    engine::TextView* questionNumber = nullptr;
    CounterText* money = nullptr;
};

TopBar BuildTopBar(GameObject& canvas) {
    TopBar top;
    GameObject& bar = look::TopBar(canvas, TopBarHeight);
    top.menu = &look::IconButton("menuButton", bar, "menu", {-2.45f, 0.0f}, 0.42f);

    engine::ImageView& question = look::Picture("question", bar, "toast", {}, 1.9f, 0.36f);
    look::Text("label", question.gameObject(), "Game_question", {-0.28f, 0.0f}, 1.2f, 0.36f, 0.2f,
               look::OnColour, true)
        .gameObject()
        .GetComponent<engine::TextView>()
        ->SetAlignment(engine::TextAlignment::Right);
    top.questionNumber = &look::Label("questionNumber", question.gameObject(), {0.66f, 0.0f}, 0.56f,
                                      0.36f, 0.24f, Gold);
    top.questionNumber->SetAlignment(engine::TextAlignment::Left);

    engine::ImageView& coins = look::Picture("coins", bar, "toast", {2.0f, 0.0f}, 1.36f, 0.36f);
    look::Picture("coin", coins.gameObject(), "coin", {-0.5f, 0.0f}, 0.34f, 0.34f);
    engine::TextView& money =
        look::Label("money", coins.gameObject(), {0.14f, 0.0f}, 0.9f, 0.36f, 0.24f, Gold);
    top.money = &money.gameObject().AddComponent<CounterText>();
    // At the pill's lower right corner, half under the bar: a loss or gain is seen as it counts.
    look::CounterChip(*top.money, coins.gameObject(), {0.42f, -0.24f}, 0.7f, 0.34f, 0.21f);
    return top;
}

struct HintBar {
    engine::Button* randomLetter = nullptr;
    engine::Button* firstAndLast = nullptr;
    engine::Button* removeRedundant = nullptr;
    engine::Button* openWord = nullptr;
    CountdownTimer* openWordTimer = nullptr;
    engine::Button* share = nullptr;
};

// The pill under a hint button: its price with a coin.
void PriceCaption(engine::Button& button, HintType type) {
    engine::ImageView& pill = look::Picture("caption", button.gameObject(), "toast",
                                            {0.0f, -HintButtonSize / 2 - 0.02f}, 1.05f, 0.27f);
    look::Picture("coin", pill.gameObject(), "coin", {-0.2f, 0.0f}, 0.22f, 0.22f);
    const Hint* hint = HintContainer::GetHint(type);
    look::Label("price", pill.gameObject(), {0.12f, 0.0f}, 0.5f, 0.27f, 0.2f, Gold)
        .SetText(hint ? std::to_string(hint->Price()) : std::string());
}

// The pill under the other buttons: what they do.
void TextCaption(engine::Button& button, const std::string& textKey) {
    engine::ImageView& pill = look::Picture("caption", button.gameObject(), "toast",
                                            {0.0f, -HintButtonSize / 2 - 0.02f}, 1.05f, 0.27f);
    look::Text("label", pill.gameObject(), textKey, {}, 1.0f, 0.27f, 0.15f, look::OnColour, true);
}

HintBar BuildHintBar(GameObject& canvas) {
    HintBar hints;
    GameObject& bar = look::Node("hintBar", canvas, {0.0f, HintBarY}, look::ScreenWidth, 1.0f);
    auto button = [&](const std::string& name, const std::string& icon, int column) {
        return &look::IconButton(
            name, bar, icon, {HintSpacing * static_cast<float>(column - 2), 0.1f}, HintButtonSize);
    };
    hints.randomLetter = button("randomLetterButton", "random_letter", 0);
    PriceCaption(*hints.randomLetter, HintType::RandomLetter);
    hints.firstAndLast = button("firstAndLastButton", "first_and_last", 1);
    PriceCaption(*hints.firstAndLast, HintType::FirstAndLast);
    hints.removeRedundant = button("removeRedundantButton", "remove_redundant", 2);
    PriceCaption(*hints.removeRedundant, HintType::RemoveRedundant);
    hints.openWord = button("openWordButton", "video", 3);
    TextCaption(*hints.openWord, "Game_open_word");
    // The time left while the offer is locked, over the dimmed button.
    engine::TextView& countdown =
        look::Label("openWordCountdown", hints.openWord->gameObject(), {0.0f, 0.05f},
                    HintButtonSize + 0.3f, 0.3f, 0.22f, look::OnColour);
    hints.openWordTimer = &countdown.gameObject().AddComponent<CountdownTimer>();
    hints.share = button("shareButton", "share", 4);
    TextCaption(*hints.share, "Game_share");
    return hints;
}
}  // namespace

void BuildGameScene(engine::Scene& /*scene*/) {
    BuildServiceHolder();
    engine::GameObject& root = engine::CreateObject("SceneRoot");
    root.AddComponent<CommonScene>().SetBackAction(CommonScene::BackAction::Main);
    root.AddComponent<ThreadHelper>();

    engine::GameObject& canvas = look::Canvas(root);
    look::Background(canvas);
    // The picture controller moves and scales this object for each question type and gives it
    // the picture's size; the frame, drawn after the picture on the same object, lies over the
    // picture's edge and follows it. Nothing lies outside the picture, so at the types' places
    // nothing reaches under the top bar.
    GameObject& picture = look::Node("picture", canvas, {0.0f, 1.86f}, PictureSide, PictureSide);
    auto& sprite = picture.AddComponent<engine::SpriteView>();
    auto& frame = picture.AddComponent<engine::ImageView>();
    frame.SetSprite(engine::Sprites::Load("ui/picture_frame"));
    frame.SetRaycastTarget(false);
    // What kind of question it is, on a dark chip inside the frame's top edge, where the
    // pictures leave their backdrop.
    engine::ImageView& chip = look::Picture("typeTitle", picture, "toast", {0.0f, TitleChipY},
                                            TitleChipWidth, TitleChipHeight);
    chip.SetColor(TitleChipTint);
    LocalizedText& typeTitle = look::Text("title", chip.gameObject(), {}, {}, TitleChipWidth - 0.3f,
                                          TitleChipHeight, 0.24f, look::OnColour, true);

    GameObject& answers =
        look::Node("answers", canvas, {0.0f, SlotRowBottom}, look::ScreenWidth, 1.7f);
    GameObject& slot = BuildAnswerLetterTemplate(answers, SlotRowBottom);
    GameObject& line1 =
        look::Node("poolLine1", canvas, {0.0f, PoolLine1}, look::ScreenWidth, TilePitch);
    GameObject& tile1 = BuildRandomLetterTemplate(line1, PoolLine1);
    GameObject& line2 =
        look::Node("poolLine2", canvas, {0.0f, PoolLine2}, look::ScreenWidth, TilePitch);
    GameObject& tile2 = BuildRandomLetterTemplate(line2, PoolLine2);
    const HintBar hints = BuildHintBar(canvas);
    // Over the top of a round picture.
    const TopBar top = BuildTopBar(canvas);

    BuildDialogContainer(canvas, CommonScene::GameSceneName);

    auto& pictureController = root.AddComponent<QuestionImageController>();
    pictureController.SetQuestionImage(&sprite);
    pictureController.SetTypeTitle(&typeTitle);
    root.AddComponent<HintController>().SetButtons(hints.randomLetter, hints.firstAndLast,
                                                   hints.removeRedundant);
    auto& controller = root.AddComponent<ThemeGameSceneController>();
    root.AddComponent<GameKeyboard>();
    controller.SetSceneObjects(top.menu, &slot, &tile1, &tile2);
    controller.SetViews(top.money, top.questionNumber, hints.openWordTimer, hints.openWord,
                        hints.share);
}
