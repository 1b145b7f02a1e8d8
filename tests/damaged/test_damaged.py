#!/usr/bin/env python3
"""Starts the real program once per damaged file on a private X server.

Each case copies the test program folder, damages one file, starts the program with
--home on it (HOSHI_TEST_HOOKS: message boxes are written to stderr and answered), waits
for the main window (and the frame it opens), ends it with SIGTERM (handled as a close) and
checks: the expected message was shown once, the program exited cleanly, no sanitizer
report, and no data lost (every file is unchanged or kept aside under a new name, settings
text survives a rewrite).

    test_damaged.py PROGRAM TEST_PROGRAM_DIR [CASE...]
"""
import hashlib
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

PROGRAM, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
ONLY = sys.argv[3:]
AS_ROOT = os.getuid() == 0
NOBODY = 65534
# A settings line every settings case carries; it must survive whatever the program writes.
MARKER = "Keep=保留的文字，第3课"
WORDS = "data/KAZEOneData.dat"
STORE = "data/TempDB.dat"
WORD_FRAME = "1:BarButton1"
READING_FRAME = "1:BarButton4"
SLOW = float(os.environ.get("HOSHI_DAMAGED_SLOWDOWN", "1"))


def garbage(size, seed):
    return random.Random(seed).randbytes(size)


def settings_text(lesson="第3课"):
    return f"[System]\r\nFirstPageTS=3\r\n[Text]\r\nLesson={lesson}\r\n[Notes]\r\n{MARKER}\r\n"


def write(folder, rel, data):
    path = os.path.join(folder, rel)
    if os.path.isdir(path):
        shutil.rmtree(path)
    with open(path, "wb") as f:
        f.write(data)


