#include "Soak.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/PrefHashedInt.h"
#include "data/PrefHashedValContainer.h"
#include "dialogs/Dialog.h"
#include "dialogs/DialogContainer.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/AnswerLetter.h"
#include "game/AnswerLettersController.h"
#include "game/RandomLetter.h"
#include "game/RandomLettersController.h"
#include "game/ThemeGameSceneController.h"
#include "model/Constants.h"
#include "model/IGame.h"
#include "model/MoneyHelper.h"
#include "model/QuestionsContainer.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "scenes/Scenes.h"
#include "services/HouseAds.h"
#include "support/EngineHarness.h"
#include "support/ScopedTempDir.h"

namespace soak {
namespace {

constexpr std::int64_t HourTicks = 36'000'000'000;

// The active descendant of `root` so named, last in drawing order, or none.
engine::GameObject* Child(engine::GameObject& root, const std::string& name) {
    engine::GameObject* found = nullptr;
    std::vector<engine::GameObject*> open{&root};
    while (!open.empty()) {
        engine::GameObject* object = open.back();
        open.pop_back();
        if (!object->ActiveSelf()) {
            continue;
        }
        if (object->Name() == name) {
            found = object;
        }
        for (const auto& child : object->Children()) {
            open.push_back(child.get());
        }
    }
    return found;
}

class Player {
public:
    Player(const Options& options, Report& report)
        : options_(options), report_(report), harness_(options.step), random_(options.seed) {
        if (options.fileStore) {
            engine::Prefs::Install(
                platform::SqlitePreferenceStore::Open(folder_.Path() / "prefs.sqlite3"));
        }
        HouseAds::Settings ads;
        ads.countdownSeconds = HouseAds::HeadlessCountdownSeconds;
        HouseAds::SetRunSettings(ads);
        RegisterScenes(harness_.Engine());
        harness_.Engine().LoadSceneNow("MainMenu");
        Frames(2);
        questions_ = static_cast<long>(QuestionsContainer::GetQuestions()->size());
    }

    // False when the run must stop (too many findings, or play got stuck).
    bool PlayRound() {
        ++round_;
        for (;;) {
            if (Stopped()) {
                return false;
            }
            if (++questionSteps_ > options_.maxStepsPerQuestion) {
                std::string log;
                if (engine::GameObject* play = harness_.TryFind("playButton")) {
                    const engine::Rect rect = play->WorldRect();
                    const engine::GameObject* hit = harness_.Engine().HitTest(
                        {rect.x + rect.width / 2, rect.y + rect.height / 2});
                    log += "\n    a tap on the play button reaches " +
                           (hit ? hit->Name() : std::string("nothing"));
                }
                Find("play is stuck: " + std::to_string(questionSteps_) + " steps on question " +
                     std::to_string(Progress() + 1) + log);
                return false;
            }
            if (harness_.IsActive("AdVideo")) {
                Video();
                continue;
            }
            if (InMenu()) {
                if (Progress() >= questions_) {
                    break;  // the catalogue is done: the round ends with a reset
                }
                Menu();
                continue;
            }
            Game();
        }
        ResetInSettings();
        ++report_.rounds;
        return !Stopped();
    }

    long EndEngine() { return static_cast<long>(harness_.EndEngine()); }

private:
    // --- the menu
    void Menu() {
        if (Chance(0.25)) {
            OpenSettings();
            if (Chance(0.7)) {
                Act("language", [&] { TapInTopDialog("languageButton"); });
            }
            if (Chance(0.5)) {
                Act("settings closed", [&] { TapInTopDialog("closeButton"); });
            } else {
                Act("back key", [&] { harness_.PressBack(); });
            }
            Frames(1);
        }
        if (TopDialog()) {
            Act("back key", [&] { harness_.PressBack(); });  // a rate dialog, say
            return;
        }
        Act("play", [&] { Tap("playButton"); });
        Frames(2);
    }

    void OpenSettings() {
        Act("settings", [&] { Tap("settingsButton"); });
        Frames(1);
    }

    void ResetInSettings() {
        OpenSettings();
        Act("reset", [&] { TapInTopDialog("resetButton"); });
        resetAsked_ = true;
        Act("reset confirmed", [&] { TapInTopDialog("yesButton"); });
        resetAsked_ = false;
        if (Progress() != 0 || MoneyHelper::GetMoney() != 0) {
            Find("the reset left progress " + std::to_string(Progress()) + " and " +
                 std::to_string(MoneyHelper::GetMoney()) + " coins");
        }
        Act("settings closed", [&] { TapInTopDialog("closeButton"); });
        Frames(1);
    }

