"""A stand-in for the demo client: on SIGTERM or SIGINT it takes a while to end, as the client
does while it ends its server session in order, and notes when it has. Usage:
fake_client.py <order file>"""
import signal
import sys
import time

order = sys.argv[1]


def note(line):
    with open(order, "a") as f:
        f.write(line + "\n")


def end(signum, frame):
    time.sleep(1)
    note("client ended")
    sys.exit(0)


# Set over what the process was started with: a background job of a shell starts with
# SIGINT ignored, and the client sets its own handlers the same way.
signal.signal(signal.SIGTERM, end)
signal.signal(signal.SIGINT, end)
note("client started")
time.sleep(60)
note("client timed out")
