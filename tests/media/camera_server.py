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
  --move-to PATH          answer a request for another path with "302 Moved" to PATH on the
                          same host and port (serve the clip there with --path PATH)
  --source HOST           name HOST in "source=" of every answer to SETUP, with server ports
                          of HOST's, where whatever arrives is counted (written to --report)
  --inject-from HOST      while streaming, send RTP packets from HOST to the client's ports
                          (their number written to --report)
  --huge-header / --huge-body
                          answer the first request with an endless header, or announce a
                          400 MB body and send it; the bytes sent are written to --report
  --report FILE           where the counts go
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
    parser.add_argument("--move-to")
    parser.add_argument("--source")
    parser.add_argument("--inject-from")
    parser.add_argument("--huge-header", action="store_true")
    parser.add_argument("--huge-body", action="store_true")
    parser.add_argument("--report")
    return parser.parse_args()


def write_report(path, count):
    if path:
        with open(path + ".part", "w") as f:
            f.write(str(count))
        os.replace(path + ".part", path)


class Counter:
    def __init__(self, path):
        self.path, self.count, self.lock = path, 0, threading.Lock()

    def add(self, n=1):
        with self.lock:
            self.count += n
            write_report(self.path, self.count)


def read_message(sock, buffered):
    """One RTSP message (header and body) or interleaved frame; (message, rest), None at end."""
    while True:
        if buffered[:1] == b"$" and len(buffered) >= 4:
            end = 4 + int.from_bytes(buffered[2:4], "big")
            if len(buffered) >= end:
                return buffered[:end], buffered[end:]
        elif b"\r\n\r\n" in buffered:
            head, rest = buffered.split(b"\r\n\r\n", 1)
            length = 0
            for line in head.split(b"\r\n"):
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":", 1)[1])
            if len(rest) >= length:
                return head + b"\r\n\r\n" + rest[:length], rest[length:]
        data = sock.recv(CHUNK)
        if not data:
            return None
        buffered += data


def header_value(message, name):
    for line in message.split(b"\r\n"):
        if line.lower().startswith(name.lower() + b":"):
            return line.split(b":", 1)[1].strip()
    return None


def rtp_packet(sequence):
    """An RTP packet of payload type 96 that reads as an H.264 slice beginning a frame."""
    header = bytes([0x80, 96]) + sequence.to_bytes(2, "big") + (sequence * 3600).to_bytes(4, "big")
    return header + b"\x00\x00\x00\x01" + bytes([0x41, 0x9a]) + GARBAGE[:1300]


class Tamper:
    """What a hostile camera changes in the conversation it relays."""

    def __init__(self, arguments, port):
        self.arguments, self.port = arguments, port
        self.client_ports = []
        self.counter = Counter(arguments.report)
        self.bound = []
        self.counting = []
        self.stopping = threading.Event()
        if arguments.source:
            for _ in range(4):
                udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                udp.bind((arguments.source, 0))
                self.bound.append(udp)
                counting = threading.Thread(target=self.count_arrivals, args=(udp,), daemon=True)
                counting.start()
                self.counting.append(counting)
            write_report(arguments.report, 0)
            AT_EXIT.append(self.stop_counting)

    def count_arrivals(self, udp):
        udp.settimeout(0.05)
        while not self.stopping.is_set():
            try:
                udp.recv(CHUNK)
            except socket.timeout:
                continue
            except OSError:
                return
            self.counter.add()
        # What arrived before the end is counted too.
        udp.setblocking(False)
        try:
            while True:
                udp.recv(CHUNK)
                self.counter.add()
        except OSError:
            pass

    def stop_counting(self):
        self.stopping.set()
        for counting in self.counting:
            counting.join()

    def request(self, message, client):
        """The request to pass on, or None when it was answered here."""
        if message[:1] == b"$":
            return message
        target = message.split(b" ", 2)[1] if message.count(b" ") >= 2 else b""
        moved = self.arguments.move_to
        if moved and moved.encode() not in target:
            cseq = header_value(message, b"cseq") or b"0"
            location = f"rtsp://127.0.0.1:{self.port}{moved}".encode()
            client.sendall(b"RTSP/1.0 302 Moved Temporarily\r\nCSeq: " + cseq +
                           b"\r\nLocation: " + location + b"\r\n\r\n")
            return None
        transport = header_value(message, b"transport")
        if transport and b"client_port=" in transport:
            ports = transport.split(b"client_port=")[1].split(b";")[0].split(b"-")
            self.client_ports.append(int(ports[0]))
        return message

    def reply(self, message):
        if message[:1] == b"$" or not self.arguments.source:
            return message
        transport = header_value(message, b"transport")
        if transport is None:
            return message
        index = min(len(self.client_ports), 2) - 1
        low, high = (self.bound[2 * index].getsockname()[1], self.bound[2 * index + 1].getsockname()[1])
        parts = [p for p in transport.split(b";")
                 if not p.startswith(b"source=") and not p.startswith(b"server_port=")]
        parts += [b"source=" + self.arguments.source.encode(), b"server_port=%d-%d" % (low, high)]
        return message.replace(b"Transport: " + transport, b"Transport: " + b";".join(parts))

    def streaming(self):
        if not self.arguments.inject_from or not self.client_ports:
            return
        def inject():
            udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            udp.bind((self.arguments.inject_from, 0))
            for sequence in range(3000):
                for port in self.client_ports:
                    udp.sendto(rtp_packet(sequence), ("127.0.0.1", port))
                    self.counter.add()
                if sequence % 50 == 0:
                    threading.Event().wait(0.01)
        threading.Thread(target=inject, daemon=True).start()


