# Compares recurring events with the plan they were exported from, as two
# outside readers see them: dateutil expands each event with the VTIMEZONE of
# its own calendar text (dateutil.tz.tzical), and Radicale answers time-range
# queries on the days of the plan.
#
# usage: series_check.py <zone> <jobs>... [--server <base URL> <user> <password> <CA file>]
#    or: series_check.py zones <calendar file> <zone>:<first year>:<end year>...
#        compares the offsets of each VTIMEZONE (TZID the zone's id), read by
#        dateutil.tz.tzical, with the system's zone database from 1 January of
#        the first year to that of the end year; stdout "<zone>|<instants>|<differences>".
#   job "file=<calendar file>=<plan file>": the events of one file
#   job "server=<collection path>=<plan file>[=<summary>]": the events stored in
#       the collection, read back for dateutil and asked for by time range; with
#       a summary only that one of the plan
# plan lines: "occ|<summary>|YYYYMMDD|HHMM|HHMM" one per planned occurrence (wall
#   times of the zone), "day|<summary>|YYYYMMDD" a further day to ask the server about.
# stdout per job and summary: "<reader>|<job>|<summary>|<planned>|<found>|<differences>",
# the differences empty when the reader sees exactly the plan.
import base64
import datetime as dt
import io
import re
import ssl
import sys
import urllib.request
from zoneinfo import ZoneInfo

from dateutil import rrule, tz

UTC = dt.timezone.utc
SKIPPED = set()  # planned starts at a wall time the zone skips
END = dt.datetime(2037, 1, 1, tzinfo=UTC)


def read_plan(path, zone):
    """{summary: {(utc start, minutes)}}, extra days"""
    planned, days = {}, set()
    for line in open(path, encoding="utf-8"):
        parts = line.rstrip("\n").split("|")
        if parts[0] == "day":
            days.add((parts[1], dt.datetime.strptime(parts[2], "%Y%m%d").date()))
            continue
        if parts[0] != "occ":
            continue
        _, summary, day, start, end = parts
        wall = dt.datetime.strptime(day + start, "%Y%m%d%H%M")
        minutes = (int(end[:2]) * 60 + int(end[2:])) - (int(start[:2]) * 60 + int(start[2:]))
        # fold=0: a skipped wall time with the offset before the change (it moves
        # forward), a repeated one as its first instant, as RFC 5545 reads them.
        utc = wall.replace(tzinfo=zone).astimezone(UTC)
        planned.setdefault(summary, set()).add((utc, minutes))
        if utc.astimezone(zone).replace(tzinfo=None) != wall:
            SKIPPED.add(utc)
    return planned, days


def unfolded(text):
    return re.sub(r"\r?\n[ \t]", "", text).replace("\r\n", "\n").split("\n")


def events_of(text):
    """(summary, properties) of every VEVENT; properties: name -> [(params, value)]"""
    out, current = [], None
    for line in unfolded(text):
        if line == "BEGIN:VEVENT":
            current = {}
        elif line == "END:VEVENT":
            out.append(current)
            current = None
        elif current is not None and ":" in line:
            head, value = line.split(":", 1)
            name, *params = head.split(";")
            current.setdefault(name.upper(), []).append((dict(p.split("=", 1) for p in params), value))
    return out


def stamp(value, zone):
    if value.endswith("Z"):
        return dt.datetime.strptime(value[:15], "%Y%m%dT%H%M%S").replace(tzinfo=UTC)
    return dt.datetime.strptime(value[:15], "%Y%m%dT%H%M%S").replace(tzinfo=zone)


