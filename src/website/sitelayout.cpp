/*
 * Computes the months, names and paths that the site's pages share, mostly from the arguments
 * alone; PathInsideSite also asks the disk, and DeleteLocalFolderTree changes it. ComputeWebPeriod
 * fills the month table once, after which a month is tested by comparing year * 100 + month.
 * EmployeeWebName forms a name from one key without regard to others, while SiteEmployeeNames
 * builds on it to keep a whole list apart, so a run's file names should be taken from its Of.
 */
#include "website/sitelayout.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

#include "core/textcut.h"

namespace {
const char* const kMonthNames[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
}

QString WebMonthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthNames[month - 1]) : QString();
}

WebPeriod ComputeWebPeriod(int todayYear, int todayMonth, int monthsBefore, int monthsAfter) {
    WebPeriod p;
    p.monthsBefore = monthsBefore;
    p.monthsAfter = monthsAfter;
    // In March 2024, 2 months before gives January 2024, and 5 gives 3 - 5 + 12 = 10, October
    // 2023. Only one year is borrowed, so monthsBefore must not exceed todayMonth + 11.
    if (monthsBefore < todayMonth) {
        p.startYear = todayYear;
        p.startMonth = todayMonth - monthsBefore;
    } else if (todayYear <= 1980) {
        p.startYear = 1980;
        p.startMonth = 1;
    } else {
        p.startYear = todayYear - 1;
        p.startMonth = todayMonth - monthsBefore + 12;
    }
    // November plus 3 gives 14, which is February of the next year. Only one year is carried here
    // too, and from 2030 on the end is held at December 2030.
    const int sum = todayMonth + monthsAfter;
    if (sum > 12) {
        if (todayYear >= 2030) {
            p.endYear = 2030;
            p.endMonth = 12;
        } else {
            p.endYear = todayYear + 1;
            p.endMonth = sum - 12;
        }
    } else {
        p.endYear = todayYear;
        p.endMonth = sum;
    }
    int y = p.startYear, m = p.startMonth, count = 0;
    const int lastYm = p.endYear * 100 + p.endMonth;
    while (count < kMaxWebMonths && y * 100 + m <= lastYm && y <= 2030) {
        p.monthList[count] = QString::asprintf("%4.4i_%2.2i", y, m);
        p.years[count] = QString::asprintf("%4.4i", y);
        p.months[count] = QString::asprintf("%2.2i", m);
        p.names[count] = WebMonthName(m).left(10);
        ++count;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    // Unused places hold "0" in these three lists, while names stays empty there.
    for (int i = count; i < kMaxWebMonths; ++i)
        p.monthList[i] = p.years[i] = p.months[i] = QStringLiteral("0");
    p.monthCount = count;
    // For June 2024 with 5 months before and 12 after, the computed span is January 2024 to June
    // 2025, 18 months; the table stops after 15, so the end moves back to March 2025.
    if (count > 0) {
        // The last month filled is the period's end (15 months or December 2030 cut it).
        p.endYear = p.years[count - 1].toInt();
        p.endMonth = p.months[count - 1].toInt();
    }
    p.start = p.startYear * 100 + p.startMonth;
    p.end = p.endYear * 100 + p.endMonth;
    return p;
}

QString WebPeriodText(const WebPeriod& p) {
    if (p.start == p.end) return QString::asprintf("%2.2i/%4.4i", p.startMonth, p.startYear);
    return QString::asprintf("%2.2i/%4.4i - %2.2i/%4.4i", p.startMonth, p.startYear, p.endMonth, p.endYear);
}

QString EmployeeWebName(const QString& key) {
    QString out;
    // The key is cut before its letters are spelt out, so the result can be longer than the cut
    // key.
    for (const QChar c : CutEmployeeKey(key)) {
        switch (c.unicode()) {
            case 0x00C4:
                out += QLatin1String("Ae");
                break;
            case 0x00D6:
                out += QLatin1String("Oe");
                break;
            case 0x00DC:
                out += QLatin1String("Ue");
                break;
            case 0x00E4:
                out += QLatin1String("ae");
                break;
            case 0x00F6:
                out += QLatin1String("oe");
                break;
            case 0x00FC:
                out += QLatin1String("ue");
                break;
            case 0x00DF:
                out += QLatin1String("sz");
                break;
            default:
                out += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
        }
    }
    return out;
}

int EmployeeGroupCount(int shownEmployees) {
    // Rounds up, so 12 employees need one page and 13 need two.
    return shownEmployees <= 0 ? 0 : (shownEmployees + kEmployeesPerGroupPage - 1) / kEmployeesPerGroupPage;
}

int WebEmployeeGroupPage(int employeeIndex) {
    return employeeIndex / kEmployeesPerGroupPage + 1;
}

void StepMonth(int& year, int& month, int delta) {
    // Crossing a year sets a fixed month instead of carrying a remainder, so a larger delta would
    // land on the wrong month.
    month += delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
}

QString MonthFolderName(int year, int month) {
    return QString::asprintf("dir_%4.4i_%2.2i", year, month);
}

QString EmployeeMonthFile(int year, int month, const QString& webName, const char* ending) {
    // webName is appended after formatting, so a percent sign in a key is not read as a format
    // directive.
    return QString::asprintf("x%4.4i_%2.2i_monatue_", year, month) + webName + QLatin1String(ending);
}

QString PathInsideSite(const QString& root, const QString& relative) {
    const QString base = QFileInfo(root).canonicalFilePath();
    if (base.isEmpty() || relative.isEmpty()) return {};
    const QString wanted = QDir::cleanPath(base + u'/' + relative);
    // The deepest part that exists decides: a symbolic link on the way is resolved.
    QString existing = wanted;
    QString rest;
    // For "new/page.html" with no folder "new", existing shrinks to base and rest grows to
    // "/new/page.html". This lets a path be checked before its file is made.
    while (!QFileInfo::exists(existing) && existing.size() > base.size()) {
        const int cut = existing.lastIndexOf(u'/');
        rest = existing.mid(cut) + rest;
        existing = existing.left(cut);
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath() + rest;
    // The slash in the prefix matters: without it, "/srv/site2" would pass as lying inside
    // "/srv/site". The root itself is refused too.
    if (resolved == base || !resolved.startsWith(base + u'/')) return {};
    return resolved;
}

QString FormerCopyPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0) return {};
    const QString folder = path.left(slash), name = path.mid(slash + 1);
    const qsizetype up = folder.lastIndexOf(u'/');
    const QString folderName = folder.mid(up + 1);
    // "/r/dir_2024_05/a.html" leads to "/r/.vorher_monate/dir_2024_05/a.html", and "/r/index.html"
    // to "/r/.vorher_seiten/index.html". The prefix alone decides, so files in the button folder
    // "dir_bilder" take the first form as well.
    if (up > 0 && folderName.startsWith(QLatin1String("dir_")))
        return folder.left(up) + u'/' + kFormerMonthsFolder + u'/' + folderName + u'/' + name;
    return folder + u'/' + kFormerPagesFolder + u'/' + name;
}

