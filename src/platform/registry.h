#pragma once
// Per-user settings of this workstation. Two INI files stand in for the two
// registry keys: orvu/velorin.ini and orvu/style.ini under the config folder.
// Value names stay at the top level and every value is a string.
#include <QString>
#include <memory>

class QSettings;

class Registry {
  public:
    enum class Key { Velorin, Style };
    explicit Registry(Key key = Key::Velorin);
    // A settings file of its own in orvu/ (a name without folder), as a
    // further key beside the program's own.
    explicit Registry(const QString& fileName);
    // false when orvu/ could not be made.
    bool Opened() const { return opened_; }
    // Deletes the backing file; true when it is gone.
    bool RemoveFile();
    ~Registry();

    bool ValueExists(const QString& name) const;
    QString ReadString(const QString& name) const;
    // 1 on success, 0 when the file could not be written.
    int WriteString(const QString& name, const QString& value);
    int DeleteValue(const QString& name);
    // 0 when the backing file exists but cannot be read.
    bool IsReadable() const;
    QString FilePath() const;

    // Where orvu/*.ini live; defaults to $XDG_CONFIG_HOME or ~/.config.
    static void SetConfigFolder(const QString& folder);
    static QString ConfigFolder();

  private:
    std::unique_ptr<QSettings> settings_;
    bool opened_ = true;
};

// C's atoi on a registry text: leading blanks, an optional sign, digits up to
// the first other character; 0 when there are none.
int CAtoi(const QString& text);
