/*
 * Looks up a kind's colours and name in the session's folder settings, using a letter's place in
 * kKindLetters as index.
 */
#include "core/kindcolours.h"

#include "core/coresession.h"

KindColours KindColoursOf(CoreSession& session, QChar letter) {
    const int i = kKindLetters.indexOf(letter);
    // R at index 11 is the last letter with colours of its own.
    if (letter.isNull() || i < 0 || i >= 12) return {clLime, clBlack};
    return {session.folderSettings.KindColour[i], session.folderSettings.KindTextColour[i]};
}

QString KindNameAt(CoreSession& session, int index) {
    return KindName(session.folderSettings, index);
}
