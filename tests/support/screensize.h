#pragma once
// Tests of windows on a screen of another size than the test program's own:
// the test runs again in a child of the test program with such a screen.
#include <QSize>
#include <QStringList>

// True where the primary screen has size: the test goes on. Elsewhere runs
// the current test in a child of this test program whose one (offscreen)
// screen has that size, makes the child's failures this test's and gives false.
bool OnScreenOfSize(QSize size);

// Runs the current test again in a child of this test program, its
// environment changed by the settings ("NAME=value"); the child's failures
// are this test's.
void RunCurrentTestInChild(const QStringList& settings);
// Whether this test program is such a child.
bool InTestChild();
