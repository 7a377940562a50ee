/*
 * Keeps the folder's shared settings as "name=value" lines and turns them into typed values and
 * appointment kinds. A change goes through SaveSettings, which locks, re-reads, alters and writes
 * the list in the session. SettingsReader reads single values out of such a list, with a default
 * for a missing key, and LoadAppointmentKinds uses it to fill names and colours. Saving or
 * reloading the lines does not refresh those; LoadAppointmentKinds has to run again for that.
 */
#include "core/foldersettings.h"

#include <QRegularExpression>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/coresession.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "core/listedit.h"
#include "core/lockfiles.h"
#include "platform/registry.h"

namespace {

// The position of a letter is its kind number less one, so the order must stay and kKindSlots may
// not exceed these 20 letters.
const QString kKindLetters = QStringLiteral("EISGUKOFTPARLMNXYZVW");
// The same order without G, U and K (kinds 4 to 6); KindNumberOfRecurringItem relies on just this
// gap.
const QString kRecurringLetters = QStringLiteral("EISOFTPARLMNXYZVW");
const QString kUnusedKindName = QStringLiteral("...");
constexpr int kUnusedKindColour = 14211288;  // (216, 216, 216)

const char* const kKindNames[6] = {"Externer Termin", "Interner Termin", "Sonstiges",
                                   "Gleitfrei",       "Urlaub",          "Krank"};
constexpr int kKindColours[6] = {Colour::Black, Colour::Gray, Colour::Green,
                                 4227327,       Colour::Red,  Colour::Purple};
const char* const kStandardNames[6] = {"Fortbildung", "Urlaub geplant", "Homeoffice",
                                       "Werkstatt",   "Archiv",         "Labor"};
constexpr int kStandardColours[6] = {16744448, 12615935, 12615808, 8404992, 4873762, 47031};

QString Key(const char* stem, int n) {
    return QString::fromLatin1(stem) + QString::number(n);
}

}  // namespace

// Slots above kKindsInUse keep these colours, as LoadAppointmentKinds does not touch them.
FolderSettings::FolderSettings() {
    for (int n = 1; n <= kKindSlots; ++n) {
        const KindDefaults d =
            n <= kKindsInUse ? MissingKind(n) : KindDefaults{kUnusedKindName, Colour::Silver, Colour::Black};
        KindColour[n - 1] = d.colour;
        KindTextColour[n - 1] = d.textColour;
    }
}

// ---- The settings file -----------------------------------------------------------

void SetSettingLine(StringList& list, const QString& name, const QString& value) {
    const int i = list.IndexOfName(name);
    // An empty value deletes a line that exists, but for an absent name it adds "name=".
    if (i < 0)
        list.Add(name + u'=' + value);
    else if (value.isEmpty())
        list.Delete(i);
    else
        list[i] = name + u'=' + value;
}

Refusal ReloadSettings(CoreSession& session) {
    StringList fresh;
    // A failed read keeps the list: it is never written back emptied.
    const Outcome<ListLoad> read = RereadList(session, session.catalogue.ConfigFilePath, fresh);
    if (read.Refused()) return read.refusal;
    session.folderSettings.settingsLines = fresh;
    return {};
}

// Expects the lock held and the lines freshly read, as SaveSettings does it. The session's list is
// changed before the write, and a failed write does not take the changes back.
MarkedSave StoreSettings(CoreSession& session, const QList<SettingChange>& changes,
                         bool rewriteChangeMarker) {
    StringList& list = session.folderSettings.settingsLines;
    for (const SettingChange& c : changes)
        if (!(c.keepMissing && c.value.isEmpty() && list.IndexOfName(c.name) < 0))
            SetSettingLine(list, c.name, c.value);
    const QString& path = session.catalogue.ConfigFilePath;
    if (rewriteChangeMarker) return SaveListMarkingChange(session, path, list);
    Refusal refusal = SaveList(session, path, list);
    // Braces evaluate from left to right, so the success flag is taken before the refusal is moved
    // away.
    return {!refusal, std::move(refusal)};
}

MarkedSave SaveSettings(CoreSession& session, const QList<SettingChange>& changes, bool rewriteChangeMarker) {
    HeldLock lock(session, session.catalogue.ConfigLockName);
    if (!lock.Held()) return {false, lock.Refused()};
    // Read again under the lock, so that lines another workstation saved meanwhile are not
    // overwritten with older ones.
    if (Refusal r = ReloadSettings(session)) return {false, std::move(r)};
    MarkedSave saved = StoreSettings(session, changes, rewriteChangeMarker);
    Refusal released = lock.Release();
    // A refusal of the save itself goes before one of the release, which is told only when the
    // save had none.
    if (!saved.refusal) saved.refusal = std::move(released);
    return saved;
}

