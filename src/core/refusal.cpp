/*
 * Turns a Refusal into the German text the user reads, and gathers refusals until a caller takes
 * them. RefusalText picks the wording by reason; only Incomplete needs its detail taken apart: a
 * first line with the number of lost lines, then one day per line, which DaysNamed sorts into two
 * groups by their mark. RefusalTextBeforeKeeping differs from RefusalText in that case alone,
 * where it offers to keep the month. RefusalsMet folds equal refusals into one entry with a count,
 * and Take or TakeFirst hands them out and forgets them.
 */
#include "core/refusal.h"

#include <QFileInfo>
#include <utility>

#include "core/filereread.h"
#include "core/textcut.h"

namespace {

// Drops the folder and limits the name to 30 characters, so a long path cannot swell the message.
QString ShortName(const QString& path) {
    return LeftCharacters(QFileInfo(path).fileName(), 30);
}

// The lines lost and the days only recorded, as told.
QString LackingText(const QString& name, int lost, const QStringList& days, bool canKeep);

// The days named, at most five and how many more.
QString NamedDays(const QStringList& days) {
    constexpr int kDaysNamed = 5;
    // Seven days give the first five joined by commas and " und 2 weitere"; exactly five get no
    // tail.
    QString named = days.mid(0, kDaysNamed).join(QStringLiteral(", "));
    if (days.size() > kDaysNamed) named += QStringLiteral(" und %1 weitere").arg(days.size() - kDaysNamed);
    return named;
}

// A month file found lacking lines: how many held here it lacks without a
// record of their deletion, and the days only the records tell of.
QString IncompleteText(const Refusal& refusal, bool canKeep) {
    // An empty detail still splits into one empty line, so first() is valid here and lost becomes
    // 0.
    const QStringList detail = refusal.detail.split(u'\n');
    const bool emptied = detail.first().endsWith(QStringView(kEmptiedMonth));
    // The number before the first blank: "12 leer" gives 12 with emptied set, "12" gives 12
    // without it. Text that is no number counts as 0.
    const int lost = detail.first().section(u' ', 0, 0).toInt();
    const QStringList days = DaysOnlyRecorded(refusal), untold = DaysPutBackUntold(refusal);
    const QString name = ShortName(refusal.path);
    // Every month this program writes holds at least its byte-order mark.
    const QString emptiedHead =
        QStringLiteral(
            "Die Datei %1 im Datenordner ist leer (0 Bytes). Dieses Programm legt keine leere "
            "Monatsdatei an: ein anderes Programm (etwa ein Synchronisations- oder Kopierprogramm) hat "
            "sie geleert oder schreibt sie gerade.")
            .arg(name);
    // An empty file with nothing known to be lost: there is no month to keep and no day to name,
    // so canKeep plays no part and the text explains how to restore or remove the file. This has
    // to come before the next test, which would also match and give the vaguer text.
    if (emptied && lost == 0 && days.isEmpty())
        return emptiedHead +
               QStringLiteral(
                   " Sie wird nicht überschrieben.\n\n"
                   "Warten Sie, bis sie wieder vollständig im Datenordner ist, oder stellen Sie sie "
                   "aus der Datensicherung oder einer früheren Version des Synchronisationsprogramms "
                   "wieder her. Hat dieser Monat nie Termine enthalten (auch die Änderungshistorie nennt "
                   "keine), entfernen Sie die leere Datei %1 aus dem Datenordner: beim nächsten Speichern "
                   "wird der Monat neu angelegt.")
                   .arg(name);
    // Not emptied and without figures: untold days alone do not lead past this point, since they
    // matter only when a month can be put back.
    if (lost == 0 && days.isEmpty())
        return QStringLiteral(
                   "Datei %1 ist unvollständig oder leer und wird nicht überschrieben.\n\n"
                   "Bitte versuchen Sie es gleich noch einmal.")
            .arg(name);
    // From here on lines were lost, days are known only from the records, or both; LackingText
    // relies on that, as its last text takes for granted that there are days to name.
    QString text = LackingText(name, lost, days, canKeep);
    // What keeping the month puts back of these days is not all as it is now.
    if (!untold.isEmpty() && lost > 0)
        text +=
            QStringLiteral(
                "\n\nAn folgenden Tagen hat ein anderer Arbeitsplatz seither Termine geändert oder gelöscht, "
                "und die Änderungshistorie sagt nicht, wie sie jetzt lauten: %1. Wird der Monat behalten, "
                "stehen sie dort so, wie sie zuletzt vermerkt wurden; bitte prüfen Sie diese Tage danach.")
                .arg(NamedDays(untold));
    // For an emptied file the explanation of the 0 bytes goes in front, then a blank line, then
    // what is missing.
    return (emptied ? emptiedHead + QStringLiteral("\n\n") : QString()) + text;
}

QString LackingText(const QString& name, int lost, const QStringList& days, bool canKeep) {
    QString text;
    // The values go into one arg call, which fills the places in a single pass, so a "%1" inside a
    // file name is not taken for a place. canKeep changes only the closing advice: keep the month
    // from here, or by saving an appointment in the planner.
    if (lost > 0)
        text =
            QStringLiteral(
                "Die Datei %1 im Datenordner ist um %2 kürzer, als dieser Arbeitsplatz sie "
                "zuletzt vollständig gelesen hat, und das Löschen %3 ist nirgends "
                "vermerkt. Sie wird nicht überschrieben.\n\n"
                "%4")
                .arg(name, lost == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(lost),
                     lost == 1 ? QStringLiteral("dieser Zeile") : QStringLiteral("dieser Zeilen"),
                     canKeep
                         ? QStringLiteral("Warten Sie, bis der Datenordner wieder vollständig ist, stellen "
                                          "Sie die Datei aus der Datensicherung wieder her oder behalten "
                                          "Sie den Monat dieses Arbeitsplatzes.")
                         : QStringLiteral("Warten Sie, bis der Datenordner wieder vollständig ist, oder "
                                          "stellen Sie die Datei aus der Datensicherung wieder her. Den "
                                          "Monat dieses Arbeitsplatzes können Sie behalten, indem Sie im "
                                          "Terminplan einen Termin dieses Monats speichern."));
    if (days.isEmpty()) return text;
    const QString named = NamedDays(days);
    // With lines lost the recorded days are only an addition, as the advice was already given
    // above; without them they become the main message and bring their own advice.
    if (lost > 0)
        return text + QStringLiteral(
                          "\n\nAußerdem fehlen ihr Termine, die laut Änderungshistorie gespeichert und nicht "
                          "wieder gelöscht wurden: %1.")
                          .arg(named);
    // The records hold each of these items whole: they are the way on, not a backup.
    return QStringLiteral(
               "In der Datei %1 im Datenordner fehlen Termine, die laut Änderungshistorie gespeichert und "
               "nicht wieder gelöscht wurden: %2. Sie wird nicht überschrieben.\n\n%3")
        .arg(name, named,
             canKeep
                 ? QStringLiteral("Warten Sie, bis der Datenordner wieder vollständig ist, oder fügen Sie "
                                  "die Termine so ein, wie die Änderungshistorie sie vermerkt.")
                 : QStringLiteral("Warten Sie, bis der Datenordner wieder vollständig ist. So, wie die "
                                  "Änderungshistorie sie vermerkt, fügen Sie die Termine ein, indem Sie "
                                  "im Terminplan einen Termin dieses Monats speichern."));
}

}  // namespace

