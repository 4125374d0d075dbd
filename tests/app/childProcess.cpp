// Starting and stopping other programs for the tests.
#include "childProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

// Runs programs, or a function in a forked child, under a time limit. The program's runBounded
// starts it through startInGroup, polls for its end and calls killGroup at the deadline;
// toolOutput builds on that and reads the log file back. The other runBounded carries the body's
// answer over a pipe. Both ways make the child the leader of its own process group, so that a kill
// on the negative pid reaches its helpers too, and both collect the child's status.
pid_t startInGroup(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errPath.empty()) {
        // The actions run in the order they were added, so descriptor 1 is already the output file
        // when 2 is made its copy.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose number is the child's own pid, which is what kill(-pid)
    // counts on.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, &attr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The pid must be a group leader not yet waited for; the wait blocks until it is gone.
void killGroup(pid_t pid) {
    kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string runBounded(const std::function<std::string()>& body, int seconds) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        setpgid(0, 0);
        const std::string said = body();
        const char* p = said.data();
        for (size_t left = said.size(); left > 0;) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= size_t(n);
        }
        _exit(0);
    }
    // While the parent held the writing end, read would never report the end of the child's
    // answer.
    close(fds[1]);
    std::string said;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd in{fds[0], POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check at the top.
        if (poll(&in, 1, int(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        said.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (timedOut) {
        // The child may not have reached setpgid yet, and then there is no such group; the second
        // kill hits it by its pid.
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut) return "did not finish in " + std::to_string(seconds) + " s" + (said.empty() ? "" : ": " + said);
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status)) + (said.empty() ? "" : ": " + said);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return said;
}

int runBounded(const std::vector<std::string>& args, const std::string& output, int seconds) {
    const pid_t pid = startInGroup(args, output);
    if (pid < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Helpers it left behind in its group go with it.
            kill(-pid, SIGKILL);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            killGroup(pid);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string toolOutput(const std::vector<std::string>& args, const std::string& folder, std::string& error) {
    const std::string log = folder + "/tool.out";
    const int rc = runBounded(args, log, 30);
    std::ifstream in(log, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // An error already set by an earlier step is kept.
    if (rc != 0 && error.empty()) error = args[0] + " failed (" + std::to_string(rc) + "): " + text;
    return rc == 0 ? text : std::string();
}