def tampering_relay(client, upstream_port, tamper):
    try:
        upstream = socket.create_connection(("127.0.0.1", upstream_port))
    except OSError:
        client.close()
        return

    def forward_requests():
        buffered = b""
        try:
            while True:
                got = read_message(client, buffered)
                if got is None:
                    break
                message, buffered = got
                message = tamper.request(message, client)
                if message is not None:
                    upstream.sendall(message)
        except OSError:
            pass
        finally:
            try:
                upstream.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    threading.Thread(target=forward_requests, daemon=True).start()
    buffered = b""
    try:
        while True:
            got = read_message(upstream, buffered)
            if got is None:
                break
            message, buffered = got
            client.sendall(tamper.reply(message))
            if message.startswith(b"RTSP/1.0 200") and header_value(message, b"rtp-info"):
                tamper.streaming()
    except OSError:
        pass
    finally:
        for end in (client, upstream):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            end.close()


def answer_hugely(client, body, report):
    """An answer past every limit: an endless header, or a 400 MB body."""
    sent = 0
    with client:
        try:
            client.recv(CHUNK)
            head = b"RTSP/1.0 200 OK\r\nCSeq: 1\r\n"
            if body:
                head += b"Content-Type: application/sdp\r\nContent-Length: 400000000\r\n\r\n"
            client.sendall(head)
            line = b"v=0\r\n" * 10000 if body else (b"X-Padding: " + b"a" * 1000 + b"\r\n") * 60
            while sent < 400000000:
                client.sendall(line)
                sent += len(line)
                write_report(report, sent)
        except OSError:
            pass


# Run once standard input closes, before the process ends, so that the counts a test reads after
# the server is gone are the last ones.
AT_EXIT = []


def exit_when_stdin_closes():
    def watch():
        try:
            while sys.stdin.buffer.read(1):
                pass
        finally:
            for hook in AT_EXIT:
                try:
                    hook()
                except Exception:
                    pass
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
    elif arguments.huge_header or arguments.huge_body:
        write_report(arguments.report, 0)

        def handle(client):
            answer_hugely(client, arguments.huge_body, arguments.report)
    elif arguments.move_to or arguments.source or arguments.inject_from:
        upstream_port = start_rtsp_server(arguments.clip, arguments.path, arguments.user,
                                          arguments.password, arguments.tls)
        tamper = Tamper(arguments, listener.getsockname()[1])

        def handle(client):
            tampering_relay(client, upstream_port, tamper)
    else:
        upstream_port = start_rtsp_server(arguments.clip, arguments.path, arguments.user,
                                          arguments.password, arguments.tls)

        def handle(client):
            relay(client, upstream_port, arguments.after, arguments.then)
    print(f"PORT {listener.getsockname()[1]}", flush=True)
    serve(listener, handle)


if __name__ == "__main__":
    main()