// The three code-number reasons get the borderless notice, every other reason the message box. The
// choice is stored in the refusal and takes part in its comparison.
Refusal Refusal::Of(RefusalReason reason, const QString& path, const QString& detail) {
    const bool notice = reason == RefusalReason::CodeNumberTooLarge ||
                        reason == RefusalReason::CodeNumberTooLargeToSave ||
                        reason == RefusalReason::EncipheredElsewhere;
    return {reason, path, detail, notice ? ShownAs::Notice : ShownAs::MessageBox};
}

// The whole text travels in detail and path stays empty; RefusalText hands it back unchanged.
Refusal Refusal::Stated(const QString& text, ShownAs shownAs) {
    return {RefusalReason::Stated, {}, text, shownAs};
}

QString RefusalText(const Refusal& refusal) {
    // There is no default branch: a reason added to the enum without a case here ends at the last
    // return with an empty text, which reads as if nothing had been refused.
    switch (refusal.reason) {
        case RefusalReason::None:
            return {};
        case RefusalReason::ReadFailed:
            return QStringLiteral("Zugriffsfehler\n\nDatei %1 konnte nicht gelesen werden [Err15a]")
                .arg(ShortName(refusal.path));
        case RefusalReason::Damaged:
            return QStringLiteral(
                       "Datei %1 ist beschädigt und kann nicht gelesen werden.\n\n"
                       "Informieren Sie Ihren System-Administrator.\n\n"
                       "Die Datei kann aus einer Datensicherung wiederhergestellt werden.")
                .arg(ShortName(refusal.path));
        case RefusalReason::Incomplete:
            // A box that tells this has no button to keep the month with.
            return IncompleteText(refusal, false);
        case RefusalReason::WriteFailed:
            return QStringLiteral("Zugriffsfehler\n\nDatei %1 konnte nicht gespeichert werden [%2]")
                .arg(ShortName(refusal.path), refusal.detail);
        case RefusalReason::CodeNumberTooLarge:
            return QStringLiteral("Codierungszahl ist zu groß");
        case RefusalReason::CodeNumberTooLargeToSave:
            return QStringLiteral("Codierungszahl ist zu groß.\nKeine Datenspeicherung möglich.");
        case RefusalReason::EncipheredElsewhere:
            return QStringLiteral(
                "Die Termindaten sind verschlüsselt und können\nvon dieser Programmversion "
                "nicht eingelesen werden!");
        case RefusalReason::LockHeld:
            // The detail is appended after arg has run, so percent signs in it stay as they are.
            return QStringLiteral("Datei ist momentan gesperrt ! ( %1 )").arg(refusal.path) + refusal.detail;
        case RefusalReason::LockNotCreated:
            return QStringLiteral("Sperrdatei kann nicht angelegt werden ! ( %1 )").arg(refusal.path);
        case RefusalReason::NotDeleted:
            return refusal.path + QStringLiteral("\n\nkonnte nicht gelöscht werden !");
        case RefusalReason::Stated:
            return refusal.detail;
    }
    return {};
}

