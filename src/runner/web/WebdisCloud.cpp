/*
 * Turns one cloud exchange into a chain of browser fetches and hands the outcome back as a result.
 * StartExchange packs the order as JSON, files the caller's callback under a fresh id and calls
 * pq_cloud_exchange, which sends the writes and then the reads, one request at a time. Success and
 * failure both come back as JSON through pq_cloud_answer, which takes the callback out of the
 * pending map and calls it. That map is the link between the two sides: an id no longer in it is
 * ignored, so a destroyed backend is never called back.
 */
#include "runner/web/WebdisCloud.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

// clang-format off
// Runs one exchange, orderText being JSON of {writes, reads, limit, player}; answers
// _pq_cloud_answer(id, JSON of {ok, failure, error, values}).
EM_JS(void, pq_cloud_exchange, (int id, const char* baseText, const char* orderText, double timeoutMs), {
    var base = UTF8ToString(baseText), order = JSON.parse(UTF8ToString(orderText));
    var answer = function(result) {
        // The size counts UTF-8 bytes plus the closing zero, not JavaScript characters. The buffer
        // lives only for the call, so the C++ side has to parse it before returning.
        var text = JSON.stringify(result), size = lengthBytesUTF8(text) + 1, pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        _pq_cloud_answer(id, pointer);
        _free(pointer);
    };
    // Always later, never inside the call that started the exchange.
    var fail = function(failure, error) {
        // No request has gone out on this path, so written is false and the caller may take it
        // that the cloud is unchanged.
        Promise.resolve().then(function() { answer({ok: false, failure: failure, error: error, values: {}, written: false}); });
    };
    var credential = null, player = order.player;
    try {
        // Storage that throws or text that is not JSON counts as no credential, and the exchange
        // ends as a login failure.
        credential = JSON.parse(localStorage.getItem("picquiz.cloud") || "null");
    } catch (e) { credential = null; }
    if (!credential || !credential.user || !localStorage.getItem("picquiz.player")) {
        if (Module.pqCloudForm) Module.pqCloudForm();
        fail("login", "no cloud name and password are set in this browser");
        return;
    }
    var headers = {"Authorization": "Basic " + btoa(unescape(encodeURIComponent(credential.user + ":" + credential.password)))};
    var serverKey = function(key) { return encodeURIComponent("picquiz:" + player + ":" + key); };
    var abort = new AbortController(), timer = setTimeout(function() { abort.abort(); }, Math.max(0, timeoutMs));
    var written = false;
    var request = function(method, command, key, body) {
        return fetch(base + command + "/" + serverKey(key), {method: method, headers: headers, body: body,
                                                            signal: abort.signal, cache: "no-store"})
            .then(function(response) {
                // The thrown object's failure word is what FailureOf translates later. A 401 or
                // 403 gives "login", a 503 "unreachable", a 404 "other".
                if (response.status === 401 || response.status === 403) throw {failure: "login", error: "the cloud refused the name and password (" + response.status + ")"};
                if (!response.ok) throw {failure: response.status >= 500 ? "unreachable" : "other", error: "the cloud answered " + response.status};
                return response.json();
            }).then(function(reply) {
                var value = reply[command];
                // A command can fail although the HTTP status is fine: a reply such as {"SET":
                // [false, "ERR"]} is a refusal, with the reason in the second element.
                if (Array.isArray(value) && value[0] === false) throw {failure: "other", error: "the cloud refused " + command + ": " + value[1]};
                return value;
            });
    };
    var keys = Object.keys(order.writes), chain = Promise.resolve(), values = {};
    keys.forEach(function(key) {
        // The flag is set before the request leaves, because a PUT that fails or times out may
        // still have reached the store. A rejected link skips the rest of the chain, so no later
        // write or read is sent.
        chain = chain.then(function() { written = true; return request("PUT", "SET", key, order.writes[key]); });
    });
    order.reads.forEach(function(key) {
        chain = chain.then(function() { return request("GET", "GET", key); }).then(function(value) {
            // A key the cloud does not have is no error; it is left out of the values, so the
            // caller sees it as absent.
            if (value === null || value === undefined) return;
            if (typeof value !== "string") throw {failure: "other", error: "the cloud's '" + key + "' is not a text"};
            // Measured in UTF-8 bytes, so "é" counts as two. A value of exactly the limit passes.
            if (lengthBytesUTF8(value) > order.limit) throw {failure: "large", error: "the cloud's '" + key + "' is larger than " + order.limit + " bytes"};
            values[key] = value;
        });
    });
    chain.then(function() {
        clearTimeout(timer);
        answer({ok: true, failure: "", error: "", values: values, written: written});
    }, function(problem) {
        clearTimeout(timer);
        var result = {ok: false, values: {}, written: written};
        // One timer covers the whole chain, and its abort shows up as AbortError. Problems without
        // a failure word, such as a network error or a body that is not JSON, end as
        // "unreachable".
        if (problem && problem.name === "AbortError") { result.failure = "timeout"; result.error = "no answer from the cloud within the time limit"; }
        else if (problem && problem.failure) { result.failure = problem.failure; result.error = problem.error; }
        else { result.failure = "unreachable"; result.error = "the cloud cannot be reached (" + problem + ")"; }
        answer(result);
    });
});
// clang-format on

