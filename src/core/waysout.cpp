/*
 * Runs the closing steps of a session: transfers are cancelled, window values and a changed style
 * go to the registry, then the user is signed out. Refusals are gathered in that order and
 * returned, and none of them stops the later steps. A flag in the main state keeps all but the
 * cancelling from running twice.
 */
#include "core/waysout.h"

#include "core/coresession.h"
#include "core/mainstate.h"
#include "core/presence.h"
#include "core/workstationstate.h"
#include "platform/registry.h"

namespace {

// The window position, the remembered department or filter and the editor
// options; false at the first value that could not be written.
bool WriteWindowValues(CoreSession& session, int top, int left) {
    Registry reg(Registry::Key::Velorin);
    if (!reg.IsReadable()) return false;
    auto write = [&reg](const char* name, const QString& value) {
        return reg.WriteString(QString::fromLatin1(name), value) == 1;
    };
    // Both remembered values go first, so that an earlier choice cannot stay beside the new one or
    // after the option is switched off.
    if (!reg.DeleteValue(QStringLiteral("tfilter_abtnr")) ||
        !reg.DeleteValue(QStringLiteral("tfilter_filternr")))
        return false;
    if (session.workstation.restoreDepartmentOrFilter) {
        const ChosenSelection f = session.waysOut.chosenSelection->Chosen();
        // A department wins over a filter: department 3 with filter 2 stores only the 3,
        // department -1 with filter 2 stores the filter, and two negative numbers store nothing.
        if (f.department < 0 && f.filter >= 0 && !write("tfilter_filternr", QString::number(f.filter)))
            return false;
        if (f.department >= 0 && !write("tfilter_abtnr", QString::number(f.department))) return false;
    }
    const auto onOff = [](bool on) { return on ? QStringLiteral("an") : QStringLiteral("aus"); };
    // The chain stops at the first failure; values written before it stay in the registry.
    return write("main_top", QString::number(top)) && write("main_left", QString::number(left)) &&
           write("anord_min",
                 session.workstation.minuteClockFace ? QStringLiteral("1") : QStringLiteral("2")) &&
           write("uzeittaste", onOff(session.workstation.timeButtonsEnabled == 1)) &&
           write("uzeitvorbel", onOff(session.workstation.presetTimeFromWorkingHours));
}

Refusal WriteStyle(const QString& activeStyle) {
    // Any other style leaves the stored one as it is and counts as no refusal.
    if (activeStyle != QLatin1String("Windows") && activeStyle != QLatin1String("KUMRA_grau")) return {};
    Registry reg(Registry::Key::Style);
    if (!reg.IsReadable() || reg.WriteString(QStringLiteral("velpro_style"), activeStyle) != 1)
        return Refusal::Stated(QStringLiteral("In Registrierung kann nicht geschrieben werden!"));
    return {};
}

}  // namespace

std::vector<Refusal> SaveSettingsOnClose(CoreSession& session, int top, int left,
                                         const QString& activeStyle) {
    session.waysOut.transfers->CancelTransfers();
    MainState& m = session.main;
    if (m.settingsSavedOnClose) return {};
    // Set before the writing, so a second call does not retry values that failed.
    m.settingsSavedOnClose = true;
    std::vector<Refusal> refusals;
    if (!WriteWindowValues(session, top, left))
        refusals.push_back(
            Refusal::Stated(QStringLiteral("Registrierung kann nicht gelesen werden [24249]")));
    if (m.styleChanged)
        if (Refusal r = WriteStyle(activeStyle)) refusals.push_back(std::move(r));
    for (Refusal& r : SignOut(session)) refusals.push_back(std::move(r));
    return refusals;
}
