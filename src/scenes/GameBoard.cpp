/*
 * Builds the play area of the game screen entirely in code. Small helpers create a placed object
 * and give it an image, a text or a click; the slot, tile and bar builders are put together from
 * them. BuildGameBoard makes the picture, the template areas and the two bars first and adds the
 * controllers to `root` last, because they are handed pointers to views that must exist by then.
 * TopBar and HintBar only carry those pointers from the builders to the wiring; the objects
 * themselves stay in the tree under `root`.
 */
#include "scenes/GameBoard.h"

#include <string>

#include "app/ButtonSound.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/HintController.h"
#include "game/QuestionImageController.h"
#include "game/RandomLetter.h"
#include "game/ThemeGameSceneController.h"
#include "localization/LocalizedText.h"
#include "model/HintContainer.h"
#include "widgets/CountdownTimer.h"
#include "widgets/CounterText.h"
#include "widgets/Moving.h"
#include "widgets/ScaleButton.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::ImageView;
using engine::TextView;

// The frame: 10 units high, 9:16.
constexpr float ScreenWidth = 5.625f;
// The frame is centred on y = 0, so its top edge is half of its 10 units.
constexpr float ScreenTop = 5.0f;

// Answer slots: the template's band, one row; rows of longer answers spread about its middle.
constexpr float SlotWidth = 0.48f;
constexpr float SlotHeight = 0.56f;
// Used as the y of the slot template, whose pivot is its lower left corner, so this is the row's
// bottom edge: a slot covers -1.58 to -1.02.
constexpr float SlotBandBottom = -1.58f;
constexpr float SlotFontSize = 0.44f;
// Pool tiles: the pitch of a line and the face drawn inside it.
constexpr float TilePitch = 0.55f;
// 0.04 less than the pitch, which keeps that gap between the faces of tiles set one pitch apart.
constexpr float TileFace = 0.51f;
constexpr float TileFontSize = 0.38f;
constexpr float PoolLine1 = -2.62f;
// The second line starts at -3.20 and is 0.55 high, so its top at -2.65 stays 0.03 clear of the
// first line's bottom.
constexpr float PoolLine2 = PoolLine1 - 0.58f;
// The bars.
constexpr float TopBarHeight = 0.46f;
// The buttons stand 0.1 above this, so their top edge is at -3.72 + 0.1 + 0.39 = -3.23, just under
// the second pool line's bottom at -3.20.
constexpr float HintBarY = -3.72f;
constexpr float HintButtonSize = 0.78f;

const Color White{1.0f, 1.0f, 1.0f, 1.0f};
const Color TileLetter{0.27f, 0.16f, 0.47f, 1.0f};
const Color BarTint{0.10f, 0.06f, 0.22f, 0.55f};
const Color SlotBackdrop{0.10f, 0.06f, 0.22f, 0.30f};
const Color Gold{1.0f, 0.85f, 0.25f, 1.0f};

// The position is an offset from the parent, so the children of a bar keep their places in it when
// the bar's own y changes.
GameObject& Place(GameObject& parent, const std::string& name, float x, float y, float width,
                  float height) {
    GameObject& object = engine::CreateObject(name, &parent);
    object.SetLocalPosition({x, y, 0.0f});
    object.SetSize(width, height);
    return object;
}

// An empty sprite name sets no sprite and leaves just the colour, as the top bar's strip does. The
// raycast target is not touched here: callers turn it off on decoration and leave it on where the
// image is a hit area.
ImageView& Image(GameObject& object, const std::string& sprite, Color color = White) {
    auto& image = object.AddComponent<ImageView>();
    if (!sprite.empty()) {
        image.SetSprite(engine::Sprites::Load("ui/" + sprite));
    }
    image.SetColor(color);
    return image;
}