QString SettingsReader::Text(const QString& key, const QString& missing) const {
    const int i = list_.IndexOfName(key);
    return i < 0 ? missing : list_.ValueFromIndex(i);
}

bool SettingsReader::Switch(const QString& key, bool missing) const {
    // Only the exact text "an" counts as on; any other value of a present key is off, whatever the
    // default.
    return Has(key) ? Text(key) == QLatin1String("an") : missing;
}

int SettingsReader::Integer(const QString& key, int missing) const {
    return Has(key) ? CAtoi(Text(key)) : missing;
}

// Takes the number at the very start: "12.5 kg" gives "12.5", "-.5" stays whole, "1e3" gives "1"
// as exponents are not taken, and " 5" or "abc" give an empty text.
QString LeadingDecimalText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    return number.match(text).captured(0);
}

double LeadingDecimal(const QString& text) {
    const QString number = LeadingDecimalText(text);
    return number.isEmpty() ? 0.0 : number.toDouble();
}

double SettingsReader::Decimal(const QString& key, double missing) const {
    if (!Has(key)) return missing;
    // Like C's atof, white space before the number is skipped.
    static const QRegularExpression space(QStringLiteral("^\\s+"));
    return LeadingDecimal(Text(key).remove(space));
}

int SettingsReader::Colour(const QString& key, int missing) const {
    return Has(key) ? StringToColor(Text(key), missing) : missing;
}

// ---- Appointment kinds -----------------------------------------------------------

QChar KindLetter(int kindNumber) {
    return kindNumber >= 1 && kindNumber <= kKindSlots ? kKindLetters[kindNumber - 1] : QChar();
}

int KindNumberOfLetter(QChar letter) {
    // A letter not found has index -1 and so gives 0, which is no kind; "O" at index 6 gives 7.
    return letter.isNull() ? 0 : int(kKindLetters.indexOf(letter)) + 1;
}

QString KindName(const FolderSettings& settings, int index) {
    const StringList& names = settings.KindNames;
    return index >= 0 && index < names.Count() ? names[index] : QString();
}

QString KindNameOfLetterInUse(const FolderSettings& settings, QChar letter) {
    const int n = KindNumberOfLetter(letter);
    return n >= 1 && n <= kKindsInUse ? KindName(settings, n - 1) : QStringLiteral("???");
}

QString KindNameInList(const StringList& kindNames, const QString& letter) {
    // The length is checked because indexOf would also find an empty text (at 0) or a run such as
    // "EI".
    const int pos = letter.size() == 1 ? int(kKindLetters.indexOf(letter)) : -1;
    return pos >= 0 && pos < kindNames.Count() ? kindNames[pos] : QStringLiteral("???");
}

int RecurringItemOfLetter(QChar letter) {
    return letter.isNull() ? -1 : int(kRecurringLetters.indexOf(letter));
}

int KindNumberOfRecurringItem(int item) {
    // Items 0 to 2 are kinds 1 to 3; item 3 ("O") is kind 7, past the three left out. The -1 of an
    // unknown letter becomes 0, no kind.
    return item < 3 ? item + 1 : item + 4;
}

// What a kind has when the settings lack its lines: from 7 on it shows as unused, whereas
// StandardKind has names and colours of its own for 7 to 12.
KindDefaults MissingKind(int kindNumber) {
    if (kindNumber >= 1 && kindNumber <= 6)
        return {QString::fromUtf8(kKindNames[kindNumber - 1]), kKindColours[kindNumber - 1], Colour::White};
    return {kUnusedKindName, kUnusedKindColour, Colour::Gray};
}

KindDefaults StandardKind(int kindNumber) {
    if (kindNumber >= 1 && kindNumber <= 6) return MissingKind(kindNumber);
    if (kindNumber >= 7 && kindNumber <= 12)
        return {QString::fromUtf8(kStandardNames[kindNumber - 7]), kStandardColours[kindNumber - 7],
                Colour::White};
    return {kUnusedKindName, Colour::Silver, Colour::White};
}

void LoadAppointmentKinds(FolderSettings& z, const StringList& settings) {
    const SettingsReader r(settings);
    z.KindNames.Clear();
    z.RecurringKindNames.Clear();
    for (int n = 1; n <= kKindsInUse; ++n) {
        const KindDefaults d = MissingKind(n);
        const QString name = r.Text(Key("terminart", n), d.name);
        z.KindNames.Add(name);
        // Kinds 4 to 6 are left out as in kRecurringLetters, so an index in this list is the item
        // number KindNumberOfRecurringItem takes.
        if (n <= 3 || n >= 7) z.RecurringKindNames.Add(name);
        z.KindColour[n - 1] = r.Colour(Key("farbe", n), d.colour);
        z.KindTextColour[n - 1] = r.Colour(Key("vfarbe", n), d.textColour);
    }
    z.frameColour = r.Colour(QStringLiteral("rahmenfarbe"), kFrameColourMissing);
}
