#pragma once

#include <cstddef>
#include <string>

// The local player's id names the player's values on a shared cloud server
// ("picquiz:" + id + ":data"), so it is kept to characters that cannot reach into another key.
namespace player_id {

constexpr std::size_t MaxLength = 64;

// 1 to 64 letters, digits, '.', '_' or '-'.
bool IsValid(const std::string& id);
// The login name of the account the game runs under; empty when none is known.
std::string LoginName();

}  // namespace player_id
