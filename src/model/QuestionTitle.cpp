/*
 * Forms the title key by joining alone; no text is looked up here.
 */
#include "model/QuestionTitle.h"

std::string QuestionTitle::OwnKey(const Question& question) {
    return std::string(KeyPrefix) + question.Name();
}
