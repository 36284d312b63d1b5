/*
 * Drives the settings dialog with taps and the back key, then checks what the player sees, what is
 * stored, which lines are logged and which sounds start. The fixture puts a cloud kept in memory
 * behind a gate, so a test can hold a synchronise back, let it through or make it fail. A save or
 * load is answered some frames after the tap, so tests that need the answer wait with Answered or
 * FramesUntil before they read toasts and progress. Progress is written and read through
 * PrefHashedValContainer, and a listener records what it held when the data broadcast arrived.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MusicPlayer.h"
#include "app/SoundPlayer.h"
#include "app/StaticContainer.h"
#include "data/PrefHashedValContainer.h"
#include "dialogs/DialogContainer.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/ToggleImageTextButton.h"
#include "engine/Application.h"
#include "engine/Ui.h"
#include "localization/LocaleHelper.h"
#include "model/Constants.h"
#include "model/ThemeGame.h"
#include "scenes/Scenes.h"
#include "services/CloudKeyValueStore.h"
#include "services/LocalGameServices.h"
#include "services/MemoryCloudBackend.h"
#include "services/NativeServices.h"
#include "support/EngineHarness.h"
#include "support/FramesUntil.h"
#include "support/FreshState.h"
#include "support/RecordingAudioDevice.h"

namespace {
using Names = std::vector<std::string>;
using testing_support::FramesUntil;

// The dialog's root, needed to move the dialog as a whole; parts inside it are looked up through
// Panel.
constexpr const char* Dialog = "SceneRoot/Canvas/SettingsDialog";
// Lookups append a slash and the part's name, as in Panel + "/" + "soundButton", so a node renamed
// above that level needs a change only here.
constexpr const char* Panel = "SceneRoot/Canvas/SettingsDialog/panel";

// Holds every synchronise until the test lets it through; open by default. It can also make
// every synchronise fail as a server would.
struct CloudGate {
    // Guards `open`, which the test writes while the store's worker may be waiting on it.
    std::mutex lock;
    // Signalled by Open alone: closing the gate gives a waiting thread nothing to do.
    std::condition_variable changed;
    bool open = true;
    // Empty lets the exchange go on to the memory cloud. A value is returned as the answer
    // instead, and the memory cloud is not touched.
    std::optional<ICloudBackend::Result> failure;

    // Holds back only exchanges that have not passed the wait yet; one already past it runs to its
    // end.
    void Close() {
        std::lock_guard guard(lock);
        open = false;
    }
    // The flag changes under the lock, so a waiter cannot read it as closed and then miss the
    // signal. The inner block ends first, so a woken thread does not find the mutex still held by
    // this one. Opening an open gate changes nothing, which the fixture's destructor relies on.
    void Open() {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        changed.notify_all();
    }
};

// The cloud in memory, shared with the test, behind the gate.
class GatedMemoryBackend final : public ICloudBackend {
public:
    // Both parts are shared because the backend itself is handed over to the store: the fixture
    // keeps its own pointers to fill the cloud and to work the gate afterwards.
    GatedMemoryBackend(std::shared_ptr<MemoryCloudBackend> memory, std::shared_ptr<CloudGate> gate)
        : memory_(std::move(memory)), gate_(std::move(gate)) {}
    // Waits first and looks at `failure` second, so a failure set while the gate is closed also
    // meets the exchange already waiting. The lock is released before the memory cloud is asked.
    Result Synchronize(const Exchange& exchange) override {
        {
            std::unique_lock lock(gate_->lock);
            // The condition is checked before sleeping and after each wake-up, so an open gate
            // costs no wait and a spurious wake-up lets nothing through.
            gate_->changed.wait(lock, [&] { return gate_->open; });
            if (gate_->failure) {
                return *gate_->failure;
            }
        }
        return memory_->Synchronize(exchange);
    }
    std::string Describe() const override { return "memory"; }

private:
    std::shared_ptr<MemoryCloudBackend> memory_;
    std::shared_ptr<CloudGate> gate_;
};

// Hears "DataUpdated" and reads the progress as the game's views would at that moment.
struct DataUpdatedListener {
    int calls = 0;
    // -1 means no broadcast was heard; 0 would not do, as it is what a reset leaves behind.
    int moneySeen = -1;
    int questionSeen = -1;
    // Reads the container during the call, not later, so a broadcast sent before the new values
    // are in place would leave the old ones here. The count shows a broadcast that came twice.
    void OnDataUpdated() {
        ++calls;
        moneySeen = PrefHashedValContainer::GetInt("money")->Value();
        questionSeen = PrefHashedValContainer::GetInt("last_question")->Value();
    }
};

// The real main menu over the real services: a cloud in memory and the local player "alice".
class SettingsDialogTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the cloud and the gate exist when the
    // backend takes its copies of the pointers.
    SettingsDialogTest() {
        LocalGameServices::Options player;
        player.playerId = "alice";
        NativeServices::Install(std::make_unique<CloudKeyValueStore>(
                                    std::make_unique<GatedMemoryBackend>(cloud_, gate_)),
                                std::make_unique<LocalGameServices>(player));
        RegisterScenes(harness.Engine());
        // The listener is registered by address. Tests start a new count by assigning {} to the
        // same object, which keeps that address valid.
        Messenger::AddListener(Constants::BroadcastDataUpdated,
                               OnBroadcast(&dataUpdated_, &DataUpdatedListener::OnDataUpdated));
    }
    // A test that fails with the gate closed must not leave the store's worker waiting.
    ~SettingsDialogTest() override { gate_->Open(); }

    // The index counts from 0 while the player sees questions from 1: 12 here is question 13.
    // Writing through the container keeps the hashes matching, which a write to the raw preference
    // key does not.
    void SetProgress(int questionIndex, int money) {
        PrefHashedValContainer::GetInt("last_question")->SetValue(questionIndex);
        PrefHashedValContainer::GetInt("money")->SetValue(money);
    }
    int Money() { return PrefHashedValContainer::GetInt("money")->Value(); }
    int QuestionIndex() { return PrefHashedValContainer::GetInt("last_question")->Value(); }
    // What another device saves: 500 coins at question 13. It is a run of its own, so nothing
    // of this device is read or changed.
    std::string SnapshotFromAnotherDevice() {
        // Must come before SetProgress, which would otherwise overwrite this device's progress.
        // The returned string is built before this object is destroyed, so it still holds the
        // other device's values.
        const testing_support::FreshStore otherDevice;
        SetProgress(12, 500);
        return PrefHashedValContainer::ToJsonString();
    }

    // Loads the scene afresh, so tests can call it once per round of a loop. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void OpenSettings() {
        harness.Engine().LoadSceneNow("MainMenu");
        harness.Frames(1);
        harness.Tap("settingsButton");
        harness.Frames(1);
        ASSERT_EQ(harness.DialogStack(), Names{"SettingsDialog"});
    }
    // The reference belongs to the dialog now open; fetch it again after the scene is reloaded.
    ToggleImageTextButton& Toggle(const std::string& name) {
        return *harness.Find(std::string(Panel) + "/" + name).GetComponent<ToggleImageTextButton>();
    }
    // The sprite sits on the button object itself, while its text is on a child named "caption".
    std::string SpriteOf(const std::string& name) {
        return harness.Find(std::string(Panel) + "/" + name)
            .GetComponent<engine::ImageView>()
            ->GetSprite()
            ->Name();
    }
    std::string CaptionOf(const std::string& name) {
        return harness.TextOf(std::string(Panel) + "/" + name + "/caption");
    }
    // Compares whole lines, so a line that merely begins with the text is not counted. Lines from
    // before the last ClearLog are gone.
    long LogCount(const std::string& line) const {
        long count = 0;
        for (const auto& entry : harness.LogLines()) {
            count += entry == line ? 1 : 0;
        }
        return count;
    }
    bool Logged(const std::string& line) const { return LogCount(line) > 0; }
    // Counts starts of the menu's track only, not clicks or dialog sounds. The device's record is
    // not cleared between steps, so tests compare with a count taken earlier.
    long MusicStarts() const {
        long count = 0;
        for (const auto& started : device.started) {
            count += started.clip == "music_game" ? 1 : 0;
        }
        return count;
    }
    // Frames until the cloud-save service has answered `times` operations of `kind`.
    bool Answered(const std::string& kind, long times = 1) {
        return FramesUntil(harness, [&] {
            return LogCount("[SavingHelper] " + kind + " : True") +
                       LogCount("[SavingHelper] " + kind + " : False") >=
                   times;
        });
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing_support::EngineHarness harness;
    // Set up after the harness, by order of declaration. It is a reference only: the fixture does
    // not own the device.
    RecordingAudioDevice& device = InstallRecordingDevice();
    // Tests call this directly to fill or inspect the cloud, which goes around the gate and any
    // failure set there.
    std::shared_ptr<MemoryCloudBackend> cloud_ = std::make_shared<MemoryCloudBackend>();
    std::shared_ptr<CloudGate> gate_ = std::make_shared<CloudGate>();
    DataUpdatedListener dataUpdated_;
};

// The sign-in of a first save says who signed in: in the language the game speaks now (not
// the device's), following a switch while it shows, and above the dialog, hiding nothing of it.
TEST_F(SettingsDialogTest, TheSignInBannerSpeaksTheGamesLanguageAboveTheDialog) {
    OpenSettings();
    // The switch comes before the save, so the banner is first made while the game already speaks
    // Russian.
    harness.Tap("languageButton");
    ASSERT_EQ(LocaleHelper::GetCurrentLocale(), "ru");
    harness.Tap("saveButton");
    ASSERT_TRUE(Answered("OnGameSaved"));
    // The banner lives under StaticContainer and not under the scene's canvas, hence a path
    // without SceneRoot.
    const char* message = "StaticContainer/GameServicesBanner/message";
    ASSERT_TRUE(harness.IsActive(message));
    EXPECT_EQ(harness.TextOf(message), "Вы вошли как alice");

    const engine::Rect banner = harness.Find("StaticContainer/GameServicesBanner").WorldRect();
    EXPECT_LE(banner.y + banner.height, 5.0f);
    // y grows upwards and a rect starts at its lower edge, so the banner's y must be at or above
    // each part's y + height. The empty name is the panel itself; the badge and the close button
    // are measured on their own because the panel's rect need not contain them.
    for (const char* part : {"", "/badge", "/closeButton"}) {
        const engine::Rect r = harness.Find(std::string(Panel) + part).WorldRect();
        EXPECT_GE(banner.y, r.y + r.height) << "over " << Panel << part;
    }

    // Back to English while the same banner is showing: its text has to be redrawn, not just
    // chosen when the banner is made.
    harness.Tap("languageButton");
    harness.Frames(1);
    EXPECT_EQ(harness.TextOf(message), "Signed in as alice");
}

// The two rounds set the switches to opposite values, sound off with music on and then the
// reverse, so a dialog that mixed up the two would fail both.
TEST_F(SettingsDialogTest, OpeningAppliesBothSwitchesOnceMoreAndShowsTheVersion) {
    struct Case {
        bool sound;
        bool music;
        std::string soundSprite;
        std::string soundCaption;
        std::string musicSprite;
        std::string musicCaption;
    };
    for (const Case& c : {Case{false, true, "sound_off", "Sound\noff", "music_on", "Music\non"},
                          Case{true, false, "sound_on", "Sound\non", "music_off", "Music\noff"}}) {
        SCOPED_TRACE(c.soundSprite + " " + c.musicSprite);
        harness.Engine().LoadSceneNow("MainMenu");
        harness.Frames(1);
        StaticContainer::SoundPlayer()->SetEnabled(c.sound);
        StaticContainer::MusicPlayer()->SetEnabled(c.music);
        // The dialog must write the switches again: take the keys away to see it.
        harness.Prefs().DeleteKey(SoundPlayer::PrefName);
        harness.Prefs().DeleteKey(MusicPlayer::PrefName);
        // Taken after SetEnabled, so that starts and log lines caused by the setup are not blamed
        // on the dialog.
        const long musicStarts = MusicStarts();
        harness.ClearLog();

        harness.Tap("settingsButton");
        harness.Frames(1);
        // The default of -1 tells a key that was not written again from one written as 0.
        EXPECT_EQ(harness.Prefs().GetInt(SoundPlayer::PrefName, -1), c.sound ? 1 : 0);
        EXPECT_EQ(harness.Prefs().GetInt(MusicPlayer::PrefName, -1), c.music ? 1 : 0);
        EXPECT_EQ(Toggle("soundButton").Checked(), c.sound);
        EXPECT_EQ(SpriteOf("soundButton"), c.soundSprite);
        EXPECT_EQ(CaptionOf("soundButton"), c.soundCaption);
        EXPECT_EQ(SpriteOf("musicButton"), c.musicSprite);
        EXPECT_EQ(CaptionOf("musicButton"), c.musicCaption);
        const auto state = [](bool on) { return std::string(on ? "True" : "False"); };
        // The whole log is compared, so order and number matter: sound before music, and each
        // button's line before the controller's. The first round expects False, False, True, True;
        // one extra line would fail it.
        EXPECT_EQ(harness.LogLines(),
                  (Names{"[ToggleImageTextButton] Checked= " + state(c.sound),
                         "[SettingsController] OnSoundCheckChanged: " + state(c.sound),
                         "[ToggleImageTextButton] Checked= " + state(c.music),
                         "[SettingsController] OnMusicCheckChanged: " + state(c.music)}));
        // Music already on goes on untouched: the dialog re-applies, it does not restart.
        EXPECT_EQ(MusicStarts(), musicStarts);
        EXPECT_EQ(StaticContainer::MusicPlayer()->Source()->IsPlaying(), c.music);
        // The letter v and the version, nothing between them.
        EXPECT_EQ(harness.TextOf(std::string(Panel) + "/versionText"),
                  "v" + engine::Application::Version());

        harness.Tap("closeButton");
        EXPECT_EQ(harness.DialogStack(), Names{});
    }
}

// The order of the taps matters: music goes off and on again first, and sound goes off last,
// because the final check needs everything quiet.
TEST_F(SettingsDialogTest, EachClickFlipsItsSwitchAndTwoMusicClicksRestartTheScenesMusic) {
    OpenSettings();
    SoundPlayer& sound = *StaticContainer::SoundPlayer();
    MusicPlayer& music = *StaticContainer::MusicPlayer();
    ASSERT_TRUE(music.Source()->IsPlaying());
    // The track has already started with the scene, so only the difference from this count tells
    // whether the second click starts it again.
    const long musicStarts = MusicStarts();

    harness.Tap("musicButton");
    EXPECT_FALSE(music.IsEnabled());
    EXPECT_FALSE(music.Source()->IsPlaying());
    EXPECT_EQ(harness.Prefs().GetInt(MusicPlayer::PrefName, -1), 0);
    EXPECT_EQ(SpriteOf("musicButton"), "music_off");
    EXPECT_EQ(CaptionOf("musicButton"), "Music\noff");
    EXPECT_TRUE(Logged("[SettingsController] OnMusicCheckChanged: False"));

    harness.Tap("musicButton");
    EXPECT_TRUE(music.IsEnabled());
    EXPECT_EQ(MusicStarts(), musicStarts + 1) << "the menu's track starts again";
    EXPECT_TRUE(music.Source()->IsPlaying());
    EXPECT_EQ(music.Source()->Clip()->Name(), "music_game");
    EXPECT_FLOAT_EQ(music.Source()->Volume(), 0.2f);
    EXPECT_EQ(harness.Prefs().GetInt(MusicPlayer::PrefName, -1), 1);
    EXPECT_EQ(SpriteOf("musicButton"), "music_on");
    EXPECT_TRUE(Logged("[SettingsController] OnMusicCheckChanged: True"));

    // Sound off stops the effects that play (the click of this very tap) and keeps it quiet.
    harness.Tap("soundButton");
    EXPECT_FALSE(sound.IsEnabled());
    for (const auto& source : sound.Sources()) {
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(harness.Prefs().GetInt(SoundPlayer::PrefName, -1), 0);
    EXPECT_EQ(SpriteOf("soundButton"), "sound_off");
    EXPECT_EQ(CaptionOf("soundButton"), "Sound\noff");
    EXPECT_TRUE(Logged("[SettingsController] OnSoundCheckChanged: False"));
    // Counts every clip, and only after sound went off, so anything the next tap starts would
    // raise it.
    const std::size_t played = device.started.size();
    harness.Tap("saveButton");
    EXPECT_EQ(device.started.size(), played) << "no click, no dialog sound while sound is off";
}

// No Frames call follows either language tap, so the texts, the logo and the captions must already
// be right when Tap returns.
TEST_F(SettingsDialogTest, TheLanguageButtonRedrawsTheWholeMenuInTheNextLanguageAtOnce) {
    OpenSettings();
    harness.Tap("soundButton");  // a state the redraw must keep
    harness.ClearLog();

    harness.Tap("languageButton");
    // Only the first line is pinned down; the redraw may log more after it.
    EXPECT_EQ(harness.LogLines().front(), "[SettingsController] ChangeLanguage: ");
    EXPECT_EQ(LocaleHelper::GetCurrentLocale(), "ru");
    EXPECT_EQ(harness.Prefs().GetString("locale", ""), "ru");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/playButton/label"), "Играть");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/settingsButton/label"), "Настройки");
    EXPECT_EQ(harness.Find("logo").GetComponent<engine::ImageView>()->GetSprite()->Name(),
              "logo_ru");
    EXPECT_EQ(harness.TextOf(std::string(Panel) + "/title"), "Настройки");
    EXPECT_EQ(harness.TextOf(std::string(Panel) + "/saveButton/label"), "Сохранить в облаке");
    EXPECT_EQ(CaptionOf("languageButton"), "Язык\nрусский");
    EXPECT_EQ(CaptionOf("soundButton"), "Звук\nвыключен");
    EXPECT_EQ(CaptionOf("musicButton"), "Музыка\nвключена");
    EXPECT_EQ(harness.TextOf(std::string(Panel) + "/versionText"),
              "v" + engine::Application::Version());
    EXPECT_EQ(harness.DialogStack(), Names{"SettingsDialog"});

    // The next language after Russian is English again. Sound was turned off before the first
    // switch and must still be off after the second redraw.
    harness.Tap("languageButton");
    EXPECT_EQ(LocaleHelper::GetCurrentLocale(), "en");
    EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/playButton/label"), "Play");
    EXPECT_EQ(CaptionOf("soundButton"), "Sound\noff");
}

TEST_F(SettingsDialogTest, AResetAsksFirstAndOnlyAConfirmedOneZeroesTheProgressEverywhere) {
    struct Case {
        const char* answer;
        bool reset;
    };
    for (const Case& c : {Case{"yesButton", true}, Case{"noButton", false}}) {
        SCOPED_TRACE(c.answer);
        // Set anew each round, because the confirmed reset leaves zeros behind and the refusal
        // needs something to keep.
        SetProgress(24, 730);
        PrefHashedValContainer::GetInt("active_hints_RandomLetter")->SetValue(2);
        OpenSettings();
        ThemeGame heldBefore;  // a holder of the progress from before the reset
        // Cleared only once the dialog is open, so the count covers the reset alone.
        dataUpdated_ = {};
        harness.ClearLog();

        harness.Tap("resetButton");
        EXPECT_TRUE(Logged("[SettingsController] ResetProgress: "));
        EXPECT_EQ(harness.DialogStack(), (Names{"SettingsDialog", "TwoButtonsDialog"}));
        EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/title"), "Start over?");
        harness.Tap(c.answer);

        EXPECT_EQ(harness.DialogStack(), Names{"SettingsDialog"}) << "the settings stay open";
        const int money = c.reset ? 0 : 730;
        const int question = c.reset ? 0 : 24;
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(QuestionIndex(), question);
        EXPECT_EQ(PrefHashedValContainer::GetInt("active_hints_RandomLetter")->Value(),
                  c.reset ? 0 : 2);
        // Looks past the container at the raw store, where "money" is kept under "money_v", so a
        // reset that only reached memory would be noticed.
        EXPECT_EQ(harness.Prefs().GetInt("money_v", -1), money);
        EXPECT_EQ(harness.Prefs().GetInt("last_question_v", -1), question);
        // Question numbers start at 1: this gives 1 after yes and 25 after no. The holder was made
        // before the reset, so a number copied at that time would still read 25.
        EXPECT_EQ(heldBefore.GetQuestionNumber(), question + 1);
        // Told once, with everything already reset when the views read it.
        EXPECT_EQ(dataUpdated_.calls, c.reset ? 1 : 0);
        if (c.reset) {
            EXPECT_EQ(dataUpdated_.moneySeen, 0);
            EXPECT_EQ(dataUpdated_.questionSeen, 0);
            EXPECT_EQ(harness.ToastText(), "Progress reset. Good luck!");
        } else {
            // nullopt means that no toast is showing at all.
            EXPECT_EQ(harness.ToastText(), std::nullopt);
        }
        harness.PressBack();
        EXPECT_EQ(harness.DialogStack(), Names{});
    }
}

// The cloud is left unfilled here. Answered accepts either result, so it is the toast that tells
// how the load ended.
TEST_F(SettingsDialogTest, ALoadWithNothingInTheCloudSaysSoAndChangesNothing) {
    SetProgress(7, 120);
    OpenSettings();
    harness.Tap("loadButton");
    EXPECT_TRUE(Logged("[SettingsController] LoadGame: "));
    ASSERT_TRUE(Answered("OnGameLoaded"));
    harness.Frames(1);
    EXPECT_EQ(harness.ToastText(), "There is no cloud save yet. Save your progress first.");
    EXPECT_EQ(dataUpdated_.calls, 0);
    EXPECT_EQ(Money(), 120);
    EXPECT_EQ(QuestionIndex(), 7);
    EXPECT_EQ(harness.DialogStack(), Names{"SettingsDialog"});
}

TEST_F(SettingsDialogTest, ALoadTakesTheCloudsProgressThenTellsTheViews) {
    const std::string snapshot = SnapshotFromAnotherDevice();
    // "alice" is the id the fixture's player signs in with and "data" the key the game saves
    // under; both must match or the load finds nothing.
    cloud_->Synchronize({"alice", {{"data", snapshot}}, {}});
    // Index 2 is behind the cloud's 12, so the load goes ahead without a question to the player.
    SetProgress(2, 40);
    OpenSettings();
    harness.Tap("loadButton");
    ASSERT_TRUE(Answered("OnGameLoaded"));
    harness.Frames(1);
    EXPECT_EQ(harness.ToastText(), "Progress loaded from the cloud.");
    EXPECT_EQ(dataUpdated_.calls, 1);
    EXPECT_EQ(dataUpdated_.moneySeen, 500);
    EXPECT_EQ(dataUpdated_.questionSeen, 12);
    EXPECT_EQ(harness.Prefs().GetInt("money_v", -1), 500);
    EXPECT_EQ(harness.DialogStack(), Names{"SettingsDialog"});
}

// A cloud save behind this device asks first; no leaves everything as it was and says nothing,
// yes loads it. A save at the same question loads without asking.
TEST_F(SettingsDialogTest, ALoadThatWouldGoBackAsksFirst) {
    cloud_->Synchronize({"alice", {{"data", SnapshotFromAnotherDevice()}}, {}});  // question 13
    // Index 20 is shown as question 21 and the cloud's 12 as question 13. Since 12 is less than
    // 20, loading would lose ground.
    SetProgress(20, 40);
    OpenSettings();
    // Taken with the dialog already open, because opening it writes the switches to the
    // preferences.
    const auto before = harness.Prefs().Values();
    // No has to come before yes: it leaves this device ahead, so the second tap asks again. After
    // a yes both sides are level and no question would come.
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "yes" : "no");
        harness.Tap("loadButton");
        // The question needs the cloud's answer first, so the test waits for a second dialog on
        // the stack.
        ASSERT_TRUE(FramesUntil(harness, [&] { return harness.DialogStack().size() == 2; }));
        EXPECT_EQ(harness.DialogStack(), (Names{"SettingsDialog", "TwoButtonsDialog"}));
        EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/message"),
                  "The cloud save is at question 13, this device at 21. Load it?");
        EXPECT_EQ(QuestionIndex(), 20) << "nothing before the answer";
        harness.Tap(load ? "yesButton" : "noButton");
        harness.Frames(1);
        EXPECT_EQ(harness.DialogStack(), Names{"SettingsDialog"});
        if (!load) {
            EXPECT_EQ(harness.ToastText(), std::nullopt);
            EXPECT_EQ(dataUpdated_.calls, 0);
            EXPECT_EQ(harness.Prefs().Values(), before);
        }
    }
    EXPECT_EQ(harness.ToastText(), "Progress loaded from the cloud.");
    EXPECT_EQ(dataUpdated_.calls, 1);
    EXPECT_EQ(QuestionIndex(), 12);
    EXPECT_EQ(Money(), 500);

    // Only the coins differ now. The index equals the cloud's 12, so there is no question, and the
    // coins go from 40 to 500.
    SetProgress(12, 40);  // level with the cloud
    harness.Tap("loadButton");
    // One broadcast came from the confirmed load above, so the second one marks the end of this
    // load.
    ASSERT_TRUE(FramesUntil(harness, [&] { return dataUpdated_.calls == 2; }));
    EXPECT_EQ(harness.DialogStack(), Names{"SettingsDialog"});
    EXPECT_EQ(Money(), 500);
}

// The toast says what happened, and a save that may have reached the cloud is never said to
// have failed.
TEST_F(SettingsDialogTest, EachFailureOfTheCloudGetsItsOwnWords) {
    using Failure = ICloudBackend::Failure;
    const struct Case {
        const char* button;
        Failure failure;  // None: the cloud answers, holding `stored`
        // True for the two saves whose toast asks to save again, as the write may have arrived.
        // The other saves state plainly that nothing was saved.
        bool maybeWritten;
        // With Failure::None this text decides the toast: 70,000 characters are refused for their
        // size, while "garbage" is short enough but cannot be read as a save.
        std::string stored;
        const char* toast;
    } cases[] = {
        {"saveButton", Failure::Timeout, true, "",
         "The cloud did not answer in time. The save may not have reached the cloud: please "
         "save again."},
        {"saveButton", Failure::Other, true, "",
         "The connection broke off. The save may not have reached the cloud: please save again."},
        {"saveButton", Failure::Unreachable, false, "",
         "Could not save your progress. Please try again later."},
        {"saveButton", Failure::LoginRefused, false, "",
         "Could not save: the cloud refused the password."},
        {"loadButton", Failure::Timeout, false, "",
         "The cloud did not answer in time. Nothing was loaded: please try again."},
        {"loadButton", Failure::LoginRefused, false, "",
         "Could not load: the cloud refused the password."},
        {"loadButton", Failure::None, false, std::string(70'000, ' '),
         "The cloud save is too large to be a save of this game. Nothing was loaded."},
        {"loadButton", Failure::None, false, "",
         "There is no cloud save yet. Save your progress first."},
        {"loadButton", Failure::None, false, "garbage",
         "Could not load your progress. Please try again later."},
    };
    // Set once for all rounds, since no case may change it; each round checks that the index is
    // still 7.
    SetProgress(7, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        // Goes straight to the memory cloud, so it works even while the failure of the previous
        // round is still set on the gate.
        cloud_->Synchronize({"alice", {{"data", c.stored}}, {}});
        if (c.failure != Failure::None) {
            gate_->failure = ICloudBackend::Result{false, "as told", {}, c.failure, c.maybeWritten};
        } else {
            // A failure stays in force until it is cleared, so a round in which the cloud answers
            // must remove the one left by an earlier round.
            gate_->failure.reset();
        }
        OpenSettings();
        const bool save = std::string(c.button) == "saveButton";
        harness.Tap(c.button);
        ASSERT_TRUE(Answered(save ? "OnGameSaved" : "OnGameLoaded"));
        harness.Frames(1);
        EXPECT_EQ(harness.ToastText(), c.toast);
        EXPECT_EQ(QuestionIndex(), 7);
        // Without this, Answered would find this round's line in the next round and return too
        // early.
        harness.ClearLog();
    }
}

TEST_F(SettingsDialogTest, SavePressedTwiceSavesOnceAndShowsOneToast) {
    SetProgress(12, 500);
    OpenSettings();
    // Kept as text because the log lines and the stored value below must equal it exactly.
    const std::string snapshot = PrefHashedValContainer::ToJsonString();
    gate_->Close();  // the second press comes while the first waits for the cloud
    harness.Tap("saveButton");
    harness.Frames(2);  // signed in: the save itself waits
    harness.Tap("saveButton");
    // Both presses reach the controller, which logs each. The second is dropped further down,
    // where the helper's own SaveGame line appears once.
    EXPECT_EQ(LogCount("[SettingsController] SaveGame: " + snapshot), 2);
    gate_->Open();
    ASSERT_TRUE(Answered("OnGameSaved"));
    harness.Frames(1);
    EXPECT_EQ(harness.ToastText(), "Progress saved to the cloud.");
    // The pointer is kept to recognise this very object later; a toast with the same text would
    // not prove that it is the same one.
    engine::GameObject* toast = harness.TryFind("SceneRoot/Canvas/Toast");
    ASSERT_NE(toast, nullptr);

    // A second answer would replace the toast with a new one.
    harness.Frames(30);
    EXPECT_EQ(harness.TryFind("SceneRoot/Canvas/Toast"), toast);
    EXPECT_EQ(LogCount("[SavingHelper] OnGameSaved : True"), 1);
    EXPECT_EQ(LogCount("[SavingHelper] SaveGame : " + snapshot), 1);
    EXPECT_EQ(cloud_->Stored("alice", "data"), snapshot);
}

// The gate closes before the tap, so the answer is bound to arrive after the dialog has gone. A
// save then has nothing left to show, but a load has changed the progress and must still broadcast
// it.
TEST_F(SettingsDialogTest, AnAnswerAfterTheDialogWentShowsNothingButALoadStillTellsTheViews) {
    struct Case {
        const char* button;
        const char* answer;
        bool leaveByBackKey;  // else the dialog is taken out from under its scene
    };
    for (const Case& c :
         {Case{"saveButton", "OnGameSaved", true}, Case{"loadButton", "OnGameLoaded", true},
          Case{"saveButton", "OnGameSaved", false}, Case{"loadButton", "OnGameLoaded", false}}) {
        SCOPED_TRACE(std::string(c.button) + (c.leaveByBackKey ? " closed" : " moved out"));
        // Filled again each round, because a save round replaces what the cloud holds.
        cloud_->Synchronize({"alice", {{"data", SnapshotFromAnotherDevice()}}, {}});
        OpenSettings();
        dataUpdated_ = {};
        harness.ClearLog();
        gate_->Close();
        harness.Tap(c.button);
        if (c.leaveByBackKey) {
            harness.PressBack();
            EXPECT_EQ(harness.DialogStack(), Names{});
        } else {
            // Moved out, not closed: the late answer must cope with a dialog that no longer sits
            // under the scene's canvas.
            harness.Find(Dialog).SetParent(nullptr, true);
        }
        gate_->Open();
        ASSERT_TRUE(Answered(c.answer));
        harness.Frames(1);
        // The operation itself must succeed, so that the absent toast is due to the absent dialog
        // and not to a failure.
        EXPECT_TRUE(Logged("[SavingHelper] " + std::string(c.answer) + " : True"));
        EXPECT_EQ(harness.ToastText(), std::nullopt);
        const bool loaded = std::string(c.button) == "loadButton";
        EXPECT_EQ(dataUpdated_.calls, loaded ? 1 : 0);
        if (loaded) {
            EXPECT_EQ(dataUpdated_.moneySeen, 500);
        }
    }
}

// The snapshot is built before anything is sent. A value that does not fit its hash stops the save
// there, so the good copy in the cloud is not overwritten.
TEST_F(SettingsDialogTest, ATamperedValueFailsThatSaveAndKeepsTheCloudsLastGoodOne) {
    const std::string good = SnapshotFromAnotherDevice();
    cloud_->Synchronize({"alice", {{"data", good}}, {}});
    harness.Prefs().SetInt("money_v", 999999);  // edited by hand before the run: no matching hash
    OpenSettings();
    harness.Tap("saveButton");
    // Checked right after the tap, without Answered: the refusal happens on the device and needs
    // no reply from the cloud.
    EXPECT_TRUE(Logged("[SettingsController] SaveGame: no snapshot: Hash value corrupted."));
    EXPECT_EQ(harness.ToastText(), "Could not save your progress. Please try again later.");
    // Gives a save that had started after all the time to show itself in the log or in the cloud.
    harness.Frames(30);
    EXPECT_FALSE(Logged("[SavingHelper] SaveGame : start"));
    EXPECT_EQ(cloud_->Stored("alice", "data"), good);
}

}  // namespace
