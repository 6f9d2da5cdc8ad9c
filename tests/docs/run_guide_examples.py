#!/usr/bin/env python3
"""Runs the Lingo examples of one page of the movie author's guide.

    run_guide_examples.py PAGE.md

Every indented code block of the page is run, in page order, in one session
of `xtrahost script --echo` against the built Xtras, so that a block may use
the objects an earlier block of the page made. The page fails when xtrahost
prints a line "-- Error: ...", exits with a failure, or a `put` prints
something other than the value its comment shows.

What a page's blocks mean (the guide's docs/README.md says it for authors):

- An indented block is Lingo, statement by statement, unless the line
  before it (blank lines aside) is an HTML comment that starts with
  "<!-- not run", as for shell commands. Of the fenced blocks only those
  marked ```lingo are run; the others (```cpp) are not.
- A `put` whose trailing comment starts with a value (`-- 1`, `-- "Grüße"`,
  `-- []`, `-- #sym`, `-- <Void>`, `-- < GUID 15051320>`) must print that
  value; when the `put` line has no comment, a comment line right after it
  that starts with a value holds it. After the value, text that explains is
  left alone (`-- 0: it is gone`), except ", or " and another value, which
  is a second value that may be printed instead (`-- 0, or -1`). In a
  value, `...` outside a string stands for any text, and an object's address
  (`< GUID 15051320>`) for any address. A comment that starts with words
  (`-- such as 15162360`) shows what may be printed and is not compared.
  Inside a `repeat` or an `if` of several lines nothing is compared (the
  block prints after its last line), but errors count, named at the
  block's first line.
- A block that starts with a string right under a heading "`put X`" (the
  pages' "`put f.interface`") is what that `put` prints: it is run as
  `put X` and compared line for line.

The examples run in a Wine prefix of their own (WINEPREFIX) in which
"C:\\movies" is the current folder and holds the files the pages name, made
fresh for each page with the other files they need (see make_movie_folder),
with a stage of 640 x 480 on a virtual display of the page's own.

Needs XTRAHOST (the program), XTRAS_DIR (Wine path of the Xtras), WINE_RUN
(the Wine runner), WINEPREFIX (the examples' own prefix) and SCRATCH (a
folder of this page's own).
"""

import getpass
import os
import re
import shutil
import subprocess
import sys
import time

NOT_RUN = "<!-- not run"


# --- The page's blocks ---------------------------------------------------

class Block:
    def __init__(self, first_line, lines, kind, put_expression=None):
        self.first_line = first_line  # the page's line number of lines[0]
        self.lines = lines
        self.kind = kind  # "lingo", "printed" or "not run"
        self.put_expression = put_expression


def indentation(line):
    return len(line) - len(line.lstrip(" "))


def page_blocks(text):
    """The indented code blocks of a Markdown page, outside fenced blocks."""
    lines = text.split("\n")
    blocks = []
    heading = ""
    previous = ""  # the last non-blank line before the current one
    fenced = False
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.lstrip().startswith("```"):
            if not fenced and line.strip()[3:].strip().lower() == "lingo":
                # A fenced block marked as Lingo is run as an indented one.
                first = i + 1
                i += 1
                body = []
                while i < len(lines) and not lines[i].lstrip().startswith("```"):
                    body.append(lines[i])
                    i += 1
                if body:
                    blocks.append(Block(first + 1, body, "lingo"))
                previous = "```"
                i += 1
                continue
            fenced = not fenced
            previous = line
            i += 1
            continue
        starts_block = (not fenced and indentation(line) >= 4 and line.strip() and
                        (i == 0 or not lines[i - 1].strip()))
        if not starts_block:
            if line.startswith("#"):
                heading = line
            if line.strip():
                previous = line
            i += 1
            continue
        first = i
        body = []
        while i < len(lines) and (not lines[i].strip() or indentation(lines[i]) >= 4):
            body.append(lines[i])
            i += 1
        while body and not body[-1].strip():
            body.pop()
        margin = min(indentation(l) for l in body if l.strip())
        body = [l[margin:] if l.strip() else "" for l in body]
        put = re.match(r"#+\s*`(put [^`]+)`\s*$", heading)
        if previous.strip().startswith(NOT_RUN):
            blocks.append(Block(first + 1, body, "not run"))
        elif put and body[0].startswith('"') and previous == heading:
            blocks.append(Block(first + 1, body, "printed", put.group(1)))
        else:
            blocks.append(Block(first + 1, body, "lingo"))
        previous = body[-1]
    return blocks