TextView& Text(GameObject& object, float fontSize, Color color = White,
               engine::TextAlignment alignment = engine::TextAlignment::Center) {
    auto& text = object.AddComponent<TextView>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetBold(true);
    text.SetAlignment(alignment);
    // The letters lie over the images that take the press; a text that caught raycasts would come
    // between the finger and the slot or tile.
    text.SetRaycastTarget(false);
    return text;
}

// Goes on an object that already has its TextView: both callers run Text first.
void Localized(GameObject& object, const std::string& key) {
    object.AddComponent<LocalizedText>().SetTextKey(key);
}

// A round icon button that shrinks while pressed and clicks.
engine::Button& IconButton(GameObject& parent, const std::string& name, const std::string& icon,
                           float x, float y, float size) {
    GameObject& object = Place(parent, name, x, y, size, size);
    Image(object, icon).SetAlphaHitTestMinimumThreshold(0.4f);
    object.AddComponent<ScaleButton>();
    object.AddComponent<ButtonSound>();
    return object.AddComponent<engine::Button>();
}

// --- templates

void BuildSlot(GameObject& slot) {
    // With the pivot in the lower left corner, children are placed from that corner, so the middle
    // of the slot is at half its size, not at 0, 0.
    slot.SetPivot({0.0f, 0.0f});
    slot.SetSize(SlotWidth, SlotHeight);
    // The slot's hit area, and a faint backdrop that shows where a letter goes.
    Image(slot, "toast", SlotBackdrop);
    slot.AddComponent<engine::Button>();
    GameObject& text =
        Place(slot, "text", SlotWidth / 2, SlotHeight / 2 + 0.03f, SlotWidth, SlotHeight);
    TextView& letter = Text(text, SlotFontSize);
    // 0.38 wide in a slot of 0.48: the 0.05 left on each side keeps the lines of neighbouring
    // slots apart.
    GameObject& underscore =
        Place(slot, "underscore", SlotWidth / 2, 0.06f, SlotWidth - 0.1f, 0.07f);
    ImageView& line = Image(underscore, "slot");
    line.SetRaycastTarget(false);
    GameObject& cross = Place(slot, "cross", SlotWidth / 2, SlotHeight / 2, 0.34f, 0.34f);
    Image(cross, "cross").SetRaycastTarget(false);
    // Hidden until needed. AnswerLetter receives the cross as an object, not as an image, so it
    // can be switched on and off whole.
    cross.SetActive(false);
    slot.AddComponent<AnswerLetter>().SetViews(&letter, &line, &cross);
}

void BuildTile(GameObject& tile) {
    tile.SetPivot({0.0f, 0.0f});
    tile.SetSize(TilePitch, TilePitch);
    // The image and the press feedback are on this child, not on the tile, so a press shrinks the
    // face while the tile keeps its full pitch.
    GameObject& faceObject = Place(tile, "face", TilePitch / 2, TilePitch / 2, TileFace, TileFace);
    ImageView& face = Image(faceObject, "tile");
    faceObject.AddComponent<ScaleButton>();
    tile.AddComponent<engine::Button>();
    // A sibling of the face, not its child: the letter neither shrinks with it nor drags it along
    // when its own Moving carries it away.
    GameObject& text =
        Place(tile, "text", TilePitch / 2, TilePitch / 2 + 0.01f, TileFace, TileFace);
    TextView& letter = Text(text, TileFontSize, TileLetter);
    text.AddComponent<Moving>();
    tile.AddComponent<RandomLetter>().SetViews(&letter, nullptr, &face);
}

// An area as wide as the screen, centred at x = 0, holding one template at its y.
GameObject& TemplateArea(GameObject& parent, const std::string& name, const std::string& templ,
                         float y, float height, GameObject::Builder builder) {
    GameObject& area = Place(parent, name, 0.0f, y, ScreenWidth, height);
    GameObject& object = engine::CreateTemplate(templ, &area, std::move(builder));
    // The same y as the area's, since SetPosition does not count from the parent as Place does.
    // The two agree only while the objects above the area stand at the origin.
    object.SetPosition({0.0f, y, 0.0f});
    object.SetActive(true);
    // The caller gets the template itself, not the area around it.
    return *area.Find(templ);
}

