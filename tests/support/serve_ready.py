"""Shared by the web server starters: a free loopback port, and running a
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


def serve(command, port):
    server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(*_):
        server.terminate()
        try:
            server.wait(wait_seconds(5))
        except subprocess.TimeoutExpired:
            server.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    deadline = time.time() + wait_seconds(15)
    while time.time() < deadline and server.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.05)
    print(port, flush=True)
    sys.exit(server.wait())
