"""PHP's built-in web server on 127.0.0.1 at a free port, for the site tests.

Usage: php_server.py ROOT MAILFOLDER
Prints the port on the first line once the server answers, then serves ROOT with every error shown;
mail() hands each message to sendmail_capture.py, which stores it in
MAILFOLDER: no mail leaves the machine.
"""
import os, signal, socket, subprocess, sys, time

root, mails = sys.argv[1], sys.argv[2]
s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()
capture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sendmail_capture.py")
server = subprocess.Popen(["php", "-S", "127.0.0.1:%d" % port, "-t", root,
                  "-d", "error_reporting=E_ALL", "-d", "display_errors=1",
                  "-d", "sendmail_path=/usr/bin/python3 %s %s" % (capture, mails)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def stop(*_):
    server.terminate()
    try:
        server.wait(5)
    except subprocess.TimeoutExpired:
        server.kill()
    sys.exit(0)


signal.signal(signal.SIGTERM, stop)
# The port is told only once the server answers, so no test meets a closed port.
deadline = time.time() + 15
while time.time() < deadline and server.poll() is None:
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        break
    except OSError:
        time.sleep(0.05)
print(port, flush=True)
sys.exit(server.wait())
