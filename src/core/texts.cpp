/*
 * Small helpers for number, time and weekday texts, and the wrapping of a text into lines that fit
 * a pixel width.
 */
#include "core/texts.h"

#include <QFont>
#include <QTextLayout>

#include "platform/registry.h"

QString TwoDigits(int value) {
    return QString::asprintf("%2.2i", value);
}

int DigitsValue(QStringView text) {
    int v = 0;
    // Skips whatever is not a digit: "08:45" gives 845, a text without digits 0.
    for (QChar c : text)
        if (c.isDigit()) v = v * 10 + c.digitValue();
    return v;
}

QString WeekdayAbbreviation(const QDate& date) {
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const int d = date.dayOfWeek();
    // An invalid date has weekday 0 and gets the question marks.
    return d >= 1 && d <= 7 ? QString::fromLatin1(kDays[d - 1]) : QStringLiteral("??");
}

int TimeFieldValue(const QString& text) {
    return CAtoi(text.left(2));
}

QString TwoDigitField(const QString& text) {
    return TwoDigits(TimeFieldValue(text));
}

QStringList WrappedParagraphs(const QString& text, const QString& separator, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(separator)) {
        // Keeps an empty paragraph as one empty line.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the line's length is read, since it decides how much
            // text the line takes.
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}
