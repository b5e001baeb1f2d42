#!/usr/bin/python3
"""A real SMTP server for the mail tests (aiosmtpd), on 127.0.0.1.

It takes one account, requires TLS before AUTH, can leave a reply unsent
(--stall) and records into --out:
  auth.log    one line per AUTH attempt: "<ok|refused> <user>"
  events.log  one line per end of data and per QUIT: "<data|quit> <ms since 1970>"
  mail-N.json each message: envelope, decoded headers, text body, attachments
  mail-N.att-M the attachments' bytes
Prints "PORT <n>" once it is listening, then runs until killed.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def raw_header(raw, name):
    """The header as it came, unfolded, before any decoding."""
    head = raw.split(b"\r\n\r\n", 1)[0].replace(b"\r\n ", b" ").replace(b"\r\n\t", b" ")
    for line in head.split(b"\r\n"):
        if line.lower().startswith(name.lower() + b":"):
            return line[len(name) + 1:].strip().decode("ascii", "replace")
    return ""


class Recorder:
    def __init__(self, out, refused, stall):
        self.out = out
        self.refused = set(a.lower() for a in refused)
        self.stall = stall
        self.count = 0
        self.events = open(os.path.join(out, "events.log"), "a", buffering=1, encoding="utf-8")

    def event(self, name):
        self.events.write("%s %d\n" % (name, int(time.time() * 1000)))

    async def handle_QUIT(self, server, session, envelope):
        self.event("quit")
        return "221 Bye"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.stall == "rcpt":
            await asyncio.sleep(3600)
        if address.lower() in self.refused:
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.event("data")
        if self.stall == "data":
            # The message is in; the reply to its final dot never comes.
            await asyncio.sleep(3600)
        self.count += 1
        base = os.path.join(self.out, "mail-%d" % self.count)
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg.get("From", "")),
            "to": str(msg.get("To", "")),
            "subject": str(msg.get("Subject", "")),
            "raw_subject": raw_header(raw, b"Subject"),
            "bodies": [],
            "attachments": [],
        }
        for n, part in enumerate(msg.walk()):
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                path = "%s.att-%d" % (base, len(record["attachments"]) + 1)
                with open(path, "wb") as f:
                    f.write(part.get_payload(decode=True))
                record["attachments"].append({
                    "filename": part.get_filename() or "",
                    "content_type": part.get_content_type(),
                    "encoding": str(part.get("Content-Transfer-Encoding", "")),
                    "file": path,
                })
            else:
                record["bodies"].append({
                    "content_type": part.get_content_type(),
                    "text": part.get_content(),
                })
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(base + ".tmp", base + ".json")
        return "250 Message accepted"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--mode", choices=["starttls", "smtps", "plain"], default="starttls")
    ap.add_argument("--user", default="")
    ap.add_argument("--password", default="")
    ap.add_argument("--refuse-rcpt", action="append", default=[])
    ap.add_argument("--stall", choices=["rcpt", "data"])
    args = ap.parse_args()

    log = open(os.path.join(args.out, "auth.log"), "a", buffering=1, encoding="utf-8")

    def authenticator(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        user = auth_data.login.decode("utf-8", "replace")
        ok = user == args.user and auth_data.password.decode("utf-8", "replace") == args.password
        log.write("%s %s\n" % ("ok" if ok else "refused", user))
        # handled=False: the server answers 535 itself.
        return AuthResult(success=ok, handled=False)

    context = None
    if args.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    kwargs = dict(
        hostname="127.0.0.1",
        port=free_port(),
        authenticator=authenticator,
        auth_required=True,
        data_size_limit=0,
    )
    if args.mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=True, auth_require_tls=True)
    elif args.mode == "smtps":
        kwargs.update(ssl_context=context, auth_require_tls=False)
    else:
        # No STARTTLS on offer; AUTH would be taken in the clear.
        kwargs.update(require_starttls=False, auth_require_tls=False)

    controller = Controller(Recorder(args.out, args.refuse_rcpt, args.stall), **kwargs)
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    sys.exit(main())
