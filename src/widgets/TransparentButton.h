#pragma once

#include "engine/Component.h"

// Lets touches on the see-through pixels of its button's image reach what lies behind.
class TransparentButton : public engine::Component {
public:
    static constexpr float AlphaThreshold = 0.4f;

protected:
    void Start() override;
};
