"""An X display of the test's own in front of a real X server, whose answers the test holds back:
each client's connection goes through to the server, what the client sends passes at once, and
what the server says reaches the client only while the display flows or when the test releases
it. A held display is an X server that answers slowly (a release now and then) or not at all.

The display listens in the abstract socket name space, where the X library looks first, under a
number whose lock file it holds, so that no X server starts under the same number meanwhile.
"""
import os
import selectors
import socket
import struct
import threading

COOKIE = b"MIT-MAGIC-COOKIE-1"
FAMILY_WILD = 0xFFFF


def server_socket(number):
    """A connection to the local X server of that number."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.connect("\0/tmp/.X11-unix/X%d" % number)
    except OSError:
        server.connect("/tmp/.X11-unix/X%d" % number)
    return server


def display_number(display):
    """The number of a local display name (":99", ":99.0")."""
    return int(display.split(":")[-1].split(".")[0])


def write_authority(source, target):
    """Writes into target an authority file whose one entry gives the first cookie of source for
    every display, the held one included; False when source holds none."""
    with open(source, "rb") as f:
        data = f.read()
    at = 0
    while at + 2 <= len(data):
        at += 2
        fields = []
        for _ in range(4):
            (length,) = struct.unpack(">H", data[at:at + 2])
            fields.append(data[at + 2:at + 2 + length])
            at += 2 + length
        if fields[2] == COOKIE:
            entry = struct.pack(">H", FAMILY_WILD)
            for field in (b"", b"", COOKIE, fields[3]):
                entry += struct.pack(">H", len(field)) + field
            with open(target, "wb") as f:
                f.write(entry)
            return True
    return False


class HeldDisplay:
    def __init__(self, server_display):
        self.server = display_number(server_display)
        self.flowing = False
        self.releases = 0
        self.connections = []
        self.lock = threading.Lock()
        self.listener, self.number, self.lock_file = self._listen()
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ, None)
        self.stopping = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    @property
    def display(self):
        return ":%d" % self.number

    def hold(self):
        """From now on the server's answers are held back."""
        with self.lock:
            self.flowing = False

    def release(self):
        """What the server said so far reaches its clients; what it says next is held back."""
        with self.lock:
            self.releases += 1

    def flow(self):
        """Everything passes, held answers first."""
        with self.lock:
            self.flowing = True

    def close(self):
        self.stopping = True
        self.thread.join()
        for connection in self.connections:
            self._end(connection)
        self.listener.close()
        os.unlink(self.lock_file)

    def _listen(self):
        for number in range(150, 400):
            lock_file = "/tmp/.X%d-lock" % number
            try:
                fd = os.open(lock_file, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except OSError:
                continue
            os.write(fd, b"%10d\n" % os.getpid())
            os.close(fd)
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                listener.bind("\0/tmp/.X11-unix/X%d" % number)
            except OSError:
                listener.close()
                os.unlink(lock_file)
                continue
            listener.listen(16)
            return listener, number, lock_file
        raise RuntimeError("no free X display number")

    def _accept(self):
        client, _ = self.listener.accept()
        server = server_socket(self.server)
        client.setblocking(False)
        server.setblocking(False)
        connection = {"client": client, "server": server, "held": bytearray(), "to_client": bytearray(),
                      "to_server": bytearray(), "open": True}
        self.connections.append(connection)
        self.selector.register(client, selectors.EVENT_READ, (connection, "client"))
        self.selector.register(server, selectors.EVENT_READ, (connection, "server"))

    def _end(self, connection):
        if connection["open"]:
            connection["open"] = False
            for end in (connection["client"], connection["server"]):
                self.selector.unregister(end)
                end.close()

    @staticmethod
    def _send(end, pending):
        try:
            sent = end.send(pending)
        except BlockingIOError:
            return True
        except OSError:
            return False
        del pending[:sent]
        return True

    def _run(self):
        released = 0
        while not self.stopping:
            for key, _ in self.selector.select(0.01):
                if key.data is None:
                    self._accept()
                    continue
                connection, side = key.data
                try:
                    data = key.fileobj.recv(65536)
                except BlockingIOError:
                    continue
                except OSError:
                    data = b""
                if not data:
                    self._end(connection)
                elif side == "client":
                    connection["to_server"] += data
                else:
                    connection["held"] += data
            with self.lock:
                let_through = self.flowing or self.releases != released
                released = self.releases
            for connection in self.connections:
                if not connection["open"]:
                    continue
                if let_through:
                    connection["to_client"] += connection["held"]
                    connection["held"].clear()
                if not (self._send(connection["server"], connection["to_server"])
                        and self._send(connection["client"], connection["to_client"])):
                    self._end(connection)
