# A mail sink for the tests: an SMTP server on the loopback interface that keeps every
# message it is given. Run by the system's python3 (aiosmtpd) as
#   smtp_sink.py FOLDER MODE [CERT.pem KEY]
# MODE "tls": TLS from the first byte; "starttls": plain, offering STARTTLS; "plain": plain,
# offering no TLS at all. It takes the login "user" / "secret" (also over a plain link, so
# that a client that would send a password in the clear is caught), prints its port on
# standard output, and ends when standard input closes.
# For message N it writes FOLDER/N.message, lines "key=value": mail_from, one rcpt per
# envelope recipient, header.NAME for each header as a mail parser decodes it, for each
# attachment attachment=NAME|TYPE|SHA256 and saved=PATH (its bytes, FOLDER/N-K.attachment),
# tls=1 or 0, and text= the plain text (line ends as "\n"). Every login attempt adds a
# line "MECHANISM tls|plain" to FOLDER/logins.
import asyncio
import email
import email.policy
import hashlib
import os
import ssl
import sys
import threading
import warnings

from aiosmtpd.smtp import SMTP, AuthResult

warnings.filterwarnings("ignore", category=DeprecationWarning)
folder, mode = sys.argv[1], sys.argv[2]
context = None
if mode in ("tls", "starttls"):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])


def one_line(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def encrypted(server, session):
    return session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None


def authenticate(server, session, envelope, mechanism, data):
    with open(os.path.join(folder, "logins"), "a") as f:
        f.write("%s %s\n" % (mechanism, "tls" if encrypted(server, session) else "plain"))
    ok = data.login == b"user" and data.password == b"secret"
    return AuthResult(success=ok, handled=False)


class Keeper:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Keeper.count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = []
        text = ""
        for part in message.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            if name is None and part.get_content_type() == "text/plain" and not text:
                text = part.get_content()
                continue
            data = part.get_payload(decode=True) or b""
            saved = os.path.join(folder, "%d-%d.attachment" % (Keeper.count, len(parts) + 1))
            with open(saved, "wb") as f:
                f.write(data)
            parts.append({"name": name, "type": part.get_content_type(),
                          "sha256": hashlib.sha256(data).hexdigest(), "saved": saved})
        lines = ["mail_from=" + envelope.mail_from]
        lines += ["rcpt=" + r for r in envelope.rcpt_tos]
        lines += ["header.%s=%s" % (k.lower(), one_line(str(v))) for k, v in message.items()]
        lines += ["attachment=%s|%s|%s" % (p["name"], p["type"], p["sha256"]) for p in parts]
        lines += ["saved=" + p["saved"] for p in parts]
        lines.append("tls=%d" % encrypted(server, session))
        lines.append("text=" + one_line(text))
        path = os.path.join(folder, "%d.message" % Keeper.count)
        with open(path + ".part", "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        os.rename(path + ".part", path)
        return "250 OK"


def factory():
    return SMTP(Keeper(), hostname="localhost", authenticator=authenticate,
                auth_require_tls=False, require_starttls=False,
                tls_context=context if mode == "starttls" else None)


def watch_stdin():
    sys.stdin.read()
    os._exit(0)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, "127.0.0.1", 0, ssl=context if mode == "tls" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()


threading.Thread(target=watch_stdin, daemon=True).start()
asyncio.run(main())