# --- Values in comments --------------------------------------------------

def split_comment(line):
    """The statement and its trailing comment (None without one); strings
    hold no escapes, so `--` inside quotes is text."""
    quoted = False
    for i, c in enumerate(line):
        if c == '"':
            quoted = not quoted
        elif not quoted and line.startswith("--", i):
            return line[:i].rstrip(), line[i + 2:].strip()
    return line.rstrip(), None


def value_prefix(text):
    """The length of the value that `text` starts with, or 0."""
    m = re.match(r"-?\d+(\.\d+)?(?![\w.])", text)
    if m:
        return m.end()
    m = re.match(r"#\w+", text)
    if m:
        return m.end()
    m = re.match(r"<Void>|<\s*(Object\s+)?\w+\s+\d+>", text)
    if m:
        return m.end()
    if text.startswith('"'):
        end = text.find('"', 1)
        return end + 1 if end > 0 else 0
    if text.startswith("["):
        depth, quoted = 0, False
        for i, c in enumerate(text):
            if c == '"':
                quoted = not quoted
            elif quoted:
                continue
            elif c == "[":
                depth += 1
            elif c == "]":
                depth -= 1
                if depth == 0:
                    return i + 1
    return 0


def expected_values(comment):
    """The values a comment shows (one, or two with ", or "); [] when it
    starts with words."""
    values = []
    rest = comment
    while True:
        n = value_prefix(rest)
        if not n:
            break
        values.append(rest[:n])
        rest = rest[n:]
        if not rest.startswith(", or "):
            break
        rest = rest[len(", or "):]
    return values


def value_pattern(value):
    """A regular expression for what `put` prints for a value shown in the
    guide: `...` outside strings is any text, an object's address any
    address."""
    parts = re.split(r'("[^"]*")', value)
    pattern = ""
    for part in parts:
        if part.startswith('"'):
            pattern += re.escape(part)
            continue
        for piece in re.split(r"(\.\.\.|<\s*(?:Object\s+)?\w+\s+\d+>)", part):
            if piece == "...":
                pattern += ".*"
            elif re.fullmatch(r"<\s*(?:Object\s+)?\w+\s+\d+>", piece):
                pattern += re.escape(re.sub(r"\d+>$", "", piece)) + r"\d+>"
            else:
                pattern += re.escape(piece)
    return pattern


# --- The script ----------------------------------------------------------

class Statement:
    def __init__(self, text, page_line, expected, exact=False):
        self.text = text
        self.page_line = page_line
        self.expected = expected  # list of values; [] when not compared
        self.exact = exact  # expected[0] is the printed text itself


def statements(blocks):
    result = []
    for block in blocks:
        if block.kind == "not run":
            continue
        if block.kind == "printed":
            result.append(Statement(block.put_expression, block.first_line,
                                    ["\n".join(block.lines)], exact=True))
            continue
        depth = 0  # inside a repeat or an if of several lines
        opening = 0  # the page line of the outermost one
        for k, line in enumerate(block.lines):
            code, comment = split_comment(line)
            words = code.strip().lower()
            page_line = block.first_line + k
            if re.match(r"end\s+(repeat|if)\b", words):
                depth -= 1
                if depth == 0:
                    page_line = opening  # what the whole block printed
            elif re.match(r"repeat\b", words) or re.match(r"if\b.*\bthen$", words):
                if depth == 0:
                    opening = page_line
                depth += 1
            expected = []
            if depth == 0 and re.match(r"put\b", code, re.I):
                if comment is not None:
                    expected = expected_values(comment)
                elif k + 1 < len(block.lines):
                    below, below_comment = split_comment(block.lines[k + 1])
                    if not below and below_comment is not None:
                        expected = expected_values(below_comment)
            result.append(Statement(line, page_line, expected))
    return result


