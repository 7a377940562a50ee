#pragma once
// "Auswertung - Monate und Jahr": the appointments of a selection of
// employees per month of the shown year.
#include "statistics/forms/statisticsform.h"

class TMonatFO2Form : public TStatisticsForm {
    Q_OBJECT
  public:
    explicit TMonatFO2Form(Session& session, QWidget* parent = nullptr);

    void FormShow();
    void AnzeigeBtnClick() override;
    void SaveBtnClick() override;

  protected:
    void showEvent(QShowEvent* event) override;
};
