#pragma once
// Another workstation in a test: a body run in a forked process.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>

// Whether no other thread of this process runs. The child of a fork gets
// only the forking thread, with every lock as it was: a lock another thread
// held that moment stays held in the child for ever. The sanitizers'
// allocator takes such locks without a fork handler, also in a thread that
// has just ended and gives its memory back; one that sleeps holds none.
inline bool OtherThreadsAsleep() {
    const QString self = QString::number(::gettid());
    for (const QString& tid :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (tid == self) continue;
        QFile stat(QStringLiteral("/proc/self/task/") + tid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;  // gone meanwhile
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')');
        if (name >= 0 && line.size() > name + 2 && line[name + 2] == 'R') return false;
    }
    return true;
}

// Runs body in a forked process; its result becomes the exit code. The fork
// waits a while for the other threads to sleep (see above).
inline pid_t RunInChild(const std::function<int()>& body) {
    for (int i = 0; i < 2000 && !OtherThreadsAsleep(); ++i) ::usleep(1000);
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

// Runs body in a forked process whose files cannot grow beyond maxBytes: a
// write past it fails with EFBIG (SIGXFSZ ignored), as on a full disk.
inline pid_t RunWithFileSizeLimit(rlim_t maxBytes, const std::function<int()>& body) {
    return RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{maxBytes, maxBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
        return body();
    });
}

// Runs body in a forked process that can read folder but not write in it,
// and gives its exit code. As root (who may write anywhere) the process runs
// as user nobody: folder and the folders up to top, which the test owns, are
// opened for reading by everyone first.
inline int ExitCodeInReadOnlyFolder(const QString& top, const QString& folder,
                                    const std::function<int()>& body) {
    const QString stop = QDir(top).absolutePath();
    for (QDir d(folder);;) {
        ::chmod(QFile::encodeName(d.absolutePath()).constData(), 0755);
        if (d.absolutePath() == stop || !d.cdUp()) break;
    }
    const bool root = ::geteuid() == 0;
    if (!root) ::chmod(QFile::encodeName(folder).constData(), 0555);
    const pid_t pid = RunInChild([&] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 98;
        return body();
    });
    const int code = ExitCodeOf(pid);
    if (!root) ::chmod(QFile::encodeName(folder).constData(), 0755);
    return code;
}
