#pragma once
// How long a come-and-go booking lasts. A go time earlier than the come time
// is on the next day (a night shift), so no booking is ever negative.

// Minutes from come to go, both HHMM (hours * 100 + minutes).
[[nodiscard]] constexpr int BookingMinutes(int comeHhmm, int goHhmm) {
    const int come = comeHhmm / 100 * 60 + comeHhmm % 100;
    const int go = goHhmm / 100 * 60 + goHhmm % 100;
    return go >= come ? go - come : go + 24 * 60 - come;
}