void DeleteLocalFolderTree(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isSymLink()) return;  // never follow a link to another tree
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.isDir() && !e.isSymLink()) continue;
        QFile::remove(e.absoluteFilePath());
    }
    // A link to a folder counts as a subfolder's place: it is not removed.
    QDir parent = info.absoluteDir();
    // rmdir removes only an empty folder, so one that still holds a subfolder stays.
    parent.rmdir(info.fileName());
}

SiteEmployeeNames::SiteEmployeeNames(const QStringList& keys) {
    // Names are compared with letter case ignored: a server that ignores it
    // (and the web database of an older run) holds "Joerg" and "JOERG" as one file.
    const auto folded = [](const QString& name) { return name.toCaseFolded(); };
    const QString kt = QStringLiteral("_kt");
    QSet<QString> own;  // every key's own form, kept free for that key
    for (const QString& key : keys) own.insert(folded(EmployeeWebName(key)));
    QHash<QString, QString> holder;  // a name given -> its key
    // The key whose files a name would meet: the same name, or one whose
    // choice page ("<name>_kt") it is or has.
    const auto holderOf = [&](const QString& name) -> std::optional<QString> {
        const QString f = folded(name);
        // An employee "Meier" may own "Meier_kt.html", which is also the page of a key whose form
        // is "Meier_kt". The suffix is therefore tried both added and removed, whichever key came
        // first.
        QStringList met{f, f + kt};
        if (f.endsWith(kt)) met << f.chopped(kt.size());
        for (const QString& other : met)
            if (const auto it = holder.constFind(other); it != holder.constEnd()) return it.value();
        return std::nullopt;
    };
    for (const QString& key : keys) {
        // A key listed twice keeps its first name and is not reported as renamed.
        if (names_.contains(key)) continue;
        const QString form = EmployeeWebName(key);
        QString name = form;
        if (const std::optional<QString> first = holderOf(form)) {
            // For "Müller", "Mueller" and "Mueller_2", the second key meets the first; "Mueller_2"
            // is the third key's own form, so the second becomes "Mueller_3" and the third keeps
            // its form.
            for (int n = 2;; ++n) {
                name = form + u'_' + QString::number(n);
                if (!holderOf(name) && !own.contains(folded(name)) && !own.contains(folded(name) + kt)) break;
            }
            renamed_.append({*first, key, form, name});
        }
        holder.insert(folded(name), key);
        names_.insert(key, name);
    }
}

QString SiteEmployeeNames::Of(const QString& key) const {
    const auto it = names_.constFind(key);
    return it != names_.constEnd() ? it.value() : EmployeeWebName(key);
}
