#include "platform/identity.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QSysInfo>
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
}  // namespace

namespace Identity {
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
