/*
 * Brings the help pages from a resource file on disk into the help window. Opening runs in a fixed
 * order: refuse if a window is open, choose the file, give back the earlier registration, register
 * the new file, then show the topic's page. PrepareHelpFile sets up or refreshes a local copy on
 * the way and falls back to the data folder's copy where it can. The name of the registered file
 * is the one piece of state carried from one opening to the next. The copying of the help file
 * into a new data folder stands apart from this path.
 */
#include "core/help.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QStandardPaths>

#include "core/catalogue.h"
#include "core/coresession.h"
#include "core/textcut.h"
#include "platform/wholefile.h"

namespace {

struct TopicPage {
    int topic;
    const char* page;
};

// Searched from the top, and the first match wins, so a number entered twice would reach only its
// first row. Several numbers may share one page and differ in the anchor after "#", as 951 and 952
// do.
const TopicPage kTopicPages[] = {
    {10, "html/vel010_inhalt.htm"},
    {15, "html/vel015_klickzonen.htm"},
    {20, "html/vel020_allgemein.htm"},
    {30, "html/vel030_mue.htm"},
    {40, "html/vel040_wue.htm"},
    {50, "html/vel050_tue.htm"},
    {60, "html/vel060_suchen.htm"},
    {70, "html/vel070_filter.htm"},
    {75, "html/vel075_fremdtermine.htm"},
    {80, "html/vel080_ordner.htm"},
    {90, "html/vel090_lokal.htm"},
    {95, "html/vel095_system.htm"},
    {100, "html/vel100_intern.htm"},
    {110, "html/vel110_beenden.htm"},
    {120, "html/vel120_tagestermin.htm"},
    {130, "html/vel130_einmalig.htm"},
    {140, "html/vel140_wdk.htm"},
    {150, "html/vel150_kopieren.htm"},
    {155, "html/vel155_ical.htm"},
    {160, "html/vel160_krank.htm"},
    {170, "html/vel170_passwort.htm"},
    {180, "html/vel180_version.htm"},
    {190, "html/vel190_installation.htm"},
    {300, "html/vel300_erw.htm"},
    {310, "html/vel310_erw_uv.htm"},
    {320, "html/vel320_erw_ta.htm"},
    {330, "html/vel330_erw_od.htm"},
    {340, "html/vel340_erw_ze.htm"},
    {350, "html/vel350_erw_web.htm"},
    {360, "html/vel360_cloud.htm"},
    {901, "html/vel090_lokal.htm#lokall"},  // spelled so
    {902, "html/vel090_lokal.htm#lokal2"},
    {903, "html/vel090_lokal.htm#lokal3"},
    {904, "html/vel090_lokal.htm#lokal4"},
    {951, "html/vel095_system.htm#ereignisanzeige"},
    {952, "html/vel095_system.htm#backup"},
    {953, "html/vel095_system.htm#zraum_termart"},
    {954, "html/vel095_system.htm#adminpw"},
    {955, "html/vel095_system.htm#wdherstell"},
    {956, "html/vel095_system.htm#system1"},
    {957, "html/vel095_system.htm#system2"},
    {958, "html/vel095_system.htm#email_verb"},
    {959, "html/vel095_system.htm#remote_verb"},
    {960, "html/vel095_system.htm#geltermin"},
    {961, "html/vel095_system.htm#pwreset"},
    {9561, "html/vel095_system.htm#termausles"},
    {3501, "html/vel350_erw_web.htm#emailkonto"},
    {3502, "html/vel350_erw_web.htm#webpasswd"},
};

QString FileName() {
    return QString::fromLatin1(kHelpFileName);
}

// Last-write time as "%4.4d-%2.2d-%2.2d %2.2d:%2.2d:%2.2d"; empty when unreadable.
QString WriteTimeText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    const QDateTime t = info.lastModified();
    if (!t.isValid()) return {};
    // Zero-padded fields from year down to second make plain text comparison follow time:
    // "2024-03-09 08:05:00" sorts before "2024-03-10 07:00:00". Two writes within the same second
    // count as equal.
    return QString::asprintf("%4.4d-%2.2d-%2.2d %2.2d:%2.2d:%2.2d", t.date().year(), t.date().month(),
                             t.date().day(), t.time().hour(), t.time().minute(), t.time().second());
}

