#pragma once
// "  Jahresübersicht <kind>": the vacation or sick days of the main window's
// shown year for all shown employees, with each employee's count of days and,
// for vacation, the account figures.
#include "vacation/absenceyear.h"
#include "vacation/forms/yearoverviewwindow.h"

class TUrlEinzelUeForm;

class TUeJahrForm : public YearOverviewWindow {
    Q_OBJECT
  public:
    explicit TUeJahrForm(Session& session, QWidget* parent = nullptr);

    static constexpr int RowHeight = 28;
    static constexpr int NameColumnWidth = 274;
    static constexpr int DayColumnWidth = 10;
    static constexpr int DayColumnCount = 378;

    // Which entries the window shows; the caller sets it before showing.
    AbsenceYearKind shownKind = AbsenceYearKind::Vacation;
    QPushButton* ExportListeKrankBtn;
    // The text window the sick-day list is shown in.
    TUrlEinzelUeForm* listWindow = nullptr;

    void ExportListeKrankBtnClick();

  protected:
    void BuildOverview() override;
    const YearAppointmentsOverview& Chart() const override;
    int NameWidth() const override { return NameColumnWidth; }
    std::array<OverviewPicture, 4> Pictures(const OverviewLook& look) const override;
    QString PrintJobTitle() const override;
    QString PictureName(const QDateTime& taken) const override;
    QList<QPushButton*> Buttons() const override;
};
