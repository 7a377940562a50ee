/*
 * Lists a store's calendars as sorted lines of path and position, and leads a chosen path back to
 * its folder. OpenChosenCalendar reads the digits CalendarTableOf wrote, two per level, so a
 * change of format concerns both. The positions fit only the tree they were taken from. Folder
 * pointers remain the store's property.
 */
#include "exchange/calendarchoice.h"

StringList CalendarTableOf(CalendarStore& store) {
    StringList table;
    for (int a = 1; a <= store.FolderCount(); ++a) {
        CalendarFolder* account = store.Item(a);
        for (int b = 1; account && b <= account->FolderCount(); ++b) {
            CalendarFolder* calendar = account->Item(b);
            if (calendar->IsCalendar())
                table.Add(
                    QString::asprintf("%s=%2.2i%2.2i--", calendar->FolderPath().toUtf8().constData(), a, b));
            // Runs even if the level 2 folder is no calendar itself. Positions 1, 2 and 3 give
            // "010203", without a third level "0102--".
            for (int c = 1; c <= calendar->FolderCount(); ++c)
                if (calendar->Item(c)->IsCalendar())
                    table.Add(QString::asprintf(
                        "%s=%2.2i%2.2i%2.2i", calendar->Item(c)->FolderPath().toUtf8().constData(), a, b, c));
        }
    }
    // Sorting is harmless to the positions, as each line carries its own.
    table.Lines().sort();
    return table;
}

BoundCalendar OpenChosenCalendar(CalendarStore& store, const StringList& table, const QString& path) {
    BoundCalendar out;
    const int row = table.IndexOfName(path);
    if (row < 0) {
        out.binding = CalendarBinding::NotInList;
        return out;
    }
    const QString positions = table.ValueFromIndex(row).left(20);
    // "0102--" stops at level 2, "010203" goes on to the third.
    const bool third = positions.mid(4, 1) != QLatin1String("-") && positions.mid(5, 1) != QLatin1String("-");
    CalendarFolder* folder = store.Item(positions.mid(0, 2).toInt());
    if (folder) folder = folder->Item(positions.mid(2, 2).toInt());
    if (folder && third) folder = folder->Item(positions.mid(4, 2).toInt());
    if (!folder) return out;
    // The position only leads to the identities; the folder returned is the one the server has
    // just confirmed.
    out.folder = store.GetFolderFromID(folder->EntryID(), folder->StoreID());
    out.binding = out.folder ? CalendarBinding::Bound : CalendarBinding::Failed;
    return out;
}

QString CalendarSelectionProblem(bool rowSelected, const StringList& table, const QString& path) {
    if (!rowSelected) return QStringLiteral("Es ist kein Kalender ausgewählt !");
    if (table.IndexOfName(path) < 0) return QStringLiteral("Es ist keine Kalender-ID vorhanden !");
    return {};
}
