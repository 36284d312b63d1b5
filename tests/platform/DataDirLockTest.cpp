/*
 * Checks that a data folder has one holder at a time, within a process and between processes. The
 * lock lives as long as its DataDirLock object, moves with it, and ends with the process that
 * holds it. The process tests use pipes to learn when a child has reached the state to be checked,
 * so they need no guessed delays.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/sqlite/DataDirLock.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::DataDirLock;

// The lock returned by a successful Acquire is a discarded temporary, released at once; the text
// returned then cannot be mistaken for a refusal.
std::string RefusalOf(const fs::path& folder) {
    try {
        DataDirLock::Acquire(folder);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<the lock was taken>";
}

TEST(DataDirLockTest, OneHolderAtATimeAndTheRefusalNamesTheFolder) {
    const testing_support::ScopedTempDir dir("pq-lock");
    const fs::path folder = dir / "new" / "data";
    std::optional<DataDirLock> held = DataDirLock::Acquire(folder);
    EXPECT_TRUE(fs::is_directory(folder)) << "made when missing";
    EXPECT_TRUE(DataDirLock::IsHeld(folder));
    EXPECT_EQ(RefusalOf(folder), "the data folder '" + folder.string() +
                                     "' is in use by another game: close it first, or give "
                                     "this one another folder with --data-dir");
    EXPECT_FALSE(DataDirLock::IsHeld(dir / "elsewhere"));

    DataDirLock moved = std::move(*held);
    // Destroying the moved-from object must not release the lock that moved now owns.
    held.reset();
    EXPECT_TRUE(DataDirLock::IsHeld(folder)) << "the lock moves with its holder";
    // Assigning over a held lock releases the old folder.
    moved = DataDirLock::Acquire(dir / "elsewhere");
    EXPECT_FALSE(DataDirLock::IsHeld(folder)) << "and goes with it";
    EXPECT_NO_THROW(DataDirLock::Acquire(folder));
}

// The kernel lets go of a killed holder's lock, and a program the holder starts (a browser for
// an address) does not keep it.
TEST(DataDirLockTest, AKilledHolderFreesTheFolderAndWhatItStartsHoldsNothing) {
    const testing_support::ScopedTempDir dir("pq-lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        // The byte is written after Acquire, so the parent's read returns once the lock is held.
        const DataDirLock lock = DataDirLock::Acquire(dir.Path());
        (void)!::write(ready[1], "x", 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_TRUE(DataDirLock::IsHeld(dir.Path()));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(DataDirLock::IsHeld(dir.Path()));

    // The lock is taken before the fork, so the child starts with copies of the parent's open
    // descriptors.
    std::optional<DataDirLock> lock = DataDirLock::Acquire(dir.Path());
    // The pipe closes in the child as it execs, which tells the parent it has.
    int execed[2];
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t started = ::fork();
    ASSERT_GE(started, 0);
    if (started == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(execed[1]);
    // Reading 0 bytes means end of file: the parent has closed its write end and the child's went
    // at exec. Releasing the lock earlier could test the child before it had dropped its copies.
    EXPECT_EQ(::read(execed[0], &byte, 1), 0);
    ::close(execed[0]);
    lock.reset();
    EXPECT_FALSE(DataDirLock::IsHeld(dir.Path())) << "the program started holds the lock on";
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
}
}  // namespace