// --- bars

struct TopBar {
    // Stays null when the bar is built without a menu button.
    engine::Button* menu = nullptr;
    TextView* questionNumber = nullptr;
    CounterText* money = nullptr;
};

TopBar BuildTopBar(GameObject& root, bool withMenu) {
    TopBar bar;
    // The centre is at 5 - 0.23 = 4.77, so the strip's upper edge lies on the frame's and its
    // lower edge is at 4.54.
    GameObject& strip =
        Place(root, "topBar", 0.0f, ScreenTop - TopBarHeight / 2, ScreenWidth, TopBarHeight);
    Image(strip, "", BarTint).SetRaycastTarget(false);
    if (withMenu) {
        bar.menu = &IconButton(strip, "menuButton", "menu", -2.45f, 0.0f, 0.40f);
    }
    GameObject& question = Place(strip, "question", 0.0f, 0.0f, 1.9f, 0.36f);
    Image(question, "toast").SetRaycastTarget(false);
    // Right-aligned text ending at -0.28 + 0.6 = 0.32, while the left-aligned number starts at
    // 0.66 - 0.28 = 0.38. The word and the number therefore stay 0.06 apart whatever their
    // lengths.
    GameObject& label = Place(question, "label", -0.28f, 0.0f, 1.2f, 0.36f);
    Text(label, 0.2f, White, engine::TextAlignment::Right);
    Localized(label, "Game_question");
    GameObject& number = Place(question, "questionNumber", 0.66f, 0.0f, 0.56f, 0.36f);
    bar.questionNumber = &Text(number, 0.24f, Gold, engine::TextAlignment::Left);

    GameObject& coins = Place(strip, "coins", 2.0f, 0.0f, 1.36f, 0.36f);
    Image(coins, "toast").SetRaycastTarget(false);
    Image(Place(coins, "coin", -0.5f, 0.0f, 0.34f, 0.34f), "coin").SetRaycastTarget(false);
    // Starts at 0.14 - 0.45 = -0.31, just right of the coin, which ends at -0.5 + 0.17 = -0.33.
    GameObject& money = Place(coins, "money", 0.14f, 0.0f, 0.9f, 0.36f);
    Text(money, 0.24f, Gold);
    bar.money = &money.AddComponent<CounterText>();
    return bar;
}

struct HintBar {
    engine::Button* randomLetter = nullptr;
    engine::Button* firstAndLast = nullptr;
    engine::Button* removeRedundant = nullptr;
    engine::Button* openWord = nullptr;
    CountdownTimer* openWordTimer = nullptr;
    engine::Button* share = nullptr;
};

// A caption pill under a hint button: the price with a coin, or a text key.
void Caption(GameObject& button, const std::string& textKey, int price) {
    // Centred 0.02 below the button's lower edge, so the pill overlaps the button a little. Its
    // width of 1.05 must stay under the 1.1 step between buttons, or neighbouring captions touch.
    GameObject& pill = Place(button, "caption", 0.0f, -HintButtonSize / 2 - 0.02f, 1.05f, 0.27f);
    Image(pill, "toast").SetRaycastTarget(false);
    // A positive price shows the coin and the number and ignores `textKey`; zero or less shows the
    // label for the key.
    if (price > 0) {
        Image(Place(pill, "coin", -0.2f, 0.0f, 0.22f, 0.22f), "coin").SetRaycastTarget(false);
        // Written once, while the board is built; no pointer to this text is kept for later
        // changes.
        Text(Place(pill, "price", 0.12f, 0.0f, 0.5f, 0.27f), 0.2f, Gold)
            .SetText(std::to_string(price));
    } else {
        GameObject& label = Place(pill, "label", 0.0f, 0.0f, 1.0f, 0.27f);
        Text(label, 0.15f);
        Localized(label, textKey);
    }
}

