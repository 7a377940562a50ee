#pragma once
// The window that shows one found employee-day; the search opens it, the
// appointments' windows provide it.
class QString;
class StringList;

class FoundDayWindow {
  public:
    virtual ~FoundDayWindow() = default;
    // Shows the day of entryKey modally under caption.
    virtual void ShowFoundDay(const QString& caption, const QString& entryKey,
                              const StringList& monthFileLines) = 0;
};
