#pragma once

// Runs each test in a fresh folder of its own, made its working directory, because the
// game names its files relative to the working directory.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pelmo::testing {

// While it lives, a write that would make any file larger than the given size fails as on a
// full disk, for real: the file system refuses it, nothing in the game is told.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // The write then fails with EFBIG instead of the signal ending the test.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
        // A report written to standard error under the limit failed too, which leaves the
        // stream refusing every later line.
        std::cerr.clear();
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// Runs `write` over and over in a child process and kills the child `after` its start, so that
// it dies at a random moment of a write. Fails when the child stopped by itself: `write`
// returned false, or the child could not be made or waited for.
template <typename Write>
::testing::AssertionResult KillWhileWriting(Write write, std::chrono::microseconds after) {
    const pid_t child = ::fork();
    if (child < 0) {
        return ::testing::AssertionFailure() << "no child process";
    }
    if (child == 0) {
        while (write()) {
        }
        ::_exit(1);
    }
    std::this_thread::sleep_for(after);
    ::kill(child, SIGKILL);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) {
        return ::testing::AssertionFailure() << "the writer stopped by itself";
    }
    return ::testing::AssertionSuccess();
}

class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelmo-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        // A test may have taken the write permission away; give it back to clean up.
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder_, error);
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Names of everything in the working folder, to show that no temporary file was left.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Permission bits do not stop root, so tests that need an unwritable place check this.
    static bool RunningAsRoot() { return ::geteuid() == 0; }

    // Runs the body in a child process as an ordinary user and returns its exit code: the
    // body's result, or 100 and up when the child could not become that user. As root the
    // child becomes "nobody" (65534), which may enter the test's folder but owns nothing in it.
    template <typename Body> int RunUnprivileged(Body body) {
        std::filesystem::permissions(
            folder_,
            std::filesystem::perms::others_read | std::filesystem::perms::others_exec |
                std::filesystem::perms::group_read | std::filesystem::perms::group_exec,
            std::filesystem::perm_options::add);
        const pid_t child = ::fork();
        if (child == 0) {
            if (RunningAsRoot() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(100);
            }
            ::_exit(body());
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return 101;
        }
        return WEXITSTATUS(status);
    }

    std::filesystem::path folder_;

  private:
    std::filesystem::path previous_;
};

} // namespace pelmo::testing
