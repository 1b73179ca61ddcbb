#!/usr/bin/env python3
"""Whole-program fuzzer of kovi: generated case files and key streams run
against the real program (the sanitized build) in batch mode, each in a
scratch folder of its own, some with write faults (a small full tmpfs, a
folder in place of an output file), some stopped by a signal at a random
moment, some with a standard output nobody reads.

Each run must end by itself (no hang), with one of the program's exit
statuses (never by a signal of its own, never with a sanitizer report), say
nothing on standard error that a terminal would take as a control (C0 but
line breaks and tabs, DEL, C1, direction overrides, invalid UTF-8), and
leave no temporary file behind. A run that breaks one of these is kept in
the findings folder with its case file, keys and output.

    fuzz/whole_program.py --kovi build/sanitize/kovi --seconds 620 --jobs 8
"""
import argparse
import multiprocessing
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLES = os.path.join(ROOT, "examples")

KEYS = [b"\r", b"\x1b", b"\t", b"\x7f", b"\x08", b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D",
        b"\x1b[H", b"\x1b[F", b"\x1b[2~", b"\x1b[3~", b"\x1b[5~", b"\x1b[6~", b"\x1b[1;5D",
        b"\x1b[1;5C", b"\x1b[1;5H", b"\x1b[1;5F", b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1bOS",
        b"\x1b[15~", b"\x1b[17~", b"\x1b[18~", b"\x1b[19~", b"\x1b[20~", b"\x1b[21~",
        b"\x1b[21~", b"\x1b[21~", b"\x03", b"\x03y", b"\x03n", b"\x02", b"\x19", b"\x1a", b"y",
        b"Y", b"n", b"N", b"0", b"1", b"2", b"3", b"9", b"a", b"Z", b" ", b"\xc3\xa9",
        b"\xe2\x80\xae", b"\xc2\x85", b"\xff", b"\x1b[99~", b"\x1b[", b"\x1bO"]

STRANGE = ["\x1b[2J", "\x07", "\u0085", "\u009b31m", "\u202e", "\u2066", "\u200f", "\u200e",
           "\xff", "\xc3", "\u00e9", "/../", "\\", "\"", "\\n", "\t", "\x00", "\x7f", "\r",
           "\x1a"]

STATUSES = {0, 1, 2, 3, 4, 129, 130}
# The statuses after which the judge's typed text must be in some file:
# written (0), not written but rescued (1), stopped after saving (129, 130).
KEEPS_TYPED = {0, 1, 129, 130}

F10 = b"\x1b[21~"
F2, F3, F4 = b"\x1bOQ", b"\x1bOR", b"\x1bOS"
DOWN, UP, PGUP = b"\x1b[B", b"\x1b[A", b"\x1b[5~"
# Keys after which a text typed earlier may rightly be gone: deleting,
# undoing, overwriting, abandoning an editor (a lone Esc).
DESTROYS = re.compile(rb"\x7f|\x08|\x1b\[3~|\x19|\x1a|\x1b\[2~|\x1b(?![\[O])|\x1b$")
# Letters that begin no menu item, so that a marker typed where a menu
# waits picks nothing; in an editor they are text.
MARKER_LETTERS = "KVWXZ"
UNSAFE = re.compile(r"[\x00-\x08\x0b-\x1f\x7f\u0080-\u009f\u200e\u200f\u061c\u202a-\u202e"
                    r"\u2066-\u2069]")
SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehavior")
TEMPORARY = re.compile(r"^\..+\.tmp\d+-\d+$")


def examples():
    found = []
    for name in sorted(os.listdir(EXAMPLES)):
        folder = os.path.join(EXAMPLES, name)
        if os.path.isfile(os.path.join(folder, "blcase.kvi")):
            with open(os.path.join(folder, "blcase.kvi"), "rb") as f:
                case = f.read()
            with open(os.path.join(folder, "answers.keys"), "rb") as f:
                keys = f.read()
            found.append((name, case, keys))
    return found


