"""SMTP peer for the mail tests, on 127.0.0.1 at a free port.

Usage: smtp_server.py MODE FOLDER [CERT KEY]
  MODE tls    AUTH required after a required STARTTLS (CERT, KEY needed)
  MODE plain  no TLS offered, AUTH allowed without it
  MODE silent accepts connections and never answers
Prints the port on the first line, then serves until killed. Each mail goes
into FOLDER as msg-N.eml with its recipients in msg-N.rcpt; every AUTH
attempt appends a line to FOLDER/auth.log (never the password).
"""
import asyncio, os, socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
from serve_ready import free_port
from testtime import wait_seconds

USERS = {"planer@example.org": "Geheim!ß9"}


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    port = free_port()
    if mode == "silent":
        srv = socket.socket()
        srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        srv.bind(("127.0.0.1", port))
        srv.listen(5)
        print(port, flush=True)
        held = []
        while True:
            c, _ = srv.accept()
            held.append(c)

    class Saver:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Saver.count += 1
            base = os.path.join(folder, "msg-%d" % Saver.count)
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content)
            with open(base + ".rcpt", "w") as f:
                f.write("\n".join(envelope.rcpt_tos))
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and \
            USERS.get(auth_data.login.decode()) == auth_data.password.decode()
        with open(os.path.join(folder, "auth.log"), "a") as f:
            f.write("AUTH %s %s\n" % (mechanism, "ok" if ok else "refused"))
        return AuthResult(success=ok, handled=False, auth_data=None)

    # The controller starts the server and waits until it answers, within
    # a bound that a busy machine keeps.
    kwargs = dict(hostname="127.0.0.1", port=port, authenticator=authenticator, auth_required=True,
                  ready_timeout=wait_seconds(120))
    if mode == "tls":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(sys.argv[3], sys.argv[4])
        kwargs.update(tls_context=ctx, require_starttls=True, auth_require_tls=True)
    else:
        kwargs.update(auth_require_tls=False)
    controller = Controller(Saver(), **kwargs)
    controller.start()
    print(port, flush=True)
    while True:
        time.sleep(3600)


main()