namespace {
// The exchanges on their way, by id: a backend that goes drops its own.
std::map<int, std::pair<const WebdisCloudBackend*, ICloudBackend::Done>>& Pending() {
    // The backend pointer is only compared, in the destructor, and never followed.
    static std::map<int, std::pair<const WebdisCloudBackend*, ICloudBackend::Done>> pending;
    return pending;
}
// Each exchange takes a new id, so a late answer cannot reach another exchange's callback.
int NextId = 1;

// The words must match those thrown in pq_cloud_exchange; an unknown one becomes Other.
ICloudBackend::Failure FailureOf(const std::string& kind) {
    if (kind == "unreachable") {
        return ICloudBackend::Failure::Unreachable;
    }
    if (kind == "timeout") {
        return ICloudBackend::Failure::Timeout;
    }
    if (kind == "login") {
        return ICloudBackend::Failure::LoginRefused;
    }
    if (kind == "large") {
        return ICloudBackend::Failure::TooLarge;
    }
    return ICloudBackend::Failure::Other;
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pq_cloud_answer(int id, const char* json) {
    const auto it = Pending().find(id);
    if (it == Pending().end()) {
        return;  // its backend is gone
    }
    // The callback is moved out and its entry erased before it runs, since it may start another
    // exchange or destroy the backend, and both change the map.
    ICloudBackend::Done done = std::move(it->second.second);
    Pending().erase(it);
    ICloudBackend::Result result;
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // takes the failure branch below.
    const nlohmann::json answer = nlohmann::json::parse(json, nullptr, false);
    if (!answer.is_object()) {
        result.error = "the cloud's answer makes no sense";
        result.failure = ICloudBackend::Failure::Other;
    } else {
        result.ok = answer.value("ok", false);
        result.error = answer.value("error", std::string());
        result.failure = result.ok ? ICloudBackend::Failure::None
                                   : FailureOf(answer.value("failure", std::string()));
        // Only a failed exchange is in doubt: a timeout during the first PUT gives true, a failed
        // exchange with reads only gives false.
        result.maybeWritten = !result.ok && answer.value("written", false);
        if (const auto values = answer.find("values");
            values != answer.end() && values->is_object()) {
            for (const auto& [key, value] : values->items()) {
                if (value.is_string()) {
                    result.values[key] = value.get<std::string>();
                }
            }
        }
    }
    if (done) {
        done(std::move(result));
    }
}

WebdisCloudBackend::WebdisCloudBackend(std::string base) : base_(std::move(base)) {}

// Dropped callbacks are never called. The browser's requests are not aborted here, so a write on
// its way may still arrive.
WebdisCloudBackend::~WebdisCloudBackend() {
    for (auto it = Pending().begin(); it != Pending().end();) {
        it = it->second.first == this ? Pending().erase(it) : std::next(it);
    }
}

ICloudBackend::Result WebdisCloudBackend::Synchronize(const Exchange& /*exchange*/) {
    Result result;
    result.error = "the browser's cloud answers only later (StartExchange)";
    result.failure = Failure::Other;
    return result;
}

// Returns true each time; even a missing credential is reported through the callback, after this
// call has returned.
bool WebdisCloudBackend::StartExchange(const Exchange& exchange, Done done) {
    nlohmann::json order = {{"writes", nlohmann::json::object()},
                            {"reads", nlohmann::json::array()},
                            {"limit", MaxValueBytes},
                            {"player", exchange.playerId}};
    for (const auto& [key, value] : exchange.writes) {
        order["writes"][key] = value;
    }
    for (const auto& key : exchange.keys) {
        order["reads"].push_back(key);
    }
    // Without a deadline the exchange gets ten seconds. A deadline 2.5 seconds away gives 2500 ms;
    // one already past gives a negative number, which the script raises to 0.
    double timeout = 10'000.0;
    if (exchange.deadline != Clock::time_point::max()) {
        timeout =
            std::chrono::duration<double, std::milli>(exchange.deadline - Clock::now()).count();
    }
    const int id = NextId++;
    Pending().emplace(id, std::make_pair(this, std::move(done)));
    // The script copies both texts before it returns, so the temporary strings need not outlive
    // the call. Invalid UTF-8 is replaced in the dump, where the default handling would throw.
    pq_cloud_exchange(id, base_.c_str(),
                      order.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                      timeout);
    return true;
}
