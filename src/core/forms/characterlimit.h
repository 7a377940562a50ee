#pragma once
// A line edit's own length limit counts UTF-16 units: it would take a
// character outside the Basic Multilingual Plane for two and cut a shown text
// inside one. The limit here counts whole characters, as the stored fields do.
class QLineEdit;

// edit holds at most count characters; a longer text, typed, pasted or set,
// keeps its first count.
void LimitCharacters(QLineEdit* edit, int count);
