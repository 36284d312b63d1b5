/*
 * Turns the save snapshot's records into compact JSON and back. Reading works from the outside in:
 * text size, JSON syntax, the top-level object, then the arrays element by element, and the first
 * mismatch leaves through Reject as an exception. The container is returned only once all of that
 * has passed, so a caller gets no half-read snapshot. Hashes travel as plain strings and are not
 * compared with their values here.
 */
#include "data/HashedJsonWrappersContainer.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "data/SnapshotFormatError.h"

using Json = nlohmann::ordered_json;

namespace {
[[noreturn]] void Reject(const std::string& what) {
    throw SnapshotFormatError("not a save snapshot: " + what);
}

// The result refers into `object`, so it is valid only while the parsed tree lives. `where` only
// words the error.
const Json& Member(const Json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) {
        Reject(where + " has no \"" + name + "\"");
    }
    return *it;
}

std::string StringMember(const Json& object, const char* name, const std::string& where) {
    const Json& member = Member(object, name, where);
    if (!member.is_string()) {
        Reject(where + ".\"" + name + "\" is not a string");
    }
    return member.get<std::string>();
}

std::int32_t IntMember(const Json& object, const char* name, const std::string& where) {
    const Json& member = Member(object, name, where);
    // The parser keeps non-negative integers as unsigned and negative ones as signed, and
    // is_number_integer holds for both. The unsigned case is therefore compared as 64-bit unsigned
    // first: 2147483648 is refused, -2147483648 passes, and 18446744073709551615 cannot wrap to
    // -1. A number written as 1.0 is a float and matches neither branch.
    const bool inRange =
        (member.is_number_unsigned() &&
         member.get<std::uint64_t>() <=
             static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ||
        (member.is_number_integer() && !member.is_number_unsigned() &&
         member.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
         member.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!inRange) {
        Reject(where + ".\"" + name + "\" is not a 32-bit integer");
    }
    return static_cast<std::int32_t>(member.get<std::int64_t>());
}

const Json& ArrayMember(const Json& object, const char* name) {
    const Json& member = Member(object, name, "the snapshot");
    if (!member.is_array()) {
        Reject(std::string("\"") + name + "\" is not an array");
    }
    return member;
}

// Both lists share this loop and differ only in `readValue`. `where` carries the index, so a bad
// third integer is reported as hashedInts[2].
template <typename Element, typename ReadValue>
std::vector<Element> ReadElements(const Json& array, const char* arrayName, ReadValue readValue) {
    std::vector<Element> elements;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string where = std::string(arrayName) + "[" + std::to_string(i) + "]";
        const Json& item = array[i];
        if (!item.is_object()) {
            Reject(where + " is not an object");
        }
        Element element;
        element.prefName = StringMember(item, "prefName", where);
        element.value = readValue(item, where);
        element.hash = StringMember(item, "hash", where);
        elements.push_back(std::move(element));
    }
    return elements;
}
}  // namespace

std::string HashedJsonWrappersContainer::ToJson() const {
    // Made an array explicitly: with no elements a default Json would be written as null, which
    // ArrayMember refuses on the way back in.
    Json ints = Json::array();
    for (const auto& element : hashedInts) {
        ints.push_back(
            Json{{"prefName", element.prefName}, {"value", element.value}, {"hash", element.hash}});
    }
    Json strings = Json::array();
    for (const auto& element : hashedStrings) {
        strings.push_back(
            Json{{"prefName", element.prefName}, {"value", element.value}, {"hash", element.hash}});
    }
    const Json snapshot{{"hashedInts", std::move(ints)}, {"hashedStrings", std::move(strings)}};
    // A store edited by hand may hold bytes that are not UTF-8; they must not stop an export.
    return snapshot.dump(-1, ' ', false, Json::error_handler_t::replace);
}

HashedJsonWrappersContainer HashedJsonWrappersContainer::FromJson(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse. Exactly 65536 bytes still pass.
    if (text.size() > MaxTextBytes) {
        Reject(std::to_string(text.size()) + " bytes, more than " +
               std::to_string(MaxTextBytes / 1024) + " KiB");
    }
    Json snapshot;
    try {
        snapshot = Json::parse(text);
    } catch (const Json::exception& e) {  // also out_of_range: a number beyond a double
        Reject(std::string("not JSON (") + e.what() + ")");
    }
    if (!snapshot.is_object()) {
        Reject("not a JSON object");
    }
    HashedJsonWrappersContainer container;
    container.hashedInts = ReadElements<HashedIntJsonWrapper>(
        ArrayMember(snapshot, "hashedInts"), "hashedInts",
        [](const Json& item, const std::string& where) { return IntMember(item, "value", where); });
    // No game feature stores a text: a snapshot that leaves the (empty) text list out, or null,
    // restores its integers all the same.
    if (const auto strings = snapshot.find("hashedStrings");
        strings != snapshot.end() && !strings->is_null()) {
        // Only a missing or null list is skipped; any other non-array, such as {}, is still
        // rejected by ArrayMember.
        container.hashedStrings = ReadElements<HashedStringJsonWrapper>(
            ArrayMember(snapshot, "hashedStrings"), "hashedStrings",
            [](const Json& item, const std::string& where) {
                return StringMember(item, "value", where);
            });
    }
    return container;
}
