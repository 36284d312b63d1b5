#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
class LocalizedText;

// The menu's progress: a bar filled to the share of the catalogue solved and its line, "N of
// M" in the player's language, or that every question is solved. It follows a reset or a cloud
// load ("DataUpdated") and a language switch (the line is a localized text).
class MenuProgress final : public engine::Component {
public:
    static constexpr const char* ProgressKey = "Menu_progress";
    static constexpr const char* DoneKey = "Menu_progress_done";

    // The fill (pivot at its left edge; its width is the bar's at 1) and the line.
    void SetViews(engine::GameObject* fill, LocalizedText* text, float fullWidth);
    // Reads the progress again.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::GameObject> _fill;
    engine::Handle<LocalizedText> _text;
    float _fullWidth = 0.0f;
    bool _listening = false;
};
