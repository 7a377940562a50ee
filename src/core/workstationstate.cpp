#include "core/workstationstate.h"

#include "core/colours.h"

SteuerState::SteuerState() : weekSeparatorColour(Colour::Gray) {}

SteuerState& Steuer() {
    static SteuerState state;
    return state;
}

void ResetSteuerState() {
    Steuer() = SteuerState{};
}

const QStringList& WarnzeitItems() {
    static const QStringList items{"0", "15", "30", "45", "60", "75", "90", "105", "120", "150", "180"};
    return items;
}

QString WarnzeitText() {
    const int i = Steuer().reminderLeadTimeItem;
    return i >= 0 && i < WarnzeitItems().size() ? WarnzeitItems()[i] : QString();
}

