/*
 * Shows one year of vacation or sick days for the listed employees, with shownKind deciding which.
 * BuildOverview collects the entries into the session and builds the chart there; the pictures,
 * the print title and the file name are then all derived from that stored overview, so it has to
 * run before them. For sick days an extra button opens the same data as a text list in a separate
 * window.
 */
#include "vacation/forms/absenceoverviewform.h"

#include <QPushButton>

#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/textcut.h"
#include "session/session.h"
#include "vacation/absenceoverview.h"
#include "vacation/forms/daylistform.h"
#include "vacation/yearappointmentsimages.h"

TUeJahrForm::TUeJahrForm(Session& session, QWidget* parent)
    : YearOverviewWindow(session, QStringLiteral("UeJahrForm"), QStringLiteral("  Urlaubs - Jahresübersicht"),
                         parent) {
    ExportListeKrankBtn = new QPushButton(QStringLiteral("&Liste exportieren"), this);
    ExportListeKrankBtn->setObjectName(QStringLiteral("ExportListeKrankBtn"));
    ExportListeKrankBtn->setAutoDefault(false);
    ExportListeKrankBtn->resize(ExportListeKrankBtn->sizeHint().width() + 16, 25);
    // Hidden until BuildOverview knows the kind; it shows the button for sick days only.
    ExportListeKrankBtn->hide();
    connect(ExportListeKrankBtn, &QPushButton::clicked, this, [this] { ExportListeKrankBtnClick(); });
}

QList<QPushButton*> TUeJahrForm::Buttons() const {
    return {CloseBtn, DruckenBtn, JpgDateiBtn, ExportListeKrankBtn};
}

void TUeJahrForm::BuildOverview() {
    AbsenceYearState& collected = session_.vacation.absenceYear;
    // The kind is stored in the session before the collecting call, which is handed nothing but
    // the session.
    collected.kind = shownKind;
    for (const Refusal& unread : CollectAbsenceEntries(session_)) ShowRefusal(unread);
    AbsenceOverview& o = session_.vacation.absenceOverview;
    const AbsenceOverviewInput input = ShownAbsenceOverviewInput(session_, shownKind);
    // A refused account read is reported, but the overview is still built from the input.
    ShowRefusal(input.accountsRefusal);
    o = BuildAbsenceOverview(input, collected.overviewLines.Lines());
    // The positions belong to the chart just built, so those of an earlier build are dropped
    // first.
    collected.RowPositions.Clear();
    for (int i = 0; i < o.chart.employees.size(); ++i)
        collected.RowPositions.Add(CutEmployeeKey(o.chart.employees[i]) + u'=' + QString::number(i + 1));
    setWindowTitle(QStringLiteral("  ") + o.chart.chartTitle);
    ExportListeKrankBtn->setVisible(shownKind == AbsenceYearKind::Sick);
}

const YearAppointmentsOverview& TUeJahrForm::Chart() const {
    return session_.vacation.absenceOverview.chart;
}

std::array<OverviewPicture, 4> TUeJahrForm::Pictures(const OverviewLook& screenLook) const {
    const AbsenceOverview& o = session_.vacation.absenceOverview;
    // Works on a copy, so the caller's look keeps its own column width and label position.
    OverviewLook look = screenLook;
    look.dayColumnWidth = DayColumnWidth;
    look.decemberLabelX = 16;
    QVector<AbsenceNameRow> rows;
    for (int r = 0; r < o.RowCount(); ++r)
        rows.append(
            {o.chart.names.value(r), o.rowFigures[r].haben, o.rowFigures[r].ist, o.rowFigures[r].rest});
    // The name column and its corner heading get the same flag, so both show the same set of
    // figures.
    const bool sickOnly = o.figures == AbsenceFigureMode::SickOnly;
    // The order is fixed by the array: chart, strip, names, corner.
    return {ChartPicture(o.chart, look), StripPicture(o.chart, look),
            AbsenceNamePicture(rows, sickOnly, look),
            AbsenceCornerPicture(o.chart.tables.year, sickOnly, look)};
}

QString TUeJahrForm::PrintJobTitle() const {
    // Each kind its own name, so saving both printouts as files keeps both.
    return QString::asprintf(shownKind == AbsenceYearKind::Sick ? "velorin_krank_%i" : "velorin_urlaub_%i",
                             Chart().tables.year);
}

QString TUeJahrForm::PictureName(const QDateTime& taken) const {
    // The year comes from the chart on display, so the file name matches the picture.
    return AbsencePictureName(shownKind, Chart().tables.year, taken);
}

void TUeJahrForm::ExportListeKrankBtnClick() {
    const VacationSession& vacation = session_.vacation;
    const AbsenceOverview& o = vacation.absenceOverview;
    // Without a shown employee there is no line to write a sum into.
    if (vacation.absenceYear.overviewLines.Count() == 0 || o.RowCount() == 0) {
        ShowMessageDialog(QStringLiteral("Keine Krankheitstage vorhanden"));
        return;
    }
    // The pointer starts as null and is not set in this class. Until someone provides the window,
    // a click with days to show does nothing.
    if (!listWindow) return;
    listWindow->ShowList(QStringLiteral("  Einzelübersicht Krankheitstage"),
                         SickDayListLines(o, vacation.absenceYear.overviewLines.Lines()),
                         AbsenceYearKind::Sick);
}
