/*
 * Runs a program to its end and returns its status with what it wrote. Standard output and error
 * go to files in a temporary folder, read back once the child has been reaped and before the
 * folder goes. Failing to start or to wait throws, while a program that fails is reported through
 * its status.
 */
#include "support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/ScopedTempDir.h"

extern char** environ;

namespace testing_support {
namespace {
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        throw std::invalid_argument("RunProgram: no program");
    }
    // Files, not pipes: a program that fills one stream while we wait on the other cannot
    // block.
    const ScopedTempDir dir("pq-run");
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& arg : argv) {
        // The cast only fits the `char*` array that posix_spawnp takes; `argv` must outlive the
        // call.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    int wstatus = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so only other errors
    // end it.
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for " + argv[0] + ": " + std::strerror(errno));
        }
    }
    ProgramRun run;
    // Death by signal follows the shell's convention: SIGKILL, 9, gives 137, while a plain exit
    // with 3 gives 3.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

}  // namespace testing_support
