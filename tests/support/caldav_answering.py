#!/usr/bin/python3
# A CalDAV server on 127.0.0.1 with TLS that answers each stored item as its
# SUMMARY says, for the answers Radicale never gives:
#   "Belegt <Retry-After>"  429 with that Retry-After once per item, then stored
#   "Ueberlastet"           429 with Retry-After 2, every time
#   "Gesperrt"              405, as a collection that takes no items
#   "Ungueltig"             403 with the precondition valid-calendar-data
#   "Doppelt"               403 with the precondition no-uid-conflict
#   "Verboten"              403 without a body
#   "Ohne Recht"            403 naming the privilege missing (need-privileges)
#   anything else           stored (201)
# Any collection asked for is a calendar, empty when listed. GET /log answers
# one line per PUT: "<summary>|<status>".
# Arguments: certificate key. Prints the port once it listens, then serves until it is ended.
import re
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CERT, KEY = sys.argv[1:3]
log, tried = [], set()
lock = threading.Lock()

PRECONDITION = ('<?xml version="1.0" encoding="utf-8"?>'
                '<D:error xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">%s</D:error>')


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def do_PROPFIND(self):
        self.body()
        xml = ('<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:" '
               'xmlns:C="urn:ietf:params:xml:ns:caldav"><D:response><D:href>%s</D:href><D:propstat><D:prop>'
               '<D:resourcetype><D:collection/><C:calendar/></D:resourcetype><D:displayname>Arbeit</D:displayname>'
               '</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>'
               % self.path)
        self.answer(207, xml.encode(), [("Content-Type", "application/xml; charset=utf-8")])

    def do_REPORT(self):
        self.body()
        self.answer(207, b'<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:"/>',
                    [("Content-Type", "application/xml; charset=utf-8")])

    def do_DELETE(self):
        self.answer(204)

    def do_GET(self):
        with lock:
            text = "".join(line + "\n" for line in log)
        self.answer(200, text.encode(), [("Content-Type", "text/plain; charset=utf-8")])

    def do_PUT(self):
        text = re.sub(r"\r\n[ \t]", "", self.body().decode("utf-8"))
        found = re.search(r"^SUMMARY:(.*?)\r?$", text, re.M)
        summary = found.group(1).replace("\\,", ",").replace("\\;", ";") if found else ""
        status, body, headers = 201, b"", [("ETag", '"1"')]
        with lock:
            if summary.startswith("Belegt ") and self.path not in tried:
                tried.add(self.path)
                status, headers = 429, [("Retry-After", summary[len("Belegt "):])]
            elif summary == "Ueberlastet":
                status, headers = 429, [("Retry-After", "2")]
            elif summary == "Gesperrt":
                status, headers = 405, [("Allow", "GET, PROPFIND, REPORT")]
            elif summary == "Ungueltig":
                status, body = 403, (PRECONDITION % "<C:valid-calendar-data/>").encode()
            elif summary == "Doppelt":
                status, body = 403, (PRECONDITION % "<C:no-uid-conflict><D:href>/anna/arbeit/alt.ics</D:href>"
                                                    "</C:no-uid-conflict>").encode()
            elif summary == "Verboten":
                status = 403
            elif summary == "Ohne Recht":
                status, body = 403, (PRECONDITION % "<D:need-privileges><D:resource><D:href>%s</D:href>"
                                                    "<D:privilege><D:bind/></D:privilege></D:resource>"
                                                    "</D:need-privileges>" % self.path).encode()
            log.append("%s|%d" % (summary, status))
        if body:
            headers = [("Content-Type", "application/xml; charset=utf-8")]
        self.answer(status, body, headers)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
