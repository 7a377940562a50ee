#pragma once
// "  Jahrestermine aller Mitarbeiter": the appointments of the main window's
// shown year for all shown employees.
#include "vacation/forms/yearoverviewwindow.h"

class TJahrTermForm : public YearOverviewWindow {
    Q_OBJECT
  public:
    TJahrTermForm(Session& session, QWidget* parent = nullptr);

    // Layout values of the window.
    static constexpr int RowHeight = 28;
    static constexpr int NameColumnWidth = 196;
    static constexpr int DayColumnWidth = 12;
    static constexpr int DayColumnCount = 378;

  protected:
    void BuildOverview() override;
    const YearAppointmentsOverview& Chart() const override;
    int NameWidth() const override { return NameColumnWidth; }
    std::array<OverviewPicture, 4> Pictures(const OverviewLook& look) const override;
    QString PrintJobTitle() const override;
    QString PictureName(const QDateTime& taken) const override;
};
