#include "dialogs/OneButtonDialog.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "scenes/DialogTemplates.h"
#include "scenes/Look.h"

namespace {
constexpr float PanelHeight = 4.6f;
}

// A stand-in until the settings dialog exists: the settings title, a word that the settings
// come soon, and a button that closes it. Its texts are the template's own.
engine::GameObject& BuildSettingsTemplate(engine::GameObject& parent) {
    return engine::CreateTemplate("SettingsDialog", &parent, [](engine::GameObject& root) {
        engine::GameObject& panel = look::DialogFrame(root, PanelHeight);
        auto& dialog = root.AddComponent<OneButtonDialog>();
        look::DialogBadge(panel, PanelHeight, "settings");
        const look::DialogTexts texts = look::DialogTitleAndMessage(
            panel, PanelHeight, "Settings_title", "Toast_coming_soon", true);
        dialog.SetTextViews(texts.title, texts.message);
        engine::Button& close =
            look::Button("closeButton", panel, look::ButtonStyle::Blue, "Dialog_close",
                         {0.0f, look::DialogButtonRow(PanelHeight)}, 3.2f, 0.95f);
        close.AddListener([target = engine::Handle<OneButtonDialog>(&dialog)] {
            if (OneButtonDialog* d = target.Get()) {
                d->OnClicked();
            }
        });
    });
}
