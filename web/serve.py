#!/usr/bin/env python3
"""Serves the game's site on 127.0.0.1 with Python's http.server, and passes the page's /cloud/
requests to webdis, so that the page reaches its cloud on its own origin: a webdis at --cloud
URL, or, with --start-cloud DIR, a redis-server and a webdis of its own, on free ports of
127.0.0.1, with their config files in DIR, stopped (by their process ids) when it stops.
Prints the address once it listens (and, with --start-cloud, one JSON line of the cloud's
ports and users). Used by scripts/web and the web suite."""
import argparse
import atexit
import functools
import http.client
import http.server
import json
import os
import signal
import socket
import subprocess
import sys
import time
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


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(port, what, process):
    for _ in range(100):
        if process.poll() is not None:
            raise SystemExit(f"serve: {what} stopped at its start (exit {process.returncode})")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise SystemExit(f"serve: {what} does not listen on port {port}")


def start_cloud(folder, web_user, web_password, game_password):
    """redis-server and webdis, each allowed only what the game needs:
    - webdis lets through only GET and SET, and only with the group's HTTP basic credential;
    - Redis lets webdis's login (the default user) read and write only keys under picquiz:, and
      the desktop game's login (user picquiz) only those keys too.
    Returns the cloud's description; both stop when this process ends."""
    os.makedirs(folder, exist_ok=True)
    redis_port, webdis_port = free_port(), free_port()
    webdis_password = os.urandom(12).hex()
    redis_conf = os.path.join(folder, "redis.conf")
    with open(redis_conf, "w") as conf:
        conf.write(f"port {redis_port}\nbind 127.0.0.1\nsave \"\"\nappendonly no\n"
                   f"dir {folder}\nlogfile {os.path.join(folder, 'redis.log')}\n"
                   f"user default on >{webdis_password} ~picquiz:* -@all +get +set +auth +ping +select\n"
                   f"user picquiz on >{game_password} ~picquiz:* +@all\n")
    os.chmod(redis_conf, 0o600)
    webdis_conf = os.path.join(folder, "webdis.json")
    with open(webdis_conf, "w") as conf:
        json.dump({"redis_host": "127.0.0.1", "redis_port": redis_port, "redis_auth": webdis_password,
                   "http_host": "127.0.0.1", "http_port": webdis_port, "threads": 2,
                   "daemonize": False, "database": 0, "verbosity": 3,
                   "logfile": os.path.join(folder, "webdis.log"),
                   "acl": [{"disabled": ["*"]},
                           {"http_basic_auth": f"{web_user}:{web_password}", "enabled": ["GET", "SET"]}]},
                  conf, indent=1)
    os.chmod(webdis_conf, 0o600)
    processes = []

    def stop(*_):
        for process in processes:
            if process.poll() is None:
                process.terminate()
        for process in processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
    atexit.register(stop)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    redis = subprocess.Popen(["redis-server", redis_conf], stdout=subprocess.DEVNULL)
    processes.append(redis)
    wait_for(redis_port, "redis-server", redis)
    webdis = subprocess.Popen(["webdis", webdis_conf], stdout=subprocess.DEVNULL)
    processes.append(webdis)
    wait_for(webdis_port, "webdis", webdis)
    return {"redis": redis_port, "webdis": webdis_port, "redisPid": redis.pid, "webdisPid": webdis.pid,
            "desktopUrl": f"redis://picquiz:{game_password}@127.0.0.1:{redis_port}/0"}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=0, help="default: a free port")
    parser.add_argument("--cloud", help="webdis's address, e.g. http://127.0.0.1:7379")
    parser.add_argument("--start-cloud", metavar="DIR", help="start redis-server and webdis")
    parser.add_argument("--cloud-user", default="picquiz")
    parser.add_argument("--cloud-password", help="the group's password (default: $PICQUIZ_CLOUD_PASSWORD)")
    parser.add_argument("--game-password", help="the desktop game's Redis password (default: random)")
    options = parser.parse_args()
    if options.start_cloud:
        password = options.cloud_password or os.environ.get("PICQUIZ_CLOUD_PASSWORD")
        if not password:
            parser.error("--start-cloud needs --cloud-password or $PICQUIZ_CLOUD_PASSWORD")
        cloud = start_cloud(os.path.abspath(options.start_cloud), options.cloud_user, password,
                            options.game_password or os.urandom(12).hex())
        print(json.dumps(cloud), flush=True)
        options.cloud = f"http://127.0.0.1:{cloud['webdis']}"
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
