"""PHP's built-in web server on 127.0.0.1 at a free port, for the site tests.

Usage: php_server.py ROOT MAILFOLDER
Prints the port on the first line, then serves ROOT with every error shown;
mail() hands each message to sendmail_capture.py, which stores it in
MAILFOLDER: no mail leaves the machine.
"""
import os, socket, sys

root, mails = sys.argv[1], sys.argv[2]
s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()
print(port, flush=True)
capture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sendmail_capture.py")
os.execvp("php", ["php", "-S", "127.0.0.1:%d" % port, "-t", root,
                  "-d", "error_reporting=E_ALL", "-d", "display_errors=1",
                  "-d", "sendmail_path=/usr/bin/python3 %s %s" % (capture, mails)])
