#!/usr/bin/env python3
"""Serves the game's site on 127.0.0.1 with Python's http.server, and, with --cloud URL, passes
the page's /cloud/ requests to webdis at URL, so that the page reaches its cloud on its own
origin. Prints the address once it listens. Used by scripts/web and the web suite."""
import argparse
import functools
import http.client
import http.server
import sys
import urllib.parse

CLOUD = "/cloud/"
# What the page sends on and what comes back; nothing else crosses (no cookies, no proxies' own).
FORWARDED_REQUEST = ("Authorization", "Content-Type", "Content-Length")
FORWARDED_RESPONSE = ("Content-Type", "Content-Length")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}
    cloud = None  # (host, port) of webdis

    def end_headers(self):
        # The service worker decides what is kept; the browser's own cache must not mix versions.
        if not self.path.startswith(CLOUD):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass

    def forward(self):
        if not self.cloud:
            self.send_error(503, "no cloud is set up here")
            return
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        headers = {name: self.headers[name] for name in FORWARDED_REQUEST if self.headers.get(name)}
        upstream = http.client.HTTPConnection(*self.cloud, timeout=30)
        try:
            upstream.request(self.command, "/" + self.path[len(CLOUD):], body=body, headers=headers)
            answer = upstream.getresponse()
            data = answer.read()
        except OSError as error:
            self.send_error(502, f"the cloud does not answer: {error}")
            return
        finally:
            upstream.close()
        self.send_response(answer.status)
        for name in FORWARDED_RESPONSE:
            if answer.getheader(name) and name != "Content-Length":
                self.send_header(name, answer.getheader(name))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith(CLOUD):
            self.forward()
        else:
            super().do_GET()

    def do_PUT(self):
        if self.path.startswith(CLOUD):
            self.forward()
        else:
            self.send_error(405)

    do_POST = do_PUT


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=0, help="default: a free port")
    parser.add_argument("--cloud", help="webdis's address, e.g. http://127.0.0.1:7379")
    options = parser.parse_args()
    if options.cloud:
        address = urllib.parse.urlsplit(options.cloud)
        Handler.cloud = (address.hostname, address.port or 80)
    handler = functools.partial(Handler, directory=options.site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"Picture Quiz: http://127.0.0.1:{server.server_address[1]}/  (Ctrl-C stops it)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
