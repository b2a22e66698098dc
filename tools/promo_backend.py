#!/usr/bin/env python3
"""A local stand-in for the ad backend, for tests: serves the account and global
configurations and the icon pictures from a folder, over plain HTTP on 127.0.0.1.

    promo_backend.py --root DIR [--port N] [--port-file FILE] [--request-log FILE] [--tls]

GET /PATH answers with the bytes of DIR/PATH exactly as stored (files inside DIR only).
A few extra paths exercise a client's limits and faults (NAME is any name, so that an
address can end as a picture's or a configuration's does):

    /_redirect/N/PATH   N redirects in a row, then PATH
    /_bytes/N[/NAME]    N bytes of "x" with a Content-Length
    /_endless           bytes without end and without a Content-Length
    /_stall[/NAME]      accepts the request and sends nothing for a minute
    /_status/N[/NAME]   an empty answer with status N
    /_drip/NAME         a 4 KiB answer sent one byte every 100 ms
    /_truncated/PATH    PATH's bytes with a Content-Length 1000 bytes longer than what is
                        sent before the connection closes
    /_as-html/PATH      PATH's bytes labelled text/html
    /_loop/NAME         a redirect to itself
    /_parked/NAME       a hosting provider's "site-info" placeholder page, status 200

With --port 0 (the default) a free port is picked; --port-file receives the port once the
server listens. --request-log gets one line per request: the path asked for. --tls
serves HTTPS with a fresh self-signed certificate (made with the openssl command), which
a client that checks its peer must refuse.
"""
import argparse
import http.server
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


PARKED_PAGE = (b"<!DOCTYPE html><html><head><title>Domain parked</title></head><body>"
               b"<div class=\"site-info\">This domain is parked free of charge.</div>"
               b"</body></html>")


def make_handler(root, request_log, log_lock):
    root = os.path.realpath(root)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):  # quiet: the request log is the record
            pass

        def note(self, path):
            if request_log:
                with log_lock, open(request_log, "a", encoding="utf-8") as log:
                    log.write(path + "\n")

        def answer(self, status, body=b"", headers=()):
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            path = urllib.parse.urlsplit(self.path).path
            self.note(path)
            parts = path.split("/")
            try:
                if path.startswith("/_redirect/"):
                    count = int(parts[2])
                    rest = "/".join(parts[3:])
                    target = "/_redirect/%d/%s" % (count - 1, rest) if count > 1 else "/" + rest
                    self.answer(302, headers=[("Location", target)])
                elif path.startswith("/_bytes/"):
                    self.answer(200, b"x" * int(parts[2]))
                elif path == "/_endless":
                    self.send_response(200)
                    self.send_header("Connection", "close")
                    self.end_headers()
                    chunk = b"x" * 65536
                    while True:
                        self.wfile.write(chunk)
                elif path == "/_stall" or path.startswith("/_stall/"):
                    time.sleep(60)
                elif path.startswith("/_status/"):
                    self.answer(int(parts[2]))
                elif path.startswith("/_drip/"):
                    self.drip()
                elif path.startswith("/_truncated/"):
                    body = self.file_bytes("/".join(parts[2:])) or b""
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(body) + 1000))
                    self.send_header("Connection", "close")
                    self.end_headers()
                    self.wfile.write(body[:len(body) // 2])
                    self.close_connection = True
                elif path.startswith("/_as-html/"):
                    body = self.file_bytes("/".join(parts[2:])) or b""
                    self.answer(200, body, [("Content-Type", "text/html")])
                elif path.startswith("/_loop/"):
                    self.answer(302, headers=[("Location", path)])
                elif path.startswith("/_parked/"):
                    self.answer(200, PARKED_PAGE, [("Content-Type", "text/html")])
                else:
                    self.serve_file(path)
            except (BrokenPipeError, ConnectionResetError):
                pass
            except ValueError:
                self.answer(400)

        def file_bytes(self, path):
            """The bytes of the served file at PATH, or None when there is none."""
            relative = urllib.parse.unquote(path).lstrip("/")
            file = os.path.realpath(os.path.join(root, relative))
            if not file.startswith(root + os.sep) or not os.path.isfile(file):
                return None
            with open(file, "rb") as f:
                return f.read()

        def serve_file(self, path):
            body = self.file_bytes(path)
            if body is None:
                self.answer(404, b"not found")
                return
            self.answer(200, body, [("Content-Type", "application/octet-stream")])

        def drip(self):
            size = 4096
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            for _ in range(size):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.1)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder of the files served")
    parser.add_argument("--port", type=int, default=0, help="port (0 picks a free one)")
    parser.add_argument("--port-file", help="file that receives the port")
    parser.add_argument("--request-log", help="file that gets one line per request")
    parser.add_argument("--tls", action="store_true", help="HTTPS with a self-signed certificate")
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        print("promo_backend: no folder " + args.root, file=sys.stderr)
        return 2
    handler = make_handler(args.root, args.request_log, threading.Lock())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.daemon_threads = True
    if args.tls:
        folder = tempfile.mkdtemp(prefix="promo-backend-tls-")
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    if args.port_file:
        temporary = args.port_file + ".part"
        with open(temporary, "w", encoding="utf-8") as f:
            f.write("%d\n" % port)
        os.replace(temporary, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
