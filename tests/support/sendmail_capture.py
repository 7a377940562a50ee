"""Stands in for sendmail in the site tests: stores each message that PHP's
mail() hands over as FOLDER/mail-N.eml and sends nothing."""
import os, sys, time

folder = sys.argv[1]
data = sys.stdin.buffer.read()
name = os.path.join(folder, "mail-%d-%d.eml" % (time.time_ns(), os.getpid()))
with open(name, "wb") as f:
    f.write(data)
