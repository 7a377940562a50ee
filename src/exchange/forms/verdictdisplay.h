#pragma once
// What both import pages show of a verdict: the coloured verdict line, the
// kind box with its colour swatch.
#include <QColor>

#include "exchange/icalendarimport.h"
#include "exchange/icalendarverdict.h"

struct Session;

class QComboBox;
class QLabel;
class QPushButton;

void SetFontColour(QLabel* label, const QColor& colour);
// Fills the label's background (the kind's colour swatch).
void Fill(QLabel* label, const QColor& colour);
// The names of the kinds in use, opening at most nine lines.
void FillKindBox(Session& session, QComboBox* box);

// The detail fields and series texts both pages hold under the same names.
template <class Page>
void ShowDetailFields(Page& page, const IcsEventDetail& d) {
    page.KategorieEdit->setText(d.category);
    page.BetreffEdit->setText(d.summary);
    page.OrtEdit->setText(d.location);
    page.BeginntEdit->setText(d.startDate);
    page.UzVonEdit->setText(d.startTime);
    page.EndetEdit->setText(d.endDate);
    page.UzBisEdit->setText(d.endTime);
    page.BodyMemo->setPlainText(d.body);
    page.LastModiTimeSText->setText(d.changed);
    page.PattRecurrTypeSText->setText(d.recurType);
    page.PattIntervalSText->setText(d.interval);
    page.PattDayOfWeekSText->setText(d.dayOfWeek);
    page.PattStartSText->setText(d.seriesStart);
    page.PattEndSText->setText(d.seriesEnd);
    page.SerienTSText->setEnabled(d.series);
    page.SerienTypSText->setEnabled(d.series);
    page.EinmalTSText->setEnabled(d.oneTime);
}

// The verdict: its last failed check, its line in its colour, the import button.
void ShowVerdict(QLabel* errLabel, QLabel* verdictLine, QPushButton* importButton, const IcsVerdict& verdict);
// What an import or probe says; the button only where the verdict allows.
void ShowImportOutcome(QLabel* errLabel, QLabel* verdictLine, QPushButton* importButton,
                       const IcsImportResult& result, bool importable);
// The kind box shows the kind, the swatch its colour.
void ShowKind(Session& session, QComboBox* box, QLabel* swatch, int kindIndex);
void ShowKindColour(Session& session, QLabel* swatch, int kindIndex);
