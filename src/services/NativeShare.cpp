#include "services/NativeShare.h"

#include <string>

#include "engine/Context.h"
#include "engine/Log.h"

namespace {
class LoggingShareSheet final : public IShareSheet {
public:
    void ShareScreenshot(const std::string& text, engine::Vec2 /*popoverAnchor*/) override {
        engine::Debug::Log("[NativeShare] ShareScreenshot : no share sheet : text='" + text + "'");
    }
};

// The run's sheet; none until the platform installs one.
struct Installed {
    std::unique_ptr<IShareSheet> sheet;
};
}  // namespace

IShareSheet& NativeShare::Sheet() {
    static LoggingShareSheet logging;  // keeps nothing: the same for every run
    auto& installed = engine::ContextState<Installed>().sheet;
    return installed ? *installed : logging;
}

void NativeShare::Install(std::unique_ptr<IShareSheet> sheet) {
    engine::ContextState<Installed>().sheet = std::move(sheet);
}