    // --- the game scene
    void Game() {
        const std::string top = TopDialogName();
        if (top == "TwoButtonsDialog") {
            const double r = Uniform();
            if (r < 0.75) {
                Act("yes", [&] { TapInTopDialog("yesButton"); });
            } else if (r < 0.95) {
                Act("no", [&] { TapInTopDialog("noButton"); });
            } else {
                Act("back key", [&] { harness_.PressBack(); });
            }
        } else if (top == "RightResultDialog" || top == "NormResultDialog") {
            harness_.Wait(static_cast<float>(Uniform() * 1.5));
            const double r = Uniform();
            if (r < 0.85) {
                Act("next", [&] { TapInTopDialog("nextButton"); });
            } else if (r < 0.93) {
                Act("back key", [&] { harness_.PressBack(); });
            } else {
                Act("menu", [&] { TapInTopDialog("resultMenuButton"); });
            }
        } else if (top == "WrongResultDialog") {
            WrongDialog();
        } else if (top == "OneButtonDialog") {
            Act("completed", [&] { TapInTopDialog("okButton"); });
        } else if (!top.empty()) {
            Act("back key", [&] { harness_.PressBack(); });
        } else {
            Play();
        }
        Frames(static_cast<int>(Uniform() * 6));
    }

    void WrongDialog() {
        engine::GameObject* next = TopChild("nextButton");
        if (next) {
            Act("next after skip", [&] { harness_.Tap(*next); });
            return;
        }
        const double r = Uniform();
        if (r < 0.55) {
            Act("restart", [&] { TapInTopDialog("restartButton"); });
        } else if (r < 0.85) {
            if (Chance(0.5)) {
                harness_.AdvanceClock(HourTicks);  // the skip's lock runs out
            }
            Act("skip", [&] { TapInTopDialog("skipButton"); });
        } else if (r < 0.93) {
            Act("back key", [&] { harness_.PressBack(); });
        } else {
            Act("menu", [&] { TapInTopDialog("resultMenuButton"); });
        }
    }

    void Video() {
        const double r = Uniform();
        if (r < 0.05) {
            Act("back key under a video", [&] { harness_.PressBack(); });
        } else if (r < 0.15) {
            Act("video closed early", [&] { Tap("adCloseButton"); });
        } else {
            harness_.Wait(HouseAds::RunSettings().countdownSeconds + 0.05f);
            Act("video closed", [&] { Tap("adCloseButton"); });
        }
    }

    // No dialog on the game scene: the answer, the hints, the offers, the way back.
    void Play() {
        const double r = Uniform();
        if (r < 0.45) {
            Act("right letter", [&] { TapTile(true); });
        } else if (r < 0.55) {
            Act("wrong letter", [&] { TapTile(false); });
        } else if (r < 0.65) {
            Act("slot", [&] { TapBoundSlot(); });
        } else if (r < 0.72) {
            Act("random tap", [&] {
                harness_.TapAt(static_cast<float>(Uniform() * 5.6 - 2.8),
                               static_cast<float>(Uniform() * 10.0 - 5.0));
            });
        } else if (r < 0.77) {
            static const char* const hints[] = {"randomLetterButton", "firstAndLastButton",
                                                "removeRedundantButton"};
            const char* hint = hints[static_cast<int>(Uniform() * 3) % 3];
            Act("hint", [&] { Tap(hint); });
        } else if (r < 0.79) {
            if (Chance(0.5)) {
                harness_.AdvanceClock(HourTicks);  // the open-word lock runs out
            }
            Act("open word", [&] { Tap("openWordButton"); });
        } else if (r < 0.81) {
            Act("back key", [&] { harness_.PressBack(); });
        } else {
            Act("wait", [&] { Frames(1 + static_cast<int>(Uniform() * 20)); });
        }
    }

