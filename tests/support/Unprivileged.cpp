/*
 * Forks a child that runs the body and sends its text back through a pipe, while the parent reads
 * to the end and then reaps the child. Failures come back as text in angle brackets, so a caller
 * has one string to compare.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace testing_support {
namespace {
constexpr uid_t NobodyId = 65534;

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR) {
            return;
        }
        // An interrupted write adds nothing and is tried again; a short one goes on after the
        // bytes already sent.
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}
}  // namespace

std::string RunUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "<no pipe: " + std::string(std::strerror(errno)) + ">";
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "<no fork: " + std::string(std::strerror(errno)) + ">";
    }
    if (child == 0) {
        close(fds[0]);
        // The user changes last: without root, the two group calls would be refused.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)) {
            WriteAll(fds[1], "<cannot drop to nobody: " + std::string(std::strerror(errno)) + ">");
            _exit(1);
        }
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("<uncaught: ") + e.what() + ">";
        }
        WriteAll(fds[1], result);
        close(fds[1]);
        _exit(0);  // no atexit handlers or test-framework teardown in the child
    }
    // While the parent held its own write end open, read would never report the end.
    close(fds[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waitpid, as a child with more text than the pipe holds blocks until
    // someone reads it.
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "<the unprivileged child failed> " + result;
    }
    return result;
}

}  // namespace testing_support
