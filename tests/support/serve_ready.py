"""Shared by the server starters: a free loopback port, and running a
server whose port is told only once it answers, so no test meets a closed
port; the server ends with its starter."""
import signal, socket, subprocess, sys, time
from testtime import wait_seconds


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_for_port(port, running):
    """True once 127.0.0.1:port takes a connection; False when running()
    turns false first or a busy machine's generous bound passes."""
    deadline = time.monotonic() + wait_seconds(120)
    while running() and time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def tell_port_when_ready(port, running):
    """Prints port once the server answers there and gives True; else writes
    why not to stderr, which the test shows, and gives False."""
    if not wait_for_port(port, running):
        sys.stderr.write("server on port %d %s\n" % (port, "did not answer" if running() else "ended"))
        return False
    print(port, flush=True)
    return True


def serve(command, port):
    server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(code=0):
        server.terminate()
        try:
            server.wait(wait_seconds(5))
        except subprocess.TimeoutExpired:
            server.kill()
        sys.exit(code)

    signal.signal(signal.SIGTERM, lambda *_: stop())
    if not tell_port_when_ready(port, lambda: server.poll() is None):
        stop(1)
    sys.exit(server.wait())
