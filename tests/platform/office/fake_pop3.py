"""A small POP3 server for the tests, over TLS with the certificate it is given.

    fake_pop3.py FOLDER CERT.pem KEY.pem MODE

MODE "tls" speaks TLS from the start (POP3S); "stls" starts in the clear and offers STLS;
"plain" never speaks TLS; "mute" takes connections and never says a word.
The mailbox is FOLDER/mail: one file a message, in the order of their names, each file's
name its unique id. A user "ana" with the password in FOLDER/password ("secreto" when the
file is missing) may log in. Deletions take effect at QUIT. Every command is appended to
FOLDER/commands.log as "tls COMMAND" or "plain COMMAND" (the password written as ***).
Prints the port it listens on (loopback, chosen by the system), then serves until it is
killed or its parent is gone.
"""
import os
import socketserver
import ssl
import sys
import threading
import time

folder, cert, key, mode = sys.argv[1:5]
mail = os.path.join(folder, "mail")
os.makedirs(mail, exist_ok=True)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
log_lock = threading.Lock()


def password():
    try:
        with open(os.path.join(folder, "password")) as f:
            return f.read().strip()
    except OSError:
        return "secreto"


class Session(socketserver.StreamRequestHandler):
    timeout = 20

    def setup(self):
        self.tls = False
        if mode == "tls":
            self.request = context.wrap_socket(self.request, server_side=True)
            self.tls = True
        super().setup()

    def log(self, line):
        with log_lock, open(os.path.join(folder, "commands.log"), "a") as f:
            f.write(("tls " if self.tls else "plain ") + line + "\n")

    def send(self, text):
        self.wfile.write(text.encode("latin-1") + b"\r\n")

    def send_bytes(self, data):
        self.wfile.write(data)

    def handle(self):
        try:
            self.serve()
        except (OSError, ssl.SSLError, UnicodeError):
            pass

    def serve(self):
        if mode == "mute":
            time.sleep(60)
            return
        names = sorted(os.listdir(mail))
        deleted = set()
        user = None
        logged_in = False
        self.send("+OK fake POP3 ready")
        while True:
            line = self.rfile.readline(1024)
            if not line:
                return
            text = line.decode("latin-1").rstrip("\r\n")
            verb, _, arg = text.partition(" ")
            verb = verb.upper()
            self.log("PASS ***" if verb == "PASS" else text)
            if verb == "CAPA":
                self.send("+OK")
                for capa in ["USER", "UIDL"] + (["STLS"] if mode == "stls" and not self.tls else []):
                    self.send(capa)
                self.send(".")
            elif verb == "STLS" and mode == "stls" and not self.tls:
                self.send("+OK begin TLS")
                self.wfile.flush()
                self.request = context.wrap_socket(self.request, server_side=True)
                self.rfile = self.request.makefile("rb")
                self.wfile = socketserver._SocketWriter(self.request)
                self.tls = True
            elif verb == "USER":
                user = arg
                self.send("+OK")
            elif verb == "PASS":
                if user == "ana" and arg == password():
                    logged_in = True
                    self.send("+OK logged in")
                else:
                    self.send("-ERR invalid login")
            elif verb == "QUIT":
                if logged_in:
                    for n in deleted:
                        try:
                            os.remove(os.path.join(mail, names[n - 1]))
                        except FileNotFoundError:
                            pass
                self.send("+OK bye")
                return
            elif not logged_in:
                self.send("-ERR log in first")
            elif verb == "NOOP":
                self.send("+OK")
            elif verb == "RSET":
                deleted.clear()
                self.send("+OK")
            elif verb in ("STAT", "LIST", "UIDL", "RETR", "DELE"):
                self.command(verb, arg, names, deleted)
                drop = os.path.join(folder, "drop-after-retr")
                if verb == "RETR" and os.path.exists(drop):
                    os.remove(drop)
                    return
            else:
                self.send("-ERR unknown command")

    def command(self, verb, arg, names, deleted):
        live = [n for n in range(1, len(names) + 1) if n not in deleted]
        small = os.path.exists(os.path.join(folder, "small-list"))
        size = lambda n: 10 if small else os.path.getsize(os.path.join(mail, names[n - 1]))
        if verb == "STAT":
            self.send("+OK %d %d" % (len(live), sum(size(n) for n in live)))
            return
        if arg:
            if not arg.isdigit() or int(arg) not in live:
                self.send("-ERR no such message")
                return
            n = int(arg)
            if verb == "LIST":
                self.send("+OK %d %d" % (n, size(n)))
            elif verb == "UIDL":
                self.send("+OK %d %s" % (n, names[n - 1]))
            elif verb == "DELE":
                deleted.add(n)
                self.send("+OK marked")
            else:
                with open(os.path.join(mail, names[n - 1]), "rb") as f:
                    data = f.read()
                self.send("+OK %d octets" % len(data))
                for raw in data.splitlines(keepends=True):
                    body = raw.rstrip(b"\r\n")
                    self.send_bytes((b"." if body.startswith(b".") else b"") + body + b"\r\n")
                self.send(".")
            return
        if verb in ("RETR", "DELE"):
            self.send("-ERR a message number is needed")
            return
        self.send("+OK")
        for n in live:
            self.send("%d %s" % (n, size(n) if verb == "LIST" else names[n - 1]))
        self.send(".")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # a client that refused our certificate: nothing to report


server = Server(("127.0.0.1", 0), Session)
print(server.server_address[1], flush=True)
parent = os.getppid()


def watch_parent():
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=watch_parent, daemon=True).start()
server.serve_forever()
