#pragma once
// The kinds of appointment as every view shows them: their letters, colours and names.
#include <QChar>
#include <QString>

#include "core/wincolor.h"

struct CoreSession;

// Kind letters in kind order; kinds 1..12 are in use.
inline const QString kKindLetters = QStringLiteral("EISGUKOFTPARLMNXYZVW");

struct KindColours {
    TColor fill;
    TColor text;
};
// Colours of the kind with that letter; any letter outside kinds 1..12 is black on lime.
KindColours KindColoursOf(CoreSession& session, QChar letter);
// Name of the kind at index i (0 = E) as the kind combo boxes offer it.
QString KindNameAt(CoreSession& session, int index);
