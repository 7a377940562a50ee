/*
 * Defines one global string, which is empty at program start.
 */
#include <QString>

QString MonthFileSeenTime;
