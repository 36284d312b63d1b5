/*
 * Shows how much of the catalogue is solved by sizing a bar and choosing a text line. Start draws
 * once and then subscribes Refresh to the data broadcast, so later changes redraw the same two
 * views until OnDestroy ends the subscription. SetViews has to come before Start for the first
 * drawing to appear.
 */
#include "app/MenuProgress.h"

#include <algorithm>

#include "app/Messenger.h"
#include "engine/GameObject.h"
#include "localization/LocalizedText.h"
#include "model/Constants.h"
#include "model/Progress.h"
#include "model/QuestionsContainer.h"

void MenuProgress::SetViews(engine::GameObject* fill, LocalizedText* text, float fullWidth) {
    _fill = fill;
    _text = text;
    _fullWidth = fullWidth;
}

void MenuProgress::Start() {
    Refresh();
    Messenger::AddListener(Constants::BroadcastDataUpdated,
                           OnBroadcast(this, &MenuProgress::Refresh));
    _listening = true;
}

void MenuProgress::OnDestroy() {
    // RemoveListener throws when the name has no listeners, so it runs only if Start got as far as
    // adding one.
    if (_listening) {
        _listening = false;
        Messenger::RemoveListener(Constants::BroadcastDataUpdated,
                                  OnBroadcast(this, &MenuProgress::Refresh));
    }
}

void MenuProgress::Refresh() {
    const auto total = static_cast<int>(QuestionsContainer::GetQuestions()->size());
    const float progress = std::clamp(QuestionsContainer::GetProgress(), 0.0f, 1.0f);
    // The same read the bar's share comes from; past the end (a catalogue that shrank) is done.
    const int solved = std::clamp(Progress::QuestionIndex(), 0, total);
    if (engine::GameObject* fill = _fill.Get()) {
        fill->SetSize(_fullWidth * progress, fill->Height());
        fill->SetActive(progress > 0.0f);
    }
    if (LocalizedText* text = _text.Get()) {
        // With 50 questions, index 10 gives 10 of 50; index 55 is clamped to 50 and picks the done
        // line, as does an empty catalogue.
        text->SetText(solved >= total ? DoneKey : ProgressKey,
                      {static_cast<long long>(solved), static_cast<long long>(total)});
    }
}
