#include "runner/StoreTrace.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"

TracingPreferenceStore::TracingPreferenceStore(std::unique_ptr<engine::PreferenceStore> inner,
                                               const std::filesystem::path& traceFile)
    : inner_(std::move(inner)), file_(traceFile), out_(std::fopen(traceFile.c_str(), "w")) {
    if (!out_) {
        throw std::runtime_error("cannot create the store trace '" + traceFile.string() + "'");
    }
    // Room for the largest commit (a whole snapshot's import), so each line is one write.
    std::setvbuf(out_, nullptr, _IOFBF, 1 << 16);
    // When this game had the store open, on the clock every process of the machine shares: the
    // crash test tells from it whether two games on one folder ever held it at the same time.
    const auto opened = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    WriteLine(nlohmann::json{{"opened", opened.count()}});
}

TracingPreferenceStore::~TracingPreferenceStore() {
    std::fclose(out_);
}

void TracingPreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    inner_->SetInt(key, value);
    Record(key, Value(value));
}

void TracingPreferenceStore::SetString(const std::string& key, const std::string& value) {
    inner_->SetString(key, value);
    Record(key, Value(value));
}

void TracingPreferenceStore::DeleteKey(const std::string& key) {
    inner_->DeleteKey(key);
    Record(key, std::nullopt);
}

void TracingPreferenceStore::BeginBatch() {
    inner_->BeginBatch();
    ++depth_;
}

void TracingPreferenceStore::CommitBatch() {
    if (depth_ == 0) {
        return;
    }
    try {
        inner_->CommitBatch();
    } catch (...) {
        // The inner store has dropped the whole batch.
        depth_ = 0;
        pending_.clear();
        throw;
    }
    if (--depth_ == 0) {
        WriteCommit();
    }
}

void TracingPreferenceStore::RollbackBatch() noexcept {
    inner_->RollbackBatch();
    depth_ = 0;
    pending_.clear();
}

void TracingPreferenceStore::Record(const std::string& key, std::optional<Value> value) {
    pending_[key] = std::move(value);
    if (depth_ == 0) {
        WriteCommit();
    }
}

void TracingPreferenceStore::WriteCommit() {
    if (pending_.empty()) {
        return;  // a batch that wrote nothing commits nothing
    }
    nlohmann::json set = nlohmann::json::object();
    nlohmann::json deleted = nlohmann::json::array();
    for (const auto& [key, value] : pending_) {
        if (!value) {
            deleted.push_back(key);
        } else if (const auto* number = std::get_if<std::int32_t>(&*value)) {
            set[key] = *number;
        } else {
            set[key] = std::get<std::string>(*value);
        }
    }
    pending_.clear();
    WriteLine({{"commit", ++commits_}, {"line", line_}, {"set", set}, {"deleted", deleted}});
}

void TracingPreferenceStore::WriteLine(const nlohmann::json& line) {
    // One write a line: a kill leaves whole lines, and at most the last one cut short.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    errno = 0;
    if ((std::fputs(text.c_str(), out_) < 0 || std::fflush(out_) != 0) && writeError_.empty()) {
        writeError_ = "cannot write the store trace '" + file_.string() + "'" +
                      (errno ? std::string(": ") + std::strerror(errno) : std::string());
        engine::Debug::Log("[StoreTrace] " + writeError_);
    }
}
