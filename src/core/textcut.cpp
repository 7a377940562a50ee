#include "core/textcut.h"

qsizetype UnitsOfLeadingCharacters(QStringView text, int count) {
    qsizetype units = 0;
    for (int n = 0; n < count && units < text.size(); ++n) {
        const bool pair =
            text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

QString LeftCharacters(const QString& text, int count) {
    return text.left(UnitsOfLeadingCharacters(text, count));
}
