#include "services/NativeShare.h"

#include <string>

#include "engine/Log.h"

namespace {
class LoggingShareSheet final : public IShareSheet {
public:
    void ShareScreenshot(const std::string& text, engine::Vec2 /*popoverAnchor*/) override {
        engine::Debug::Log("[NativeShare] ShareScreenshot : no share sheet : text='" + text + "'");
    }
};

std::unique_ptr<IShareSheet>& Installed() {
    static std::unique_ptr<IShareSheet> sheet;
    return sheet;
}
}  // namespace

IShareSheet& NativeShare::Sheet() {
    static LoggingShareSheet logging;
    auto& installed = Installed();
    return installed ? *installed : logging;
}

void NativeShare::Install(std::unique_ptr<IShareSheet> sheet) {
    Installed() = std::move(sheet);
}
