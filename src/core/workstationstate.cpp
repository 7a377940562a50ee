/*
 * Supplies the default separator colour and the reminder lead times, where an item index such as 2
 * becomes the text "30" for the hint.
 */
#include "core/workstationstate.h"

#include "core/colours.h"
#include "core/coresession.h"

WorkstationSettings::WorkstationSettings() : weekSeparatorColour(Colour::Gray) {}

const QStringList& WarnzeitItems() {
    static const QStringList items{"0", "15", "30", "45", "60", "75", "90", "105", "120", "150", "180"};
    return items;
}

QString WarnzeitText(const WorkstationSettings& settings) {
    const int i = settings.reminderLeadTimeItem;
    return i >= 0 && i < WarnzeitItems().size() ? WarnzeitItems()[i] : QString();
}