    // A free tile: one with the next free slot's letter, or one without it.
    void TapTile(bool right) {
        const auto* scene = Controller();
        if (!scene || !scene->AnswerLetters() || !scene->RandomLetters()) {
            return;
        }
        const auto bound = scene->BoundedLetters();
        AnswerLetter* next = nullptr;
        for (const auto& slot : scene->AnswerLetters()->Letters()) {
            if (slot && slot->gameObject().ActiveInHierarchy() && !bound.ContainsKey(*slot)) {
                next = slot.Get();
                break;
            }
        }
        if (!next) {
            return;
        }
        std::vector<RandomLetter*> candidates;
        for (const auto& tile : scene->RandomLetters()->Letters()) {
            if (tile && !tile->Blocked() && !bound.ContainsValue(*tile) &&
                (tile->Letter() == next->ReqLetter()) == right) {
                candidates.push_back(tile.Get());
            }
        }
        if (candidates.empty()) {
            TapBoundSlot();  // the letter is in a wrong slot: free one
            return;
        }
        harness_.Tap(candidates[Index(candidates.size())]->gameObject());
    }

    void TapBoundSlot() {
        const auto* scene = Controller();
        if (!scene) {
            return;
        }
        const auto bound = scene->BoundedLetters();
        if (bound.empty()) {
            return;
        }
        const auto& entry = *(bound.begin() + static_cast<long>(Index(bound.size())));
        if (AnswerLetter* slot = entry.first.Get()) {
            harness_.Tap(slot->gameObject());
        }
    }

    // --- the checks, after every step
    void Check() {
        if (harness_.LogLines().size() > 2000) {
            harness_.ClearLog();  // a long run would otherwise hold every line
        }
        const int money = MoneyHelper::GetMoney();
        if (money < 0) {
            Find("coins below 0: " + std::to_string(money));
        }
        const int progress = Progress();
        if (progress < lastProgress_ && !(resetAsked_ && progress == 0)) {
            Find("progress went back from " + std::to_string(lastProgress_) + " to " +
                 std::to_string(progress));
        }
        if (progress > lastProgress_) {
            ++report_.questions;
            questionSteps_ = 0;
        }
        lastProgress_ = progress;
        if (options_.fileStore) {
            const auto& store = engine::Prefs::Store();
            if (store.GetInt("money_v", 0) != money ||
                store.GetInt("last_question_v", 0) != progress) {
                Find("the store holds progress " +
                     std::to_string(store.GetInt("last_question_v", 0)) + " and " +
                     std::to_string(store.GetInt("money_v", 0)) + " coins, the game " +
                     std::to_string(progress) + " and " + std::to_string(money));
            }
        }
        CheckBindings();
        CheckDialogs();
        CountOutcome();
    }

    void CheckBindings() {
        const auto* scene = Controller();
        if (!scene || !scene->AnswerLetters() || !scene->RandomLetters()) {
            return;
        }
        const auto bound = scene->BoundedLetters();
        std::set<const AnswerLetter*> slots;
        std::set<const RandomLetter*> tiles;
        for (const auto& [slotHandle, tileHandle] : bound) {
            const AnswerLetter* slot = slotHandle.Get();
            const RandomLetter* tile = tileHandle.Get();
            if (!slot || !tile) {
                Find("a binding names a slot or tile that is gone");
                continue;
            }
            if (!slots.insert(slot).second) {
                Find("a slot is bound twice");
            }
            if (!tiles.insert(tile).second) {
                Find("a tile is bound twice");
            }
            if (tile->Blocked()) {
                Find("a hidden tile is bound");
            }
            if (!tile->InFlight() && slot->Letter() != tile->Letter()) {
                Find("a bound slot shows '" + Letter(slot->Letter()) + "', its tile '" +
                     Letter(tile->Letter()) + "'");
            }
        }
        for (const auto& slot : scene->AnswerLetters()->Letters()) {
            if (!slot || !slot->gameObject().ActiveInHierarchy()) {
                continue;
            }
            if (!slots.count(slot.Get()) && slot->Letter() != 0) {
                Find("a slot without a tile shows '" + Letter(slot->Letter()) + "'");
            }
            if (slot->Blocked() && !slots.count(slot.Get())) {
                Find("a slot opened by a hint holds no tile");
            }
        }
    }

    // The open dialogs, oldest first, are the dialogs drawn, bottom to top.
    void CheckDialogs() {
        DialogContainer* container = DialogContainer::Find();
        if (!container) {
            return;
        }
        const std::vector<Dialog*> stack = container->ActiveDialogs();
        const std::vector<Dialog*> drawn = harness_.Engine().FindObjectsOfType<Dialog>();
        if (stack != drawn) {
            std::vector<std::string> shown;
            for (Dialog* dialog : drawn) {
                shown.push_back(dialog->gameObject().Name());
            }
            std::string text;
            for (const auto& name : container->ActiveDialogNames()) {
                text += name + " ";
            }
            std::string onScreen;
            for (const auto& name : shown) {
                onScreen += name + " ";
            }
            Find("the dialog stack [ " + text + "] is not what is drawn [ " + onScreen + "]");
        }
        for (Dialog* dialog : stack) {
            if (!dialog->Visible()) {
                Find("a dialog on the stack is not visible");
            }
        }
    }

