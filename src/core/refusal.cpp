#include "core/refusal.h"

#include <QFileInfo>
#include <utility>

namespace {

QString ShortName(const QString& path) {
    return QFileInfo(path).fileName().left(30);
}

}  // namespace

Refusal Refusal::Of(RefusalReason reason, const QString& path, const QString& detail) {
    const bool notice = reason == RefusalReason::CodeNumberTooLarge ||
                        reason == RefusalReason::CodeNumberTooLargeToSave ||
                        reason == RefusalReason::EncipheredElsewhere;
    return {reason, path, detail, notice ? ShownAs::Notice : ShownAs::MessageBox};
}

Refusal Refusal::Stated(const QString& text, ShownAs shownAs) {
    return {RefusalReason::Stated, {}, text, shownAs};
}

QString RefusalText(const Refusal& refusal) {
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
            if (const int lost = refusal.detail.toInt(); lost > 0)
                return QStringLiteral(
                           "Die Datei %1 im Datenordner ist um %2 kürzer, als dieser Arbeitsplatz sie "
                           "zuletzt vollständig gelesen hat, und das Löschen dieser Zeilen ist nirgends "
                           "vermerkt. Sie wird nicht überschrieben.\n\n"
                           "Warten Sie, bis der Datenordner wieder vollständig ist, stellen Sie die Datei "
                           "aus "
                           "der Datensicherung wieder her oder behalten Sie den Monat dieses Arbeitsplatzes.")
                    .arg(ShortName(refusal.path),
                         lost == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(lost));
            return QStringLiteral(
                       "Datei %1 ist unvollständig oder leer und wird nicht überschrieben.\n\n"
                       "Bitte versuchen Sie es gleich noch einmal.")
                .arg(ShortName(refusal.path));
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
    if (!refusal) return;
    for (MetRefusal& known : met_) {
        if (known.refusal != refusal) continue;
        known.count += count;
        return;
    }
    met_.push_back({std::move(refusal), count});
}

void RefusalsMet::Add(std::vector<Refusal> refusals) {
    for (Refusal& refusal : refusals) Add(std::move(refusal));
}

void RefusalsMet::Add(std::vector<MetRefusal> met) {
    for (MetRefusal& each : met) Add(std::move(each.refusal), each.count);
}

std::vector<MetRefusal> RefusalsMet::Take() {
    return std::exchange(met_, {});
}

Refusal RefusalsMet::TakeFirst() {
    if (met_.empty()) return {};
    Refusal first = std::move(met_.front().refusal);
    met_.erase(met_.begin());
    return first;
}
