#pragma once
// The local web site's tree: its folder and file names, the file-name form of
// employee keys, the months the site covers, and the employee groups of the
// navigation pages.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

inline const QString kSiteFolderName = QStringLiteral("rararidova");
inline const QString kButtonFolderName = QStringLiteral("dir_bilder");
inline const QString kUpdateStampFile = QStringLiteral("akt_stand.jpg");
inline constexpr int kEmployeesPerGroupPage = 12;
inline constexpr int kMaxWebMonths = 15;

// The months the site covers, first to last, at most 15, never past December 2030.
struct WebPeriod {
    int monthsBefore = 0;
    int monthsAfter = 0;
    int monthCount = 1;
    int startYear = 0, startMonth = 0, endYear = 0, endMonth = 0;
    int start = 0, end = 0;                        // YYYYMM
    std::array<QString, kMaxWebMonths> monthList;  // "%4.4i_%2.2i", "0" past monthCount
    std::array<QString, kMaxWebMonths> years;      // "%4.4i"
    std::array<QString, kMaxWebMonths> months;     // "%2.2i"
    std::array<QString, kMaxWebMonths> names;      // German month names

    [[nodiscard]] bool Contains(int year, int month) const {
        const int ym = year * 100 + month;
        return ym >= start && ym <= end;
    }
};
[[nodiscard]] WebPeriod ComputeWebPeriod(int todayYear, int todayMonth, int monthsBefore, int monthsAfter);
// "%2.2i/%4.4i", or "%2.2i/%4.4i - %2.2i/%4.4i" for more than one month.
[[nodiscard]] QString WebPeriodText(const WebPeriod& period);

// The German month name of 1..12 ("März"), empty for any other value.
[[nodiscard]] QString WebMonthName(int month);

// The file-name form of an employee key: its first 10 characters with the
// German special letters spelt out; path separators and control characters
// become "_", so a key can never leave its folder.
[[nodiscard]] QString EmployeeWebName(const QString& key);

// Groups of 12 shown employees; the group (from 1) of the employee at index.
[[nodiscard]] int EmployeeGroupCount(int shownEmployees);
[[nodiscard]] int WebEmployeeGroupPage(int employeeIndex);

// Moves year/month by delta months (-1 or 1): December before January, January after December.
void StepMonth(int& year, int& month, int delta);

// "dir_%4.4i_%2.2i"
[[nodiscard]] QString MonthFolderName(int year, int month);
// An employee's month file in its month folder: "x%4.4i_%2.2i_monatue_" + webName + ending
// (".html", ".jpg", "_kt.html").
[[nodiscard]] QString EmployeeMonthFile(int year, int month, const QString& webName, const char* ending);

// A run that makes the site afresh moves the former month folders and root
// pages aside into these hidden folders of the root (the upload skips names
// beginning with "."); each waits there under its own path.
inline const QString kFormerMonthsFolder = QStringLiteral(".vorher_monate");
inline const QString kFormerPagesFolder = QStringLiteral(".vorher_seiten");
// Where the former copy of the generated file at path waits: for a file of a
// month folder below kFormerMonthsFolder, for any other below
// kFormerPagesFolder of its own folder.
[[nodiscard]] QString FormerCopyPath(const QString& path);

// The absolute path of relative below root, or empty when it would not lie
// inside root once symbolic links and ".." are resolved.
[[nodiscard]] QString PathInsideSite(const QString& root, const QString& relative);

// Deletes the files directly in folder and then the folder; it never descends
// into or follows a subfolder (a symbolic link to a folder is left alone,
// a symbolic link to a file is removed as a link). Reports nothing.
void DeleteLocalFolderTree(const QString& folder);

// The file names of one run's employees. Keys whose file-name forms coincide
// ("Müller" and "Mueller", two long keys alike in their first ten characters,
// "Jörg" and "JOERG" on a server that ignores letter case) would overwrite
// each other's pages: the first in the employee list keeps
// the form, so that the links made before still lead to it, and each later
// one gets the form with "_2", "_3", … (the first number that no key's own
// form, and no page of another, takes).
class SiteEmployeeNames {
  public:
    SiteEmployeeNames() = default;
    explicit SiteEmployeeNames(const QStringList& keys);
    // The name of key's files; its EmployeeWebName when the table lacks it.
    [[nodiscard]] QString Of(const QString& key) const;
    struct Renamed {
        QString first, later;  // the keys, in list order
        QString name;          // the later one's form, which meets the first one's files
        QString laterName;     // the later one's name
    };
    [[nodiscard]] const QList<Renamed>& RenamedKeys() const { return renamed_; }

  private:
    QHash<QString, QString> names_;
    QList<Renamed> renamed_;
};
