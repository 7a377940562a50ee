#pragma once
// Why an operation did not do what was asked. Logic returns it; the window
// that started the operation shows it, a batch run writes it into its log.
// The reasons the file store and the lock files give have their text here,
// so that every caller tells them alike; an operation above them words its
// own reason (Stated) where it knows what the user was doing.
#include <QString>
#include <vector>

enum class RefusalReason : unsigned char {
    None,
    ReadFailed,                // path could not be read
    Damaged,                   // path is no text this program can take
    Incomplete,                // path was found cut or empty under its lock; detail: the
                               // lines a month lost at its end without a record, if any
    WriteFailed,               // path could not be written; detail: the error code
    CodeNumberTooLarge,        // an enciphered file cannot be read with this code number
    CodeNumberTooLargeToSave,  // nothing can be enciphered with this code number
    EncipheredElsewhere,       // enciphered with a code number this program does not know
    LockHeld,                  // path: the lock's name
    LockNotCreated,            // path: the lock's name
    NotDeleted,                // path: the file that stays
    Stated,                    // detail: the whole text
};

// What ends the first line of the detail of an Incomplete month file of no
// bytes at all ("<lines lost> leer").
inline constexpr char16_t kEmptiedMonth[] = u" leer";
// What begins a line of that detail naming a day that keeping the month puts
// back although the records cannot tell the present form of one of its items.
inline constexpr char16_t kUntoldDay[] = u"~";

// How the refusal is shown: the message box with "OK", or the borderless notice.
enum class ShownAs : unsigned char { MessageBox, Notice };

struct [[nodiscard]] Refusal {
    RefusalReason reason = RefusalReason::None;
    QString path;
    QString detail;
    ShownAs shownAs = ShownAs::MessageBox;

    // A reason of the file store or the lock files, shown as it always was.
    static Refusal Of(RefusalReason reason, const QString& path = {}, const QString& detail = {});
    static Refusal Stated(const QString& text, ShownAs shownAs = ShownAs::MessageBox);

    bool Refused() const { return reason != RefusalReason::None; }
    // True when refused, so that `if (Refusal r = Step()) return r;` hands it on.
    explicit operator bool() const { return Refused(); }
    bool operator==(const Refusal&) const = default;
};

// The German text the user reads; empty when nothing was refused.
QString RefusalText(const Refusal& refusal);
// The same for a window that cannot keep this workstation's month where the
// month file was found lacking lines: it says where that can be done.
QString RefusalTextWhereNoMonthIsKept(const Refusal& refusal);

// A value, or the refusal that stands in its place.
template <class T>
struct [[nodiscard]] Outcome {
    T value{};
    Refusal refusal;

    Outcome() = default;
    Outcome(T v) : value(std::move(v)) {}          // NOLINT(google-explicit-constructor)
    Outcome(Refusal r) : refusal(std::move(r)) {}  // NOLINT(google-explicit-constructor)
    bool Refused() const { return refusal.Refused(); }
};

// Refusals met where no caller takes a result: a change file the poll or a
// merge could not read, a step of the poll, a read on the way to painting, a
// lock that could not be given back. The main window shows them once no modal
// dialog shows; a batch run (the online intake, the update run, the site's
// generation, an upload) writes what its steps met into its log instead.
// Nothing is shown from where they are met. The same refusal met again is
// counted, not kept twice, so a long poll or run cannot grow the list.
struct MetRefusal {
    Refusal refusal;
    int count = 1;
};

class RefusalsMet {
  public:
    void Add(Refusal refusal, int count = 1);
    void Add(std::vector<Refusal> refusals);
    void Add(std::vector<MetRefusal> met);
    // Each refusal once, in the order first met, with how often; none are kept.
    [[nodiscard]] std::vector<MetRefusal> Take();
    // The refusal met first, taken out; nothing when none waits.
    [[nodiscard]] Refusal TakeFirst();
    bool Empty() const { return met_.empty(); }

  private:
    std::vector<MetRefusal> met_;
};