// The bare root counts as no folder too, so callers must not expect a help file to be taken from
// "/".
bool NoFolderOpen(const QString& folder) {
    return folder.isEmpty() || folder == QLatin1String("/");
}

}  // namespace

QString HelpPageOfTopic(int topic) {
    for (const TopicPage& t : kTopicPages)
        if (t.topic == topic) return QString::fromLatin1(t.page);
    return {};
}

QList<int> HelpTopics() {
    QList<int> topics;
    for (const TopicPage& t : kTopicPages) topics << t.topic;
    return topics;
}

// Must stay the same page as topic 10 in the table, since the two are written down separately.
QString HelpStartPage() {
    return QStringLiteral("html/vel010_inhalt.htm");
}

QString CommonHelpFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty()) return {};
    // Callers append folder and file names directly, so the slash has to be there: ".../share"
    // becomes ".../share/".
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

void IdleHelpWindow::Tell(const QString& text) {
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    qWarning("%s", qUtf8Printable(text));
}

// Most troubles with the local copy are told and then passed over, because the data folder's copy
// can still be opened. Only a local folder that cannot be created ends the work at once with an
// empty result. If neither copy exists, the user gets two messages, one about the setup and one
// about the missing file.
QString PrepareHelpFile(HelpWindow& window, const QString& commonFolder, const QString& dataFolder) {
    const QString master = dataFolder + FileName();
    // Stays empty when the common folder is missing or too long, which later selects the master.
    QString local;
    if (commonFolder.isEmpty()) {
        window.Tell(QStringLiteral(
            "Benutzer-Ordner auf PC wurde nicht gefunden.\n\nLokale Hilfe konnte nicht eingerichtet werden"));
    } else if (CharacterCount(commonFolder) > kMaxCommonFolderLength) {
        window.Tell(QStringLiteral("Zeichenlänge des lokalen Ordners ist zu groß ( max 170 Zeichen ) !"));
    } else {
        const QString localFolder = commonFolder + QStringLiteral("viraruvevo");
        local = localFolder + u'/' + FileName();
        if (!QFileInfo::exists(local)) {
            // The master is looked for before the folder is made, so a missing master leaves no
            // empty folder behind.
            if (QFileInfo::exists(master)) {
                if (!QDir().mkpath(localFolder)) {
                    window.Tell(QStringLiteral(
                        "Ordner 'ViraruvEvo' konnte nicht im lokalen Ordner angelegt werden."));
                    return {};
                }
                window.Tell(
                    CopyWholeFile(master, local)
                        ? QStringLiteral("Hilfe wurde erfolgreich auf PC eingerichtet !")
                        : QStringLiteral("Hilfe konnte nicht lokal eingerichtet werden (copyfile) !"));
            } else {
                window.Tell(
                    QStringLiteral("Hilfe-Datei in VELORIN-Ordner wurde nicht gefunden.\n\nLokale Hilfe "
                                   "konnte nicht eingerichtet "
                                   "werden"));
            }
        } else if (WriteTimeText(master) > WriteTimeText(local) && CopyWholeFile(master, local)) {
            // Reached only when the master is later and the copy worked. A refresh that fails is
            // not told, and the local file is opened if it is still there. A missing master has an
            // empty time, which is never later than another, so an existing local copy goes on
            // serving without it.
            window.Tell(QStringLiteral("Lokale Hilfedatei wurde aktualisiert."));
        }
    }
    // The local file is looked for again because the copying above may have failed; the master is
    // then opened directly.
    const QString toOpen = !local.isEmpty() && QFileInfo::exists(local) ? local : master;
    if (!QFileInfo::exists(toOpen)) {
        window.Tell(QStringLiteral("Im VELORIN-Ordner befindet sich keine Hilfedatei %1.\n\nKopieren Sie die "
                                   "Hilfedatei in den VELORIN-Ordner, falls diese dort fehlt.\n\n")
                        .arg(FileName()));
        return {};
    }
    return toOpen;
}

