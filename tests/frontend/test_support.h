// Helpers of the SDL driver's tests: files written by the tests, and the game's
// thread as a queue that the sound device's thread can post to.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_player.h"

namespace kiri::test {

using TBytes = std::vector<std::uint8_t>;

// A folder of its own for one test, removed with it.
class TTempDir {
public:
    TTempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("kirimiya_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(getpid()));
        std::filesystem::create_directories(path_);
    }
    ~TTempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::string write(const std::string& name, const TBytes& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

// The game's thread: work posted from any thread waits here until run.
class TThreadQueue {
public:
    TPostFn post() {
        return [this](std::function<void()> work) {
            {
                std::lock_guard lock(mutex_);
                work_.push_back(std::move(work));
            }
            posted_.notify_all();
        };
    }
    // Runs posted work until `done` holds. False when nothing more arrived for a
    // long while: something hangs (this bounds the test; it measures nothing).
    bool runUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                if (!posted_.wait_for(lock, std::chrono::seconds(30),
                                      [&] { return !work_.empty(); }))
                    return false;
                work = std::move(work_.front());
                work_.pop_front();
            }
            work();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> work_;
};

// Waits until `done` holds, checking every few milliseconds; false after a long
// while (a bound against hangs, not a measurement).
inline bool eventually(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace kiri::test