def outputs_of(lines, printed):
    """What each statement printed, from the echoed run: the lines between
    a statement's echo and the next one's. A block prints after its last
    line, so its statements' outputs all fall to that line."""
    outputs = [[] for _ in lines]
    at = 0
    current = None
    for i, line in enumerate(lines):
        while at < len(printed) and printed[at] != line.text:
            if current is None:
                raise RuntimeError("xtrahost printed before the first statement: " + printed[at])
            outputs[current].append(printed[at])
            at += 1
        if at == len(printed):
            raise RuntimeError("xtrahost did not echo line %d: %s" % (line.page_line, line.text))
        at += 1
        current = i
    if current is not None:
        outputs[current].extend(printed[at:])
    return outputs


# --- The movie folder ----------------------------------------------------

def wine_path(path):
    return "Z:" + os.path.realpath(path).replace("/", "\\")


def writable_and_again(remove, path, _):
    """Removes what an example made read-only."""
    os.chmod(os.path.dirname(path), 0o755)
    os.chmod(path, 0o755)
    remove(path)


def make_movie_folder(prefix):
    """C:\\movies as the pages name it, made fresh: intro.dir (1 MB, last
    changed 2024-03-09 14:05:00 local time), new.dir, clip.avi, the folder sub; the
    folder "mycache" of the temp folder with 11 entries; and D:\\backup on a
    second drive."""
    drive_c = os.path.join(prefix, "drive_c")
    movies = os.path.join(drive_c, "movies")
    drive_d = os.path.join(prefix, "drive_d")
    # Wine's temp folder is the Unix user's.
    cache = os.path.join(drive_c, "users", getpass.getuser(), "Temp", "mycache")
    for folder in (movies, drive_d, cache):
        if os.path.exists(folder):
            shutil.rmtree(folder, onerror=writable_and_again)
    os.makedirs(os.path.join(movies, "sub"))
    os.makedirs(os.path.join(drive_d, "backup"))
    with open(os.path.join(movies, "intro.dir"), "wb") as f:
        f.truncate(1048576)
    changed = time.mktime((2024, 3, 9, 14, 5, 0, 0, 0, -1))
    os.utime(os.path.join(movies, "intro.dir"), (changed, changed))
    with open(os.path.join(movies, "new.dir"), "wb") as f:
        f.write(b"a new movie")
    for sub in ("a", "b"):
        os.makedirs(os.path.join(cache, sub))
        for n in range(3):
            open(os.path.join(cache, sub, "%d.bin" % n), "wb").close()
    for n in range(3):
        open(os.path.join(cache, "%d.bin" % n), "wb").close()
    shutil.copyfile(clip(prefix), os.path.join(movies, "clip.avi"))
    d = os.path.join(prefix, "dosdevices", "d:")
    if os.path.lexists(d):
        os.remove(d)
    os.symlink("../drive_d", d)
    return movies


def clip(prefix):
    """clip.avi: four seconds of a moving scene at 25 frames a second,
    320 x 240, Motion JPEG, made by ffmpeg once for the prefix."""
    path = os.path.join(prefix, "guide-clip.avi")
    if not os.path.exists(path):
        if not shutil.which("ffmpeg"):
            sys.exit("run_guide_examples: ffmpeg is needed (scripts/setup.sh installs it)")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi",
                        "-i", "testsrc2=size=320x240:rate=25:duration=4",
                        "-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p", path + ".part.avi"],
                       check=True)
        os.rename(path + ".part.avi", path)
    return path


class VirtualDisplay:
    """An X display of the run's own for the stage and the players' windows.
    Wine's desktop takes the display of the first program its server runs,
    so the prefix's server is ended before and after."""

    def __enter__(self):
        if not shutil.which("Xvfb"):
            sys.exit("run_guide_examples: Xvfb is needed (scripts/setup.sh installs it)")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.xvfb.kill()
            sys.exit("run_guide_examples: Xvfb gave no display")
        end_wine_server()
        os.environ["DISPLAY"] = ":" + number
        return self

    def __exit__(self, *_):
        end_wine_server()
        self.xvfb.terminate()
        self.xvfb.wait()