def strange_text(rng):
    parts = []
    for _ in range(rng.randint(1, 6)):
        pick = rng.random()
        if pick < 0.4:
            parts.append(rng.choice(STRANGE))
        elif pick < 0.5:
            parts.append("x" * rng.choice([30, 80, 250, 300, 5000]))
        else:
            parts.append("".join(rng.choice("ABC-123 ./") for _ in range(rng.randint(1, 12))))
    return "".join(parts).encode("utf-8", "surrogateescape")


def mutate_case(rng, case):
    lines = case.split(b"\n")
    for _ in range(rng.randint(0, 4)):
        if not lines:
            break
        i = rng.randrange(len(lines))
        choice = rng.random()
        if choice < 0.25:
            del lines[i]  # a record missing
        elif choice < 0.4:
            lines.insert(rng.randrange(len(lines) + 1), lines[i])  # twice
        elif choice < 0.75:
            # A value replaced by a strange one: control bytes, overrides,
            # long texts, invalid bytes.
            m = re.match(rb'(fact\(\["[a-z_]+",")([^"]*)(".*)', lines[i])
            if m:
                value = strange_text(rng).replace(b"\\", b"\\\\").replace(b'"', b'\\"')
                lines[i] = m.group(1) + value + m.group(3)
        elif choice < 0.9 and lines[i]:
            b = bytearray(lines[i])
            b[rng.randrange(len(b))] = rng.randrange(256)  # a byte flipped
            lines[i] = bytes(b)
        else:
            lines = lines[: rng.randrange(len(lines) + 1)]  # cut short
    return b"\n".join(lines)


def make_keys(rng, answers):
    choice = rng.random()
    if choice < 0.3:
        keys = answers
    elif choice < 0.7:
        keys = bytearray(answers)
        for _ in range(rng.randint(1, 5)):
            at = rng.randrange(len(keys) + 1)
            keys[at:at] = rng.choice(KEYS)
        keys = bytes(keys)
    else:
        keys = b"".join(rng.choice(KEYS) for _ in range(rng.randint(0, 80)))
    if rng.random() < 0.5:
        keys += b"\x1b[21~" * rng.randint(1, 6)  # usually gets to the end
    return keys


def key_units(keys):
    """The keys of a stream one by one (escape sequences whole)."""
    return re.findall(rb"\x1b\[[0-9;]*[~A-Za-z]|\x1bO.|[\xc0-\xff][\x80-\xbf]*|.", keys,
                      re.S)


def new_marker(rng):
    return ("QJ" + "".join(rng.choice(MARKER_LETTERS) for _ in range(8))).encode()


def explained(rng, units):
    """F2 and F3 windows opened and closed by their own keys between the
    keys of an answer script: the road must not change."""
    out = list(units)
    for _ in range(rng.randint(1, 4)):
        at = rng.randrange(len(out) + 1)
        out[at:at] = rng.choice([[F2, F2], [F3, F3], [F2, PGUP, DOWN, F2], [F3, PGUP, F3]])
    return out


def review_keys(rng, typed_edits):
    """F4 in the decision editor, answers put again and changed or kept,
    sometimes a stop in the middle, then back to the editor."""
    keys = [F4]
    if typed_edits:
        keys.append(b"y")  # "Your edits of the draft are kept in ... Review answers?"
    for _ in range(rng.randint(1, 3)):
        keys += [DOWN] * rng.randint(0, 5) + [b"\r"]
        keys += rng.choice([[b"\r"], [DOWN, b"\r"], [UP, b"\r"], [b"1"], [b"3"], [b"0"], [F10],
                            [DOWN, b"\r", F10], [b"y"], [b"n"], [F4]])
        keys += [F10] * rng.randint(0, 3)
    if rng.random() < 0.25:
        keys.insert(rng.randrange(1, len(keys) + 1), b"\x03y")
    return keys + [F4]


