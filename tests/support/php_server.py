"""PHP's built-in web server on 127.0.0.1 at a free port, for the site tests.

Usage: php_server.py ROOT MAILFOLDER
Prints the port on the first line once the server answers, then serves ROOT with every error shown;
mail() hands each message to sendmail_capture.py, which stores it in
MAILFOLDER: no mail leaves the machine.
"""
import os, sys
from serve_ready import free_port, serve

root, mails = sys.argv[1], sys.argv[2]
port = free_port()
capture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sendmail_capture.py")
serve(["php", "-S", "127.0.0.1:%d" % port, "-t", root,
       "-d", "error_reporting=E_ALL", "-d", "display_errors=1",
       "-d", "sendmail_path=/usr/bin/python3 %s %s" % (capture, mails)], port)
