"""OpenSSH peer for the SFTP tests, on 127.0.0.1 at a free port (needs root).

Usage: sftp_server.py FOLDER KEYTYPE [PORT [USER]]
  KEYTYPE ed25519 or rsa: the only host key the server offers.
  PORT 0 picks a free one. USER: a test user of its own, for tests that CTest
  runs beside others of the same key type (the login folder is per user).
Makes the test user USER or "velorin" + KEYTYPE (password "Geheim9") with its login folder
FOLDER/home when missing, prints the port on its first line once sshd answers
there and serves until killed. A second call with the same FOLDER reuses the host key; removing
FOLDER/hostkey-* first gives the server a new one.
"""
import os, pwd, subprocess, sys
from serve_ready import free_port, serve

folder, keytype = sys.argv[1], sys.argv[2]
# One user per key type, so that both servers can run at once.
user, password = (sys.argv[4] if len(sys.argv) > 4 else "velorin" + keytype), "Geheim9"
home = os.path.join(folder, "home")
os.makedirs(home, exist_ok=True)
os.chmod(folder, 0o755)
if subprocess.call(["id", user], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) != 0:
    subprocess.check_call(["useradd", "-M", "-s", "/bin/sh", "-d", home, user])
elif pwd.getpwnam(user).pw_dir != home:
    subprocess.check_call(["usermod", "-d", home, user])
subprocess.run(["chpasswd"], input=("%s:%s\n" % (user, password)).encode(), check=True)
subprocess.check_call(["chown", user, home])

key = os.path.join(folder, "hostkey-" + keytype)
if not os.path.exists(key):
    args = ["-t", "rsa", "-b", "2048"] if keytype == "rsa" else ["-t", "ed25519"]
    subprocess.check_call(["ssh-keygen", "-q", "-N", "", "-f", key] + args)

port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
if not port:
    port = free_port()
config = os.path.join(folder, "sshd_config")
with open(config, "w") as f:
    f.write("ListenAddress 127.0.0.1\nPort %d\nHostKey %s\nPidFile none\nUsePAM no\n"
            "PasswordAuthentication yes\nKbdInteractiveAuthentication no\nPubkeyAuthentication no\n"
            "AllowUsers %s\nSubsystem sftp internal-sftp\nStrictModes no\n" % (port, key, user))
os.makedirs("/run/sshd", exist_ok=True)
serve(["/usr/sbin/sshd", "-D", "-e", "-f", config], port)
