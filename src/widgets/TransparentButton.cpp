/*
 * Sets the image's alpha hit threshold once at start; without an image it does nothing.
 */
#include "widgets/TransparentButton.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

void TransparentButton::Start() {
    if (auto* image = GetComponent<engine::ImageView>()) {
        image->SetAlphaHitTestMinimumThreshold(AlphaThreshold);
    }
}