def end_wine_server():
    subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], stderr=subprocess.DEVNULL)


def ensure_prefix(prefix):
    """A prefix of the examples' own, made once."""
    if os.path.exists(os.path.join(prefix, "system.reg")):
        return
    env = dict(os.environ, WINEPREFIX=prefix)
    subprocess.run(["wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env)


# --- The run -------------------------------------------------------------

def run_examples(lines, movies, scratch):
    """xtrahost's echoed output lines, its other messages and exit code."""
    script = os.path.join(scratch, "page.ls")
    with open(script, "w", encoding="utf-8", newline="\r\n") as f:
        for line in lines:
            f.write(line.text + "\n")
    with VirtualDisplay():
        run = subprocess.run(
            [os.environ["WINE_RUN"], os.environ["XTRAHOST"], "--xtras", os.environ["XTRAS_DIR"],
             "script", "--echo", "--stage", "640x480", wine_path(script)],
            cwd=movies, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    printed = run.stdout.decode("utf-8", "replace").split("\n")
    if printed and printed[-1] == "":
        printed.pop()
    # Wine's sound and GStreamer's warnings are no messages of xtrahost's.
    errors = [l for l in run.stderr.decode("utf-8", "replace").split("\n")
              if l.strip() and not l.startswith("ALSA lib") and "GStreamer-CRITICAL" not in l]
    return printed, "\n".join(errors), run.returncode


def check_line(where, line, output):
    """The failures of one statement: its errors, and a value other than
    the page shows."""
    failures = ["%s\n    %s" % (where, out) for out in output if out.startswith("-- Error:")]
    if failures or not line.expected:
        return failures
    got = "\n".join(output)
    if line.exact:
        if got == line.expected[0]:
            return []
        shown = line.expected[0].split("\n")
        k = next((k for k, (a, b) in enumerate(zip(shown, output)) if a != b),
                 min(len(shown), len(output)))
        return ["%s\n    line %d of the printed text: the guide shows %s, xtrahost printed %s" %
                (where, k + 1, repr(shown[k]) if k < len(shown) else "no more lines",
                 repr(output[k]) if k < len(output) else "no more lines")]
    if any(re.fullmatch(value_pattern(v), got, re.S) for v in line.expected):
        return []
    return ["%s\n    the guide shows: %s\n    xtrahost printed: %s" %
            (where, " or ".join(line.expected), got.replace("\n", "\n      ") if output else "(nothing)")]


def main():
    page = sys.argv[1]
    name = os.path.basename(page)
    with open(page, encoding="utf-8") as f:
        lines = statements(page_blocks(f.read()))
    if not lines:
        print("%s: no examples to run" % name)
        return 0
    for var in ("XTRAHOST", "XTRAS_DIR", "WINE_RUN", "WINEPREFIX", "SCRATCH"):
        if var not in os.environ:
            sys.exit("run_guide_examples: %s is not set" % var)
    scratch = os.environ["SCRATCH"]
    prefix = os.environ["WINEPREFIX"]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    ensure_prefix(prefix)
    printed, errors, exit_code = run_examples(lines, make_movie_folder(prefix), scratch)

    failures = []
    try:
        outputs = outputs_of(lines, printed)
    except RuntimeError as e:
        failures.append(str(e))
        outputs = [[] for _ in lines]
    for line, output in zip(lines, outputs):
        failures += check_line("%s:%d: %s" % (name, line.page_line, line.text), line, output)
    if exit_code != 0 and not failures:
        failures.append("xtrahost exited with code %d" % exit_code)
    if failures:
        print("%s: %d failures in %d statements" % (name, len(failures), len(lines)))
        print("\n".join(failures))
        if errors:
            print("xtrahost's messages:\n" + errors)
        return 1
    print("%s: %d statements ran, %d printed values as the guide shows" %
          (name, len(lines), sum(1 for l in lines if l.expected)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
