/*
 * Starts the pop of a letter, the shake of a row and the burst of sparks, then returns while the
 * widgets carry the motion on. What happens later hangs on end callbacks: one starts the next leg
 * of a shake, another destroys a finished spark. These callbacks hold handles rather than
 * pointers, as the object may be gone by then.
 */
#include "game/AnswerFeedback.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "widgets/MoveableObject.h"
#include "widgets/Moving.h"
#include "widgets/Scaling.h"

namespace answer_feedback {
namespace {
// One leg of a slot's shake after another, from where the slot stood.
void ShakeLeg(const engine::Handle<Moving>& moving, engine::Vec3 rest, std::size_t leg) {
    Moving* slot = moving.Get();
    // Ends the chain, either because the slot is gone or because the last offset has been reached.
    if (!slot || leg >= std::size(ShakeOffsets)) {
        return;
    }
    // Each offset counts from the rest position, not from the previous leg: a slot resting at x =
    // 2 goes to 2.11, 1.89, 2.06 and back to 2.
    slot->MoveTo({rest.x + ShakeOffsets[leg], rest.y, rest.z}, ShakeLegSeconds,
                 [moving, rest, leg] { ShakeLeg(moving, rest, leg + 1); });
}
}  // namespace

void PopLetter(AnswerLetter& slot) {
    engine::TextView* text = slot.Text();
    if (!text || !slot.gameObject().ActiveInHierarchy()) {
        return;
    }
    auto* scaling = text->gameObject().GetComponent<Scaling>();
    if (!scaling) {
        return;
    }
    // Set at once, so that the scaling has something to shrink from; the text's own object is
    // scaled, not the slot.
    text->gameObject().SetLocalScale({PopScale, PopScale, 1.0f});
    scaling->ScaleTo({1.0f, 1.0f, 1.0f}, PopSeconds);
}

void ShakeRow(const std::vector<AnswerLetter*>& slots) {
    for (AnswerLetter* slot : slots) {
        if (!slot || !slot->gameObject().ActiveInHierarchy()) {
            continue;
        }
        if (auto* moving = slot->GetComponent<Moving>()) {
            ShakeLeg(engine::Handle<Moving>(moving), slot->gameObject().Position(), 0);
        }
    }
}

void Burst(engine::GameObject& sparkTemplate, const std::vector<AnswerLetter*>& slots) {
    // Inverted bounds: the first shown slot replaces them all, and left stays above right when no
    // slot is shown, which is the test below.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = left;
    float top = right;
    for (const AnswerLetter* slot : slots) {
        if (!slot || !slot->gameObject().ActiveInHierarchy()) {
            continue;
        }
        const engine::Rect r = slot->gameObject().WorldRect();
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.width);
        bottom = std::min(bottom, r.y);
        top = std::max(top, r.y + r.height);
    }
    if (left > right) {
        return;
    }
    const engine::Vec3 middle{(left + right) / 2, (bottom + top) / 2, sparkTemplate.Position().z};
    // Wider than high, as the rows are.
    const float reachX = SparkReach + (right - left) / 2;
    // Half the rows' extent is added so that sparks end outside the letters: rows 6 wide and 1
    // high give reaches of 4 and 1.1.
    const float reachY = SparkReach * 0.6f + (top - bottom) / 2;
    for (int i = 0; i < SparkCount; ++i) {
        // The half step turns the ring by 15 degrees: 12 sparks leave at 15, 45, 75 and so on,
        // none straight along an axis.
        const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) /
                            static_cast<float>(SparkCount);
        const engine::Vec3 end{middle.x + reachX * std::cos(angle),
                               middle.y + reachY * std::sin(angle), middle.z};
        engine::GameObject& spark = engine::Instantiate(sparkTemplate, sparkTemplate.Parent());
        const engine::Handle<engine::GameObject> handle(spark);
        auto& moveable = *spark.GetComponent<MoveableObject>();
        moveable
            .Move(middle, end, SparkSeconds,
                  [handle] {
                      // The spark may have been destroyed before its flight ended.
                      if (engine::GameObject* done = handle.Get()) {
                          done->SetActive(false);
                          engine::Destroy(*done);
                      }
                  })
            .Scale(SparkScale, 0.0f, SparkSeconds);
        spark.SetActive(true);
    }
}

}  // namespace answer_feedback
