/*
 * Answers every synchronization with an Unreachable failure, without looking at the exchange.
 */
#include "runner/web/BrowserCloud.h"

ICloudBackend::Result NoCloudBackend::Synchronize(const Exchange& /*exchange*/) {
    Result result;
    result.error = "no cloud is set up for the browser";
    result.failure = Failure::Unreachable;
    return result;
}
