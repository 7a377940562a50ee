#include "core/texts.h"

#include "platform/registry.h"

QString TwoDigits(int value) {
    return QString::asprintf("%2.2i", value);
}

int DigitsValue(QStringView text) {
    int v = 0;
    for (QChar c : text)
        if (c.isDigit()) v = v * 10 + c.digitValue();
    return v;
}

QString WeekdayAbbreviation(const QDate& date) {
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const int d = date.dayOfWeek();
    return d >= 1 && d <= 7 ? QString::fromLatin1(kDays[d - 1]) : QStringLiteral("??");
}

int TimeFieldValue(const QString& text) {
    return CAtoi(text.left(2));
}

QString TwoDigitField(const QString& text) {
    return TwoDigits(TimeFieldValue(text));
}
