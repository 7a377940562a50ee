"""FTP peer for the upload tests, with an HTTP server over the same root.

Usage: ftp_server.py ROOT
Prints "FTP_PORT HTTP_PORT SILENT_PORT" on its first line (all on 127.0.0.1),
then serves until killed. Users (password "Geheim9"):
  planer  logs in at "/"
  unten   logs in at "/login" (a login folder other than the root)
  langsam like planer, but its transfers are throttled to 2 kB/s
  ohnepwd like planer, but PWD is refused
  einmal  like planer, but every second CWD into the same folder is refused
          (counted over all connections: curl drops one after a refusal)
  lesen   may list and read only; every STOR it tries is noted in ROOT/stor_refused.log
  teils   like planer, but a STOR of a file named in ROOT/stor_refuse.txt (one a line) is refused,
          also under a name that ends in "-" and that name (as an upload's temporary name), as a
          server refuses a file whatever it is called for the moment
  stockt  like planer, but once the file named in ROOT/stor_stall.txt (its path below ROOT) has
          arrived (stored or renamed to that name), the connection answers nothing more and
          ROOT/stor_stalled is written
  zaeh    like planer, but the server reads nothing of a file sent to it for its first 4 seconds
  schmal  like planer, but its transfers are throttled to the bytes a second that ROOT/throttle.txt
          names (32768 when there is none), as a slow link
SILENT_PORT accepts connections and never answers.
"""
import functools, http.server, logging, os, socket, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.log import config_logging
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

root = sys.argv[1]
os.makedirs(os.path.join(root, "login"), exist_ok=True)


def free_socket():
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(5)
    return s


class Throttled(ThrottledDTPHandler):
    read_limit = 2048
    write_limit = 2048


class Narrow(ThrottledDTPHandler):
    def __init__(self, sock, cmd_channel):
        rate = os.path.join(root, "throttle.txt")
        limit = int(open(rate).read()) if os.path.exists(rate) else 32768
        self.read_limit = self.write_limit = limit
        super().__init__(sock, cmd_channel)


class Pausing(DTPHandler):
    def enable_receiving(self, type, cmd):
        super().enable_receiving(type, cmd)
        # The client's data piles up in the sockets until the reading starts.
        self.del_channel()
        self.ioloop.call_later(4, lambda: self.add_channel(events=self.ioloop.READ))


class Handler(FTPHandler):
    cwd_count = {}

    def on_login(self, username):
        if username == "unten":
            self.fs.cwd = "/login"
        if username == "langsam":
            self.dtp_handler = Throttled
        if username == "zaeh":
            self.dtp_handler = Pausing
        if username == "schmal":
            self.dtp_handler = Narrow

    def ftp_PWD(self, line):
        if self.username == "ohnepwd":
            self.respond("550 Kein Ordner.")
            return
        return FTPHandler.ftp_PWD(self, line)

    def ftp_CWD(self, path):
        if self.username == "einmal":
            self.cwd_count[path] = self.cwd_count.get(path, 0) + 1
            if self.cwd_count[path] % 2 == 0:
                self.respond("550 Nicht noch einmal.")
                return
        return FTPHandler.ftp_CWD(self, path)

    def refused_name(self, file):
        refused = os.path.join(root, "stor_refuse.txt")
        names = open(refused).read().split() if os.path.exists(refused) else []
        base = os.path.basename(file)
        return self.username == "teils" and any(base == n or base.endswith("-" + n) for n in names)

    def ftp_STOR(self, file, mode="w"):
        if self.refused_name(file):
            self.respond("550 Nicht erlaubt.")
            return
        return FTPHandler.ftp_STOR(self, file, mode)

    def ftp_RNTO(self, path):
        renamed = FTPHandler.ftp_RNTO(self, path)
        self.on_file_received(path)
        return renamed

    def on_file_received(self, file):
        stall = os.path.join(root, "stor_stall.txt")
        if self.username == "stockt" and os.path.exists(stall) and os.path.exists(file):
            named = open(stall).read().strip()
            if named and os.path.normpath(file) == os.path.normpath(os.path.join(root, named)):
                self.stalled = True
                open(os.path.join(root, "stor_stalled"), "w").close()

    def process_command(self, cmd, *args, **kwargs):
        if getattr(self, "stalled", False):
            return  # as a lost connection: the client waits for an answer that never comes
        return super().process_command(cmd, *args, **kwargs)

    def pre_process_command(self, line, cmd, arg):
        if cmd == "STOR" and self.username == "lesen":
            with open(os.path.join(root, "stor_refused.log"), "a") as log:
                log.write(arg + "\n")
        return super().pre_process_command(line, cmd, arg)


auth = DummyAuthorizer()
for user in ("planer", "unten", "langsam", "ohnepwd", "einmal", "teils", "stockt", "zaeh", "schmal"):
    auth.add_user(user, "Geheim9", root, perm="elradfmwMT")
auth.add_user("lesen", "Geheim9", root, perm="elr")
Handler.authorizer = auth
Handler.passive_ports = None
ftp_sock = free_socket()
server = FTPServer(ftp_sock, Handler)

http_handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), http_handler)
threading.Thread(target=httpd.serve_forever, daemon=True).start()

silent = free_socket()
held = []
threading.Thread(target=lambda: [held.append(silent.accept()) for _ in iter(int, 1)], daemon=True).start()

print(ftp_sock.getsockname()[1], httpd.server_address[1], silent.getsockname()[1], flush=True)
# Only what went wrong: a line for every command would fill the pipe of a test
# that does not read it while a whole site goes up, and hold the server there.
config_logging(level=logging.WARNING)
server.serve_forever()
