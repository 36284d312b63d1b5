#pragma once

#include <map>
#include <string>

#include "services/ICloudBackend.h"

// The cloud of the browser: the same Redis as the desktop's (`picquiz:<player>:<key>`, the player
// as the store gives it), reached
// through webdis on the page's own origin (`cloud/`), with fetch(): SET by PUT with the value as
// the body, then GET of every key. It answers through StartExchange (the browser cannot block);
// the exchange is aborted at its deadline (AbortController). The group's HTTP basic credential
// and the player's name are in the browser's storage (`picquiz.cloud`, `picquiz.player`), put
// there by the page's cloud form, never in the page's code or its address; without them the
// exchange fails as refused and the page asks for them. A value larger than MaxValueBytes fails
// the exchange (TooLarge).
class WebdisCloudBackend final : public ICloudBackend {
public:
    explicit WebdisCloudBackend(std::string base = "cloud/");
    ~WebdisCloudBackend() override;
    WebdisCloudBackend(const WebdisCloudBackend&) = delete;
    WebdisCloudBackend& operator=(const WebdisCloudBackend&) = delete;

    // Cannot block in the browser: fails, saying to use StartExchange.
    Result Synchronize(const Exchange& exchange) override;
    bool StartExchange(const Exchange& exchange, Done done) override;
    std::string Describe() const override {
        return "webdis at /" + base_ + " on the page's origin";
    }

private:
    std::string base_;
};
