// Runs the built orvalen-cli (ORVALEN_CLI_PATH) as other tools do.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cli_test {

// status stays -1 when the program could not be started. Otherwise it is the exit code, or 128
// plus the signal number when a signal ended the program.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, the same result as an empty file.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sanitizers' settings of the test reach a program run with an
// environment of its own too, unless that environment gives its own.
inline std::vector<char*> WithSanitizerOptions(char** env) {
    std::vector<char*> all;
    // The names passed in end with "=", so the prefix test matches a whole variable name and not
    // just the start of a longer one.
    const auto holds = [&all](std::string_view name) {
        return std::any_of(all.begin(), all.end(),
                           [name](const char* e) { return std::string_view(e).starts_with(name); });
    };
    for (char** e = env; *e != nullptr; ++e) {
        all.push_back(*e);
    }
    for (const char* name : {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS=", "TSAN_OPTIONS="}) {
        // With env equal to environ the loop ends at once, because the entries were already copied
        // above.
        for (char** e = environ; *e != nullptr && env != environ; ++e) {
            if (std::string_view(*e).starts_with(name) && !holds(name)) {
                all.push_back(*e);
            }
        }
    }
    all.push_back(nullptr);
    return all;
}

// Standard output and error go to files, so that neither can fill a pipe.
inline CliRun RunCli(const std::vector<std::string>& args, char** env = environ) {
    const std::string dir = testing::TempDir();
    // The process id keeps test programs running side by side apart. Later runs in one process
    // reuse the names, and O_TRUNC clears what was there.
    const std::string outPath = dir + "orvalen_cli_out_" + std::to_string(getpid());
    const std::string errPath = dir + "orvalen_cli_err_" + std::to_string(getpid());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv{const_cast<char*>(ORVALEN_CLI_PATH)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    CliRun run;
    pid_t pid = 0;
    // The vector holds borrowed pointers, so env and environ must stay unchanged until the spawn.
    std::vector<char*> childEnv = WithSanitizerOptions(env);
    const int spawned =
        posix_spawn(&pid, ORVALEN_CLI_PATH, &actions, nullptr, argv.data(), childEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << ORVALEN_CLI_PATH;
        return run;
    }
    int wstatus = 0;
    // The wait comes before the files are read, otherwise the output could be incomplete.
    waitpid(pid, &wstatus, 0);
    // A program ended by signal 6 gives 128 + 6 = 134.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

}  // namespace cli_test
