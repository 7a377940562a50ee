#!/usr/bin/python3
# Debian's Radicale on 127.0.0.1 at a free port, with TLS and an htpasswd user.
# Arguments: [--refuse=<text>] [--read-only] folder certificate key user password calendar-name...
# Each calendar name becomes a calendar collection of the user. Prints the
# port once the server answers, then serves until it is ended.
# With --refuse the server refuses (400, as for an item it cannot read) every
# item whose text holds <text>, as a server with rules of its own on content.
# With --read-only the user may read the calendars but write no item into them
# (Radicale answers such a PUT with 403 and a line of text).
import json, os, sys, threading, time

from radicale import config, server
from serve_ready import free_port, tell_port_when_ready

refuse = [a[len("--refuse="):] for a in sys.argv[1:] if a.startswith("--refuse=")]
read_only = "--read-only" in sys.argv[1:]
arguments = [a for a in sys.argv[1:] if not a.startswith("--refuse=") and a != "--read-only"]
folder, cert, key, user, password = arguments[0:5]
calendars = arguments[5:]
storage = ""
if refuse:
    os.environ["CALDAV_REFUSE"] = refuse[0]
    storage = "type = caldav_refusing\n"
port = free_port()
with open(os.path.join(folder, "users"), "w") as f:
    f.write("%s:%s\n" % (user, password))
for i, name in enumerate(calendars):
    path = os.path.join(folder, "collections", "collection-root", user, "cal%d" % (i + 1))
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, ".Radicale.props"), "w") as f:
        json.dump({"tag": "VCALENDAR", "D:displayname": name}, f)
rights = "type = owner_only\n"
if read_only:
    with open(os.path.join(folder, "rights"), "w") as f:
        f.write("[root]\nuser: .+\ncollection:\npermissions: R\n"
                "[principal]\nuser: .+\ncollection: {user}\npermissions: R\n"
                "[calendars]\nuser: .+\ncollection: {user}/[^/]+\npermissions: r\n")
    rights = "type = from_file\nfile = %s\n" % os.path.join(folder, "rights")
with open(os.path.join(folder, "config"), "w") as f:
    f.write("[server]\nhosts = 127.0.0.1:%d\nssl = True\ncertificate = %s\nkey = %s\n"
            "[auth]\ntype = htpasswd\nhtpasswd_filename = %s\nhtpasswd_encryption = plain\ndelay = 0\n"
            "[storage]\n%sfilesystem_folder = %s\n[rights]\n%s[logging]\nlevel = error\n"
            % (port, cert, key, os.path.join(folder, "users"), storage, os.path.join(folder, "collections"),
               rights))
configuration = config.load([(os.path.join(folder, "config"), False)])
serving = threading.Thread(target=server.serve, args=(configuration,), daemon=True)
serving.start()
if not tell_port_when_ready(port, serving.is_alive):
    sys.exit(1)
while True:
    time.sleep(3600)
