#!/usr/bin/env python3
"""A small update server for the end-to-end tests, on 127.0.0.1.

    update_server.py serve DIR PORT_FILE   answers GET with the files of DIR
                                           (the query is ignored); a file
                                           with NAME.cut beside it is sent cut
                                           off: the header promises twice its
                                           length, then the connection closes
    update_server.py silent PORT_FILE      accepts connections and never
                                           answers

The chosen port is written to PORT_FILE; every request is appended to
DIR/requests.log.
"""
import http.server
import os
import socket
import sys
import time


def serve(folder, port_file):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            name = self.path.split("?", 1)[0].lstrip("/")
            with open(os.path.join(folder, "requests.log"), "a") as log:
                log.write(self.path + "\n")
            path = os.path.join(folder, os.path.basename(name))
            if not name or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as f:
                body = f.read()
            cut = os.path.exists(path + ".cut")
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body) * 2 if cut else len(body)))
            self.end_headers()
            self.wfile.write(body)
            if cut:
                self.wfile.flush()
                self.close_connection = True

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    write_port(port_file, server.server_address[1])
    server.serve_forever()


def silent(port_file):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    write_port(port_file, s.getsockname()[1])
    held = []
    while True:
        conn, _ = s.accept()
        held.append(conn)
        time.sleep(0.1)


def write_port(port_file, port):
    with open(port_file + ".part", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".part", port_file)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "silent":
        silent(sys.argv[2])
    else:
        sys.exit(__doc__)
