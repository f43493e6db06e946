#!/usr/bin/env python3
"""A camera of the tests' own on 127.0.0.1: GStreamer's RTSP server streaming a Matroska clip
at its own pace, behind a relay that can make it misbehave.

Prints "PORT n" once the relay listens (on a port the system picked) and serves until it is
terminated or its standard input closes (the test that started it is gone).

  --clip FILE             the clip, H.264 or H.265 video with AAC audio or none
  --user U --password P   ask for these credentials (basic authentication)
  --after BYTES --then stall|close|garbage
                                          after that many bytes from the server, stop sending without closing,
                          close the connection, or send 64 KiB of random bytes and stop
  --silent                accept connections and never answer
  --garbage               answer every connection with 64 KiB of random bytes, then close
  --redirect URL          answer every request with "302 Moved" to URL
  --path PATH             where the clip is served (default /clip)
  --tls                   RTSPS, with a certificate of its own made by openssl
"""
import argparse
import os
import random
import socket
import sys
import threading

CHUNK = 65536
# The same bytes every run, so that a test of them gives the same result each time.
GARBAGE = random.Random(26).randbytes(CHUNK)


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clip")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--after", type=int, default=-1)
    parser.add_argument("--then", choices=["stall", "close", "garbage"])
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--garbage", action="store_true")
    parser.add_argument("--redirect")
    parser.add_argument("--path", default="/clip")
    parser.add_argument("--tls", action="store_true")
    return parser.parse_args()


def exit_when_stdin_closes():
    def watch():
        try:
            while sys.stdin.buffer.read(1):
                pass
        finally:
            os._exit(0)
    threading.Thread(target=watch, daemon=True).start()


def start_rtsp_server(clip, path, user, password, tls):
    import gi
    gi.require_version("Gst", "1.0")
    gi.require_version("GstRtspServer", "1.0")
    from gi.repository import GLib, Gst, GstRtspServer

    Gst.init(None)
    video, audio = clip_streams(clip)
    parts = [f"filesrc location={clip} ! matroskademux name=d"]
    parse, pay = ("h265parse", "rtph265pay") if video == "hevc" else ("h264parse", "rtph264pay")
    parts.append(f"d.video_0 ! queue ! {parse} ! {pay} name=pay0 pt=96")
    if audio:
        parts.append("d.audio_0 ! queue ! aacparse ! rtpmp4gpay name=pay1 pt=97")
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch("( " + " ".join(parts) + " )")
    factory.set_shared(False)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    if user is not None:
        auth = GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string("media.factory.role", "user")
        auth.add_basic(GstRtspServer.RTSPAuth.make_basic(user, password or ""), token)
        server.set_auth(auth)
        role = Gst.Structure.from_string(
            "user, media.factory.access=(boolean)true, media.factory.construct=(boolean)true")[0]
        factory.add_role_from_structure(role)
    if tls:
        from gi.repository import Gio
        auth = server.get_auth() or GstRtspServer.RTSPAuth()
        auth.set_tls_certificate(Gio.TlsCertificate.new_from_pem(self_signed_pem(), -1))
        server.set_auth(auth)
        if user is None:
            token = GstRtspServer.RTSPToken()
            token.set_string("media.factory.role", "anonymous")
            auth.set_default_token(token)
            role = Gst.Structure.from_string("anonymous, media.factory.access=(boolean)true, "
                                             "media.factory.construct=(boolean)true")[0]
            factory.add_role_from_structure(role)
    server.get_mount_points().add_factory(path, factory)
    server.attach(None)
    loop = GLib.MainLoop()
    threading.Thread(target=loop.run, daemon=True).start()
    return server.get_bound_port()


def self_signed_pem():
    """A key and certificate for 127.0.0.1, made for this run only."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        key, certificate = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate],
                       check=True, capture_output=True)
        with open(certificate) as c, open(key) as k:
            return c.read() + k.read()


def clip_streams(clip):
    """The video codec ("h264" or "hevc") and whether there is audio, from the Matroska header."""
    with open(clip, "rb") as f:
        head = f.read(8192)
    video = "hevc" if b"V_MPEGH/ISO/HEVC" in head else "h264"
    return video, b"A_AAC" in head


def relay(client, upstream_port, after, then):
    try:
        upstream = socket.create_connection(("127.0.0.1", upstream_port))
    except OSError:
        client.close()
        return

    def forward_requests():
        try:
            while True:
                data = client.recv(CHUNK)
                if not data:
                    break
                upstream.sendall(data)
        except OSError:
            pass
        finally:
            try:
                upstream.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    threading.Thread(target=forward_requests, daemon=True).start()
    sent = 0
    try:
        while True:
            data = upstream.recv(CHUNK)
            if not data:
                break
            if after >= 0 and sent + len(data) > after:
                client.sendall(data[: after - sent])
                if then == "close":
                    break
                if then == "garbage":
                    client.sendall(GARBAGE)
                threading.Event().wait()
            client.sendall(data)
            sent += len(data)
    except OSError:
        pass
    finally:
        for end in (client, upstream):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            end.close()


def answer_with_redirect(client, url):
    with client:
        buffered = b""
        while True:
            data = client.recv(CHUNK)
            if not data:
                return
            buffered += data
            while b"\r\n\r\n" in buffered:
                request, buffered = buffered.split(b"\r\n\r\n", 1)
                cseq = b"0"
                for line in request.split(b"\r\n"):
                    if line.lower().startswith(b"cseq:"):
                        cseq = line.split(b":", 1)[1].strip()
                client.sendall(b"RTSP/1.0 302 Moved Temporarily\r\nCSeq: " + cseq +
                               b"\r\nLocation: " + url.encode() + b"\r\n\r\n")


def serve(listener, handle):
    while True:
        client, _ = listener.accept()
        threading.Thread(target=handle, args=(client,), daemon=True).start()


def main():
    arguments = parse_arguments()
    exit_when_stdin_closes()
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    held = []
    if arguments.silent:
        handle = held.append
    elif arguments.garbage:
        def handle(client):
            with client:
                try:
                    client.sendall(GARBAGE)
                    client.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
    elif arguments.redirect:
        def handle(client):
            answer_with_redirect(client, arguments.redirect)
    else:
        upstream_port = start_rtsp_server(arguments.clip, arguments.path, arguments.user,
                                          arguments.password, arguments.tls)

        def handle(client):
            relay(client, upstream_port, arguments.after, arguments.then)
    print(f"PORT {listener.getsockname()[1]}", flush=True)
    serve(listener, handle)


if __name__ == "__main__":
    main()
