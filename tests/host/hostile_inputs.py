#!/usr/bin/env python3
"""Hostile inputs against the real drel and drel-bank: outputs over their inputs, files the user
may not write or would lose something of, sizes and answers a terminal makes up, text that is not
UTF-8 or holds controls, a window module cut short or of another build, folders moved and signals
during a run, and paths counted in the wrong encoding. Each case states what must hold; the
script prints one line per failed case and the figures of each kind.

    python3 tests/host/hostile_inputs.py build/default [--seed N] [--only 1,2,...]

Cases that need another user run as nobody when the script runs as root (and are skipped
otherwise); the terminal's cases run drel on a pty of their own.
"""
import errno
import fcntl
import hashlib
import json
import os
import pty
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/default")
SEED = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 22
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DREL = os.path.join(BUILD, "host", "drel")
BANK_TOOL = os.path.join(BUILD, "tools", "drel_bank", "drel-bank")
DATA = os.path.join(SOURCE, "data")
rng = random.Random(SEED)
results = {}  # kind -> [held, failed]
failures = []


def record(kind, name, ok, detail=""):
    held_failed = results.setdefault(kind, [0, 0])
    held_failed[0 if ok else 1] += 1
    if not ok:
        failures.append(f"{kind}: {name}: {detail}"[:600])


def run(args, env=None, cwd=None, user=None, stdin=subprocess.DEVNULL, timeout=30):
    full_env = dict(os.environ, LC_ALL="C.UTF-8")
    full_env.pop("ZTDEF", None)
    full_env.update(env or {})
    for k in [k for k, v in full_env.items() if v is None]:
        del full_env[k]

    def drop():
        if user is not None:
            os.setgid(user)
            os.setuid(user)

    p = subprocess.run(args, env=full_env, cwd=cwd, stdin=stdin, capture_output=True,
                       timeout=timeout, preexec_fn=drop)
    return p.returncode, p.stdout, p.stderr


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def leftovers(folder):
    """Temporary files of the safe writer left in a folder (names .NAME.XXXXXX)."""
    found = []
    for root, _, files in os.walk(folder):
        found += [os.path.join(root, f) for f in files if f.startswith(".")]
    return found


def clean_text(data):
    """True when bytes hold no control (but line ends and tabs) and are valid UTF-8."""
    try:
        text = data.decode("utf-8", errors="strict")
    except UnicodeDecodeError:
        return False
    for ch in text:
        o = ord(ch)
        if (o < 0x20 and ch not in "\n\t") or o == 0x7F or 0x80 <= o <= 0x9F:
            return False
    return True


NOBODY = 65534 if os.geteuid() == 0 else None


def new_folder():
    d = tempfile.mkdtemp(prefix="drel_hostile_")
    os.chmod(d, 0o777)
    return d


def sample_bank(folder, name="mybank.txt"):
    path = os.path.join(folder, name)
    shutil.copy(os.path.join(DATA, "Drel.txt"), path)
    return path


def sample_source(folder, name="my.src.txt"):
    path = os.path.join(folder, name)
    code, _, err = run([BANK_TOOL, "source", os.path.join(DATA, "Drel.txt"), "-o", path])
    assert code == 0, err
    return path


# 1. An output written over its own input, or over another output, by any name.
def outputs_over_inputs():
    kind = "1 output over input"
    for i in range(60):
        d = new_folder()
        bank = sample_bank(d)
        source = sample_source(d)
        os.symlink(bank, os.path.join(d, "bank.link"))
        os.link(source, os.path.join(d, "source.hard"))
        os.makedirs(os.path.join(d, "sub"))
        bank_names = [bank, os.path.join(d, "bank.link"), os.path.join(d, "sub", "..", "mybank.txt"),
                      os.path.join(d, ".", "mybank.txt")]
        source_names = [source, os.path.join(d, "source.hard"),
                        os.path.join(d, "sub", "..", "my.src.txt")]
        before = {p: digest(p) for p in (bank, source)}
        choice = i % 6
        if choice == 0:
            out = rng.choice(bank_names)
            args = [DREL, "/F" + bank, "--program-dir=" + DATA, "--keys=dump,esc",
                    rng.choice(["--dump=", "--trace=", "--png="]) + out]
        elif choice == 1:
            x = os.path.join(d, "x" + rng.choice([".txt", ".png", ""]))
            first, second = rng.sample(["--dump=", "--trace=", "--png="], 2)
            args = [DREL, "--program-dir=" + DATA, "--keys=dump,esc", first + x,
                    second + rng.choice([x, os.path.join(d, "sub", "..", os.path.basename(x))])]
        elif choice == 2:
            args = [BANK_TOOL, "build", source, "-o", rng.choice(source_names)]
        elif choice == 3:
            args = [BANK_TOOL, "source", bank, "-o", rng.choice(bank_names)]
        elif choice == 4:
            defs = os.path.join(d, "defs")
            os.makedirs(defs)
            zt = os.path.join(defs, "ZT.def")
            with open(zt, "wb") as f:
                f.write(b"LINE_COLOR 7\r\n")
            before[zt] = digest(zt)
            args = [DREL, "--program-dir=" + DATA, "--keys=dump,esc", "--env=ZTDEF=" + defs,
                    rng.choice(["--dump=", "--trace="]) + zt]
        else:
            args = [BANK_TOOL, "package", bank, "-o", rng.choice(bank_names)]
        code, out, err = run(args, cwd=d)
        same = all(digest(p) == h for p, h in before.items())
        ok = code == 2 and same and err.count(b"\n") == 1 and not leftovers(d)
        record(kind, " ".join(args[1:]), ok, f"status {code}, inputs kept {same}, {err!r}")
        shutil.rmtree(d)


