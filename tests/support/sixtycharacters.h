#pragma once
// Descriptions of exactly 60 characters (code points) that take up to 120
// UTF-16 units: a field limit of 60 characters must take each of them whole.
#include <QString>
#include <vector>

struct SixtyCharacters {
    const char* name;
    QString text;
};

inline std::vector<SixtyCharacters> SixtyCharacterDescriptions() {
    const QString emoji = QStringLiteral("\U0001F600");
    const QString thumbWithSkinTone = QStringLiteral("\U0001F44D\U0001F3FD");
    QString emojis, toned, mix;
    for (int i = 0; i < 60; ++i) emojis += emoji;
    for (int i = 0; i < 30; ++i) toned += thumbWithSkinTone;
    for (int i = 0; i < 15; ++i) mix += QStringLiteral("Ä€\U0001F600ß");
    return {
        {"60 emoji", emojis},
        {"59 letters and an emoji", QString(59, u'a') + emoji},
        {"a combining mark", QString(58, u'a') + QStringLiteral("e\u0301")},
        {"30 emoji with skin tones", toned},
        {"a mix of two, three and four octets", mix},
        {"60 letters", QString(60, u'a')},
    };
}
