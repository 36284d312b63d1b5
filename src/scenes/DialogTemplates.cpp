/*
 * Registers four kinds of dialog that belong to no particular scene, and builds the container that
 * receives them. The registrations run as static objects and only store their build functions; the
 * trees are made later, when BuildDialogContainer has DialogTemplate::AddTo create the templates.
 * Each button dialog's build function frames a panel, adds the dialog component to the root, lays
 * out texts and buttons, and binds the clicks to that component. The toast has neither panel nor
 * buttons and draws on its root.
 */
#include "scenes/DialogTemplates.h"

#include "dialogs/DialogContainer.h"
#include "dialogs/OneButtonDialog.h"
#include "dialogs/RateDialog.h"
#include "dialogs/Toast.h"
#include "dialogs/TwoButtonsDialog.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "localization/LocalizedText.h"
#include "scenes/DialogTemplate.h"
#include "scenes/Look.h"

namespace {
// The same height goes to a dialog's frame, its texts and its button row, so all three must be
// given the same constant or the contents no longer fit the panel.
constexpr float SimplePanelHeight = 4.5f;
constexpr float RatePanelHeight = 4.9f;
constexpr float WideButtonWidth = 3.2f;
constexpr float PairButtonWidth = 2.0f;
constexpr float ButtonHeight = 0.95f;

// Runs `call` on the dialog when a button of its own copy is clicked.
template <class D, class Call>
void Bind(engine::Button& button, D& dialog, Call call) {
    // The listener holds a handle, not a reference, and looks the dialog up at each click; when
    // the handle gives nothing, the click does nothing.
    button.AddListener([target = engine::Handle<D>(&dialog), call] {
        if (D* d = target.Get()) {
            call(*d);
        }
    });
}
// Its scene is empty, as for the other kinds here, so it is built in the first AddTo call of
// BuildDialogContainer, whatever the scene.
const DialogTemplate::Registration oneButtonDialog({
    .kind = "OneButtonDialog",
    .scene = {},
    .build =
        [](engine::GameObject& root) {
            engine::GameObject& panel = look::DialogFrame(root, SimplePanelHeight);
            auto& dialog = root.AddComponent<OneButtonDialog>();
            const look::DialogTexts texts = look::DialogTitleAndMessage(panel, SimplePanelHeight);
            dialog.SetTextViews(texts.title, texts.message);
            engine::Button& ok = look::Button(
                "okButton", panel, look::ButtonStyle::Green, "Dialog_ok",
                {0.0f, look::DialogButtonRow(SimplePanelHeight)}, WideButtonWidth, ButtonHeight);
            Bind(ok, dialog, [](OneButtonDialog& d) { d.OnClicked(); });
            dialog.SetDefaultButtons({&ok});
        },
});

const DialogTemplate::Registration twoButtonsDialog({
    .kind = "TwoButtonsDialog",
    .scene = {},
    .build =
        [](engine::GameObject& root) {
            engine::GameObject& panel = look::DialogFrame(root, SimplePanelHeight);
            auto& dialog = root.AddComponent<TwoButtonsDialog>();
            const look::DialogTexts texts = look::DialogTitleAndMessage(panel, SimplePanelHeight);
            dialog.SetTextViews(texts.title, texts.message);
            const float row = look::DialogButtonRow(SimplePanelHeight);
            // Half a button plus 0.1 puts the centres at -1.1 and 1.1. The buttons then span -2.1
            // to -0.1 and 0.1 to 2.1, with a gap of 0.2 between them.
            const float x = PairButtonWidth / 2 + 0.1f;
            engine::Button& no =
                look::Button("noButton", panel, look::ButtonStyle::Red, "Dialog_no", {-x, row},
                             PairButtonWidth, ButtonHeight);
            engine::Button& yes =
                look::Button("yesButton", panel, look::ButtonStyle::Green, "Dialog_yes", {x, row},
                             PairButtonWidth, ButtonHeight);
            Bind(yes, dialog, [](TwoButtonsDialog& d) { d.OnPositiveClicked(); });
            Bind(no, dialog, [](TwoButtonsDialog& d) { d.OnNegativeClicked(); });
            // Only the positive button is a default; the negative answer needs its own button.
            dialog.SetDefaultButtons({&yes});
        },
});

const DialogTemplate::Registration toast({
    .kind = "Toast",
    .scene = {},
    .build =
        [](engine::GameObject& root) {
            // Near the bottom, above where a banner goes; it lets touches through.
            root.SetLocalPosition({0.0f, -3.6f, 0.0f});
            root.SetSize(4.76f, 1.12f);
            auto& image = root.AddComponent<engine::ImageView>();
            image.SetSprite(engine::Sprites::Load("ui/toast"));
            image.SetRaycastTarget(false);
            root.AddComponent<Toast>();
            // The text box is smaller than the 4.76 by 1.12 image, leaving 0.28 at each side and
            // 0.08 above and below.
            look::Text("text", root, {}, {}, 4.2f, 0.96f, look::ToastSize, look::OnColour, true);
        },
});

const DialogTemplate::Registration rateDialog({
    .kind = "RateDialog",
    .scene = {},
    .build =
        [](engine::GameObject& root) {
            engine::GameObject& panel = look::DialogFrame(root, RatePanelHeight);
            auto& dialog = root.AddComponent<RateDialog>();
            look::DialogBadge(panel, RatePanelHeight, "achievements");
            // The texts are fixed by their keys, so the returned views are not handed to the
            // dialog, unlike in the two dialogs above.
            look::DialogTitleAndMessage(panel, RatePanelHeight, "Rate_title", "Rate_body", true);
            const float row = look::DialogButtonRow(RatePanelHeight);
            const float x = PairButtonWidth / 2 + 0.1f;
            engine::Button& later =
                look::Button("laterButton", panel, look::ButtonStyle::Blue, "Rate_later", {-x, row},
                             PairButtonWidth, ButtonHeight);
            engine::Button& rate =
                look::Button("rateButton", panel, look::ButtonStyle::Green, "Rate_button", {x, row},
                             PairButtonWidth, ButtonHeight);
            Bind(rate, dialog, [](RateDialog& d) { d.Rate(); });
            // Putting it off only hides the dialog; nothing else is called on it from here.
            Bind(later, dialog, [](RateDialog& d) { d.Hide(); });
            dialog.SetDefaultButtons({&rate});
        },
});
}  // namespace

DialogContainer& BuildDialogContainer(engine::GameObject& canvas, const std::string& scene) {
    engine::GameObject& holder = look::Node("DialogContainer", canvas, {}, 0.0f, 0.0f);
    auto& container = holder.AddComponent<DialogContainer>();
    // The kinds of every scene come first. Those of this file are built in name order:
    // OneButtonDialog, RateDialog, Toast, TwoButtonsDialog.
    DialogTemplate::AddTo(container, {});
    // An empty name would match the same entries as the call above and build every one of those
    // templates a second time.
    if (!scene.empty()) {
        DialogTemplate::AddTo(container, scene);
    }
    return container;
}
