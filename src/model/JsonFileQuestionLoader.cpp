#include "model/JsonFileQuestionLoader.h"

#include <nlohmann/json.hpp>
#include <optional>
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

// The catalogue read as the parser goes, without a document in memory: only the question
// records are made. The rules are the document's: the first fault in file order is the one
// reported, but a text that is not JSON at all says so first; a key given twice counts with
// its last value; members other than the four are passed over, whatever they hold, but for the
// optional "title", taken where it is a string.
class CatalogueReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The questions, or none with the fault in `fault` (an unknown type in `unknownType`).
    bool Finished() const { return sawQuestions_ && fault_.empty() && unknownType_.empty(); }
    const std::string& Fault() const { return fault_; }
    const std::string& UnknownType() const { return unknownType_; }
    const std::string& ParseError() const { return parseError_; }
    std::vector<Question>& Questions() { return questions_; }

    bool null() override { return Value(nullptr); }
    bool boolean(bool) override { return Value(nullptr); }
    bool number_integer(number_integer_t) override { return Value(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return Value(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return Value(nullptr); }
    bool binary(binary_t&) override { return Value(nullptr); }
    bool string(string_t& text) override { return Value(&text); }

    bool start_object(std::size_t) override {
        const Place place = Here();
        if (place == Place::Root) {
            rootIsObject_ = true;
        } else if (place == Place::Questions) {
            Restart(false);
        } else if (place == Place::Element) {
            element_ = Element{};
        } else if (place == Place::Member) {
            Member(nullptr);
        }
        open_.push_back(place == Place::Element ? Container::Element : Container::Other);
        return true;
    }
    bool end_object() override {
        const bool element = open_.back() == Container::Element;
        open_.pop_back();
        if (element) {
            Finish();
        }
        return true;
    }
    bool start_array(std::size_t) override {
        const Place place = Here();
        if (place == Place::Root) {
            NoteFault("not a JSON object");
        } else if (place == Place::Questions) {
            Restart(true);
        } else if (place == Place::Element) {
            NotAnObject();
        } else if (place == Place::Member) {
            Member(nullptr);
        }
        open_.push_back(place == Place::Questions ? Container::Questions : Container::Other);
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool key(string_t& name) override {
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        parseError_ = e.what();
        return false;
    }

    // After the parse: what the document as a whole lacks.
    void End() {
        if (!rootIsObject_) {
            NoteFault("not a JSON object");
        } else if (!sawQuestions_) {
            NoteFault("has no array \"questions\"");
        }
    }

private:
    // What an open container is: the array of questions (the one that counts), a question of
    // it, or anything else.
    enum class Container { Questions, Element, Other };
    // Where the next value goes: the document itself, the root's "questions", an element of the
    // questions, a member of an element, or somewhere that does not matter.
    enum class Place { Root, Questions, Element, Member, Elsewhere };
    // The four members of the element being read, and its optional title, as far as read.
    struct Element {
        std::optional<std::string> name, type, sprite, words, title;
    };

    Place Here() const {
        if (open_.empty()) {
            return Place::Root;
        }
        if (open_.size() == 1) {
            return key_ == "questions" ? Place::Questions : Place::Elsewhere;
        }
        switch (open_.back()) {
            case Container::Questions:
                return Place::Element;
            case Container::Element:
                return Place::Member;
            case Container::Other:
                break;
        }
        return Place::Elsewhere;
    }
    std::string At() const { return "questions[" + std::to_string(index_) + "]"; }

    // "questions" at the root, again: its last value counts.
    void Restart(bool isArray) {
        questions_.clear();
        index_ = 0;
        questionFault_.clear();
        questionUnknownType_.clear();
        sawQuestions_ = isArray;
    }

    bool Value(string_t* text) {
        switch (Here()) {
            case Place::Root:
                NoteFault("not a JSON object");
                break;
            case Place::Questions:
                Restart(false);
                break;
            case Place::Element:
                NotAnObject();
                break;
            case Place::Member:
                Member(text);
                break;
            case Place::Elsewhere:
                break;
        }
        return true;
    }

    void NotAnObject() {
        NoteQuestionFault(At() + " is not an object");
        ++index_;
    }

    // A member of the element; one that is not a string counts as missing.
    void Member(string_t* text) {
        std::optional<std::string>* slot = key_ == "name"           ? &element_.name
                                           : key_ == "questionType" ? &element_.type
                                           : key_ == "spriteName"   ? &element_.sprite
                                           : key_ == "words"        ? &element_.words
                                           : key_ == "title"        ? &element_.title
                                                                    : nullptr;
        if (!slot) {
            return;
        }
        if (text) {
            *slot = std::move(*text);
        } else {
            slot->reset();
        }
    }

    void Finish() {
        const std::string at = At();
        ++index_;
        for (const auto& [value, name] :
             {std::pair{&element_.name, "name"}, std::pair{&element_.type, "questionType"},
              std::pair{&element_.sprite, "spriteName"}, std::pair{&element_.words, "words"}}) {
            if (!*value) {
                NoteQuestionFault(at + " has no string \"" + name + "\"");
                return;
            }
        }
        const auto type = ParseQuestionType(*element_.type);
        if (!type) {
            if (questionFault_.empty() && questionUnknownType_.empty()) {
                questionUnknownType_ =
                    at + " has the unknown questionType \"" + *element_.type + "\"";
            }
            return;
        }
        if (questionFault_.empty() && questionUnknownType_.empty()) {
            questions_.emplace_back(std::move(*element_.name), *type, std::move(*element_.sprite),
                                    std::move(*element_.words),
                                    std::move(element_.title).value_or(std::string()));
        }
    }

    // The first fault of the questions array in file order (the elements are read in turn).
    void NoteQuestionFault(std::string fault) {
        if (questionFault_.empty() && questionUnknownType_.empty()) {
            questionFault_ = std::move(fault);
        }
    }
    void NoteFault(std::string fault) {
        if (fault_.empty()) {
            fault_ = std::move(fault);
        }
    }

public:
    // The faults of the array that counted (the last "questions"), once the parse is over.
    void SettleQuestions() {
        if (fault_.empty() && sawQuestions_) {
            fault_ = questionFault_;
            unknownType_ = questionUnknownType_;
        }
    }

private:
    std::vector<Question> questions_;
    std::string key_;
    Element element_;
    std::vector<Container> open_;  // the containers open, outermost first
    std::size_t index_ = 0;
    bool rootIsObject_ = false;
    bool sawQuestions_ = false;
    std::string fault_;
    std::string questionFault_;
    std::string questionUnknownType_;
    std::string unknownType_;
    std::string parseError_;
};
}  // namespace

std::vector<Question> JsonFileQuestionLoader::LoadQuestions() {
    const auto file = engine::Resources::Find(Path);
    const auto bytes = file && engine::Resources::IsTextFile(*file)
                           ? engine::Resources::ReadFile(*file)
                           : std::nullopt;
    if (!bytes) {
        Reject("resource not found");
    }
    CatalogueReader reader;
    if (!nlohmann::json::sax_parse(bytes->begin(), bytes->end(), &reader)) {
        Reject("not JSON (" + reader.ParseError() + ")");
    }
    reader.End();
    reader.SettleQuestions();
    if (!reader.Fault().empty()) {
        Reject(reader.Fault());
    }
    if (!reader.UnknownType().empty()) {
        throw std::invalid_argument(Where() + ": " + reader.UnknownType());
    }
    return std::move(reader.Questions());
}
