#include <string>
#include <type_traits>

#include "app/CommonScene.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "game/AnswerSpotlight.h"
#include "game/NormResultDialog.h"
#include "game/RightResultDialog.h"
#include "game/WrongResultDialog.h"
#include "localization/LocalizedText.h"
#include "scenes/DialogTemplate.h"
#include "scenes/Look.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"
#include "widgets/MoveableObject.h"
#include "widgets/Moving.h"
#include "widgets/Scaling.h"

// A result dialog leaves the answer rows lit and sits over the picture: the panel holds the
// title, the question played and the coins (the tokens land on the coin of that pill), a line
// of text, and the buttons. The bottom strip stays the banner's.
namespace {
using engine::GameObject;

// The panels sit over the middle of the picture, between the top bar and the highest answer
// row, which lies below the taller one.
constexpr float PanelY = 1.95f;
constexpr float AnsweredPanelHeight = 4.2f;
// The near answer's panel has a row more, for the answer's plate.
constexpr float NearPanelHeight = 4.8f;
constexpr float WrongPanelHeight = 5.0f;
// Down from the panel's top edge.
constexpr float TitleDrop = 0.75f;
constexpr float InfoDrop = 1.55f;
constexpr float BodyDrop = 2.35f;
constexpr float NearAnswerDrop = 3.05f;
constexpr float AnswerPlateWidth = 4.4f;
constexpr float AnswerPlateHeight = 0.6f;
constexpr float PillHeight = 0.5f;
constexpr float ButtonHeight = 0.85f;
constexpr float PairButtonWidth = 2.1f;
constexpr float PairButtonX = 1.15f;
constexpr float TokenSize = 0.46f;
constexpr float SparkSize = 0.24f;
constexpr float SkipLabelWidth = 2.6f;
constexpr float SkipTimerWidth = 0.8f;

constexpr engine::Color Gold{1.0f, 0.85f, 0.25f, 1.0f};
// The lit band: a faint light behind the answer rows.
constexpr engine::Color Lit{1.0f, 1.0f, 1.0f, 0.12f};

// The whole frame behind the panel: dimmed above and below the answer, lit across it; every
// strip catches the touches meant for the screen behind.
AnswerSpotlight& BuildBackdrop(GameObject& root) {
    root.SetSize(look::ScreenWidth, look::ScreenHeight);
    auto strip = [&](const std::string& name, engine::Color colour) {
        GameObject& object = look::Node(name, root, {}, look::ScreenWidth, 0.0f);
        object.AddComponent<engine::ImageView>().SetColor(colour);
        return &object;
    };
    GameObject* above = strip("dimAbove", look::Backdrop);
    GameObject* band = strip("answerBand", Lit);
    GameObject* below = strip("dimBelow", look::Backdrop);
    auto& spotlight = root.AddComponent<AnswerSpotlight>();
    spotlight.SetStrips(above, band, below);
    // Fully dimmed until the slots are known.
    spotlight.Light({});
    return spotlight;
}

struct ResultViews {
    GameObject& panel;
    CounterText& counter;
    engine::TextView& number;
    LocalizedText& title;
    LocalizedText& message;
};

// The pill with the question's number, like the top bar's.
engine::TextView& QuestionPill(GameObject& panel, float y) {
    engine::ImageView& pill =
        look::Picture("questionPill", panel, "toast", {-1.15f, y}, 2.2f, PillHeight);
    look::Text("label", pill.gameObject(), "Game_question", {-0.3f, 0.0f}, 1.3f, PillHeight, 0.22f,
               look::OnColour, true)
        .gameObject()
        .GetComponent<engine::TextView>()
        ->SetAlignment(engine::TextAlignment::Right);
    engine::TextView& number = look::Label("playedNumber", pill.gameObject(), {0.72f, 0.0f}, 0.66f,
                                           PillHeight, 0.27f, Gold);
    number.SetAlignment(engine::TextAlignment::Left);
    return number;
}

// The pill with the balance; its coin lies where the tokens land, 0.9 left of the counter.
CounterText& CoinPill(GameObject& panel, float y) {
    engine::ImageView& pill =
        look::Picture("coinPill", panel, "toast", {1.2f, y}, 1.9f, PillHeight);
    constexpr float counterX = 0.3f;
    look::Picture("coin", pill.gameObject(), "coin", {counterX - 0.9f, 0.0f}, 0.44f, 0.44f);
    engine::TextView& text = look::Label("coinCounter", pill.gameObject(), {counterX, 0.0f}, 1.1f,
                                         PillHeight, 0.3f, Gold);
    auto& counter = text.gameObject().AddComponent<CounterText>();
    // Over the pill's upper right corner, like a badge.
    look::CounterChip(counter, pill.gameObject(), {0.72f, 0.27f}, 0.76f, 0.38f, 0.23f);
    return counter;
}

// The answer on a dark plate, in the gold of the coins; hidden until the dialog tells it.
LocalizedText& AnswerPlate(GameObject& panel, float y) {
    engine::ImageView& plate = look::Picture("answerPlate", panel, "toast", {0.0f, y},
                                             AnswerPlateWidth, AnswerPlateHeight);
    plate.gameObject().SetActive(false);
    return look::Text("answer", plate.gameObject(), {}, {}, AnswerPlateWidth - 0.4f,
                      AnswerPlateHeight, 0.32f, Gold, true);
}

// The flying coin: a template copied once per slot, so it stays hidden; last, so the copies fly
// over the panel.
GameObject& BuildToken(GameObject& root) {
    return engine::CreateTemplate("coinToken", &root, [](GameObject& token) {
        token.SetSize(TokenSize, TokenSize);
        auto& image = token.AddComponent<engine::ImageView>();
        image.SetSprite(engine::Sprites::Load("ui/coin"));
        image.SetRaycastTarget(false);
        token.AddComponent<Moving>();
        token.AddComponent<Scaling>();
        token.AddComponent<MoveableObject>();
    });
}

// A spark of a right answer's burst, copied a dozen times; its template stays hidden.
GameObject& BuildSpark(GameObject& root) {
    return engine::CreateTemplate("spark", &root, [](GameObject& spark) {
        spark.SetSize(SparkSize, SparkSize);
        auto& image = spark.AddComponent<engine::ImageView>();
        image.SetSprite(engine::Sprites::Load("ui/coin"));
        image.SetRaycastTarget(false);
        spark.AddComponent<Moving>();
        spark.AddComponent<Scaling>();
        spark.AddComponent<MoveableObject>();
    });
}

// What the three share: backdrop, panel, title, question, coins and message. The dialog gets
// its views; the buttons are the caller's.
ResultViews BuildCommon(GameObject& root, float panelHeight, const std::string& titleKey,
                        const std::string& bodyKey) {
    BuildBackdrop(root);
    const float top = panelHeight / 2;
    GameObject& panel = look::Node("panel", root, {0.0f, PanelY}, 5.0f, panelHeight);
    panel.AddComponent<engine::ImageView>().SetSprite(engine::Sprites::Load("ui/panel"));
    LocalizedText& title = look::Text("title", panel, titleKey, {0.0f, top - TitleDrop}, 4.3f, 0.7f,
                                      look::TitleSize, look::Ink, true);
    engine::TextView& number = QuestionPill(panel, top - InfoDrop);
    CounterText& counter = CoinPill(panel, top - InfoDrop);
    LocalizedText& message = look::Text("message", panel, bodyKey, {0.0f, top - BodyDrop}, 4.3f,
                                        0.8f, look::BodySize, look::BodyInk);
    return {panel, counter, number, title, message};
}

engine::Button& MenuButton(GameObject& panel, float row) {
    return look::Button("resultMenuButton", panel, look::ButtonStyle::Blue, "Result_menu",
                        {-PairButtonX, row}, PairButtonWidth, ButtonHeight, "menu");
}

engine::Button& NextButton(GameObject& panel, float row) {
    return look::Button("nextButton", panel, look::ButtonStyle::Green, "Result_next",
                        {PairButtonX, row}, PairButtonWidth, ButtonHeight);
}

// Right and near: the menu and next, side by side; a near answer's plate above them.
template <class D>
void BuildAnswered(GameObject& root, const std::string& titleKey, const std::string& bodyKey,
                   bool answerPlate) {
    auto& dialog = root.AddComponent<D>();
    const float height = answerPlate ? NearPanelHeight : AnsweredPanelHeight;
    const ResultViews views = BuildCommon(root, height, titleKey, bodyKey);
    LocalizedText* answer =
        answerPlate ? &AnswerPlate(views.panel, height / 2 - NearAnswerDrop) : nullptr;
    const float row = -height / 2 + 0.78f;
    engine::Button& menu = MenuButton(views.panel, row);
    engine::Button& next = NextButton(views.panel, row);
    dialog.SetViews(&views.counter, &views.number, &menu, &BuildToken(root));
    dialog.SetTextViews(&views.title, &views.message, answer);
    if constexpr (std::is_same_v<D, RightResultDialog>) {
        dialog.SetSparkTemplate(&BuildSpark(root));
    }
    dialog.SetNextButton(&next);
    dialog.SetDefaultButtons({&next});
}
const DialogTemplate::Registration right({
    .kind = "RightResultDialog",
    .scene = CommonScene::GameSceneName,
    .build =
        [](GameObject& root) {
            BuildAnswered<RightResultDialog>(root, "Result_right_title", "Result_right_body",
                                             false);
        },
});

const DialogTemplate::Registration norm({
    .kind = "NormResultDialog",
    .scene = CommonScene::GameSceneName,
    .build =
        [](GameObject& root) {
            BuildAnswered<NormResultDialog>(root, "Result_norm_title", "Result_norm_body", true);
        },
});

// Wrong: the menu and a retry (or, after a skip, next) side by side; under them the skip by
// video, with the time left of its lock at its right end while it is locked. After a skip the
// title says so and the answer's plate stands in for the message.
void BuildWrong(GameObject& root) {
    auto& dialog = root.AddComponent<WrongResultDialog>();
    const ResultViews views =
        BuildCommon(root, WrongPanelHeight, "Result_wrong_title", "Result_wrong_body");
    constexpr float row2 = -WrongPanelHeight / 2 + 0.78f;
    constexpr float row1 = row2 + 0.98f;
    engine::Button& menu = MenuButton(views.panel, row1);
    engine::Button& restart =
        look::Button("restartButton", views.panel, look::ButtonStyle::Green, "Result_retry",
                     {PairButtonX, row1}, PairButtonWidth, ButtonHeight);
    engine::Button& next = NextButton(views.panel, row1);
    next.gameObject().SetActive(false);
    constexpr float skipWidth = 2 * PairButtonX + PairButtonWidth;
    engine::Button& skip =
        look::Button("skipButton", views.panel, look::ButtonStyle::Orange, "Result_skip",
                     {0.0f, row2}, skipWidth, ButtonHeight, "video");
    // The label in the middle of the whole pill, which leaves its right end to the time
    // left of the lock.
    GameObject& label = *skip.gameObject().Find("label");
    label.SetLocalPosition({0.0f, label.LocalPosition().y, 0.0f});
    label.SetSize(SkipLabelWidth, ButtonHeight);
    engine::TextView& countdown =
        look::Label("skipTimer", skip.gameObject(),
                    {skipWidth / 2 - SkipTimerWidth / 2 - 0.2f, label.LocalPosition().y},
                    SkipTimerWidth, ButtonHeight, 0.27f, look::OnColour);
    auto& timer = countdown.gameObject().AddComponent<CountdownTimer>();
    // After a skip the answer's plate takes the message's place.
    LocalizedText& answer = AnswerPlate(views.panel, WrongPanelHeight / 2 - BodyDrop);
    dialog.SetViews(&views.counter, &views.number, &menu, &BuildToken(root));
    dialog.SetTextViews(&views.title, &views.message, &answer);
    dialog.SetNextButton(&next);
    dialog.SetButtons(&restart, &skip, &timer);
    // Try again; after a skip the retry gives way to next.
    dialog.SetDefaultButtons({&restart, &next});
}

const DialogTemplate::Registration wrong({
    .kind = "WrongResultDialog",
    .scene = CommonScene::GameSceneName,
    .build = BuildWrong,
});
}  // namespace