def scripted_keys(rng, answers, editors):
    """The example's answers with F2, F3 and F4 windows, and markers typed in
    the editors the script passes (editors: the indexes of the F10 keys that
    end an editor). Gives the keys and the markers typed, each with whether
    it was typed in the decision editor."""
    units = key_units(answers)
    markers = []
    f10s = [i for i, u in enumerate(units) if u == F10]
    last_editor = max(editors) if editors else None
    out = []
    count = 0
    for u in units:
        if u == F10:
            if count in editors and rng.random() < 0.6:
                marker = new_marker(rng)
                markers.append((marker, count == last_editor))
                out.append(b" " + marker)
            if count == last_editor and count == len(f10s) - 1 and rng.random() < 0.6:
                out += review_keys(rng, bool(markers) and out[-1].endswith(markers[-1][0]))
            elif rng.random() < 0.04:
                out.append(b"\x03y")  # a stop with the editor open
            count += 1
        out.append(u)
    if rng.random() < 0.5:
        out = explained(rng, out)
    return b"".join(out) + F10 * rng.randint(1, 4), markers


def kept_markers(markers, keys, editor_opened=True):
    """The markers the program surely read (before the first Ctrl-C, which
    may stop the run; in the decision editor only when it opened) that no
    later key may rightly have removed."""
    stop = keys.find(b"\x03")
    kept = []
    for marker, in_decision_editor in markers:
        if in_decision_editor and not editor_opened:
            continue
        at = keys.find(marker)
        if at < 0 or (0 <= stop < at) or DESTROYS.search(keys, at + len(marker)):
            continue
        kept.append(marker)
    return kept


def files_hold(folders, marker):
    for folder in folders:
        for top, _, names in os.walk(folder):
            for n in names:
                try:
                    with open(os.path.join(top, n), "rb") as f:
                        if marker in f.read():
                            return True
                except OSError:
                    pass
    return False


