"""Apache with mod_php on 127.0.0.1 at a free port, for tests of folder
protection (.htaccess is read: AllowOverride All).

Usage: apache_server.py ROOT STATEFOLDER [MAILFOLDER]
Prints the port on the first line once Apache answers, then runs it in the foreground until
killed. Configuration, logs and the pid file live in STATEFOLDER. When run as
root the server process runs as the owner of ROOT; mail() hands messages to
sendmail_capture.py, which stores them in MAILFOLDER.
"""
import grp, os, pwd, sys
from serve_ready import free_port, serve

root, state = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
mails = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else state
port = free_port()
modules = "/usr/lib/apache2/modules"
capture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sendmail_capture.py")
owner = os.stat(root)
user_lines = ""
if os.geteuid() == 0:
    user = pwd.getpwuid(owner.st_uid).pw_name
    if user == "root":
        user = "www-data"
    user_lines = "User %s\nGroup %s\n" % (user, grp.getgrgid(pwd.getpwnam(user).pw_gid).gr_name)
conf = os.path.join(state, "apache.conf")
with open(conf, "w") as f:
    f.write("""ServerRoot "{state}"
ServerName 127.0.0.1
Listen 127.0.0.1:{port}
PidFile "{state}/apache.pid"
ErrorLog "{state}/error.log"
Mutex file:{state}
{user_lines}LoadModule mpm_prefork_module {m}/mod_mpm_prefork.so
LoadModule authz_core_module {m}/mod_authz_core.so
LoadModule authz_host_module {m}/mod_authz_host.so
LoadModule authz_user_module {m}/mod_authz_user.so
LoadModule authn_core_module {m}/mod_authn_core.so
LoadModule authn_file_module {m}/mod_authn_file.so
LoadModule auth_basic_module {m}/mod_auth_basic.so
LoadModule mime_module {m}/mod_mime.so
LoadModule dir_module {m}/mod_dir.so
LoadModule php_module {m}/libphp8.2.so
TypesConfig /etc/mime.types
DocumentRoot "{root}"
DirectoryIndex index.html index.php
<Directory "{root}">
  AllowOverride All
  Require all granted
</Directory>
<FilesMatch "\\.php$">
  SetHandler application/x-httpd-php
</FilesMatch>
php_admin_value error_reporting 32767
php_admin_flag display_errors on
php_admin_value session.save_path "{state}"
php_admin_value sendmail_path "/usr/bin/python3 {capture} {mails}"
""".format(state=state, port=port, root=root, m=modules, user_lines=user_lines, capture=capture, mails=mails))
serve(["apache2", "-X", "-f", conf], port)
