#include "data/SnapshotCheck.h"

#include <nlohmann/json.hpp>

#include "data/HashedJsonWrappersContainer.h"
#include "data/PrefHashedInt.h"
#include "data/PrefHashedString.h"

namespace {
std::string JsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A name from outside input must not carry tabs, line breaks or terminal controls into the
// report; such a name is shown as a JSON string.
std::string Printable(const std::string& name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return JsonText(name);
        }
    }
    return name;
}
}  // namespace

std::vector<SnapshotCheck::Result> SnapshotCheck::Check(std::string_view snapshotText) {
    const auto snapshot = HashedJsonWrappersContainer::FromJson(snapshotText);
    std::vector<Result> results;
    for (const auto& element : snapshot.hashedInts) {
        // The defaults are those the registry gives these objects.
        const PrefHashedInt value(element.value, element.hash, "0", element.prefName, {});
        results.push_back(
            {"int", element.prefName, std::to_string(element.value), value.IsValid()});
    }
    for (const auto& element : snapshot.hashedStrings) {
        const PrefHashedString value(element.value, element.hash, "", element.prefName, {});
        results.push_back({"string", element.prefName, JsonText(element.value), value.IsValid()});
    }
    return results;
}

std::string SnapshotCheck::Format(const std::vector<Result>& results) {
    std::string text;
    for (const auto& result : results) {
        text += result.kind + "\t" + Printable(result.prefName) + "\t" + result.value + "\t" +
                (result.hashHolds ? "ok" : "FAILED") + "\n";
    }
    return text;
}