def find_editors(kovi, name, case, answers):
    """The F10 keys of an example's answers that end an editor: a marker
    typed before one of them reaches the decision file."""
    editors = set()
    count = sum(1 for u in key_units(answers) if u == F10)
    for k in range(count):
        units = key_units(answers)
        out = []
        seen = 0
        for u in units:
            if u == F10:
                if seen == k:
                    out.append(b" QJZZZZ")
                seen += 1
            out.append(u)
        root = tempfile.mkdtemp(prefix="kovi-fuzz-probe-")
        try:
            with open(os.path.join(root, "blcase.kvi"), "wb") as f:
                f.write(case)
            subprocess.run([kovi], cwd=root, input=b"".join(out), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60,
                           env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
            for n in os.listdir(root):
                if n.endswith("D.KVI"):
                    with open(os.path.join(root, n), "rb") as f:
                        if b"QJZZZZ" in f.read():
                            editors.add(k)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return editors


def wait_for_handlers(pid):
    """Until the process catches SIGTERM (its handlers are installed)."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("SigCgt:") and int(line.split()[1], 16) & (1 << 14):
                        return
        except OSError:
            return
        time.sleep(0.002)


def mount_small(folder, rng):
    """A tmpfs of a few pages: writes fail at random points (root only)."""
    if os.geteuid() != 0:
        return False
    size = rng.choice(["8k", "12k", "16k", "20k", "24k"])
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def one_case(kovi, seed, findings, editors_of=None):
    rng = random.Random(seed)
    name, case, answers = rng.choice(examples())
    markers = []
    second_markers = []
    second_status = None
    second_opened = True
    second_err = b""
    first_waited = True
    scripted = editors_of is not None and rng.random() < 0.4
    if scripted:
        # The example as it is, its answers with the explaining windows, a
        # review and markers typed in its editors.
        keys, markers = scripted_keys(rng, answers, editors_of.get(name, set()))
    else:
        if rng.random() < 0.7:
            case = mutate_case(rng, case)
        keys = make_keys(rng, answers)
    # Two runs at once in one folder: the first waits in its decision
    # editor while the second runs from start to end.
    second = None
    if scripted and rng.random() < 0.25:
        second, second_markers = scripted_keys(rng, answers, editors_of.get(name, set()))
    root = tempfile.mkdtemp(prefix="kovi-fuzz-")
    folder = os.path.join(root, "case")
    tmp = os.path.join(root, "tmp")
    os.makedirs(folder)
    os.makedirs(tmp)
    mounted = rng.random() < 0.15 and mount_small(folder, rng)
    problems = []
    try:
        try:
            with open(os.path.join(folder, "blcase.kvi"), "wb") as f:
                f.write(case)
        except OSError:
            pass
        fault = rng.random()
        try:
            if rng.random() < 0.5:
                shutil.copy(os.path.join(EXAMPLES, "BLHELP.KVI"), folder)
            if fault < 0.05:
                os.makedirs(os.path.join(folder, "SUGGESTN.KVI"), exist_ok=True)
            elif fault < 0.1:
                for stem in ("86-123", "86-0417", "87-0733", "88-1102", "86-0952", "87-0288"):
                    os.makedirs(os.path.join(folder, stem + "D.KVI"), exist_ok=True)
            elif fault < 0.15:
                with open(os.path.join(folder, "86-123D.KVI"), "wb") as f:
                    f.write(b"an earlier decision\n")
        except OSError:
            pass  # a disk already full
        stop = rng.random() < 0.15 and second is None
        reader_gone = rng.random() < 0.1
        env = dict(os.environ, TMPDIR=tmp, ASAN_OPTIONS="detect_leaks=1",
                   UBSAN_OPTIONS="print_stacktrace=1")
        started = time.monotonic()
        out_target = subprocess.PIPE if not reader_gone else subprocess.DEVNULL
        stdin = subprocess.PIPE
        proc = subprocess.Popen([kovi], cwd=folder, stdin=stdin, stdout=out_target,
                                stderr=subprocess.PIPE, env=env)
        sent = None
        if stop:
            # Keys written, input held open, a stop signal at a random moment.
            try:
                proc.stdin.write(keys)
                proc.stdin.flush()
            except BrokenPipeError:
                pass  # ended before reading its keys
            # From the moment the handlers are in (before that the signal's
            # default action ends any program), a random moment later.
            wait_for_handlers(proc.pid)
            time.sleep(rng.random() * 0.3)
            sent = rng.choice([signal.SIGTERM, signal.SIGHUP, signal.SIGINT])
            try:
                proc.send_signal(sent)
            except ProcessLookupError:
                pass
            try:
                out, err = proc.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                proc.kill()
                out, err = proc.communicate()
                problems.append("hangs after a stop signal")
        elif second is not None:
            # All but the last key, then the second run, then the last key.
            try:
                proc.stdin.write(keys[: -len(F10)])
                proc.stdin.flush()
            except BrokenPipeError:
                pass  # ended before reading its keys
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and proc.poll() is None and not any(
                    n.endswith("F.KVI") for n in os.listdir(folder)):
                time.sleep(0.01)
            time.sleep(0.05)
            other = subprocess.run([kovi], cwd=folder, input=second, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, env=env, timeout=60)
            second_status = other.returncode
            second_err = other.stderr or b""
            # The second run found the case open in the first (status 4):
            # the first waited. Otherwise the first had ended, the two ran
            # one after the other, and the second rightly replaced the first
            # one's files.
            first_waited = second_status == 4
            second_opened = not re.search(rb"kovi: (SUGGESTN\.KVI|\S*F\.KVI): ", other.stderr)
            if other.returncode not in STATUSES:
                problems.append("second run: exit status %d" % other.returncode)
            if SANITIZER.search(other.stderr or b""):
                problems.append("second run: sanitizer report")
            try:
                out, err = proc.communicate(keys[-len(F10):], timeout=30)
            except BrokenPipeError:
                out, err = proc.communicate()
            except subprocess.TimeoutExpired:
                proc.kill()
                out, err = proc.communicate()
                problems.append("hangs beside a second run")
        else:
            try:
                out, err = proc.communicate(keys, timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                out, err = proc.communicate()
                problems.append("hangs")
        elapsed = time.monotonic() - started
        status = proc.returncode
        if status < 0:
            problems.append("ended by signal %d" % -status)
        elif status not in STATUSES:
            problems.append("exit status %d" % status)
        if SANITIZER.search(err or b""):
            problems.append("sanitizer report")
        text = (err or b"").decode("utf-8", "surrogateescape")
        if any("\udc80" <= c <= "\udcff" for c in text):
            problems.append("invalid UTF-8 on standard error")
        if UNSAFE.search(text):
            problems.append("a control character on standard error")
        try:
            left = [n for n in os.listdir(folder) if TEMPORARY.match(n)]
        except OSError:
            left = []
        if left:
            problems.append("temporary files left: %s" % left)
        if status == 0 and not any(n.endswith("D.KVI") for n in os.listdir(folder)):
            problems.append("status 0 without a decision file")
        # Nothing the judge typed is lost: each marker typed in an editor and
        # not deleted by a later key is in some file of the folder or of the
        # temporary folder (the decision, a .SAV, a .BAK, the fact file).
        # The decision editor never opens when the draft or the fact file
        # cannot be written.
        opened = not re.search(r"kovi: (SUGGESTN\.KVI|\S*F\.KVI): ", text)
        surely = []
        if sent is None and status in KEEPS_TYPED and first_waited:
            surely += kept_markers(markers, keys, opened)
        if second_status in KEEPS_TYPED:
            surely += kept_markers(second_markers, second, second_opened)
        if surely:
            for marker in surely:
                if not files_hold([folder, tmp], marker):
                    problems.append("typed text lost: %s" % marker.decode())
        if problems:
            keep = os.path.join(findings, "case-%d" % seed)
            os.makedirs(keep, exist_ok=True)
            with open(os.path.join(keep, "blcase.kvi"), "wb") as f:
                f.write(case)
            with open(os.path.join(keep, "keys"), "wb") as f:
                f.write(keys)
            if second is not None:
                with open(os.path.join(keep, "keys-second-run"), "wb") as f:
                    f.write(second)
                with open(os.path.join(keep, "stderr-second-run"), "wb") as f:
                    f.write(second_err)
            with open(os.path.join(keep, "stderr"), "wb") as f:
                f.write(err or b"")
            with open(os.path.join(keep, "report"), "w") as f:
                f.write("example %s, status %s, signal %s, mounted %s, %.2fs\n%s\n" %
                        (name, status, sent, mounted, elapsed, "\n".join(problems)))
                if second is not None:
                    f.write("second run: status %s\n" % second_status)
                for top, _, names in os.walk(root):
                    for n in names:
                        f.write("left: %s\n" % os.path.relpath(os.path.join(top, n), root))
        return seed, status, problems
    finally:
        if mounted:
            subprocess.run(["umount", "-l", folder], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        shutil.rmtree(root, ignore_errors=True)


def worker(args):
    kovi, seed, findings, editors_of = args
    return one_case(kovi, seed, findings, editors_of)


def all_editors(kovi):
    """For each example, the F10 keys of its answers that end an editor."""
    return {name: find_editors(kovi, name, case, answers)
            for name, case, answers in examples()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kovi", default=os.path.join(ROOT, "build", "sanitize", "kovi"))
    parser.add_argument("--seconds", type=float, default=620)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--findings", default=os.path.join(ROOT, "build", "fuzz-findings"))
    parser.add_argument("--case", type=int, help="run the case of this seed alone")
    args = parser.parse_args()
    args.kovi = os.path.abspath(args.kovi)
    os.makedirs(args.findings, exist_ok=True)
    editors_of = all_editors(args.kovi)
    if args.case is not None:
        print(one_case(args.kovi, args.case, args.findings, editors_of))
        return 0
    deadline = time.monotonic() + args.seconds
    count = 0
    failed = 0
    statuses = {}
    seeds = iter(range(args.seed * 1000000, args.seed * 1000000 + 10 ** 9))
    with multiprocessing.Pool(args.jobs) as pool:
        pending = [pool.apply_async(worker, ((args.kovi, next(seeds), args.findings, editors_of),))
                   for _ in range(args.jobs * 2)]
        while pending:
            result = pending.pop(0).get()
            count += 1
            seed, status, problems = result
            statuses[status] = statuses.get(status, 0) + 1
            if problems:
                failed += 1
                print("case %d: %s" % (seed, "; ".join(problems)), flush=True)
            if time.monotonic() < deadline:
                pending.append(pool.apply_async(
                    worker, ((args.kovi, next(seeds), args.findings, editors_of),)))
    print("%d cases, %d with findings; exit statuses %s" %
          (count, failed, dict(sorted(statuses.items()))))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