# 2. Files the user may not write, or would lose something of when replaced.
def permissions():
    kind = "2 permissions"
    if NOBODY is None:
        return
    writers = [
        lambda target: [DREL, "--program-dir=" + DATA, "--keys=dump,esc", "--dump=" + target],
        lambda target: [DREL, "--program-dir=" + DATA, "--keys=esc", "--trace=" + target],
        lambda target: [DREL, "--program-dir=" + DATA, "--keys=dump,esc", "--dump=/dev/null",
                        "--png=" + target],
        lambda target: [BANK_TOOL, "build", SRC, "-o", target],
        lambda target: [BANK_TOOL, "source", os.path.join(DATA, "Drel.txt"), "-o", target],
    ]
    for i in range(50):
        d = new_folder()
        global SRC
        SRC = sample_source(d, "in.src.txt")
        os.chmod(SRC, 0o644)
        target = os.path.join(d, "target.txt")
        with open(target, "wb") as f:
            f.write(b"old contents")
        situation = i % 5
        expect_refused = True
        says = b"Permission denied"
        if situation == 0:
            os.chmod(target, 0o444)
            os.chown(target, NOBODY, NOBODY)
        elif situation == 1:
            os.chmod(target, 0o666)
            os.chmod(d, 0o555)
            says = b"cannot be written"
        elif situation == 2:
            os.chmod(target, 0o666)
            os.link(target, os.path.join(d, "other.txt"))
            says = b"hard links"
        elif situation == 3:
            os.chmod(target, 0o666)  # root's, written by nobody
            says = b"another user"
        else:
            os.chown(target, NOBODY, NOBODY)
            os.chmod(target, 0o644)
            os.setxattr(target, "user.origin", b"editor")
            expect_refused = False
        inode = os.stat(target).st_ino
        args = writers[i % len(writers)](target)
        code, out, err = run(args, user=NOBODY)
        os.chmod(d, 0o777)
        st = os.stat(target)
        if expect_refused:
            kept = open(target, "rb").read() == b"old contents" and st.st_ino == inode
            ok = code != 0 and kept and says in err and not leftovers(d)
            if situation == 2:
                ok = ok and os.stat(os.path.join(d, "other.txt")).st_ino == inode
            if situation == 3:
                ok = ok and st.st_uid == 0
        else:
            try:
                attr = os.getxattr(target, "user.origin")
            except OSError:
                attr = None
            ok = code == 0 and attr == b"editor" and st.st_uid == NOBODY and not leftovers(d)
        record(kind, f"situation {situation}: {' '.join(args[1:])}", ok,
               f"status {code}, {err[-300:]!r}")
        shutil.rmtree(d)


class Pty:
    """drel on a pty of its own, of 80 x 25 cells and the pixels given."""

    def __init__(self, args, x_pixels=0, y_pixels=0, env=None, cwd=None):
        self.master, slave = pty.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, x_pixels, y_pixels))
        full_env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
        for k in ("TMUX", "STY", "ZTDEF"):
            full_env.pop(k, None)
        full_env.update(env or {})
        self.proc = subprocess.Popen(args, stdin=slave, stdout=slave, stderr=slave, env=full_env,
                                     cwd=cwd, start_new_session=True)
        os.close(slave)
        self.output = b""

    def read_until(self, text, seconds):
        end = time.time() + seconds
        while text not in self.output:
            left = end - time.time()
            if left <= 0:
                return False
            r, _, _ = select.select([self.master], [], [], left)
            if not r:
                continue
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return False
            if not chunk:
                return False
            self.output += chunk
        return True

    def type(self, data):
        os.write(self.master, data)

    def running_after(self, seconds):
        self.read_until(b"\x1b[?1049l", seconds)
        return self.proc.poll() is None

    def finish(self, seconds=20):
        self.read_until(b"\x1b[?1049l", seconds)
        try:
            code = self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = -999
        self.read_until(b"\n", 0.3)
        os.close(self.master)
        return code


