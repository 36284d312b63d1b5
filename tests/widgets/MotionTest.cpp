/*
 * Checks the components that move and scale objects over time, the MoveableObject that drives
 * both, two button behaviours and the listing of UI descendants. The motion fixtures use a step of
 * 0.04 s, so each expected position follows from the number of frames. A motion reaches its target
 * on one frame and calls its handler on the next, which is why tests run one frame more than the
 * duration needs. Positions on the way are compared with a tolerance, since they come from float
 * arithmetic, and landings mostly exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "widgets/MoveableObject.h"
#include "widgets/Moving.h"
#include "widgets/ScaleButton.h"
#include "widgets/Scaling.h"
#include "widgets/TransparentButton.h"
#include "widgets/UiUtils.h"

namespace {

using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class MovingTest : public WidgetTest {
protected:
    // With this step a move of 0.1 s does not end on a frame: the third frame is at 0.12 s, so the
    // tests also cover overshooting.
    MovingTest() : WidgetTest(0.04f) {
        tile.SetPosition({0.0f, 0.0f, 0.0f});
        harness.Frames(1);
    }
    engine::GameObject& tile = engine::CreateObject("tile");
    Moving& moving = tile.AddComponent<Moving>();
    int completions = 0;
};

TEST_F(MovingTest, LandsOnTheFrameTheTimeIsUsedAndCompletesOnTheNext) {
    // The share of the way is 0.04 / 0.1 = 0.4 after one frame, 0.8 after two and 1.2, cut to 1,
    // after three.
    moving.MoveTo({1.0f, 2.0f, 0.0f}, 0.1f, [this] { ++completions; });
    harness.Frames(1);
    ExpectNear(tile.Position(), {0.4f, 0.8f, 0.0f});
    harness.Frames(1);
    ExpectNear(tile.Position(), {0.8f, 1.6f, 0.0f});
    harness.Frames(1);
    EXPECT_EQ(tile.Position(), (Vec3{1.0f, 2.0f, 0.0f}));  // exactly, t clamps to 1
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(moving.InProgress());
    harness.Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(moving.InProgress());
    harness.Frames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(MovingTest, ArrivalIsExactlyOnTheDestinationWhateverTheRounding) {
    tile.SetPosition({0.7f, 0.3f, 0.0f});
    moving.MoveTo({0.1f, 0.9f, 0.0f}, 0.1f, {});  // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in floats
    harness.Frames(3);
    // Landing has to store the destination itself; the interpolated value could be off in the last
    // bits and fail this exact comparison.
    EXPECT_EQ(tile.Position(), (Vec3{0.1f, 0.9f, 0.0f}));
}

TEST_F(MovingTest, ZeroOrNegativeDurationFinishesAtTheNextStepWithoutMoving) {
    for (const float duration : {0.0f, -1.0f}) {
        completions = 0;
        moving.MoveTo({5.0f, 5.0f, 0.0f}, duration, [this] { ++completions; });
        harness.Frames(1);
        // A duration of zero or less is not a jump to the target. The object stays where it is and
        // only the handler runs, so a caller who wants it at the target must place it there.
        EXPECT_EQ(tile.Position(), (Vec3{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(completions, 1);
        harness.Frames(1);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(MovingTest, TwoCoordinateFormKeepsTheWorldZ) {
    tile.SetPosition({0.0f, 0.0f, 3.0f});
    moving.MoveTo(1.0f, 1.0f, 0.04f);
    // The first frame uses up the whole 0.04 s and lands, the second completes.
    harness.Frames(2);
    EXPECT_EQ(tile.Position(), (Vec3{1.0f, 1.0f, 3.0f}));
    EXPECT_FALSE(moving.InProgress());
}

TEST_F(MovingTest, NewMoveAbandonsTheOldOneAndItsHandler) {
    int first = 0;
    moving.MoveTo({1.0f, 0.0f, 0.0f}, 0.1f, [&] { ++first; });
    harness.Frames(1);  // at x = 0.4
    // Half of 0.08 s passes in one frame, so y is 0.5 after it. The start is the place reached by
    // the first move, x = 0.4, not the place where that move began.
    moving.MoveTo({0.4f, 1.0f, 0.0f}, 0.08f, [this] { ++completions; });
    harness.Frames(1);
    ExpectNear(tile.Position(), {0.4f, 0.5f, 0.0f});  // from where it stood
    harness.Frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tile.Position(), (Vec3{0.4f, 1.0f, 0.0f}));
}

TEST_F(MovingTest, HandlerMayStartTheNextMove) {
    moving.MoveTo({1.0f, 0.0f, 0.0f}, 0.04f, [this] {
        ++completions;
        // The component must not mark itself finished after the handler returns, or this second
        // move would be lost. Frame 2 completes the first move, frame 3 lands the second, and
        // frame 4 completes it, for 1 + 10 = 11.
        moving.MoveTo({1.0f, 1.0f, 0.0f}, 0.04f, [this] { completions += 10; });
    });
    harness.Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(moving.InProgress());
    harness.Frames(2);
    EXPECT_EQ(completions, 11);
    EXPECT_EQ(tile.Position(), (Vec3{1.0f, 1.0f, 0.0f}));
}

TEST_F(MovingTest, DisabledMovePausesAndDestroyedOneNeverCompletes) {
    moving.MoveTo({1.0f, 0.0f, 0.0f}, 0.1f, [this] { ++completions; });
    harness.Frames(1);
    moving.SetComponentEnabled(false);
    // Time does not add up while the component is disabled. The move goes on from 0.4, so after
    // enabling it takes three more frames: 0.8, the landing and the completion.
    harness.Frames(5);
    ExpectNear(tile.Position(), {0.4f, 0.0f, 0.0f});
    moving.SetComponentEnabled(true);
    harness.Frames(3);
    EXPECT_EQ(completions, 1);

    moving.MoveTo({0.0f, 0.0f, 0.0f}, 0.1f, [this] { ++completions; });
    // Destroyed before its first step, the move must not call its handler, so the count stays at
    // 1.
    engine::Destroy(moving);
    harness.Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(MovingTest, MovesInWorldSpaceUnderAParent) {
    engine::GameObject& parent = engine::CreateObject("parent");
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    tile.SetParent(&parent, true);
    // The target is a world position: 12 under a parent at 10 is 2 in local terms.
    moving.MoveTo({12.0f, 0.0f, 0.0f}, 0.04f);
    harness.Frames(1);
    ExpectNear(tile.Position(), {12.0f, 0.0f, 0.0f});
    ExpectNear(tile.LocalPosition(), {2.0f, 0.0f, 0.0f});
}

class ScalingTest : public WidgetTest {
protected:
    ScalingTest() : WidgetTest(0.04f) { harness.Frames(1); }
    engine::GameObject& coin = engine::CreateObject("coin");
    Scaling& scaling = coin.AddComponent<Scaling>();
};

TEST_F(ScalingTest, ScalesLikeAMove) {
    int completions = 0;
    coin.SetLocalScale({1.0f, 1.0f, 1.0f});
    scaling.ScaleTo(2.0f, 3.0f, 0.1f, [&] { ++completions; });
    harness.Frames(1);
    // Each axis runs from its own start: 1 + (2 - 1) * 0.4 = 1.4 and 1 + (3 - 1) * 0.4 = 1.8. The
    // z scale is not touched.
    ExpectNear(coin.LocalScale(), {1.4f, 1.8f, 1.0f});
    harness.Frames(2);
    EXPECT_EQ(coin.LocalScale(), (Vec3{2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(completions, 0);
    harness.Frames(1);
    EXPECT_EQ(completions, 1);
}

class MoveableObjectTest : public WidgetTest {
protected:
    // The MoveableObject is a member, so it is added before this body adds Moving and Scaling. It
    // therefore cannot count on finding them at the moment it is added.
    MoveableObjectTest() : WidgetTest(0.04f) {
        token.AddComponent<engine::ImageView>();
        token.AddComponent<Moving>();
        token.AddComponent<Scaling>();
        harness.Frames(1);
    }
    engine::GameObject& first = engine::CreateObject("first");
    engine::GameObject& token = engine::CreateObject("token");
    engine::GameObject& last = engine::CreateObject("last");
    MoveableObject& moveable = token.AddComponent<MoveableObject>();
};

TEST_F(MoveableObjectTest, PlacesThenMovesAndScalesChained) {
    int moved = 0;
    int scaled = 0;
    // Move takes from, to, duration and handler; Scale takes the same with one number for both x
    // and y. Each returns the object itself for chaining.
    MoveableObject& same =
        moveable.Move({1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, 0.08f, [&] { ++moved; })
            .Scale(0.5f, 1.0f, 0.08f, [&] { ++scaled; });
    EXPECT_EQ(&same, &moveable);
    // Both starting states apply in the call, before any frame, so the token is not drawn at its
    // old place or size. Scale also sets z to 0.
    EXPECT_EQ(token.Position(), (Vec3{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(token.LocalScale(), (Vec3{0.5f, 0.5f, 0.0f}));
    harness.Frames(1);
    ExpectNear(token.Position(), {1.5f, 1.0f, 0.0f});
    ExpectNear(token.LocalScale(), {0.75f, 0.75f, 0.0f});
    // The second frame lands both motions and the third calls both handlers.
    harness.Frames(2);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(token.LocalScale(), (Vec3{1.0f, 1.0f, 0.0f}));
}

TEST_F(MoveableObjectTest, ScaleToNothingStaysInvisible) {
    // With no handler and no duration, the completion must skip the call, and the scale must stay
    // at the zero set by the call.
    moveable.Scale(0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(token.LocalScale(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_NO_THROW(harness.Frames(3));
    EXPECT_EQ(token.LocalScale(), (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST_F(MoveableObjectTest, TopLayerAndNaturalSize) {
    moveable.SetAtTopLayer();
    // The token was made between first and last. Moving it to the end shifts last down by one, so
    // the token comes directly after it.
    EXPECT_EQ(token.SiblingIndex(), last.SiblingIndex() + 1);
    const auto sprite = engine::Sprites::Load("ui/coin");
    ASSERT_NE(sprite, nullptr);
    moveable.SetSprite(sprite);
    EXPECT_EQ(token.GetComponent<engine::ImageView>()->GetSprite(), sprite);
    // The test sets no size on the token; SetSprite is expected to give it one.
    EXPECT_GT(token.Width(), 0.0f);
    EXPECT_GT(token.Height(), 0.0f);
}

TEST_F(MoveableObjectTest, MissingPartsFailClearly) {
    // Without Moving and Scaling beside it the object can still be made; the error comes when a
    // motion is asked for.
    MoveableObject& bare = engine::CreateObject("bare").AddComponent<MoveableObject>();
    EXPECT_THROW(bare.Move({}, {}, 0.1f), std::logic_error);
    EXPECT_THROW(bare.Scale(1.0f, 1.0f, 0.1f), std::logic_error);
}

class ButtonsTest : public WidgetTest {};

TEST_F(ButtonsTest, ScaleButtonShrinksWhileHeld) {
    engine::GameObject& button = engine::CreateObject("button");
    button.SetSize(1.0f, 1.0f);
    button.SetLocalScale({2.0f, 2.0f, 1.0f});
    button.AddComponent<engine::ImageView>();
    button.AddComponent<ScaleButton>();
    harness.Frames(1);
    engine::Input::QueuePointer(engine::PointerPhase::Down, {0.0f, 0.0f});
    harness.Frames(1);
    // Held, the button has 0.9 of its own scale on all three axes, not a fixed scale: 2 becomes
    // 1.8 and 1 becomes 0.9.
    ExpectNear(button.LocalScale(), {1.8f, 1.8f, 0.9f});
    engine::Input::QueuePointer(engine::PointerPhase::Up, {0.0f, 0.0f});
    harness.Frames(1);
    // Compared exactly, so letting go has to bring back the original scale without a rounding
    // error.
    EXPECT_EQ(button.LocalScale(), (Vec3{2.0f, 2.0f, 1.0f}));
}

TEST_F(ButtonsTest, TransparentButtonSetsTheAlphaThresholdAtStart) {
    engine::GameObject& button = engine::CreateObject("button");
    auto& image = button.AddComponent<engine::ImageView>();
    button.AddComponent<TransparentButton>();
    // Adding the component changes nothing yet; the threshold is set when it starts, in the first
    // frame.
    EXPECT_EQ(image.AlphaHitTestMinimumThreshold(), 0.0f);
    harness.Frames(1);
    EXPECT_FLOAT_EQ(image.AlphaHitTestMinimumThreshold(), 0.4f);
}

TEST_F(ButtonsTest, UiChildObjectsAreTheActiveDescendantsInHierarchyOrder) {
    EXPECT_TRUE(UiUtils::GetUiChildObjects(nullptr).empty());
    engine::GameObject& panel = engine::CreateObject("panel");
    EXPECT_TRUE(UiUtils::GetUiChildObjects(&panel).empty());

    engine::GameObject& a = engine::CreateObject("a", &panel);
    engine::GameObject& a1 = engine::CreateObject("a1", &a);
    engine::GameObject& hidden = engine::CreateObject("hidden", &panel);
    engine::CreateObject("underHidden", &hidden);
    engine::GameObject& b = engine::CreateObject("b", &panel);
    hidden.SetActive(false);
    // A parent comes before its children and siblings keep their order. An inactive object is left
    // out together with what is under it, even though underHidden was not switched off itself.
    EXPECT_EQ(UiUtils::GetUiChildObjects(&panel), (std::vector<engine::GameObject*>{&a, &a1, &b}));
    a.SetActive(false);
    EXPECT_TRUE(UiUtils::GetUiChildObjects(&a1).empty()) << "an inactive ancestor hides it all";
}

}  // namespace
