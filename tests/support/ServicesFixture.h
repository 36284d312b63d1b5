#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/StaticContainer.h"
#include "engine/GameObject.h"
#include "scenes/ServiceHolder.h"
#include "services/CloudKeyValueStore.h"
#include "services/LocalGameServices.h"
#include "services/NativeServices.h"
#include "support/EngineHarness.h"
#include "support/FramesUntil.h"

namespace testing_support {

// A scene with the service holder over native services of the test's choosing: by default a
// cloud in memory and the local player "alice", not yet signed in.
class ServicesFixture {
public:
    explicit ServicesFixture(std::unique_ptr<ICloudBackend> backend,
                             LocalGameServices::Options options = AliceOptions(),
                             CloudKeyValueStore::NowSource now = CloudKeyValueStore::Clock::now) {
        auto services = std::make_unique<LocalGameServices>(std::move(options));
        services_ = services.get();
        auto cloud = std::make_unique<CloudKeyValueStore>(std::move(backend), std::move(now));
        cloud_ = cloud.get();
        NativeServices::Install(std::move(cloud), std::move(services));
        harness.Engine().RegisterScene("Services", [](engine::Scene&) {
            BuildServiceHolder();
            engine::CreateObject("Canvas");
        });
        harness.Engine().LoadSceneNow("Services");
    }

    static LocalGameServices::Options AliceOptions() {
        LocalGameServices::Options options;
        options.playerId = "alice";
        return options;
    }

    // Frames until the flag is set, within a bound of real time.
    bool FramesUntilSet(const bool& flag) {
        return FramesUntil(harness, [&] { return flag; });
    }
    long LogCount(const std::string& line) const {
        long count = 0;
        for (const auto& entry : harness.LogLines()) {
            count += entry == line ? 1 : 0;
        }
        return count;
    }

    EngineHarness harness;
    LocalGameServices* services_ = nullptr;
    CloudKeyValueStore* cloud_ = nullptr;
};

}  // namespace testing_support