def huge():
    return rng.choice([0, 1, 7, 99999, 999999, 65535, 2 ** 31 - 1, 10 ** 12, 4096, 16385])


# 3. Sizes a terminal reports (answers and the kernel's window size).
def terminal_sizes():
    kind = "3 terminal sizes"
    for i in range(50):
        d = new_folder()
        parts = []
        if rng.random() < 0.5:
            parts.append(b"\x1b_Gi=31;OK\x1b\\")
        if rng.random() < 0.7:
            parts.append(b"\x1b[6;%d;%dt" % (huge(), huge()))
        if rng.random() < 0.5:
            parts.append(b"\x1b[4;%d;%dt" % (huge(), huge()))
        if rng.random() < 0.5:
            parts.append(b"\x1b[?2;0;%d;%dS" % (huge(), huge()))
        if rng.random() < 0.3:
            parts.append(b"\x1b[?1;0;%dS" % huge())
        parts.append(b"\x1b[?62;4c")
        xp, yp = rng.choice([(0, 0), (65535, 65535), (640, 400), (1, 1), (16384, 16384),
                             (rng.randrange(65536), rng.randrange(65536))])
        graphics = rng.choice(["auto", "auto", "sixel", "kitty"])
        trace = os.path.join(d, "t.txt")
        term = Pty([DREL, "--graphics=" + graphics, "--program-dir=" + DATA, "/Q1",
                    "--trace=" + trace], xp, yp)
        # --graphics=kitty asks nothing: the answers come as late ones, into the keyboard.
        ok = graphics == "kitty" or term.read_until(b"\x1b[c", 20)
        answer = b"".join(parts)
        term.type(answer)
        # The cells' text, a sixel image or a kitty image's last chunk.
        shown = any(term.read_until(mark, 20 if n == 0 else 3)
                    for n, mark in enumerate([b"\xe8\xa7\xa3\xe7\xad\x94\xe6\xac\x84",
                                              b"\x1bP0;1;0q", b"m=0;"]))
        term.type(b"q")
        code = term.finish()
        ok = ok and shown and code == 0 and not leftovers(d) and os.path.exists(trace)
        record(kind, f"{answer!r} window {xp} x {yp} --graphics={graphics}", ok, f"status {code}")
        shutil.rmtree(d)


