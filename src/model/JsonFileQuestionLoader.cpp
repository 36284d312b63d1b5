#include "model/JsonFileQuestionLoader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Resources.h"

namespace {
std::string Where() {
    return std::string("question catalogue '") + JsonFileQuestionLoader::Path + "'";
}

[[noreturn]] void Reject(const std::string& what) {
    throw std::runtime_error(Where() + ": " + what);
}

std::string StringMember(const nlohmann::json& element, const char* name, const std::string& at) {
    const auto it = element.find(name);
    if (it == element.end() || !it->is_string()) {
        Reject(at + " has no string \"" + name + "\"");
    }
    return it->get<std::string>();
}
}  // namespace

std::vector<Question> JsonFileQuestionLoader::LoadQuestions() {
    const auto text = engine::Resources::LoadText(Path);
    if (!text) {
        Reject("resource not found");
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // also out_of_range: a number beyond a double
        Reject(std::string("not JSON (") + e.what() + ")");
    }
    if (!root.is_object()) {
        Reject("not a JSON object");
    }
    const auto questions = root.find("questions");
    if (questions == root.end() || !questions->is_array()) {
        Reject("has no array \"questions\"");
    }
    std::vector<Question> loaded;
    loaded.reserve(questions->size());
    for (std::size_t i = 0; i < questions->size(); ++i) {
        const std::string at = "questions[" + std::to_string(i) + "]";
        const auto& element = (*questions)[i];
        if (!element.is_object()) {
            Reject(at + " is not an object");
        }
        std::string name = StringMember(element, "name", at);
        const std::string typeName = StringMember(element, "questionType", at);
        std::string spriteName = StringMember(element, "spriteName", at);
        std::string words = StringMember(element, "words", at);
        const auto type = ParseQuestionType(typeName);
        if (!type) {
            throw std::invalid_argument(Where() + ": " + at + " has the unknown questionType \"" +
                                        typeName + "\"");
        }
        loaded.emplace_back(std::move(name), *type, std::move(spriteName), std::move(words));
    }
    return loaded;
}
