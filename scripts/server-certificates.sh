#!/usr/bin/env bash
# Makes the loopback test server's own certificate authority and its certificate for 127.0.0.1
# in DIR (ca.pem, server.pem and server.key), unless they are there already, so that a server
# started again on the same state keeps the authority its clients trust.
#
# Usage: scripts/server-certificates.sh DIR [DAYS]   (DAYS of validity, default 30)
set -euo pipefail
dir="$1"
days="${2:-30}"
[ -f "$dir/server.pem" ] && [ -f "$dir/server.key" ] && [ -f "$dir/ca.pem" ] && exit 0
mkdir -p -m 700 "$dir"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days "$days" \
  -subj "/CN=Maerlune loopback test CA" -keyout "$dir/ca.key" -out "$dir/ca.pem" >/dev/null 2>&1
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
  -keyout "$dir/server.key" -out "$dir/server.csr" >/dev/null 2>&1
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >"$dir/ext.cnf"
openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial -days "$days" \
  -extfile "$dir/ext.cnf" -out "$dir/server.pem" >/dev/null 2>&1
