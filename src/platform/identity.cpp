#include "platform/identity.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <QSysInfo>
#include <cerrno>
#include <limits>
#include <vector>

namespace {
QString& userOverride() {
    static QString s;
    return s;
}
QString& computerOverride() {
    static QString s;
    return s;
}
// State and start time (clock ticks since boot) of a process of this
// machine; false when it does not exist.
bool ReadProcessStat(qint64 pid, char& state, QByteArray& start) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = f.readAll();
    // The command name in parentheses may hold blanks and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return false;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20) return false;
    state = fields[0].isEmpty() ? '?' : fields[0][0];
    start = fields[19];
    return true;
}

// The process table this process sees: its PID namespace ("pid:[4026531836]").
QString ThisProcessTable() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/ns/pid")).section(u'/', -1);
}

// Machine, host name, boot and process table: a machine id alone is shared by
// cloned machines, and a container or sandbox of this machine sees a table of
// its own, where another table's process id names nothing or another process.
QStringList ThisBoot() {
    return {QString::fromLatin1(QSysInfo::machineUniqueId()), QSysInfo::machineHostName(),
            QString::fromLatin1(QSysInfo::bootUniqueId()), ThisProcessTable()};
}
}  // namespace

namespace Identity {
QString ProcessStamp() {
    const qint64 pid = ::getpid();
    char state = 0;
    QByteArray start;
    if (!ReadProcessStat(pid, state, start)) start.clear();
    const QStringList boot = ThisBoot();
    return (boot.mid(0, 3) << QString::number(pid) << QString::fromLatin1(start) << boot[3]).join(u'/');
}

ProcessState StateOfProcess(const QString& stamp) {
    const QStringList fields = stamp.split(u'/');
    const QStringList here = ThisBoot();
    // Only the table the process ran in can tell it gone: another boot may be
    // a cloned machine's, another namespace hides its processes or shows others
    // under their ids. There the marker's age decides.
    if (fields.size() != 6 || here.contains(QString()) || fields.mid(0, 3) != here.mid(0, 3) ||
        fields[5] != here[3])
        return ProcessState::Unknown;
    bool number = false;
    const qint64 pid = fields[3].toLongLong(&number);
    if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || fields[4].isEmpty())
        return ProcessState::Unknown;
    // Only "no such process" means gone: one of another user answers EPERM,
    // and a /proc that hides other users' processes cannot tell its start.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return ProcessState::Gone;
    char state = 0;
    QByteArray start;
    if (!ReadProcessStat(pid, state, start)) return ProcessState::Running;
    if (state == 'Z' || state == 'X' || start != fields[4].toLatin1()) return ProcessState::Gone;
    return ProcessState::Running;
}

void SetUserNameOverride(const QString& name) {
    userOverride() = name;
}
void SetComputerNameOverride(const QString& name) {
    computerOverride() = name;
}

QString UserName() {
    if (!userOverride().isEmpty()) return userOverride();
    if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString ComputerName() {
    if (!computerOverride().isEmpty()) return computerOverride();
    return QSysInfo::machineHostName();
}

QString OperatingSystemName() {
    const QString type = QSysInfo::productType();
    if (type.isEmpty() || type == u"unknown") return QString();
    const QString version = QSysInfo::productVersion();
    return version.isEmpty() || version == u"unknown" ? type : type + u' ' + version;
}

int UserPrivilege() {
    const uid_t uid = geteuid();
    if (uid == 0) return 2;
    const passwd* pw = getpwuid(uid);
    if (!pw) return 8;
    int count = 64;
    std::vector<gid_t> groups(count);
    if (getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &count) < 0) {
        groups.resize(count);
        if (getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &count) < 0) return 8;
    }
    groups.resize(count);
    for (gid_t g : groups) {
        if (const group* gr = getgrgid(g)) {
            const QString name = QString::fromLocal8Bit(gr->gr_name);
            if (name == u"sudo" || name == u"wheel" || name == u"admin") return 2;
        }
    }
    return 1;
}
}  // namespace Identity
