#pragma once
// What the program holds of the appointment editor's options between its shows.
struct TermNeuState {
    bool ZeitVorbelCBox = false;  // "Uhrzeit mit Arbeitszeit vorbelegen"
};

inline TermNeuState& TermNeu() {
    static TermNeuState state;
    return state;
}
inline void ResetTermNeuState() {
    TermNeu() = TermNeuState{};
}