    void CountOutcome() {
        const std::string top = TopDialogName();
        if (top != lastTop_) {
            if (top == "RightResultDialog") {
                ++report_.outcomes["right"];
            } else if (top == "NormResultDialog") {
                ++report_.outcomes["near"];
            } else if (top == "WrongResultDialog") {
                ++report_.outcomes["wrong"];
            }
        }
        lastTop_ = top;
    }

    // --- helpers
    template <class Action>
    void Act(const char* name, Action action) {
        lastAction_ = name;
        ++report_.actions[name];
        ++report_.steps;
        try {
            action();
        } catch (const std::exception& e) {
            Find(std::string("the step failed: ") + e.what());
        }
        Check();
    }

    // Each kind of finding once: a broken state seen again on the next steps says nothing new.
    void Find(const std::string& what) {
        if (static_cast<long>(report_.findings.size()) >= options_.maxFindings ||
            !seen_.insert(what).second) {
            return;
        }
        report_.findings.push_back("round " + std::to_string(round_) + ", question " +
                                   std::to_string(Progress() + 1) + ", step " +
                                   std::to_string(report_.steps) + " (" + lastAction_ +
                                   "): " + what + "; the last lines of the log:" + RecentLog(12));
    }

    std::string RecentLog(std::size_t count) const {
        std::string log;
        const auto& lines = harness_.LogLines();
        for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size();
             ++i) {
            log += "\n    " + lines[i];
        }
        return log;
    }

    bool Stopped() const {
        return static_cast<long>(report_.findings.size()) >= options_.maxFindings;
    }

    void Frames(int count) { harness_.Frames(count); }
    void Tap(const std::string& name) {
        if (engine::GameObject* object = harness_.TryFind(name)) {
            harness_.Tap(*object);
        }
    }
    Dialog* TopDialog() const {
        DialogContainer* container = DialogContainer::Find();
        if (!container) {
            return nullptr;
        }
        const auto dialogs = container->ActiveDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    std::string TopDialogName() const {
        DialogContainer* container = DialogContainer::Find();
        if (!container) {
            return {};
        }
        const auto names = container->ActiveDialogNames();
        return names.empty() ? std::string() : names.back();
    }
    engine::GameObject* TopChild(const std::string& name) const {
        Dialog* top = TopDialog();
        return top ? Child(top->gameObject(), name) : nullptr;
    }
    void TapInTopDialog(const std::string& name) {
        if (engine::GameObject* object = TopChild(name)) {
            harness_.Tap(*object);
        }
    }
    bool InMenu() { return harness_.IsActive("playButton") && !Controller(); }
    const ThemeGameSceneController* Controller() {
        return harness_.Engine().FindObjectOfType<ThemeGameSceneController>();
    }
    int Progress() const {
        return PrefHashedValContainer::GetInt(Constants::PrefLastQuestion)->Value();
    }
    static std::string Letter(char16_t letter) {
        return letter == 0 ? std::string() : std::to_string(static_cast<int>(letter));
    }
    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    bool Chance(double p) { return Uniform() < p; }
    std::size_t Index(std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_);
    }

    const Options& options_;
    Report& report_;
    testing_support::ScopedTempDir folder_{"picquiz-soak"};  // before the harness: it goes last
    testing_support::EngineHarness harness_;
    std::mt19937_64 random_;
    long questions_ = 0;
    long round_ = 0;
    long questionSteps_ = 0;
    int lastProgress_ = 0;
    bool resetAsked_ = false;
    std::string lastTop_;
    std::set<std::string> seen_;
    std::string lastAction_ = "start";
};

}  // namespace

Report Run(const Options& options) {
    Report report;
    {
        Player player(options, report);
        for (long round = 0; round < options.rounds; ++round) {
            if (!player.PlayRound()) {
                break;
            }
        }
        report.frames = engine::Time::FrameCount();
        report.leakedObjects = player.EndEngine();
    }
    if (report.leakedObjects != 0) {
        report.findings.push_back(std::to_string(report.leakedObjects) +
                                  " objects still live once the engine is gone");
    }
    return report;
}

}  // namespace soak
