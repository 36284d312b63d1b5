#pragma once

#include <functional>
#include <string>

namespace testing_support {

// Runs `body` in a child process as an unprivileged user and returns the text it returned.
// Root ignores permission bits, and the tests run as root in CI: there the child drops to
// nobody first, so a read-only file is read-only for real. Any other user runs as itself.
// When the child cannot drop its rights or dies, the result says so (and matches nothing a
// test expects), so the test fails instead of passing as root.
std::string RunUnprivileged(const std::function<std::string()>& body);

}  // namespace testing_support