HelpOpenResult OpenHelpTopic(HelpWindow& window, int topic, const QString& commonFolder,
                             const QString& dataFolder, QString& registeredFile) {
    // Checked before anything else, so an open window keeps its registration and the local copy is
    // not replaced beneath it.
    if (window.IsOpen()) {
        window.Tell(QStringLiteral("Hilfedatei %1 ist bereits geöffnet !").arg(FileName()));
        return HelpOpenResult::AlreadyOpen;
    }
    const QString file = PrepareHelpFile(window, commonFolder, dataFolder);
    // PrepareHelpFile has already told the reason. The earlier registration and its name stay as
    // they were.
    if (file.isEmpty()) return HelpOpenResult::NoHelpFile;
    const QString root = QString::fromLatin1(kHelpResourceRoot);
    // Qt finds a registration by file and root together, so both must be the values it was
    // registered with.
    if (!registeredFile.isEmpty()) QResource::unregisterResource(registeredFile, root);
    // Cleared before the next attempt, so that a failed registration does not leave the name of a
    // file already given back.
    registeredFile.clear();
    if (!QResource::registerResource(file, root)) {
        window.Tell(QStringLiteral("Hilfe-Bibliothek %1 konnte nicht geöffnet werden !").arg(FileName()));
        return HelpOpenResult::NotRegistered;
    }
    registeredFile = file;
    QString page = HelpPageOfTopic(topic);
    // Topic 952 opens the system page at "#backup"; a number without a row, such as 7, opens the
    // start page.
    if (page.isEmpty()) page = HelpStartPage();
    window.Show(page);
    return HelpOpenResult::Shown;
}

// The result can be dropped because OpenHelpTopic has told the user of each outcome other than
// Shown.
void ShowHelpTopic(CoreSession& session, int topic) {
    (void)OpenHelpTopic(*session.helpWindow, topic, CommonHelpFolder(), session.dataFolder.path,
                        session.help.registeredFile);
}

// Applies the same folder limits as PrepareHelpFile but looks only at the local copy and sets
// nothing up. A help file that lies only in the data folder is therefore reported as not found.
QString HelpFileLocationText(const QString& commonFolder) {
    if (commonFolder.isEmpty() || CharacterCount(commonFolder) > kMaxCommonFolderLength ||
        !QFileInfo::exists(commonFolder + QStringLiteral("viraruvevo/") + FileName()))
        return QStringLiteral("Hilfedatei wurde nicht gefunden !");
    // Both values go into one arg call, so a "%1" inside the folder name is not replaced in a
    // second pass.
    return QStringLiteral("\nHilfedatei :  %1     in Ordner :  %2viraruvevo/\n")
        .arg(FileName(), commonFolder);
}

HelpCopyResult CopyHelpFileIntoNewFolder(const QString& newFolder, const QString& openFolder) {
    // Set up in the open folder itself there is no other copy to take: the program's own serves.
    const bool sameFolder = !NoFolderOpen(openFolder) && QDir(openFolder) == QDir(newFolder);
    const QString source = NoFolderOpen(openFolder) || sameFolder ? QString::fromLatin1(kBuiltInHelpFile)
                                                                  : openFolder + FileName();
    // newFolder must end with "/", because the file name is appended as it is.
    const QString target = newFolder + FileName();
    // Tested apart from the copy so that a missing source gets its own message.
    if (!QFileInfo::exists(source)) return HelpCopyResult::SourceMissing;
    if (!CopyWholeFile(source, target)) return HelpCopyResult::CopyFailed;
    return HelpCopyResult::Copied;
}

QString HelpCopyText(HelpCopyResult result) {
    switch (result) {
        case HelpCopyResult::Copied:
            return {};
        case HelpCopyResult::SourceMissing:
            return QStringLiteral(
                       "Hilfedatei '%1' fehlt und konnte daher nicht in den neuen Ordner kopiert "
                       "werden.\n\nKopieren Sie die Datei mit dem Dateimanager in den neuen Ordner.")
                .arg(FileName());
        case HelpCopyResult::CopyFailed:
            return QStringLiteral(
                       "Hilfedatei '%1' konnte nicht in den neuen Ordner kopiert werden.\n\n"
                       "Kopieren Sie die Datei mit dem Dateimanager in den neuen Ordner.")
                .arg(FileName());
    }
    // Only a value outside the enumeration gets here. With no default case, a compiler can warn
    // when a new result has no text.
    return {};
}
