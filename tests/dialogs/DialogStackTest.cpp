/*
 * Drives the dialog container through a running engine: a test opens dialogs or toasts, lets
 * frames pass, taps buttons or presses back, then compares the stack, the sounds, the texts and
 * the objects left in the scene. The fixture loads one scene with the container on its canvas, and
 * its tests share that set-up but no state. Two further tests build scenes of their own, one for a
 * dialog kind tied to a scene and one for a container that survives a scene change. Most
 * interactions follow at least one frame after opening, so keep the frame calls when changing the
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommonScene.h"
#include "dialogs/Dialog.h"
#include "dialogs/DialogContainer.h"
#include "dialogs/OneButtonDialog.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"
#include "model/Constants.h"
#include "scenes/DialogTemplate.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"
#include "scenes/ServiceHolder.h"
#include "support/EngineHarness.h"
#include "support/RecordingAudioDevice.h"

namespace {
using Names = std::vector<std::string>;

// A scene of the service holder and a root with CommonScene over a canvas with the real dialog
// container and templates.
class DialogStackTest : public ::testing::Test {
protected:
    // The body runs after both members are initialised, so the recording device is already
    // installed when the scene is built and no sound is missed.
    DialogStackTest() {
        harness.Engine().RegisterScene("Dialogs", [](engine::Scene&) {
            BuildServiceHolder();
            engine::GameObject& root = engine::CreateObject("SceneRoot");
            root.AddComponent<CommonScene>().SetBackAction(CommonScene::BackAction::Quit);
            BuildDialogContainer(look::Canvas(root));
        });
        harness.Engine().LoadSceneNow("Dialogs");
        harness.Frames(1);
    }

    DialogContainer& Container() { return harness.Dialogs(); }
    // The objects of the open dialogs, oldest first.
    Names DialogObjects() {
        // These are the names of the objects, while harness.DialogStack() can name a dialog
        // differently: the NoticeDialog object further down is listed there as OneButtonDialog.
        Names names;
        for (const Dialog* dialog : Container().ActiveDialogs()) {
            names.push_back(dialog->gameObject().Name());
        }
        return names;
    }
    long DialogSounds() const {
        // Clip, volume and loop flag must all match, so a dialog sound started at another volume
        // or looping is not counted and fails the expected totals.
        return std::count_if(device.started.begin(), device.started.end(), [](const auto& s) {
            return s.clip == "sound_dialog" && s.volume == 1.0f && !s.loop;
        });
    }

    // Members are initialised in the order they are declared, so the harness exists before the
    // recording device is installed. Keep this order.
    testing_support::EngineHarness harness;
    RecordingAudioDevice& device = InstallRecordingDevice();
};

TEST_F(DialogStackTest, BackKeyClosesTheNewestDialogFirstThenTakesTheScenesWayBack) {
    Container().OpenTwoButtonsDialog("Dialog_reset_progress_title", "Dialog_reset_progress_body",
                                     nullptr, nullptr);
    Container().OpenSettings();
    harness.Frames(1);
    EXPECT_EQ(DialogObjects(), (Names{"TwoButtonsDialog", "SettingsDialog"}));

    harness.PressBack();
    EXPECT_EQ(DialogObjects(), (Names{"TwoButtonsDialog"}));
    // Leaving the list is not enough, the object must be off the screen too.
    EXPECT_FALSE(harness.IsActive("SettingsDialog"));
    harness.PressBack();
    EXPECT_EQ(DialogObjects(), Names{});
    // The press that closed the last dialog must be used up by it. If it also reached the scene,
    // the quit would be requested one press early.
    EXPECT_FALSE(engine::Application::QuitRequested());
    harness.PressBack();
    EXPECT_TRUE(engine::Application::QuitRequested()) << "no dialog left: the scene's way back";
    EXPECT_TRUE(harness.LogContains("[CommonScene] GoBack : Quit"));
}

TEST_F(DialogStackTest, AHandlerThatOpensAnotherDialogFindsTheFirstOneGone) {
    // One entry for each call of the handler, holding the stack as the handler found it.
    std::vector<Names> seenByHandler;
    Container().OpenTwoButtonsDialog(
        "ShareMessage_dialog_title", "ShareMessage_dialog_body",
        [&] {
            seenByHandler.push_back(Container().ActiveDialogNames());
            Container().OpenOneButtonDialog("Dialog_game_completed_title",
                                            "Dialog_game_completed_body", nullptr);
        },
        nullptr);
    harness.Frames(1);
    harness.Tap("yesButton");
    // A list with one empty list in it: the handler ran exactly once, and the stack was already
    // empty then. An empty outer list would mean it never ran.
    EXPECT_EQ(seenByHandler, std::vector<Names>{Names{}});
    EXPECT_EQ(harness.DialogStack(), Names{"OneButtonDialog"});
    EXPECT_FALSE(harness.IsActive("TwoButtonsDialog"));

    // A button without a handler only closes its dialog.
    harness.Tap("okButton");
    EXPECT_EQ(harness.DialogStack(), Names{});
}

TEST_F(DialogStackTest, EachButtonCallsItsOwnHandlerOnce) {
    struct Case {
        const char* button;
        int positive;
        int negative;
    };
    // Each case opens a dialog of its own and expects one counter at 1 and the other at 0, so
    // swapped handlers fail in both cases.
    for (const Case& c : {Case{"yesButton", 1, 0}, Case{"noButton", 0, 1}}) {
        SCOPED_TRACE(c.button);
        int positive = 0;
        int negative = 0;
        Container().OpenTwoButtonsDialog(
            "Dialog_watch_video_skip_title", "Dialog_watch_video_skip_body", [&] { ++positive; },
            [&] { ++negative; });
        harness.Frames(1);
        harness.Tap(c.button);
        // One more frame after the tap gives a late or repeated call the chance to show up in the
        // counters.
        harness.Frames(1);
        EXPECT_EQ(positive, c.positive);
        EXPECT_EQ(negative, c.negative);
        EXPECT_EQ(harness.DialogStack(), Names{});
    }
}

TEST_F(DialogStackTest, CountHandlersSeeEveryChangeOfTheStack) {
    std::vector<int> counts;
    const int token =
        Container().AddActiveDialogsCountChangeHandler([&](int count) { counts.push_back(count); });
    Container().OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                    nullptr);
    Container().OpenTwoButtonsDialog("Dialog_reset_progress_title", "Dialog_reset_progress_body",
                                     nullptr, nullptr);
    harness.Frames(1);
    Container().PopDialog();
    harness.Frames(1);
    harness.Tap("okButton");
    // Opening gives 1 and 2, PopDialog gives 1 and the tap on the remaining dialog gives 0. The
    // handler gets the count after the change, whichever way a dialog closes.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));

    Container().RemoveActiveDialogsCountChangeHandler(token);
    Container().OpenSettings();
    // The settings dialog did change the stack, but the handler was removed by its token, so the
    // list stays at four entries.
    EXPECT_EQ(counts.size(), 4u);
}

TEST_F(DialogStackTest, HidingADialogBelowTheTopTakesItOutWhereItStands) {
    std::vector<int> counts;
    Container().AddActiveDialogsCountChangeHandler([&](int count) { counts.push_back(count); });
    Container().OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                    nullptr);
    Container().OpenTwoButtonsDialog("Dialog_reset_progress_title", "Dialog_reset_progress_body",
                                     nullptr, nullptr);
    // The front is the oldest dialog, here the one-button dialog under the other. A Hide that
    // simply popped the top would leave the wrong name behind.
    Container().ActiveDialogs().front()->Hide();
    EXPECT_EQ(harness.DialogStack(), Names{"TwoButtonsDialog"});

    // A dialog the stack does not hold leaves it as it is; the handlers hear the same count.
    engine::GameObject& stranger = engine::CreateObject("stranger");
    Container().OnDialogHidden(stranger);
    EXPECT_EQ(harness.DialogStack(), Names{"TwoButtonsDialog"});
    // Two openings give 1 and 2, the Hide gives 1, and the stranger repeats the 1. Handlers must
    // therefore cope with a call that brings no change.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(DialogStackTest, EveryShowAndHidePlaysTheDialogSoundOnceAndToastsPlayNothing) {
    Container().OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                    nullptr);
    EXPECT_EQ(DialogSounds(), 1);
    // The reference is used again after the first Hide with no frame in between, so hiding must
    // not free the dialog on the spot.
    Dialog& dialog = *Container().ActiveDialogs().front();
    dialog.Show(*Container().ContainerTransform());  // already showing: nothing
    EXPECT_EQ(DialogSounds(), 1);
    dialog.Hide();
    dialog.Hide();  // already hidden: nothing
    // One sound for the first Show and one for the first Hide. The repeated calls add none.
    EXPECT_EQ(DialogSounds(), 2);
    EXPECT_EQ(harness.DialogStack(), Names{});

    Container().ShowToast("Toast_coming_soon");
    // Longer than the two and a half seconds a toast stays, so its disappearance is covered as
    // well as its appearance.
    harness.Wait(3.0f);
    EXPECT_EQ(DialogSounds(), 2);
}

TEST_F(DialogStackTest, TextsAreConfiguredBeforeTheDialogShowsAndStayThrough) {
    Container().OpenTwoButtonsDialog("Hint_random_letter_title", {},
                                     "Hint_random_letter_description", {30LL}, nullptr, nullptr);
    // Drawn whole from the moment it is shown, and its first frame keeps the texts.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/title"), "Random letter");
        // The 30 comes from the argument list given for the body. The title takes no arguments,
        // hence its empty list.
        EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/message"),
                  "Open one random letter of the answer for 30 coins?");
        EXPECT_EQ(harness.TextOf("SceneRoot/Canvas/TwoButtonsDialog/panel/yesButton/label"), "Yes");
        harness.Frames(1);
    }
    const engine::GameObject& dialog = Container().ActiveDialogs().front()->gameObject();
    EXPECT_EQ(dialog.Parent(), Container().ContainerTransform()) << "placed on the canvas";
}

TEST_F(DialogStackTest, TwoToastsInARowLeaveTheSecondForTwoAndAHalfSeconds) {
    Container().OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                    nullptr);
    Container().ShowToast("Toast_coming_soon");
    harness.Frames(1);
    Container().ShowToast("Toast_game_no_money_for_hint", {50LL});
    EXPECT_EQ(harness.ToastText(), "Not enough coins: this hint costs 50.");
    harness.Frames(1);
    EXPECT_NE(harness.TryFind("Toast"), nullptr) << "only the second toast is on screen";
    EXPECT_EQ(harness.DialogStack(), Names{"OneButtonDialog"}) << "toasts never enter the stack";

    harness.PressBack();  // closes the dialog, not the toast
    EXPECT_EQ(harness.DialogStack(), Names{});
    EXPECT_TRUE(harness.ToastText());
    // The two waits bracket the limit: at 2.3 seconds the toast must still be there, and at 2.55
    // it must be gone.
    harness.Wait(2.3f);
    EXPECT_TRUE(harness.ToastText());
    harness.Wait(0.25f);
    EXPECT_EQ(harness.ToastText(), std::nullopt);
    // The text is gone first. The object is looked for only after another frame, so its removal
    // may take that long.
    harness.Frames(1);
    EXPECT_EQ(harness.TryFind("Toast"), nullptr);
}

TEST_F(DialogStackTest, RateDialogOpensOnceEverAndRatingOpensTheStorePage) {
    EXPECT_FALSE(harness.Prefs().HasKey(Constants::PrefRated));
    Container().OpenRateDialogIfNeeded();
    EXPECT_EQ(harness.DialogStack(), Names{"RateDialog"});
    // The mark is written on opening, before any button is tapped, so closing the dialog in any
    // way cannot bring the question back.
    EXPECT_EQ(harness.Prefs().GetInt(Constants::PrefRated, 0), 1) << "set as it opens";
    harness.Frames(1);
    harness.Tap("laterButton");
    EXPECT_EQ(harness.DialogStack(), Names{});

    Container().OpenRateDialogIfNeeded();
    EXPECT_EQ(harness.DialogStack(), Names{}) << "closed without rating, still asked once only";

    // The forced way ignores the mark set above, which makes it possible to reach the rate button
    // here.
    Container().OpenRateDialogForced();
    harness.Frames(1);
    harness.Tap("rateButton");
    EXPECT_EQ(engine::Application::LastOpenedURL(), "market://details?id=org.picquiz.game");
    EXPECT_EQ(harness.DialogStack(), Names{});
}

TEST_F(DialogStackTest, CallerErrorsFailClearlyAndLeaveNothingBehind) {
    EXPECT_THROW(Container().PopDialog(), std::logic_error);
    // This scene authors no result dialogs.
    try {
        Container().OpenRightAnswerDialog(nullptr, 10, 15, {});
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // does not swallow it.
        FAIL() << "no template, no dialog";
    } catch (const std::logic_error& e) {
        // The message must name the missing template, so that the caller can tell which one the
        // scene lacks.
        EXPECT_NE(std::string(e.what()).find("RightResultDialog"), std::string::npos) << e.what();
    }
    // A frame passes before the checks, so a half-built dialog would have time to turn up or to be
    // cleared away.
    harness.Frames(1);
    EXPECT_EQ(harness.DialogStack(), Names{});
    EXPECT_EQ(harness.TryFind("RightResultDialog"), nullptr);
}

// A kind of dialog of its own: its template registers for its scene here, and it opens by its
// kind with nothing added to the container or to the scenes' other files.
constexpr const char* NoticeScene = "Notice";
// An object at namespace scope, so the kind is registered during static initialisation, before a
// test builds a scene. It stays registered for the whole program, and its scene name keeps it out
// of the other scenes.
const DialogTemplate::Registration notice({
    .kind = "NoticeDialog",
    .scene = NoticeScene,
    .build =
        [](engine::GameObject& root) {
            auto& dialog = root.AddComponent<OneButtonDialog>();
            // The return type must be spelled out: without it the lambda would return a copy of
            // the component instead of a reference to the one on the object.
            const auto text = [&root](const char* name) -> LocalizedText& {
                engine::GameObject& object = engine::CreateObject(name, &root);
                object.AddComponent<engine::TextView>();
                return object.AddComponent<LocalizedText>();
            };
            // C++ leaves open which argument is evaluated first, so nothing may rely on the order
            // of the two child objects.
            dialog.SetTextViews(text("title"), text("body"));
        },
});

TEST(DialogKindTest, AKindRegisteredForItsSceneOpensThereByItsKindAndNowhereElse) {
    testing_support::EngineHarness harness;
    for (const std::string scene : {"Other", NoticeScene}) {
        // The scene name is captured by value because the builder runs at the later load, when the
        // loop variable is gone.
        harness.Engine().RegisterScene(scene, [scene](engine::Scene&) {
            BuildDialogContainer(look::Canvas(engine::CreateObject("SceneRoot")), scene);
        });
    }
    harness.Engine().LoadSceneNow("Other");
    harness.Frames(1);
    // Three cases in one scene: a kind tied to another scene is absent, a kind without such a tie
    // is there, and a kind of the game scene is absent.
    EXPECT_FALSE(harness.Dialogs().HasTemplate("NoticeDialog"));
    EXPECT_TRUE(harness.Dialogs().HasTemplate("OneButtonDialog")) << "every scene's kinds";
    EXPECT_FALSE(harness.Dialogs().HasTemplate("WrongResultDialog")) << "the game scene's own";

    harness.Engine().LoadSceneNow(NoticeScene);
    harness.Frames(1);
    std::string title;
    harness.Dialogs().Open<OneButtonDialog>("NoticeDialog", [&](OneButtonDialog& dialog) {
        dialog.SetTitle("Dialog_ok");
        title = "set";
    });
    EXPECT_EQ(title, "set") << "configured before it shows";
    // The stack reports OneButtonDialog although the object is called NoticeDialog, so code that
    // looks for a special kind in the stack cannot tell it from a plain one.
    EXPECT_EQ(harness.DialogStack(), Names{"OneButtonDialog"});
    EXPECT_TRUE(harness.IsActive("NoticeDialog"));
    // Opened as what it is not: nothing is left behind.
    EXPECT_THROW(harness.Dialogs().Open<CommonScene>("NoticeDialog", [](CommonScene&) {}),
                 std::logic_error);
    harness.Frames(1);
    EXPECT_EQ(harness.DialogStack(), Names{"OneButtonDialog"});
}

// The container on an object that outlives its scene, as the game's own containers do not.
TEST(DialogContainerSceneChangeTest, ANewSceneStartsWithNoDeadDialogOrToast) {
    testing_support::EngineHarness harness;
    harness.Engine().RegisterScene("First", [](engine::Scene&) {
        look::Canvas(engine::CreateObject("SceneRoot"));
        engine::GameObject& keeper = engine::CreateObject("Keeper");
        BuildDialogContainer(keeper);
        engine::DontDestroyOnLoad(keeper);
    });
    harness.Engine().RegisterScene(
        "Second", [](engine::Scene&) { look::Canvas(engine::CreateObject("Root")); });
    harness.Engine().LoadSceneNow("First");
    harness.Frames(1);
    // This reference is used across the scene change, which works only because Keeper is marked to
    // outlive its scene.
    DialogContainer& container = harness.Dialogs();
    std::vector<int> counts;
    container.AddActiveDialogsCountChangeHandler([&](int count) { counts.push_back(count); });
    container.OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                  nullptr);
    container.ShowToast("Toast_coming_soon");

    // Unlike LoadSceneNow above, this only asks for the change, and the frame that follows carries
    // it out.
    harness.Engine().LoadScene("Second");
    harness.Frames(1);
    EXPECT_FALSE(container.HasActiveDialog());
    EXPECT_EQ(container.ToastText(), std::nullopt);
    // The handlers hear the drop to 0 although nobody closed the dialog, so a listener that counts
    // open dialogs does not stay stuck at 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 0}));
    ASSERT_NE(container.ContainerTransform(), nullptr);
    // The new root has another name than the first scene's, so a canvas remembered from the old
    // scene could not give this path.
    EXPECT_EQ(container.ContainerTransform()->Path(), "Root/Canvas");

    // Opening once more shows that the templates survived along with Keeper and that new dialogs
    // land on the new canvas.
    container.OpenOneButtonDialog("Dialog_game_completed_title", "Dialog_game_completed_body",
                                  nullptr);
    EXPECT_EQ(harness.Find("OneButtonDialog").Path(), "Root/Canvas/OneButtonDialog");
}

}  // namespace