def truncate(folder, rel):
    path = os.path.join(folder, rel)
    with open(path, "r+b") as f:
        f.truncate(os.path.getsize(path) // 2)


def huge_settings():
    # About 8 MB: sixty thousand sections after the usual ones.
    pad = "".join(f"[Pad{i}]\r\nv={'y' * 120}\r\n" for i in range(60000))
    return (settings_text() + pad).encode()


def make_store(folder):
    path = os.path.join(folder, STORE)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("create table Kept (Note varchar)")
    db.execute("insert into Kept values ('保留')")
    db.commit()
    db.close()


def edit_content_ini(folder, key, value):
    path = os.path.join(folder, "data/Content.ini")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text, n = re.subn(rf"(?m)^{key}=.*$", f"{key}={value}", text)
    assert n == 1, f"no {key} in Content.ini"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def readonly(folder, rel):
    os.chmod(os.path.join(folder, rel), 0o444)


# name, damage(folder), frame to open, message expected (regex, None = no message), settings
# text that must survive (None = no check).
CASES = [
    # Settings.
    # Binary bytes are no settings text: they are kept aside, unchanged, before the first rewrite.
    ("config-binary", lambda d: write(d, "Config.ini", garbage(4096, 1)), None,
     r"设置文件中有无法识别的内容.*Config\.ini\.damaged-", None),
    ("config-huge", lambda d: write(d, "Config.ini", huge_settings()), None, None, MARKER),
    ("config-utf16", lambda d: write(d, "Config.ini", b"\xff\xfe" + settings_text().encode("utf-16-le")),
     None, None, MARKER),
    ("config-gbk", lambda d: write(d, "Config.ini", settings_text().encode("gbk")), None, None, MARKER),
    ("config-cr-only", lambda d: write(d, "Config.ini", settings_text().replace("\r\n", "\r").encode()),
     None, None, MARKER),
    ("config-readonly", lambda d: (write(d, "Config.ini", settings_text().encode()), readonly(d, "Config.ini")),
     None, r"设置文件无法保存.*Config\.ini.*不可写入", None),
    ("config-folder", lambda d: os.makedirs(os.path.join(d, "Config.ini", "kept")), None,
     r"设置文件无法保存.*Config\.ini.*文件夹", None),
    # Content.
    ("words-truncated", lambda d: truncate(d, WORDS), WORD_FRAME, r"KAZEOneData\.dat", None),
    ("words-garbage", lambda d: write(d, WORDS, garbage(65536, 2)), WORD_FRAME, r"KAZEOneData\.dat", None),
    ("words-missing-table", lambda d: shutil.copyfile(os.path.join(d, "data/GData.dat"), os.path.join(d, WORDS)),
     WORD_FRAME, r"KAZEOneData\.dat", None),
    ("texts-truncated", lambda d: truncate(d, WORDS), READING_FRAME, r"KAZEOneData\.dat", None),
    ("content-ini-missing", lambda d: os.remove(os.path.join(d, "data/Content.ini")), WORD_FRAME,
     r"Content\.ini.*重新安装", None),
    ("word-key-check", lambda d: edit_content_ini(d, "WordKeyCheck", "0000"), WORD_FRAME, r"单词.*(密钥|钥)", None),
    # Store of unfinished words.
    ("store-garbage", lambda d: write(d, STORE, garbage(8192, 3)), WORD_FRAME, r"TempDB", None),
    ("store-readonly", lambda d: (make_store(d), readonly(d, STORE)), WORD_FRAME, None, None),
    ("store-folder", lambda d: os.makedirs(os.path.join(d, STORE, "kept")), WORD_FRAME, None, None),
]


def snapshot(folder):
    files = {}
    for root, dirs, names in os.walk(folder):
        if os.path.relpath(root, folder).split(os.sep)[0] in ("Temp", "home"):
            continue
        for n in names:
            p = os.path.join(root, n)
            with open(p, "rb") as f:
                files[os.path.relpath(p, folder)] = hashlib.sha256(f.read()).hexdigest()
    return files


def settings_decoded(path):
    with open(path, "rb") as f:
        data = f.read()
    for bom, enc in ((b"\xef\xbb\xbf", "utf-8"), (b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
        if data.startswith(bom):
            return data[len(bom):].decode(enc, "replace")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("gbk", "replace")


class XServer:
    """A private Xvfb on a free display number, started again if it went away."""

    def __init__(self):
        self.proc = None
        self.display = None

    def ensure(self):
        if self.proc and self.proc.poll() is None:
            return self.display
        for number in random.Random(os.getpid()).sample(range(200, 900), 50):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            # -noreset: by default the server resets when its last client leaves, and a program
            # started during that reset cannot connect.
            proc = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                     "-ac", "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if wait_for(lambda: proc.poll() is not None or os.path.exists(f"/tmp/.X11-unix/X{number}"), 10) \
                    and proc.poll() is None:
                self.proc, self.display = proc, f":{number}"
                return self.display
            proc.kill()
            proc.wait()
        raise SystemExit("no X server could be started")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()


def main_window_shown(display):
    out = subprocess.run(["xwininfo", "-root", "-tree"], env={**os.environ, "DISPLAY": display},
                         capture_output=True, text=True).stdout
    return "Hoshi修订本「第一册」v" in out


def wait_for(condition, seconds):
    end = time.monotonic() + seconds * SLOW
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.1)
    return False


def run_case(name, damage, frame, expected, survives, display, work):
    folder = os.path.join(work, name)
    shutil.copytree(SOURCE, folder, symlinks=True)
    os.makedirs(os.path.join(folder, "home"), mode=0o700, exist_ok=True)
    damage(folder)
    before = snapshot(folder)
    if AS_ROOT:
        # Read-only files mean nothing to root: run as an ordinary user.
        for root, dirs, names in os.walk(folder):
            for n in dirs + names:
                os.lchown(os.path.join(root, n), NOBODY, NOBODY)
        os.chown(folder, NOBODY, NOBODY)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "HOSHI_", "QT_"))}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOSHI_SPLASH_MS="100", HOSHI_TEST_HOOKS="1",
               HOME=os.path.join(folder, "home"), XDG_RUNTIME_DIR=os.path.join(folder, "home"))
    if frame:
        env["HOSHI_TEST_OPEN"] = frame
    log_path = os.path.join(work, name + ".log")
    log = open(log_path, "w+b")
    started = time.monotonic()
    proc = subprocess.Popen([PROGRAM, "--home", folder], env=env, stdout=log, stderr=subprocess.STDOUT,
                            user=NOBODY if AS_ROOT else None, group=NOBODY if AS_ROOT else None,
                            extra_groups=[] if AS_ROOT else None, cwd=folder)

    def output():
        with open(log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def messages():
        return [line[len("hoshi-message: "):] for line in output().splitlines()
                if line.startswith("hoshi-message: ")]

    faults = []
    try:
        if not wait_for(lambda: proc.poll() is not None or main_window_shown(display), 30):
            faults.append("no main window")
        if frame and not wait_for(lambda: proc.poll() is not None or "hoshi-open:" in output(), 20):
            faults.append("the frame was not asked for")
        # The frame's first work (and any message) comes from the event loop.
        if expected:
            wait_for(lambda: proc.poll() is not None or any(re.search(expected, m, re.S) for m in messages()), 10)
        else:
            wait_for(lambda: proc.poll() is not None, 1.5)
        if proc.poll() is not None:
            faults.append(f"the program ended by itself (exit {proc.returncode})")
        else:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=30 * SLOW)
            except subprocess.TimeoutExpired:
                faults.append("SIGTERM did not close the program")
                proc.kill()
                proc.wait()
            if proc.returncode != 0:
                faults.append(f"exit {proc.returncode}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    seconds = time.monotonic() - started
    text = output()
    shown = messages()
    errors = [m for m in shown if not m.startswith("提示: 确认要退出")]
    if expected:
        hits = [m for m in errors if re.search(expected, m, re.S)]
        if not hits:
            faults.append(f"no message matching {expected!r}")
        elif len(hits) > 1:
            faults.append(f"the message was shown {len(hits)} times, not once")
    elif errors:
        faults.append("unexpected message")
    if re.search(r"ERROR: (Address|Leak)Sanitizer|runtime error:", text):
        faults.append("sanitizer report")

    # No data lost: every file still there, or kept aside under another name beside it.
    if AS_ROOT:
        for root, dirs, names in os.walk(folder):
            for n in dirs + names:
                os.lchown(os.path.join(root, n), 0, 0)
    after = snapshot(folder)
    kept = set(after.values())
    for rel, digest in before.items():
        if rel == "Config.ini" and survives is not None:
            continue
        if after.get(rel) != digest and digest not in kept:
            faults.append(f"{rel} changed or lost")
    if survives is not None:
        text_after = settings_decoded(os.path.join(folder, "Config.ini"))
        if survives not in text_after:
            faults.append("settings text lost")
    status = "ok" if not faults else "FAIL: " + "; ".join(faults)
    print(f"{name:22} {seconds:5.1f}s  {status}")
    for m in errors:
        print("    message:", m.replace("\n", " / ")[:300])
    if faults:
        print("    --- output ---")
        print("    " + text[-3000:].replace("\n", "\n    "))
    return not faults


def main():
    if not os.path.exists(os.path.join(SOURCE, "data", "Content.ini")):
        print("SKIP: the test course is not built")
        return 77
    xserver = XServer()
    work = tempfile.mkdtemp(prefix="hoshi-damaged-")
    os.chmod(work, 0o755)
    failed = []
    try:
        for case in CASES:
            if ONLY and case[0] not in ONLY:
                continue
            if not run_case(*case, xserver.ensure(), work):
                failed.append(case[0])
    finally:
        xserver.stop()
        if not failed:
            shutil.rmtree(work, ignore_errors=True)
    if failed:
        print("failed:", " ".join(failed), "(folders and logs in", work + ")")
        return 1
    print("all damaged-file cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