int PriceOf(HintType type) {
    const Hint* hint = HintContainer::GetHint(type);
    // A type without a hint gives 0, which Caption takes as having no price.
    return hint ? hint->Price() : 0;
}

HintBar BuildHintBar(GameObject& root) {
    HintBar bar;
    GameObject& row = Place(root, "hintBar", 0.0f, HintBarY, ScreenWidth, 1.0f);
    const float step = 1.1f;
    auto button = [&](const std::string& name, const std::string& icon, int column) {
        // Column 2 is the middle, so columns 0 to 4 land at -2.2, -1.1, 0, 1.1 and 2.2. The
        // outermost caption reaches 2.2 + 0.525 = 2.725, inside the frame's half width of 2.8125.
        return &IconButton(row, name, icon, step * static_cast<float>(column - 2), 0.1f,
                           HintButtonSize);
    };
    bar.randomLetter = button("randomLetterButton", "random_letter", 0);
    Caption(bar.randomLetter->gameObject(), "", PriceOf(HintType::RandomLetter));
    bar.firstAndLast = button("firstAndLastButton", "first_and_last", 1);
    Caption(bar.firstAndLast->gameObject(), "", PriceOf(HintType::FirstAndLast));
    bar.removeRedundant = button("removeRedundantButton", "remove_redundant", 2);
    Caption(bar.removeRedundant->gameObject(), "", PriceOf(HintType::RemoveRedundant));
    bar.openWord = button("openWordButton", "video", 3);
    Caption(bar.openWord->gameObject(), "Game_open_word", 0);
    // The time left while the offer is locked, over the dimmed button.
    GameObject& countdown = Place(bar.openWord->gameObject(), "openWordCountdown", 0.0f, 0.05f,
                                  HintButtonSize + 0.3f, 0.3f);
    Text(countdown, 0.22f);
    bar.openWordTimer = &countdown.AddComponent<CountdownTimer>();
    bar.share = button("shareButton", "share", 4);
    Caption(bar.share->gameObject(), "Game_share", 0);
    return bar;
}
}  // namespace

// Call it once for a root: each call adds another full set of objects and controllers.
void BuildGameBoard(engine::GameObject& root, engine::Button* menuButton) {
    // The picture: the frame is drawn first, on the picture's own object, so it follows the
    // place and scale the picture controller gives each question type.
    GameObject& picture = Place(root, "picture", 0.0f, 1.86f, 5.46f, 5.46f);
    Image(picture, "panel").SetRaycastTarget(false);
    // No sprite is set here; the view is handed to QuestionImageController below.
    auto& sprite = picture.AddComponent<engine::SpriteView>();

    GameObject& slot =
        TemplateArea(root, "answers", "answerLetter", SlotBandBottom, 1.7f, BuildSlot);
    GameObject& tile1 =
        TemplateArea(root, "poolLine1", "randomLetter", PoolLine1, TilePitch, BuildTile);
    GameObject& tile2 =
        TemplateArea(root, "poolLine2", "randomLetter", PoolLine2, TilePitch, BuildTile);

    const TopBar top = BuildTopBar(root, menuButton == nullptr);
    const HintBar hints = BuildHintBar(root);

    root.AddComponent<QuestionImageController>().SetQuestionImage(&sprite);
    root.AddComponent<HintController>().SetButtons(hints.randomLetter, hints.firstAndLast,
                                                   hints.removeRedundant);
    auto& controller = root.AddComponent<ThemeGameSceneController>();
    // One of the two is always there: the top bar makes its button in just the case where none was
    // passed in.
    controller.SetSceneObjects(menuButton ? menuButton : top.menu, &slot, &tile1, &tile2);
    controller.SetViews(top.money, top.questionNumber, hints.openWordTimer, hints.openWord,
                        hints.share);
}
