#!/usr/bin/python3
"""The terminal front end's bytes read by a terminal emulator nobody here wrote: pyte.

The real drel runs in its terminal front end (cells) on a pty of 80 x 25 whose other side is a
pyte screen, which answers drel's cursor position reports as a terminal does. For each key script
below, the headless drel's text dumps of the same keys are the reference: after the keys before
each dump, every character of the dump stands in its column of pyte's screen (the blanks of the
text layer may show the graphics plane's lines and blocks, and large lettering as full-width
letters). Then q ends drel with status 0 and pyte's screen is clean. Run for TERM=xterm-256color,
linux and vt100.

Usage: pyte_cells.py DREL PROGRAM_DIR. Exit status 77 (skipped) without pyte.
"""
import os
import pty
import select
import subprocess
import sys
import time

try:
    import pyte
except ImportError:
    print("pyte is not installed (Debian: python3-pyte)")
    sys.exit(77)

COLUMNS, ROWS = 80, 25
KEYS = {
    "down": "\x1b[B",
    "up": "\x1b[A",
    "right": "\x1b[C",
    "left": "\x1b[D",
    "help": "\x1b[F",
    "tab": "\t",
    "space": " ",
    "f7": "\x1b[18~",
    "f8": "\x1b[19~",
}

# Key scripts of the drill's screens: a paper answered, revealed and marked; practice sets;
# the text-mode sheet (/G); examination mode at a fixed clock.
SCRIPTS = [
    (["/Q1"], "dump,1,down,dump,right,dump,help,dump," + ",".join(["2,down"] * 23) + ",a,dump"),
    (["/Q1"], "f7,dump,f8,dump,tab,dump"),
    (["/Q2", "/G"], "dump,3,down,dump,a,dump"),
    ([], "dump,down,down,dump"),
]


def reference_dumps(drel, program_dir, args, script):
    """The headless drel's dumps of the script: for each, 25 rows of (column, character)."""
    out = subprocess.run(
        [drel, "--program-dir=" + program_dir, "--clock=10:20:30", "--keys=" + script,
         "--dump=-"] + args,
        capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.decode("utf-8")
    dumps = []
    lines = out.split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith("--- screen "):
            text = lines[i + 1:i + 1 + ROWS]
            codes_at = lines.index("--- codes " + lines[i].split()[-1], i)
            codes = [[int(w, 16) for w in row.split()] for row in lines[codes_at + 1:codes_at + 1 + ROWS]]
            dumps.append(cells_of(text, codes))
            i = codes_at + ROWS
        i += 1
    return dumps


def cells_of(text_rows, code_rows):
    """Each row's characters at their columns; the right half of a two-cell character has none."""
    rows = []
    for text, codes in zip(text_rows, code_rows):
        chars = iter(text)
        row = {}
        for col, code in enumerate(codes):
            if code & 0xFF00 and code & 0x8000:
                continue  # the right half of a two-cell character
            row[col] = next(chars, " ")
        rows.append(row)
    return rows


class AnsweringScreen(pyte.Screen):
    """A pyte screen that sends its answers (cursor position reports) back to the program."""

    def __init__(self, fd):
        super().__init__(COLUMNS, ROWS)
        self.fd = fd

    def write_process_input(self, data):
        os.write(self.fd, data.encode())


def blank(c):
    return c in (" ", "\u3000", "")


def differences(screen, dump):
    """Where pyte's screen does not show the dump's characters, as text; empty when it does."""
    out = []
    for r, row in enumerate(dump):
        for col, ch in row.items():
            if blank(ch):
                continue
            shown = screen.buffer[r][col].data
            if shown != ch:
                out.append("row %d column %d: %r, not %r" % (r + 1, col + 1, shown, ch))
    return out


def run(drel, program_dir, term, args, script):
    dumps = reference_dumps(drel, program_dir, args, script)
    assert dumps, "no dumps from the headless drel"
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8")
        for name in ("COLORTERM", "TMUX", "STY", "NO_COLOR"):
            env.pop(name, None)
        os.execve(drel, [drel, "--frontend=terminal", "--graphics=cells",
                         "--program-dir=" + program_dir, "--clock=10:20:30", "--history=off"] + args, env)
    import fcntl, struct, termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    screen = AnsweringScreen(fd)
    stream = pyte.ByteStream(screen)

    def pump(seconds):
        ready, _, _ = select.select([fd], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        stream.feed(data)
        return True

    def wait_for(dump, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if not differences(screen, dump):
                return
            if not pump(0.05):
                break
        raise AssertionError("%s, %s: %s\n%s" % (term, what, differences(screen, dump)[:5],
                                                 "\n".join(screen.display)))

    n = 0
    for token in script.split(","):
        if token == "dump":
            wait_for(dumps[n], "dump %d of %s" % (n + 1, script[:40]))
            n += 1
        else:
            os.write(fd, KEYS.get(token, token).encode())
    os.write(fd, b"q")
    while pump(0.2):
        pass
    _, status = os.waitpid(pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "%s: status %r" % (term, status)
    left = [line for line in screen.display if line.strip()]
    assert not left, "%s: the screen is not clean after q: %r" % (term, left[:3])


def main():
    drel, program_dir = sys.argv[1], sys.argv[2]
    for term in ("xterm-256color", "linux", "vt100"):
        for args, script in SCRIPTS:
            run(drel, program_dir, term, args, script)
        print("%s: every dump's characters in their columns, the screen clean after q" % term)


if __name__ == "__main__":
    main()
