#!/usr/bin/python3
# Debian's Radicale on 127.0.0.1 at a free port, with TLS and an htpasswd user.
# Arguments: folder certificate key user password calendar-name...
# Each calendar name becomes a calendar collection of the user. Prints the
# port once the server answers, then serves until it is ended.
import json, os, socket, sys, threading, time

from radicale import config, server

folder, cert, key, user, password = sys.argv[1:6]
calendars = sys.argv[6:]
with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
with open(os.path.join(folder, "users"), "w") as f:
    f.write("%s:%s\n" % (user, password))
for i, name in enumerate(calendars):
    path = os.path.join(folder, "collections", "collection-root", user, "cal%d" % (i + 1))
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, ".Radicale.props"), "w") as f:
        json.dump({"tag": "VCALENDAR", "D:displayname": name}, f)
with open(os.path.join(folder, "config"), "w") as f:
    f.write("[server]\nhosts = 127.0.0.1:%d\nssl = True\ncertificate = %s\nkey = %s\n"
            "[auth]\ntype = htpasswd\nhtpasswd_filename = %s\nhtpasswd_encryption = plain\ndelay = 0\n"
            "[storage]\nfilesystem_folder = %s\n[rights]\ntype = owner_only\n[logging]\nlevel = error\n"
            % (port, cert, key, os.path.join(folder, "users"), os.path.join(folder, "collections")))
configuration = config.load([(os.path.join(folder, "config"), False)])
threading.Thread(target=server.serve, args=(configuration,), daemon=True).start()
for _ in range(200):
    try:
        socket.create_connection(("127.0.0.1", port), 0.2).close()
        break
    except OSError:
        time.sleep(0.05)
print(port, flush=True)
while True:
    time.sleep(3600)
