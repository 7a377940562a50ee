/*
 * Keeps named values in ini files below one configuration folder, through a QSettings object that
 * each Registry owns. The constructors choose the file and create its folder first; writes and
 * deletions are flushed at once and report 1 or 0. CAtoi turns stored text into a number without
 * ever failing.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& configFolderOverride() {
    static QString folder;
    return folder;
}
}  // namespace

void Registry::SetConfigFolder(const QString& folder) {
    configFolderOverride() = folder;
}

QString Registry::ConfigFolder() {
    // Looked up on each call, so a changed override reaches only Registry objects built
    // afterwards.
    if (!configFolderOverride().isEmpty()) return configFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

Registry::Registry(Key key) {
    const QString file = key == Key::Velorin ? QStringLiteral("velorin.ini") : QStringLiteral("style.ini");
    QDir().mkpath(ConfigFolder() + QStringLiteral("/orvu"));
    settings_ =
        std::make_unique<QSettings>(ConfigFolder() + QStringLiteral("/orvu/") + file, QSettings::IniFormat);
}

Registry::Registry(const QString& fileName) {
    const QString folder = ConfigFolder() + QStringLiteral("/orvu");
    // Tells about the folder only: it exists or could be made, and is writable.
    opened_ = QDir().mkpath(folder) && QFileInfo(folder).isWritable();
    settings_ = std::make_unique<QSettings>(folder + u'/' + fileName, QSettings::IniFormat);
}

bool Registry::RemoveFile() {
    settings_->clear();
    // Flushed before the file is removed, since QSettings writes pending changes in its destructor
    // and could bring the file back.
    settings_->sync();
    const QString path = settings_->fileName();
    return !QFileInfo::exists(path) || QFile::remove(path);
}

Registry::~Registry() = default;

QString Registry::FilePath() const {
    return settings_->fileName();
}

bool Registry::IsReadable() const {
    QFileInfo fi(settings_->fileName());
    // A missing file counts as readable and just holds no values; a directory of that name does
    // not.
    return !fi.exists() || (fi.isFile() && fi.isReadable() && settings_->status() == QSettings::NoError);
}

bool Registry::ValueExists(const QString& name) const {
    return settings_->contains(name);
}

QString Registry::ReadString(const QString& name) const {
    return settings_->value(name).toString();
}

int Registry::WriteString(const QString& name, const QString& value) {
    settings_->setValue(name, value);
    // Without this the change would wait for the event loop or the destructor, and status could
    // not show a failed write.
    settings_->sync();
    return settings_->status() == QSettings::NoError ? 1 : 0;
}

int Registry::DeleteValue(const QString& name) {
    settings_->remove(name);
    settings_->sync();
    return settings_->status() == QSettings::NoError ? 1 : 0;
}

// Skips leading white space, takes one sign and stops at the first non-digit: " -12abc" gives -12,
// and text without leading digits gives 0.
int CAtoi(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                     text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        // The cap keeps long digit strings from overflowing. It is one above the largest int so
        // that -2147483648 stays reachable; a positive value is lowered to 2147483647 below.
        if (value > 2147483648LL) value = 2147483648LL;
        ++i;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int>(value);
}
