#!/usr/bin/env python3
"""Loopback servers for the tests: FTP (pyftpdlib), SMTP (aiosmtpd), HTTP, and a listener that
never greets. Prints "BEREIT <port>" once it listens on 127.0.0.1 and ends when its standard input
closes.

  testserver.py ftp WURZEL BENUTZER PASSWORT [--fehler ART] [--tls PEM] [--protokoll DATEI]
      every command received as one line of DATEI, passwords included
      ART: pwd (reports another working folder after a CWD), stor (refuses the upload), abbruch
      (drops the data connection after the first bytes), kurz (keeps half the bytes and reports
      success), umbenennen (refuses the rename)
  testserver.py smtp ABLAGE [--tls PEM] [--benutzer B --passwort P]
      every message as ABLAGE/N.eml, its envelope as ABLAGE/N.json
  testserver.py http WURZEL [--handler SKRIPT]
      SKRIPT defines class Handler, derived from the given BasisHandler
  testserver.py stumm
"""
import argparse
import json
import os
import socket
import sys
import threading


def bereit(port):
    print("BEREIT %d" % port, flush=True)


def bis_eingabe_endet():
    sys.stdin.read()
    os._exit(0)


def ftp(a):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    # A handler of its own keeps pyftpdlib from logging every command on standard error.
    logging.getLogger("pyftpdlib").addHandler(logging.NullHandler())
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)

    dtp_basis = TLS_DTPHandler if a.tls else DTPHandler

    class Dtp(dtp_basis):
        def handle_read(self):
            if a.fehler == "abbruch" and self.tot_bytes_received > 0:
                self._resp = ("426 Verbindung verloren.", logging.warning)
                self.close()
                return
            if a.fehler == "kurz":
                chunk = self.recv(self.ac_in_buffer_size)
                if not chunk:
                    self.transfer_finished = True
                    return
                self.tot_bytes_received += len(chunk)
                self.file_obj.write(chunk[:len(chunk) // 2])
                return
            dtp_basis.handle_read(self)

        if not a.tls:
            handle_read_event = handle_read

        def readable(self):
            # libcurl starts the TLS handshake of the data connection before its STOR arrives;
            # pyftpdlib would drop such an early connection.
            if getattr(self, "_ssl_accepting", False):
                return True
            return dtp_basis.readable(self)

    basis = TLS_FTPHandler if a.tls else FTPHandler

    class Handler(basis):
        dtp_handler = Dtp

        def pre_process_command(self, line, cmd, arg):
            if a.protokoll:
                with open(a.protokoll, "a") as f:
                    f.write(line + "\n")
            return basis.pre_process_command(self, line, cmd, arg)

        gewechselt = False

        def ftp_CWD(self, path):
            self.gewechselt = True
            return basis.ftp_CWD(self, path)

        def ftp_PWD(self, line):
            if a.fehler == "pwd" and self.gewechselt:
                self.respond('257 "/woanders" is the current directory.')
                return
            return basis.ftp_PWD(self, line)

        def ftp_STOR(self, file, mode="w"):
            if a.fehler == "stor":
                self.respond("451 Schreiben nicht möglich.")
                return
            return basis.ftp_STOR(self, file, mode)

        def ftp_RNTO(self, path):
            if a.fehler == "umbenennen":
                self.respond("550 Umbenennen nicht erlaubt.")
                return
            return basis.ftp_RNTO(self, path)

    if a.tls:
        from OpenSSL import SSL
        # pyOpenSSL breaks the session reuse of TLS 1.3 on the data connection, which libcurl
        # (like most servers) wants; 1.2 is what the firm's servers speak anyway.
        Handler.ssl_options = (SSL.OP_NO_TLSv1_3 | SSL.OP_NO_SSLv2 | SSL.OP_NO_SSLv3
                               | SSL.OP_NO_COMPRESSION)
        Handler.certfile = a.tls
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    autorisierung = DummyAuthorizer()
    autorisierung.add_user(a.benutzer, a.passwort, a.wurzel, perm="elradfmwMT")
    Handler.authorizer = autorisierung
    Handler.banner = "KIVO Testserver"
    server = FTPServer(("127.0.0.1", 0), Handler)
    bereit(server.address[1])
    threading.Thread(target=bis_eingabe_endet, daemon=True).start()
    server.serve_forever()


def freier_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def smtp(a):
    import ssl
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    os.makedirs(a.ablage, exist_ok=True)

    class Ablage:
        zaehler = 0

        async def handle_DATA(self, server, session, envelope):
            Ablage.zaehler += 1
            basis = os.path.join(a.ablage, str(Ablage.zaehler))
            with open(basis + ".eml", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            with open(basis + ".json", "w") as f:
                json.dump({"von": envelope.mail_from, "an": envelope.rcpt_tos,
                           "angemeldet": session.authenticated,
                           "tls": session.ssl is not None}, f)
            return "250 OK"

    def pruefen(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == a.benutzer
              and auth_data.password.decode() == a.passwort)
        return AuthResult(success=ok)

    optionen = {}
    if a.tls:
        kontext = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        kontext.load_cert_chain(a.tls)
        optionen.update(tls_context=kontext, require_starttls=True)
    if a.benutzer:
        optionen.update(authenticator=pruefen, auth_required=True,
                        auth_require_tls=bool(a.tls))
    port = freier_port()
    controller = Controller(Ablage(), hostname="127.0.0.1", port=port, **optionen)
    controller.start()
    bereit(port)
    bis_eingabe_endet()


def http(a):
    from functools import partial
    from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

    class BasisHandler(SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = BasisHandler
    if a.handler:
        namen = {"BasisHandler": BasisHandler}
        with open(a.handler) as f:
            exec(f.read(), namen)
        handler = namen["Handler"]
    server = ThreadingHTTPServer(("127.0.0.1", 0), partial(handler, directory=a.wurzel))
    bereit(server.server_address[1])
    threading.Thread(target=bis_eingabe_endet, daemon=True).start()
    server.serve_forever()


def stumm(a):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    bereit(s.getsockname()[1])
    gehalten = []

    def annehmen():
        while True:
            gehalten.append(s.accept()[0])

    threading.Thread(target=annehmen, daemon=True).start()
    bis_eingabe_endet()


def main():
    p = argparse.ArgumentParser()
    arten = p.add_subparsers(dest="art", required=True)
    f = arten.add_parser("ftp")
    f.add_argument("wurzel")
    f.add_argument("benutzer")
    f.add_argument("passwort")
    f.add_argument("--fehler", default="")
    f.add_argument("--tls", default="")
    f.add_argument("--protokoll", default="")
    m = arten.add_parser("smtp")
    m.add_argument("ablage")
    m.add_argument("--tls", default="")
    m.add_argument("--benutzer", default="")
    m.add_argument("--passwort", default="")
    h = arten.add_parser("http")
    h.add_argument("wurzel")
    h.add_argument("--handler", default="")
    arten.add_parser("stumm")
    a = p.parse_args()
    {"ftp": ftp, "smtp": smtp, "http": http, "stumm": stumm}[a.art](a)


if __name__ == "__main__":
    main()
