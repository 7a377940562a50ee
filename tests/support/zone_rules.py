# Writes a calendar whose VTIMEZONEs describe zones of the system's zone
# database the way calendar programs write them (yearly rules on a fixed date,
# n-th and last weekdays, "weekday on or after day d" as BYMONTHDAY or
# BYYEARDAY windows, UNTIL or COUNT), each under a TZID the database does not
# know, and events at wall times from 1980 to 2030 around every change.
#
# usage: zone_rules.py <calendar file> <zone> ...
# stdout: "<summary>|<UTC start YYYYMMDDTHHMM>" per event, as the database
# reads the wall time (a skipped time with the offset before the change, a
# repeated one as its first instant); the last line counts the rule forms.
import datetime as dt
import sys
from zoneinfo import ZoneInfo

from dateutil import rrule

UTC = dt.timezone.utc
CODES = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]
FIRST, LAST = 1970, 2038


def offset_minutes(zone, utc):
    return int(utc.astimezone(zone).utcoffset().total_seconds() // 60)


def transitions(zone):
    """(utc, minutes before, minutes after, daylight after) from FIRST to LAST."""
    out = []
    t = dt.datetime(FIRST, 1, 1, tzinfo=UTC)
    end = dt.datetime(LAST, 1, 1, tzinfo=UTC)
    step = dt.timedelta(hours=3)
    before = offset_minutes(zone, t)
    while t < end:
        n = t + step
        after = offset_minutes(zone, n)
        if after != before:
            lo, hi = t, n
            while hi - lo > dt.timedelta(minutes=1):
                mid = lo + (hi - lo) / 2
                mid = mid.replace(second=0, microsecond=0)
                if mid <= lo:
                    break
                if offset_minutes(zone, mid) == before:
                    lo = mid
                else:
                    hi = mid
            daylight = bool(hi.astimezone(zone).dst())
            out.append((hi, before, after, daylight))
            before = after
        t = n
    return out


def offset_text(m):
    sign = "-" if m < 0 else "+"
    return "%s%02d%02d" % (sign, abs(m) // 60, abs(m) % 60)


def stamp(d):
    return d.strftime("%Y%m%dT%H%M%S")


def candidates(walls):
    """RRULE texts (without UNTIL/COUNT) by form, for the dates of one run."""
    first = walls[0]
    w = CODES[first.weekday()]
    m = first.month
    days = [d.day for d in walls]
    ydays = [d.timetuple().tm_yday for d in walls]
    forms = {}
    if len({d.weekday() for d in walls}) == 1:
        n = (first.day - 1) // 7 + 1
        if n <= 4:
            forms["nth"] = "FREQ=YEARLY;BYMONTH=%d;BYDAY=%d%s" % (m, n, w)
        forms["last"] = "FREQ=YEARLY;BYMONTH=%d;BYDAY=-1%s" % (m, w)
        s = max(days) - 6
        if s >= 1 and s <= min(days) and s + 6 <= 28:
            forms["window"] = "FREQ=YEARLY;BYMONTH=%d;BYMONTHDAY=%s;BYDAY=%s" % (
                m, ",".join(str(s + i) for i in range(7)), w)
        forms["lastwindow"] = "FREQ=YEARLY;BYMONTH=%d;BYMONTHDAY=-7,-6,-5,-4,-3,-2,-1;BYDAY=%s" % (m, w)
        y = max(ydays) - 6
        if y >= 1 and y <= min(ydays):
            forms["yearwindow"] = "FREQ=YEARLY;BYYEARDAY=%s;BYDAY=%s" % (
                ",".join(str(y + i) for i in range(7)), w)
        forms["yearnth"] = "FREQ=YEARLY;BYDAY=%d%s" % ((ydays[0] - 1) // 7 + 1, w)
    forms["fixed"] = "FREQ=YEARLY;BYMONTH=%d" % m
    forms["bare"] = "FREQ=YEARLY"
    forms["monthday"] = "FREQ=YEARLY;BYMONTH=%d;BYMONTHDAY=%d" % (m, first.day)
    forms["yearday"] = "FREQ=YEARLY;BYYEARDAY=%d" % ydays[0]
    return forms


def fits(rule, walls):
    return list(rrule.rrulestr(rule + ";COUNT=%d" % len(walls), dtstart=walls[0])) == walls


# The order in which each style prefers the forms; every zone is written in one style.
STYLES = [
    ["nth", "last", "fixed", "window", "yearday", "bare"],
    ["window", "lastwindow", "bare", "monthday", "nth", "last", "yearday"],
    ["yearwindow", "yearday", "yearnth", "monthday", "nth", "last", "window", "fixed"],
]


def zone_block(name, tzid, style, counts):
    zone = ZoneInfo(name)
    changes = transitions(zone)
    start = dt.datetime(FIRST, 1, 1, tzinfo=UTC)
    initial = offset_minutes(zone, start)
    lines = ["BEGIN:VTIMEZONE", "TZID:" + tzid, "BEGIN:STANDARD", "DTSTART:%d0101T000000" % FIRST,
             "TZOFFSETFROM:" + offset_text(initial), "TZOFFSETTO:" + offset_text(initial), "END:STANDARD"]
    # Runs of changes alike in offsets, month and wall time, one a year, that one rule describes.
    runs = []
    open_runs = {}
    for utc, before, after, daylight in changes:
        wall = (utc + dt.timedelta(minutes=before)).replace(tzinfo=None)
        key = (before, after, daylight, wall.month, wall.time())
        run = open_runs.get(key)
        if run and run["walls"][-1].year == wall.year - 1:
            walls = run["walls"] + [wall]
            if any(fits(r, walls) for r in candidates(walls).values()):
                run["walls"] = walls
                run["last_utc"] = utc
                continue
        run = {"key": key, "walls": [wall], "last_utc": utc}
        open_runs[key] = run
        runs.append(run)
    order = STYLES[style]
    for i, run in enumerate(runs):
        before, after, daylight = run["key"][:3]
        part = "DAYLIGHT" if daylight else "STANDARD"
        walls = run["walls"]
        lines += ["BEGIN:" + part, "DTSTART:" + stamp(walls[0])]
        if len(walls) > 1:
            forms = candidates(walls)
            form = next(f for f in order + list(forms) if f in forms and fits(forms[f], walls))
            counts[form] = counts.get(form, 0) + 1
            rule = forms[form]
            if walls[-1].year < LAST - 1:
                if (style + i) % 2:
                    rule += ";COUNT=%d" % len(walls)
                    counts["COUNT"] = counts.get("COUNT", 0) + 1
                else:
                    rule += ";UNTIL=" + run["last_utc"].strftime("%Y%m%dT%H%M%SZ")
                    counts["UNTIL"] = counts.get("UNTIL", 0) + 1
            lines.append("RRULE:" + rule)
        lines += ["TZOFFSETFROM:" + offset_text(before), "TZOFFSETTO:" + offset_text(after), "END:" + part]
    lines.append("END:VTIMEZONE")
    return lines, changes


def wall_times(changes):
    """Wall times to look at: the 15th of every month at noon, and around every change."""
    out = set()
    for year in range(1980, 2031):
        for month in range(1, 13):
            out.add(dt.datetime(year, month, 15, 12, 0))
    for utc, before, after, _ in changes:
        wall = (utc + dt.timedelta(minutes=before)).replace(tzinfo=None)
        if not 1980 <= wall.year <= 2030:
            continue
        for minutes in (-30, 30, after - before + 30, after - before - 30):
            out.add(wall + dt.timedelta(minutes=minutes))
    return sorted(out)


def main():
    path, names = sys.argv[1], sys.argv[2:]
    counts = {}
    blocks, events, expected = [], [], []
    for index, name in enumerate(names):
        tzid = "Hausregel " + name
        block, changes = zone_block(name, tzid, index % len(STYLES), counts)
        blocks += block
        for n, wall in enumerate(wall_times(changes)):
            summary = "%s %d" % (name, n)
            events += ["BEGIN:VEVENT", "UID:%s-%d@zonen" % (name.replace("/", "-"), n), "DTSTAMP:20240101T000000Z",
                       "SUMMARY:" + summary, "DTSTART;TZID=%s:%s" % (tzid, stamp(wall)), "DURATION:PT1H",
                       "END:VEVENT"]
            utc = wall.replace(tzinfo=ZoneInfo(name)).astimezone(UTC)
            expected.append("%s|%s" % (summary, utc.strftime("%d.%m.%Y %H:%M")))
    text = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Zonen aus der Datenbank//DE"] + blocks + events + [
        "END:VCALENDAR"]
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(text) + "\r\n")
    print("\n".join(expected))
    print("forms|" + ",".join("%s=%d" % kv for kv in sorted(counts.items())))


main()