void RefusalsMet::Add(Refusal refusal, int count) {
    // Lets callers pass on the result of a step unchecked: a refusal with reason None leaves no
    // entry.
    if (!refusal) return;
    for (MetRefusal& known : met_) {
        // Equal means reason, path, detail and way of showing all agree; the same file with
        // another detail becomes an entry of its own. A match adds up: 2 met before and count 3
        // make 5, and the entry keeps its place.
        if (known.refusal != refusal) continue;
        known.count += count;
        return;
    }
    met_.push_back({std::move(refusal), count});
}

void RefusalsMet::Add(std::vector<Refusal> refusals) {
    // Each one goes through the single Add with count 1, so repeats within the vector are folded
    // too.
    for (Refusal& refusal : refusals) Add(std::move(refusal));
}

void RefusalsMet::Add(std::vector<MetRefusal> met) {
    // Carries the counts over, so merging one collection into another loses no repetition.
    for (MetRefusal& each : met) Add(std::move(each.refusal), each.count);
}

std::vector<MetRefusal> RefusalsMet::Take() {
    // Leaves the list empty in the same step, so a second call returns nothing until something new
    // is added.
    return std::exchange(met_, {});
}

// The entry goes out with its count, which the caller does not learn. With an empty list the
// result has reason None and tests false.
Refusal RefusalsMet::TakeFirst() {
    if (met_.empty()) return {};
    Refusal first = std::move(met_.front().refusal);
    met_.erase(met_.begin());
    return first;
}

QString RefusalTextWhereNoMonthIsKept(const Refusal& refusal) {
    return RefusalText(refusal);
}

QString RefusalTextBeforeKeeping(const Refusal& refusal) {
    // The only path that passes canKeep as true; call it where the user can actually keep the
    // month.
    return refusal.reason == RefusalReason::Incomplete ? IncompleteText(refusal, true) : RefusalText(refusal);
}

namespace {

// The days an Incomplete refusal's detail names after its first line: those
// put back with an item whose present form is untold (untold), or those only
// the records tell of.
QStringList DaysNamed(const Refusal& refusal, bool untold) {
    // Other reasons use detail differently, WriteFailed for an error code for example, so it must
    // not be read as days.
    if (refusal.reason != RefusalReason::Incomplete) return {};
    QStringList days;
    // mid(1) skips the line with the count. Of the lines "3", "A", "~B", untold false yields A and
    // untold true yields B, its mark cut off.
    for (const QString& line : refusal.detail.split(u'\n').mid(1))
        if (line.startsWith(QStringView(kUntoldDay)) == untold) days << line.mid(untold ? 1 : 0);
    return days;
}

}  // namespace

QStringList DaysOnlyRecorded(const Refusal& refusal) {
    return DaysNamed(refusal, false);
}

QStringList DaysPutBackUntold(const Refusal& refusal) {
    return DaysNamed(refusal, true);
}