# 4. Terminal answers broken, cut off, overlong or late: never keys.
def broken_answers():
    kind = "4 broken answers"
    forms = [
        b"\x1b_Gi=31;EINVAL:bad", b"\x1b_Gi=31;OK", b"\x1bP1$r0m", b"\x1bP", b"\x1b]11;rgb:0/0/0",
        b"\x1b[?62;4", b"\x1b[?62", b"\x1b[12;40", b"\x1b[1;40R", b"\x1b[12;40R",
        b"\x1b_Gi=31;EINVAL:" + b"x" * 100, b"\x1b_Gi=31;EINVAL:" + b"x" * 100 + b"\x1b\\",
        b"\x1b[?62" + b";4" * 100000 + b"c", b"\x1b[?62" + b";4" * 100000,
        b"\x1bP" + b"y" * 5000, b"\x1b]2;" + b"t" * 300 + b"\x07", b"\x1b^pm", b"\x1bXsos\x1b\\",
    ]
    for i in range(40):
        form = forms[i % len(forms)]
        term = Pty([DREL, "--program-dir=" + DATA, "/Q1"])
        ok = term.read_until(b"\xe8\xa7\xa3\xe7\xad\x94\xe6\xac\x84", 20)
        # Whole, then cut into pieces with pauses, then a key the user types after it.
        if i % 2:
            for at in range(0, len(form), max(1, len(form) // 3)):
                term.type(form[at:at + max(1, len(form) // 3)])
                time.sleep(0.01)
        else:
            term.type(form)
        alive = term.running_after(0.6)
        term.type(b"q")
        code = term.finish()
        record(kind, f"{form[:40]!r}... ({len(form)} bytes)", ok and alive and code == 0,
               f"running after it {alive}, status {code}")


# 5. Sources that are not UTF-8, names with controls: JSON valid, text visible.
def not_utf8():
    kind = "5 JSON and text not UTF-8"
    bad = [b"\xed\xa0\x80", b"\xed\xbf\xbf", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xf0\x80\x80\xaf",
           b"\xf4\x90\x80\x80", b"\xf5\x80\x80\x80", b"\x80", b"\xe3\x81", b"\xff", b"\x1b[2J",
           b"\xc2\x9b"]
    for i in range(40):
        d = new_folder()
        name = rng.choice(["plain", "nl\nx", "esc\x1b]0;t\x07", "tab\tx", "漢字"]) + ".src.txt"
        lines = [b"T"] + [rng.choice(bad) + b"text" + rng.choice(bad) for _ in range(rng.randint(1, 5))]
        path = os.path.join(d, name)
        with open(path, "wb") as f:
            f.write(b"\n".join(lines) + b"\n")
        fmt = rng.choice(["json", "text"])
        command = rng.choice(["check", "build"])
        args = [BANK_TOOL, command, "--format=" + fmt, path]
        if command == "build":
            args += ["-o", os.path.join(d, "out.txt")]
        code, out, err = run(args)
        if fmt == "json":
            try:
                parsed = json.loads(out.decode("utf-8"))
                ok = all(e["file"] == path for e in parsed) and clean_text(err)
            except (ValueError, UnicodeDecodeError, KeyError, TypeError) as e:
                ok = False
                err += repr(e).encode()
        else:
            ok = clean_text(out) and clean_text(err)
        record(kind, f"{command} --format={fmt} {name!r}", ok, f"{(out + err)[:300]!r}")
        shutil.rmtree(d)


# 6. Messages naming outside data: no control or invalid byte reaches the terminal.
def messages():
    kind = "6 messages"
    plants = ["\x1b[2J", "\x1b]0;x\x07", "\x9b", "\u009b", "\x07", "\x7f"]
    raw = [b"\xed\xa0\x80", b"\x80", b"\xc0\xaf"]
    d = new_folder()
    source = sample_source(d)
    for i in range(40):
        plant = rng.choice(plants).encode("utf-8", "surrogateescape") + rng.choice(raw)
        p = os.fsdecode(plant)
        cases = [
            [BANK_TOOL, "list", "--" + p], [BANK_TOOL, p], [BANK_TOOL, "build", "--" + p],
            [BANK_TOOL, "new", os.path.join(d, "n" + p + str(i) + ".txt")],
            [BANK_TOOL, "new", source + p if i % 2 else source],
            [BANK_TOOL, "build", source, "-o", "/nonexistent/" + p],
            [BANK_TOOL, "source", os.path.join(DATA, "Drel.txt"), "-o", "/nonexistent/" + p],
            [BANK_TOOL, "check", "/nonexistent/" + p],
            [DREL, "--bogus" + p], [DREL, "--clock=" + p], [DREL, "--env=" + p],
            [DREL, "--keys=esc", "--program-dir=/nonexistent/" + p],
            [DREL, "--keys=dump", "--program-dir=" + DATA, "--dump=/nonexistent/" + p],
            [DREL, "--keys=" + p], [DREL, "--keys=esc", "--program-dir=" + DATA, "/F" + p + "😀"],
        ]
        args = cases[i % len(cases)]
        env = {}
        if i % 7 == 6:
            # (Bytes that are not UTF-8 are taken as Shift-JIS already: the emoji is what MS-DOS
            # cannot write.)
            args = [DREL, "--keys=esc", "--program-dir=" + DATA]
            env = {"ZTDEF": "C:\\" + rng.choice(plants) + "😀"}
        code, out, err = run(args, env=env, cwd=d)
        ok = clean_text(out) and clean_text(err) and (out or err)
        record(kind, " ".join(repr(a) for a in args[1:]), bool(ok), f"{(out + err)[:300]!r}")
    shutil.rmtree(d)


# 7. The window module cut short or of another build.
def window_module():
    kind = "7 window module"
    module_in_build = os.path.join(BUILD, "host", "window", "libdrel-window.so")
    if not os.path.exists(module_in_build):
        return
    whole = open(module_in_build, "rb").read()
    cache = open(os.path.join(BUILD, "CMakeCache.txt")).read()
    arch = "lib/x86_64-linux-gnu/drel" if "CMAKE_LIBRARY_ARCHITECTURE:" in cache or os.path.exists(
        "/usr/lib/x86_64-linux-gnu") else "lib/drel"
    for i in range(20):
        d = new_folder()
        os.makedirs(os.path.join(d, "bin"))
        shutil.copy(DREL, os.path.join(d, "bin", "drel"))
        found = False
        for candidate in ("lib/x86_64-linux-gnu/drel", "lib/drel"):
            folder = os.path.join(d, candidate)
            os.makedirs(folder, exist_ok=True)
            if i < 15:
                data = whole[:rng.choice([0, 64, 1000, 20000, len(whole) // 2, len(whole) - 1,
                                          rng.randrange(len(whole))])]
            else:
                mark = whole.find(b"drel-window-identity=") + 21
                data = whole[:mark] + bytes([whole[mark] ^ 1]) + whole[mark + 1:]
            with open(os.path.join(folder, "libdrel-window.so"), "wb") as f:
                f.write(data)
        code, out, err = run([os.path.join(d, "bin", "drel"), "--frontend=window",
                              "--program-dir=" + DATA],
                             env={"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None,
                                  "ASAN_OPTIONS": "detect_leaks=0"})
        ok = code == 4 and err.count(b"\n") == 1 and b"cannot be used" in err
        record(kind, f"{len(data)} of {len(whole)} bytes" if i < 15 else "another build", ok,
               f"status {code}, {err!r}")
        shutil.rmtree(d)


# 8. The folder moved during a run, signals, "-o -".
def small_faults():
    kind = "8 safe writer"
    for i in range(20):
        d = new_folder()
        out_dir = os.path.join(d, "dir")
        os.makedirs(out_dir)
        trace = os.path.join(out_dir, "t.txt")
        term = Pty([DREL, "--program-dir=" + DATA, "/Q1", "--trace=" + trace])
        ok = term.read_until(b"\xe8\xa7\xa3\xe7\xad\x94\xe6\xac\x84", 20)
        how = i % 4
        if how == 0:
            os.rename(out_dir, out_dir + ".old")
            os.makedirs(out_dir)
            term.type(b"q")
            code = term.finish()
            ok = ok and code == 5 and not leftovers(d)
        else:
            sig = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT][how - 1]
            term.proc.send_signal(sig)
            code = term.finish()
            ok = ok and code == 128 + sig and not leftovers(d)
        record(kind, ["folder moved", "SIGTERM", "SIGHUP", "SIGINT"][how], ok,
               f"status {code}, left {leftovers(d)}")
        shutil.rmtree(d)
    for i in range(6):
        d = new_folder()
        source = sample_source(d)
        args = [BANK_TOOL, "build", source, "-o", "-"] if i % 2 else [
            BANK_TOOL, "source", os.path.join(DATA, "Drel.txt"), "-o", "-"]
        code, out, err = run(args, cwd=d)
        ok = code == 0 and len(out) > 1000 and not os.path.exists(os.path.join(d, "-"))
        record(kind, "-o - " + args[1], ok, f"status {code}")
        shutil.rmtree(d)


# 9. Lengths counted as MS-DOS counts them (Shift-JIS).
def lengths():
    kind = "9 Shift-JIS lengths"
    for i in range(20):
        d = new_folder()
        # "C:" + folder + "\\" + kanji... + "\\drel\\" + "DREL.def" <= 80 bytes in Shift-JIS.
        room = 80 - 8 - 2 - len(d) - 1 - 6
        count = room // 2 + rng.choice([-3, -1, 0, 0, 1, 2])
        config = os.path.join(d, "漢" * count)
        os.makedirs(os.path.join(config, "drel"))
        with open(os.path.join(config, "drel", "ZT.def"), "wb") as f:
            f.write(b"G-\r\n")
        code, out, err = run([DREL, "--keys=dump,esc", "--program-dir=" + DATA],
                             env={"XDG_CONFIG_HOME": config})
        fits = 2 + len(d) + 1 + 2 * count + 6 + 8 <= 80
        used = "┌──".encode() in out
        ok = code == 0 and used == fits and (b"longer than" in err) != fits
        record(kind, f"{count} kanji (Shift-JIS {2 + len(d) + 1 + 2 * count + 6} bytes)", ok,
               f"status {code}, used {used}, {err!r}")
        shutil.rmtree(d)


ONLY = sys.argv[sys.argv.index("--only") + 1].split(",") if "--only" in sys.argv else None
for number, step in enumerate((outputs_over_inputs, permissions, terminal_sizes, broken_answers, not_utf8, messages,
             window_module, small_faults, lengths), 1):
    if ONLY is None or str(number) in ONLY:
        step()

total_held = sum(h for h, _ in results.values())
total = sum(h + f for h, f in results.values())
for line in failures:
    print("FAILED", line)
for kind in sorted(results):
    held, failed = results[kind]
    print(f"{kind:28} {held:4} held of {held + failed}")
print(f"{'all':28} {total_held:4} held of {total} ({100.0 * total_held / max(total, 1):.0f} %)")
sys.exit(0 if total_held == total else 1)
