/*
 * Checks that a lock file admits one taker at a time, both within a process and across a fork,
 * that the lock ends with its holder, and that the path follows XDG_RUNTIME_DIR or else the user
 * id. The cross-process cases take the lock in a forked child and read the answer from its exit
 * status: 1 for acquired, 0 for refused.
 */
#include "frontend/sdl/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "test_support.h"

namespace kiri {
namespace {

// Runs `body` in a child process and gives its exit status.
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit runs no exit handlers or static destructors, so the child doesn't repeat the test
    // program's own shutdown.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ASecondTakerFindsTheLockHeld) {
    test::TTempDir dir;
    const std::string lock = (dir.path() / "kirimiya.lock").string();
    ASSERT_TRUE(acquireSingleInstance(lock));
    // A second open of the file is a second lock, as another copy's would be.
    EXPECT_FALSE(acquireSingleInstance(lock));
    EXPECT_EQ(inChild([&] { return acquireSingleInstance(lock) ? 1 : 0; }), 0);
}

TEST(SingleInstance, TheLockGoesWithTheProcessThatHeldIt) {
    test::TTempDir dir;
    const std::string lock = (dir.path() / "kirimiya.lock").string();
    ASSERT_EQ(inChild([&] { return acquireSingleInstance(lock) ? 1 : 0; }), 1);
    EXPECT_TRUE(acquireSingleInstance(lock));
}

TEST(SingleInstance, TheLockFileIsPerUser) {
    test::TTempDir dir;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the string that getenv returned.
    const std::string restore = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(singleInstanceLockFile(), (dir.path() / "kirimiya.lock").string());
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(singleInstanceLockFile(), "/tmp/kirimiya-" + std::to_string(getuid()) + ".lock");
    if (saved) setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

}  // namespace
}  // namespace kiri
