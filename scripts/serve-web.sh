#!/usr/bin/env bash
# Builds the planner page and serves it on the loopback address only: the page needs no server
# (it also works opened from disk), this is for browsers that are pointed at an address.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its node modules here when node is not Debian's own.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc 2>/dev/null || echo 2)" --target ostrel-planner-page
page=$PWD/build/web/ostrel-planner.html
port=${OSTREL_WEB_PORT:-8080}
echo "The planner: http://127.0.0.1:$port/ (the file itself: $page)"
# Only the page is served, nothing else of the build folder.
exec python3 - "$page" "$port" <<'PY'
import http.server, sys
page, port = sys.argv[1], int(sys.argv[2])
class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.split("?")[0] not in ("/", "/index.html", "/ostrel-planner.html"):
            self.send_error(404)
            return
        with open(page, "rb") as file:
            body = file.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
http.server.ThreadingHTTPServer(("127.0.0.1", port), Page).serve_forever()
PY
