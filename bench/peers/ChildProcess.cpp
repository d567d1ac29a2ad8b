// SPDX-License-Identifier: MIT
#include "bench/peers/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace soldaon::bench {

namespace {

// The result points into the strings' own buffers, so the vector passed in must outlive it and
// stay unchanged. The closing null is the end mark that argument and environment arrays need.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Text after the last newline counts as a line too, but a newline at the very end opens no empty
// one: "a\nb" and "a\nb\n" both give "a" and "b".
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < output.size();) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace

ChildProcess::Result ChildProcess::Run(const std::vector<std::string>& argv,
                                       const std::vector<std::string>& environment) {
    Result result;
    if (argv.empty()) return result;
    std::vector<std::string> args = argv;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copy of the write end. Were this one left open, read would never
    // report the end of the output and the loop below would not finish.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }

    bool sawLine = false;
    std::string output;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // The clock is read when the chunk with the first newline arrives. Output without a
        // newline still reaches lines, but leaves ok false.
        if (!sawLine && std::memchr(buffer, '\n', static_cast<size_t>(n)) != nullptr) {
            sawLine = true;
            result.firstLineSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // The output was drained first, so the child cannot hang on a full pipe while it is waited
    // for. A wait interrupted by a signal is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.totalSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.lines = Lines(output);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal counts
    // as failed.
    result.exitedZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.ok = sawLine && result.exitedZero;
    return result;
}

}  // namespace soldaon::bench
