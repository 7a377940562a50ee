#!/bin/sh
# Test certificates in $1: a CA ("ca.pem") with a server certificate for
# 127.0.0.1 ("server.pem", "server.key"), a certificate of another CA
# ("foreign.pem", "foreign.key") and one of the right CA for another name
# ("wrongname.pem", "wrongname.key").
set -e
cd "$1"
q() { openssl "$@" >/dev/null 2>&1; }
q req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Velorin Test CA"
q req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 2 -subj "/CN=Other CA"
sign() { # name ca san
  q req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$1"
  printf 'subjectAltName=%s\n' "$3" > "$1.ext"
  q x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 2 -extfile "$1.ext"
}
sign server ca "IP:127.0.0.1,DNS:localhost"
sign foreign other "IP:127.0.0.1,DNS:localhost"
sign wrongname ca "DNS:mail.example.org"
