/*
 * Keeps a line edit to a number of whole characters by means of a validator that shortens the text
 * instead of rejecting it.
 */
#include "core/forms/characterlimit.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "core/textcut.h"

namespace {

class CharacterLimit : public QValidator {
  public:
    CharacterLimit(int count, QObject* parent) : QValidator(parent), count_(count) {}

    State validate(QString& input, int& position) const override {
        // With a count of 20, a pasted text of 25 characters keeps its first 20. The cursor is
        // then pulled back if it stood beyond the new end.
        if (CharacterCount(input) > count_) {
            input = LeftCharacters(input, count_);
            position = std::min(position, int(input.size()));
        }
        // Acceptable in every case, so the validator never blocks an edit.
        return Acceptable;
    }

  private:
    int count_;
};

}  // namespace

void LimitCharacters(QLineEdit* edit, int count) {
    // Room for count characters of two units each; the validator keeps the count.
    edit->setMaxLength(2 * count);
    edit->setValidator(new CharacterLimit(count, edit));
}
