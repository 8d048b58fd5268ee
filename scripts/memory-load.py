#!/usr/bin/env python3
"""Peak memory of every qmr command and of the editor on the largest inputs a load takes.

    scripts/memory-load.py [BUILD_DIR] [--only TEXT] [--size MIB]

Writes adversarial inputs of 64 MiB (the load limit), one at a time, to a temporary folder, runs
each command on each and reads its peak resident set size (the kernel's maxrss of the process).
The rule: a command stays within 4 x the input's size plus what it needs on a full model (1000
vertices, 1000 faces), measured here the same way. Prints one row per case and exits 1, naming
the cases, when one breaks the rule. About 40 seconds and 200 MiB of temporary space.

The editor is started on the file under Qt's offscreen platform, as `quelmora FILE`, and ended
once its CPU time stands still for half a second (the load and the first redraw are done); its
peak is the kernel's high-water mark (VmHWM) at that moment.
"""

import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024


def full_listing():
    lines = ["'QMR", "DATA 1000"]
    lines += ["DATA %d,%d,%d" % (i % 10 - 5, i // 10 % 10 - 5, i // 100 - 5) for i in range(1000)]
    lines.append("DATA 1000")
    lines += ["DATA ,(%d,%d,%d)" % (j, (j + 1) % 1000, (j + 2) % 1000) for j in range(1000)]
    return ("\r\n".join(lines) + "\r\n").encode()


def full_obj():
    lines = ["v %d %d %d" % (i % 10 - 5, i // 10 % 10 - 5, i // 100 - 5) for i in range(1000)]
    lines += ["f %d %d %d" % (j + 1, (j + 1) % 1000 + 1, (j + 2) % 1000 + 1) for j in range(1000)]
    return ("\n".join(lines) + "\n").encode()


# Each input: name, then head, a unit repeated to fill the size, tail. A unit of None is random bytes.
OBJ_VERTICES = b"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
LISTINGS = [
    ("sjis-lead", b"", b"\x81", b""),
    ("sjis-lead-after-data", b"DATA 1000,", b"\x81", b""),
    ("sjis-lead-after-value", b"'QMR\r\nDATA 1,2\r\n", b"\x81", b""),
    ("sjis-lead-before-data", b"", b"\x81", b"\r\nDATA 1,2,3,4\r\n"),
    ("text-before-data", b"", b"x", b"\r\nDATA 1,2,3,4\r\n"),
    ("tiny-values", b"'QMR\r\nDATA 1000\r\nDATA ", b"0,", b""),
    ("one-data-line", b"DATA 3,", b"1", b""),
    ("long-number", b"'QMR\r\nDATA 1,", b"9", b"\r\n"),
    ("comments", b"'QMR\r\n", b"' a comment line\r\n", b""),
    ("cr-only", b"'QMR\rDATA 1000\r", b"DATA 1,2,3\r", b""),
    ("lf-only", b"", b"\n", b""),
    ("crlf-only", b"", b"\r\n", b""),
    ("nul-early", b"DATA 1\x00", b"DATA 1,2,3\r\n", b""),
    ("commas", b"", b",", b""),
    ("parentheses", b"DATA 1000,", b"(,", b""),
    ("keywords", b"", b"DATA", b""),
    ("wrong-values", b"DATA 1000\r\n", b"DATA x,y,z\r\n", b""),
    ("faces-dropped", b"DATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1000\r\n", b"DATA ,(0,1,9)\r\n", b""),
    ("faces-unread", full_listing(), b"DATA ,(1,2,3)\r\n", b""),
    ("keyword-late", b"", b" ", b"\r\nDATA 1,2,3,4\r\n"),
    ("random-bytes", b"", None, b""),
]
OBJS = [
    ("obj-face-line", OBJ_VERTICES + b"f", b" 1", b""),
    ("obj-face-line-bad-end", OBJ_VERTICES + b"f", b" 1", b" x\n"),
    ("obj-vertex-line", b"v", b" 0", b""),
    ("obj-continued", OBJ_VERTICES + b"f 1 2 3", b" \\\n", b""),
    ("obj-comment", b"", b"# comment\n", b""),
    ("obj-one-statement", b"", b"o word ", b""),
    ("obj-sjis-lead", b"", b"\x81", b""),
    ("obj-long-number", b"v 1 1 ", b"9", b""),
    ("obj-cr-only", b"", b"vt 0 0\r", b""),
]


def write_input(path, size, head, unit, tail):
    """head, then unit repeated, then tail: exactly size bytes."""
    body = size - len(head) - len(tail)
    random_bytes = random.Random(1)
    chunk = b"" if unit is None else unit * (4 * MIB // len(unit) + 1)
    with open(path, "wb") as f:
        f.write(head)
        while body > 0:
            piece = random_bytes.randbytes(min(body, 4 * MIB)) if unit is None else chunk[:body]
            f.write(piece)
            body -= len(piece)
        f.write(tail)


def peak_of_command(argv, env, stdin=None):
    """Peak RSS in bytes of a command run to its end, and its exit status."""
    pid = os.fork()
    if pid == 0:
        try:
            if stdin:
                os.dup2(os.open(stdin, os.O_RDONLY), 0)
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, 1)
            os.dup2(null, 2)
            os.execve(argv[0], argv, env)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_maxrss * 1024, os.waitstatus_to_exitcode(status)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def high_water(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def peak_of_editor(editor, path, env):
    """Peak RSS of the editor opening path, once it has settled, and 0 as its status; a peak of -1
    when it ended or did not settle within two minutes."""
    process = subprocess.Popen([editor, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        last, still, deadline = -1, 0, time.monotonic() + 120
        while time.monotonic() < deadline and process.poll() is None:
            time.sleep(0.1)
            ticks = cpu_ticks(process.pid)
            still = still + 1 if ticks == last else 0
            last = ticks
            if still >= 5:
                return high_water(process.pid), 0
        return -1, process.poll() if process.poll() is not None else -1
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--only", default="", help="run only the cases whose name holds this")
    parser.add_argument("--size", type=float, default=64, help="input size in MiB (default 64, the load limit)")
    options = parser.parse_args()
    qmr = os.path.join(options.build, "tools", "qmr")
    editor = os.path.join(options.build, "quelmora")
    for program in (qmr, editor):
        if not os.access(program, os.X_OK):
            sys.exit("memory-load: %s is missing; build first" % program)
    size = int(options.size * MIB)

    with tempfile.TemporaryDirectory(prefix="quelmora-memory-") as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, HOME=folder)
        out = os.path.join(folder, "out")
        empty = os.path.join(folder, "empty.b")
        with open(empty, "wb") as f:
            f.write(b"'QMR\r\nDATA 0\r\nDATA 0\r\n")

        def run(command, path):
            if command == "editor":
                return peak_of_editor(editor, path, env)
            if command == "scan-stdin":
                return peak_of_command([qmr, "scan", "-", "--count", "100000"], env, stdin=path)
            argv = {
                "convert": [qmr, "convert", path, out + ".b"],
                "convert-numbered": [qmr, "convert", path, out + ".d", "--numbered"],
                "convert-to-obj": [qmr, "convert", path, out + ".obj"],
                "append": [qmr, "append", empty, path, out + ".b"],
                "info": [qmr, "info", path],
                "check": [qmr, "check", path],
                "scan": [qmr, "scan", path, "--count", "100000"],
                "render": [qmr, "render", path, out + ".png", "--fit"],
                "convert-obj": [qmr, "convert", path, out + ".b"],
                "convert-obj-to-obj": [qmr, "convert", path, out + ".obj"],
            }[command]
            return peak_of_command(argv, env)

        listing_commands = ["convert", "convert-numbered", "convert-to-obj", "append", "info", "check", "scan",
                            "scan-stdin", "render", "editor"]
        obj_commands = ["convert-obj", "convert-obj-to-obj"]
        rows = []
        for commands, inputs, extension, full in ((listing_commands, LISTINGS, ".b", full_listing()),
                                                  (obj_commands, OBJS, ".obj", full_obj())):
            full_path = os.path.join(folder, "full" + extension)
            with open(full_path, "wb") as f:
                f.write(full)
            baseline = {command: run(command, full_path)[0] for command in commands}
            for case, head, unit, tail in inputs:
                names = ["%s %s" % (command, case) for command in commands]
                if not any(options.only in name for name in names):
                    continue
                path = os.path.join(folder, case + extension)
                write_input(path, size, head, unit, tail)
                for command, name in zip(commands, names):
                    if options.only not in name:
                        continue
                    started = time.monotonic()
                    peak, status = run(command, path)
                    limit = 4 * size + baseline[command]
                    rows.append((name, peak, limit))
                    print("%-42s %6.1f MiB  limit %6.1f MiB  %4.1f x input  exit %2d  %4.1f s%s" % (
                        name, peak / MIB, limit / MIB, peak / size, status, time.monotonic() - started,
                        "  OVER" if peak > limit else "  NOT MEASURED" if peak < 0 else ""), flush=True)
                os.remove(path)

    over = [name for name, peak, limit in rows if peak > limit]
    unmeasured = [name for name, peak, limit in rows if peak < 0]
    if over:
        print("memory-load: over 4 x the input plus a full model's needs: " + ", ".join(over), file=sys.stderr)
    if unmeasured:
        print("memory-load: the editor ended or never settled: " + ", ".join(unmeasured), file=sys.stderr)
    if over or unmeasured:
        return 1
    print("memory-load: all %d cases within 4 x the input plus a full model's needs" % len(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
