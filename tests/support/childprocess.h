#pragma once
// Another workstation in a test: a body run in a forked process.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs body in a forked process; its result becomes the exit code.
inline pid_t RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
}

// The child's exit code; -1 when it did not end normally.
inline int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
