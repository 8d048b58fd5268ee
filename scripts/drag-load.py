#!/usr/bin/python3
"""What a drag costs: the editor's CPU time per second while real pointer events drag.

Runs the editor under Xvfb (1920 x 1080) with a full-size model (1000 vertices, 1000 faces, all
in view), and sends XTest pointer events at a steady rate: a move drag of the whole model (every
vertex selected by a band first) and an orbit with the right button, at 1000 Hz and 125 Hz, with
the window at its start size and filling the screen. For each it prints the CPU time the editor
(all its threads) and the X server used per second of drag, the events sent per second, the
frames the editor drew per second of drag, and the refresh rate the screen reports. The frames
are counted by the frame probe (tests/probe/FrameTimes.cpp, loaded into the editor): at 60 Hz a
drag should draw 59 to 61 a second, one per refresh.

    scripts/drag-load.py [--build DIR] [--seconds S] [--rates 1000,125] [--runs N] [--latency]

With --latency it times input to screen instead, for the move drags: from each XTest event to the
first frame shown that reflects it (the frame probe tells when each move arrived, each frame was
drawn and each paint reached the window), as the median and the 99th percentile over the drag.

Needs Xvfb and python3-xlib (scripts/install-deps.sh editor xvfb python3-xlib) and a built editor.
Keep the machine otherwise quiet: the figures are CPU time, but a loaded machine delays the events.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import randr, xtest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN = (1920, 1080)
DEFAULT_AREA = (602, 346)  # the drawing area at start
TICKS = os.sysconf("SC_CLK_TCK")


def full_model():
    """1000 vertices on a 40 x 25 grid, 8 x 10 units apart, within 156 x 120 of the origin; 936
    quads and 64 triangles, using every vertex."""
    lines = ["'QMR1", "DATA 1000"]
    for i in range(1000):
        c, r = i % 40, i // 40
        lines.append("DATA %d,%d,%d" % (c * 8 - 156, r * 10 - 120, ((c * 7 + r * 3) % 11) * 4 - 20))
    lines.append("DATA 1000")
    for r in range(24):
        for c in range(39):
            a = r * 40 + c
            lines.append("DATA ,(%d,%d,%d,%d)" % (a, a + 1, a + 41, a + 40))
    for k in range(64):
        a = k * 15
        lines.append("DATA ,(%d,%d,%d)" % (a, a + 1, a + 40))
    return "\r\n".join(lines) + "\r\n"


def cpu_seconds(pid):
    """User and system time of every thread of the process, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def free_display():
    for n in range(90, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    sys.exit("drag-load: no free display number")


def reported_refresh(d):
    """The refresh rate RandR reports for the screen's mode, in Hz; None when it reports none."""
    try:
        root = d.screen().root
        resources = randr.get_screen_resources(root)
        for crtc in resources.crtcs:
            info = randr.get_crtc_info(root, crtc, resources.config_timestamp)
            for mode in resources.modes:
                if mode.id == info.mode and mode.h_total and mode.v_total:
                    return mode.dot_clock / (mode.h_total * mode.v_total)
    except Exception:
        pass
    return None


class Session:
    def __init__(self, build, work):
        self.number = free_display()
        self.server = subprocess.Popen(
            ["Xvfb", ":%d" % self.number, "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-ac"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % self.number):
                break
            time.sleep(0.05)
        os.environ["DISPLAY"] = ":%d" % self.number
        self.d = display.Display()
        self.build, self.work = build, work
        self.editor = None

    def start_editor(self, frame_times=None):
        """A fresh editor with the full model in the front view; with frame_times, the frame probe
        writes its lines there."""
        model = os.path.join(self.work, "model.b")
        with open(model, "w", newline="") as f:
            f.write(full_model())
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=self.work, XDG_RUNTIME_DIR=runtime)
        if frame_times:
            env.update(LD_PRELOAD=os.path.join(self.build, "tests", "libquelmora_frame_probe.so"),
                       QUELMORA_FRAME_TIMES=frame_times)
        self.editor = subprocess.Popen([os.path.join(self.build, "quelmora"), model], cwd=self.work, env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self.find_window()
        geometry = self.window.get_geometry()
        # Below the menu bar and the panel lies the drawing area, as wide as the window.
        self.chrome = geometry.height - DEFAULT_AREA[1]

    def stop_editor(self):
        self.editor.send_signal(signal.SIGTERM)
        try:
            self.editor.wait(5)
        except subprocess.TimeoutExpired:
            self.editor.kill()
            self.editor.wait()
        self.editor = None

    def find_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            for w in self.d.screen().root.query_tree().children:
                name = w.get_wm_name() or ""
                attributes = w.get_attributes()
                if "Quelmora" in name and attributes.map_state == X.IsViewable:
                    return w
            time.sleep(0.1)
        sys.exit("drag-load: no editor window")

    def close(self):
        if self.editor:
            self.stop_editor()
        for p in (self.server,):
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def resize(self, width, height):
        self.window.configure(x=0, y=0, width=width, height=height)
        self.d.sync()
        time.sleep(1.0)

    def area(self):
        """The drawing area's top-left corner on the screen, and its size."""
        g = self.window.get_geometry()
        at = self.window.translate_coords(self.d.screen().root, 0, 0)
        return (-at.x, -at.y + self.chrome), (g.width, g.height - self.chrome)

    def shot(self):
        """The drawing area's pixels as the screen shows them."""
        (left, top), (w, h) = self.area()
        return self.d.screen().root.get_image(left, top, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.flush()

    def button(self, number, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, number)
        self.d.flush()

    def drag(self, number, start, rate, seconds, path, sent=None):
        """Presses button number at start, moves along path(k) at rate Hz for seconds, releases.
        Returns the editor's and the server's CPU seconds per second of drag, the rate achieved,
        and the drag's start and end on the monotonic clock (ns). Each move's clock time (ns) and
        position go to sent, when given."""
        self.move(*start)
        time.sleep(0.3)
        self.button(number, True)
        self.d.sync()
        time.sleep(0.3)
        editor0, server0 = cpu_seconds(self.editor.pid), cpu_seconds(self.server.pid)
        t0_ns = time.monotonic_ns()
        t0 = t0_ns / 1e9
        k = 0
        next_at = t0
        while True:
            now = time.monotonic()
            if now - t0 >= seconds:
                break
            if now < next_at:
                time.sleep(next_at - now)
            dx, dy = path(k)
            if sent is not None:
                sent.append((time.monotonic_ns(), start[0] + dx, start[1] + dy))
            self.move(start[0] + dx, start[1] + dy)
            k += 1
            next_at = t0 + k / rate
        self.d.sync()
        t1_ns = time.monotonic_ns()
        elapsed = (t1_ns - t0_ns) / 1e9
        editor1, server1 = cpu_seconds(self.editor.pid), cpu_seconds(self.server.pid)
        self.button(number, False)
        self.d.sync()
        time.sleep(0.5)
        return (editor1 - editor0) / elapsed, (server1 - server0) / elapsed, k / elapsed, (t0_ns, t1_ns)

    def select_all_by_band(self):
        (left, top), (w, h) = self.area()
        self.move(left + 3, top + 3)
        time.sleep(0.2)
        self.button(1, True)
        for k in range(1, 21):
            self.move(left + 3 + (w - 7) * k / 20, top + 3 + (h - 7) * k / 20)
            time.sleep(0.01)
        self.button(1, False)
        self.d.sync()
        time.sleep(0.5)


def back_and_forth(k, reach=80, step=1):
    """A triangle wave along x, a slower one along y: every event moves the pointer."""
    period = 4 * reach
    x = (k * step) % period
    x = x if x < 2 * reach else period - x
    y = (k // 7) % 40
    y = y if y < 20 else 40 - y
    return x - reach, y - 10


def frames_per_second(times_file, span):
    """Frames the editor drew per second within span, the drag's start and end (ns)."""
    t0, t1 = span
    with open(times_file) as f:
        drawn = sum(1 for line in f if line.startswith("d ") and t0 <= int(line.split()[1]) < t1)
    return drawn / ((t1 - t0) / 1e9)


def latencies(sent, times_file):
    """Nanoseconds from each move sent to the first frame shown that reflects it: the first frame
    drawn after the editor received that move or a later one, once its paint is done."""
    received, drawn, shown = [], [], []
    with open(times_file) as f:
        for line in f:
            kind, *values = line.split()
            if kind == "m":
                received.append((int(values[0]), int(values[1]), int(values[2])))
            elif kind == "d":
                drawn.append(int(values[0]))
            elif kind == "s":
                shown.append(int(values[0]))
    # Which move sent each one received is: the last one sent before it to that position.
    sent_at = {}
    for k, (t, x, y) in enumerate(sent):
        sent_at.setdefault((x, y), []).append(k)
    handled = []  # (time received, index of the move sent)
    for t, x, y in received:
        ks = [k for k in sent_at.get((x, y), []) if sent[k][0] <= t]
        if ks:
            handled.append((t, ks[-1]))
    result = []
    h = d = s = 0
    for k, (t_sent, _, _) in enumerate(sent):
        while h < len(handled) and handled[h][1] < k:
            h += 1
        if h == len(handled):
            break
        t_handled = handled[h][0]
        while d < len(drawn) and drawn[d] < t_handled:
            d += 1
        if d == len(drawn):
            break
        while s < len(shown) and shown[s] < drawn[d]:
            s += 1
        if s == len(shown):
            break
        result.append(shown[s] - t_sent)
    return result


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--rates", default="1000,125")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--latency", action="store_true",
                        help="time input to screen for the move drags instead (with the frame probe)")
    args = parser.parse_args()
    rates = [float(r) for r in args.rates.split(",")]
    with tempfile.TemporaryDirectory(prefix="quelmora-drag.") as work:
        session = Session(os.path.abspath(args.build), work)
        try:
            rate = reported_refresh(session.d)
            print("screen refresh reported: %s" % ("%.2f Hz" % rate if rate else "none (the editor uses 60 Hz)"))
            if args.latency:
                print("%-9s %-6s %6s %8s %12s %12s" % ("area", "drag", "Hz", "events", "median ms", "p99 ms"))
            else:
                print("%-9s %-6s %6s %8s %10s %10s %8s" % ("area", "drag", "Hz", "sent/s", "editor", "X server",
                                                             "frames/s"))
            for size in ("default", "maximised"):
                for run in range(args.runs):
                    for what, number in (("move", 1),) if args.latency else (("move", 1), ("orbit", 3)):
                        for hz in rates:
                            times = os.path.join(work, "frame-times")
                            session.start_editor(times)
                            if size == "maximised":
                                session.resize(*SCREEN)
                            time.sleep(0.5)
                            (left, top), (w, h) = session.area()
                            session.select_all_by_band()
                            before = session.shot()
                            # Grid vertex (20, 12) lies at world (4, 0): 4 pixels right of the origin.
                            start = (left + w // 2 + 4, top + h // 2) if what == "move" else (left + w // 2, top + h // 2)
                            sent = []
                            editor, server, rate, span = session.drag(number, start, hz, args.seconds, back_and_forth, sent)
                            if session.shot() == before:
                                sys.exit("drag-load: the %s drag changed nothing on screen" % what)
                            session.stop_editor()
                            area = "%dx%d" % (w, h)
                            if args.latency:
                                ns = latencies(sent, times)
                                print("%-9s %-6s %6d %8d %12.1f %12.1f" % (area, what, hz, len(ns), percentile(ns, 50) / 1e6,
                                                                         percentile(ns, 99) / 1e6), flush=True)
                            else:
                                print("%-9s %-6s %6d %8.0f %10.3f %10.3f %8.1f" % (area, what, hz, rate, editor, server,
                                                                               frames_per_second(times, span)),
                                      flush=True)
        finally:
            session.close()


if __name__ == "__main__":
    main()
