#pragma once
// What the program holds of the time-range picker's option between its shows.
struct AuswZeitState {
    bool AnordnungCBox = false;  // "Anordnung Minuten ändern"
};

inline AuswZeitState& AuswZeit() {
    static AuswZeitState state;
    return state;
}
inline void ResetAuswZeitState() {
    AuswZeit() = AuswZeitState{};
}
