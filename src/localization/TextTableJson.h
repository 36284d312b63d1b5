#pragma once

#include <functional>
#include <string_view>

#include "localization/TextTable.h"

// Writes `table` as one JSON object: keys in byte order, two spaces of indent, "{}" when empty,
// and texts escaped as JSON needs while other UTF-8 passes through -- the same bytes as
// nlohmann::json's dump(2) of the table. The output goes to `write` in pieces of some kilobytes,
// so a large table is never held a second time as text.
void WriteTextTableJson(const TextTable& table, const std::function<void(std::string_view)>& write);
