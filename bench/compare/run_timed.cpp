// run_timed [--log FILE] COMMAND [ARG...]: runs the command once, its output thrown away (its
// error output into FILE with --log), and prints what the kernel counted for it when it ended:
// wall, user and system time in milliseconds (with the microseconds the kernel keeps, which GNU
// time rounds to hundredths of a second) and the peak resident memory in kB, as
// `wall_ms=... user_ms=... sys_ms=... cpu_ms=... peak_kb=... status=...`. scripts/compare times
// the game and its reference programs with it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
double Milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}
}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const char* log = "/dev/null";
    if (argc > 2 && std::strcmp(argv[1], "--log") == 0) {
        log = argv[2];
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: run_timed [--log FILE] COMMAND [ARG...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("run_timed: fork");
        return 1;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        const int errors = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
        }
        if (errors >= 0) {
            dup2(errors, STDERR_FILENO);
        }
        execvp(argv[first], argv + first);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("run_timed: wait4");
            return 1;
        }
    }
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double user = Milliseconds(usage.ru_utime);
    const double system = Milliseconds(usage.ru_stime);
    std::printf("wall_ms=%.2f user_ms=%.2f sys_ms=%.2f cpu_ms=%.2f peak_kb=%ld status=%d\n", wall,
                user, system, user + system, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
