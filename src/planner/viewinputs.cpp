#include "planner/viewinputs.h"

#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "printing/mawochplan.h"
#include "staff/steuer.h"
#include "staff/zraum.h"
#include "planner/interim.h"

namespace {
const QString kNoPassword = QStringLiteral("mivo");
}

KindColours KindColoursOf(QChar letter) {
    const int i = kKindLetters.indexOf(letter);
    if (letter.isNull() || i < 0 || i >= 12) return {clLime, clBlack};
    return {ZRaum().KindColour[i], ZRaum().KindTextColour[i]};
}

QString KindNameAt(int index) { return KindName(index); }

TColor FrameColour() { return ZRaum().RahmenFarbe; }

TColor RowColourOf(const QString& key) {
    if (!Steuer().CBoxAbtFarben) return clWhite;
    const StringList& colours = Interim().EmployeeColours;
    const int i = colours.IndexOfName(key);
    return i < 0 ? clWhite : StringToColor(colours.ValueFromIndex(i), clWhite);
}

TColor WorkingDayColourOf(TColor rowColour) { return Steuer().CBoxTBereich ? rowColour : clWhite; }

QString WeekPlanOf(const QString& key) {
    const StringList& plans = MaWochPlan().WeekPlanList;
    const int i = plans.IndexOfName(key);
    const QString plan = i < 0 ? QStringLiteral("1111144") : plans.ValueFromIndex(i);
    return plan.rightJustified(7, u' ');
}

QString RowNameOf(const QString& key) {
    const QString name = Main().LongNames.Value(key);
    return name.isEmpty() ? key : name;
}

bool IsPresent(const QString& key) {
    const StringList& presence = Main().PresenceList;
    return !presence.IsEmpty() && presence.IndexOfName(key) >= 0;
}

QString WorkstationEmployee() { return Steuer().MaNameSText; }

int EmployeeHasNoPassword(const QString& key) {
    const StringList& lines = Interim().PasswordLines;
    const int i = lines.IndexOfName(key);
    if (i < 0) return 0;
    QString text = lines.ValueFromIndex(i).left(10);
    if (text != kNoPassword) {
        for (QChar& c : text) c = QChar(ushort(~c.unicode()));
    }
    return text == kNoPassword ? 1 : 0;
}

int WeekPlanApplies(int d, int h) {
    auto off = [](int i) { return i < WeekPlanFlags.size() && WeekPlanFlags[i] == u'0'; };
    if ((d == 5 && off(0)) || (d == 6 && off(1)) || (h == 1 && off(2))) return 0;
    return 1;
}

QString ShownDescription(const QString& key, const QString& description) {
    if (description.startsWith(u'~') && EmployeeHasNoPassword(key) != 1) return QStringLiteral("ausgeblendet");
    return description;
}

void PollSharedFiles() { RefreshChangedFiles(); }