def expanded(text):
    """{summary: {(utc start, minutes)}} as dateutil reads the calendar text"""
    zones = tz.tzical(io.StringIO(text)) if "BEGIN:VTIMEZONE" in text else None
    found = {}
    for e in events_of(text):
        summary = e.get("SUMMARY", [({}, "")])[0][1]
        params, value = e["DTSTART"][0]
        zone = zones.get(params["TZID"].strip('"')) if "TZID" in params else None
        start = stamp(value, zone)
        if "DTEND" in e:
            end = stamp(e["DTEND"][0][1], zone)
            # Aware times of one zone subtract as wall times, as calendars take the length.
            minutes = int((end.replace(tzinfo=None) - start.replace(tzinfo=None)).total_seconds() // 60)
        else:
            minutes = duration_minutes(e["DURATION"][0][1])
        starts = {start}
        if "RRULE" in e:
            starts |= set(rrule.rrulestr(e["RRULE"][0][1], dtstart=start).between(start, END, inc=True))
        excluded = set()
        for params, value in e.get("EXDATE", []):
            z = zones.get(params["TZID"].strip('"')) if "TZID" in params else None
            excluded |= {instant(stamp(v, z)) for v in value.split(",")}
        occurrences = found.setdefault(summary, set())
        for s in starts:
            if instant(s) not in excluded:
                occurrences.add((instant(s), minutes))
    return found


def duration_minutes(value):
    """The exact minutes of a DURATION value (RFC 5545 3.3.6)."""
    m = re.fullmatch(r"([+-]?)P(?:(\d+)W)?(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?", value.strip())
    weeks, days, hours, minutes, seconds = (int(g or 0) for g in m.groups()[1:])
    total = ((weeks * 7 + days) * 24 + hours) * 60 + minutes + seconds // 60
    return -total if m.group(1) == "-" else total


def instant(s):
    """A wall time the zone skipped moved forward by the gap (RFC 5545 3.3.5),
    an exception's as an occurrence's: an exception on a day the zone leapt
    over takes the next day's occurrence."""
    if not tz.datetime_exists(s):
        s = tz.resolve_imaginary(s)
    return s.astimezone(UTC)


def differences(planned, found):
    missing = sorted(planned - found)
    extra = sorted(found - planned)
    show = lambda items: ",".join("%s+%d" % (s.strftime("%Y%m%dT%H%MZ"), m) for s, m in items[:3])
    if not missing and not extra:
        return ""
    return "%d missing %s; %d extra %s" % (len(missing), show(missing), len(extra), show(extra))


class Server:
    def __init__(self, base, user, password, cafile):
        self.base = base.rstrip("/")
        self.auth = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()
        self.context = ssl.create_default_context(cafile=cafile)

    def report(self, collection, query):
        request = urllib.request.Request(self.base + collection, data=query.encode(), method="REPORT",
                                         headers={"Authorization": self.auth, "Depth": "1",
                                                  "Content-Type": "application/xml; charset=utf-8"})
        with urllib.request.urlopen(request, context=self.context) as reply:
            return reply.read().decode("utf-8")

    def texts(self, collection):
        body = self.report(collection, QUERY % "")
        return [unescape(t) for t in re.findall(r"<C:calendar-data[^>]*>(.*?)</C:calendar-data>", body, re.S)]

    def summaries_within(self, collection, start, end):
        body = self.report(collection, QUERY % ('<C:time-range start="%s" end="%s"/>' % (
            start.strftime("%Y%m%dT%H%M%SZ"), end.strftime("%Y%m%dT%H%M%SZ"))))
        return {s.strip() for s in re.findall(r"SUMMARY:([^\r\n<]*)", unescape(body))}


QUERY = ('<?xml version="1.0" encoding="utf-8"?>'
         '<C:calendar-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">'
         '<D:prop><C:calendar-data/></D:prop><C:filter><C:comp-filter name="VCALENDAR">'
         '<C:comp-filter name="VEVENT">%s</C:comp-filter></C:comp-filter></C:filter></C:calendar-query>')


def unescape(text):
    return text.replace("&#13;", "\r").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"') \
        .replace("&amp;", "&")


def asked_days(planned, extra, zone):
    """Days to ask the server about: every summary's first planned day and the
    days around it, its last one and the day after, the days the plan names and
    those around them, and the days of the changes of summer time of two years
    and the days after. A query costs the server an expansion of every series
    up to its day, so the days are chosen rather than all asked."""
    days = set()
    one = dt.timedelta(days=1)
    for occurrences in planned.values():
        local = sorted(s.astimezone(zone).date() for s, _ in occurrences)
        if local:
            days |= {local[0] - one, local[0], local[0] + one, local[-1], local[-1] + one}
    for d in extra:
        days |= {d - one, d, d + one}
    for year in (2021, 2024):
        t = dt.datetime(year, 1, 1, tzinfo=UTC)
        while t.year == year:
            n = t + dt.timedelta(hours=6)
            if t.astimezone(zone).utcoffset() != n.astimezone(zone).utcoffset():
                d = n.astimezone(zone).date()
                days |= {d, d + one}
            t = n
    return sorted(days)


def overlapping(planned, start, end):
    return {summary for summary, occurrences in planned.items()
            if any(s < end and s + dt.timedelta(minutes=m) > start for s, m in occurrences)}


def ask_server(server, collection, planned, extra, zone):
    """{summary: differences} of the server's answers for the days asked: a
    query for the whole local day, and one for the first minute of each
    planned start that day. Each query costs the server an expansion of every
    series of the collection up to its day: a collection holds few series."""
    wrong = {}
    for day in asked_days(planned, extra, zone):
        start = dt.datetime.combine(day, dt.time(0, 0)).replace(tzinfo=zone).astimezone(UTC)
        end = dt.datetime.combine(day + dt.timedelta(days=1), dt.time(0, 0)).replace(tzinfo=zone).astimezone(UTC)
        windows = [(start, end)]
        # A wall time the zone skips has no one reading (Radicale does not move
        # it forward): its day is asked, not its minute.
        windows += sorted({(s, s + dt.timedelta(minutes=1)) for o in planned.values() for s, _ in o
                           if start <= s < end and s not in SKIPPED})
        for a, b in windows:
            want = overlapping(planned, a, b)
            got = server.summaries_within(collection, a, b)
            for summary in want ^ got:
                wrong.setdefault(summary, []).append("%s %s-%s" % (
                    "missing" if summary in want else "extra", a.strftime("%Y%m%dT%H%MZ"), b.strftime("%H%MZ")))
    return wrong


def compare_zones(path, zone_years):
    written = tz.tzical(path)
    for zone_year in zone_years:
        name, first, end = zone_year.rsplit(":", 2)
        database, read = ZoneInfo(name), written.get(name)
        instants = []
        # The block starts on 1 January in the zone's own time.
        t = dt.datetime(int(first), 1, 2, tzinfo=UTC)
        while t.year < int(end):
            n = t + dt.timedelta(days=1)
            instants.append(t)
            if t.astimezone(database).utcoffset() != n.astimezone(database).utcoffset():
                lo, hi = t, n
                while hi - lo > dt.timedelta(minutes=1):
                    mid = lo + (hi - lo) / 2
                    if mid.astimezone(database).utcoffset() == t.astimezone(database).utcoffset():
                        lo = mid
                    else:
                        hi = mid
                instants += [hi + dt.timedelta(minutes=m) for m in (-61, -1, 0, 59)]
            t = n
        wrong = [i for i in instants if i.astimezone(read).utcoffset() != i.astimezone(database).utcoffset()]
        print("%s|%d|%s" % (name, len(instants), ",".join(i.strftime("%Y%m%dT%H%MZ") for i in wrong[:5])))


def main():
    args = sys.argv[1:]
    if args[0] == "zones":
        compare_zones(args[1], args[2:])
        return
    server = None
    if "--server" in args:
        i = args.index("--server")
        server = Server(*args[i + 1:i + 5])
        args = args[:i] + args[i + 5:]
    zone = ZoneInfo(args[0])
    for job in args[1:]:
        kind, where, plan_path, *only = job.split("=")
        planned, extra = read_plan(plan_path, zone)
        if only:
            planned = {only[0]: planned.get(only[0], set())}
        extra = {day for summary, day in extra if summary in planned}
        texts = [open(where, encoding="utf-8-sig").read()] if kind == "file" else server.texts(where)
        found = {}
        for text in texts:
            for summary, occurrences in expanded(text).items():
                found.setdefault(summary, set()).update(occurrences)
        for summary in sorted(set(planned) | set(found)):
            p, f = planned.get(summary, set()), found.get(summary, set())
            print("dateutil|%s|%s|%d|%d|%s" % (where, summary, len(p), len(f), differences(p, f)))
        if kind == "server":
            wrong = ask_server(server, where, planned, extra, zone)
            for summary in sorted(set(planned) | set(wrong)):
                print("radicale|%s|%s|%d|%d|%s" % (where, summary, len(planned.get(summary, ())), 0,
                                                    "; ".join(wrong.get(summary, [])[:4])))


main()
