#!/usr/bin/env python3
"""Ends the real program by a signal while the word strip plays with the main window hidden.

Each case copies the test program folder, starts the program on it (offscreen, with
HOSHI_TEST_HOOKS: message boxes and web pages are written to stderr), opens the text reader
and then the word strip over it, waits until the strip has played a word and sends the
signal. The program must exit with code 0 within a few seconds, without the exit question
and without opening the home page, and with its saves done: the reader's release emptied
Temp, and the study time reached the review log.

    test_ending.py PROGRAM TEST_PROGRAM_DIR
"""
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

PROGRAM, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SLOW = float(os.environ.get("HOSHI_DAMAGED_SLOWDOWN", "1"))
READER_THEN_STRIP = "1:BarButton4,1:BarButton3"
EXIT_SECONDS = 5


def wait_for(condition, seconds):
    end = time.monotonic() + seconds * SLOW
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def temp_files(folder):
    return [os.path.join(root, n) for root, _, names in os.walk(os.path.join(folder, "Temp")) for n in names]


def study_seconds(folder):
    path = os.path.join(folder, "ReviewLog.db")
    if not os.path.exists(path):
        return 0
    db = sqlite3.connect(path)
    try:
        return db.execute("select coalesce(sum(Seconds), 0) from StudyTime").fetchone()[0]
    finally:
        db.close()


def run_case(name, signum, work):
    folder = os.path.join(work, name)
    shutil.copytree(SOURCE, folder, symlinks=True)
    home = os.path.join(folder, "home")
    os.makedirs(home, mode=0o700)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "HOSHI_", "QT_", "PULSE_"))}
    env.update(QT_QPA_PLATFORM="offscreen", HOSHI_SPLASH_MS="100", HOSHI_TEST_HOOKS="1",
               HOSHI_TEST_OPEN=READER_THEN_STRIP, HOME=home, XDG_RUNTIME_DIR=home)
    log_path = os.path.join(work, name + ".log")
    with open(log_path, "wb") as log:
        proc = subprocess.Popen([PROGRAM, "--home", folder], env=env, stdout=log, stderr=subprocess.STDOUT,
                                cwd=folder)

    def output():
        with open(log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    faults = []
    seconds = None
    try:
        if not wait_for(lambda: proc.poll() is not None or output().count("hoshi-opened: yes") == 2, 30):
            faults.append("the reader and the strip did not open")
        # The strip plays its first word through Temp.
        elif not wait_for(lambda: proc.poll() is not None or temp_files(folder), 10):
            faults.append("the strip played nothing")
        time.sleep(1.5)  # at least a second of study time
        if proc.poll() is not None:
            faults.append(f"the program ended by itself (exit {proc.returncode})")
        else:
            sent = time.monotonic()
            proc.send_signal(signum)
            try:
                proc.wait(timeout=EXIT_SECONDS * SLOW)
                seconds = time.monotonic() - sent
            except subprocess.TimeoutExpired:
                faults.append(f"still running {EXIT_SECONDS} s after {name}")
            if proc.returncode not in (None, 0):
                faults.append(f"exit {proc.returncode}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    text = output()
    lines = text.splitlines()
    faults += [f"web page opened: {l}" for l in lines if l.startswith("hoshi-url:")]
    faults += [f"message shown: {l}" for l in lines if l.startswith("hoshi-message:")]
    if temp_files(folder):
        faults.append("Temp not emptied: " + ", ".join(os.path.relpath(p, folder) for p in temp_files(folder)))
    if study_seconds(folder) < 1:
        faults.append("no study time in the review log")
    took = f"{seconds:4.1f}s" if seconds is not None else "  -  "
    print(f"{name:8} exit after {took}  {'ok' if not faults else 'FAIL: ' + '; '.join(faults)}")
    if faults:
        print("    " + text[-3000:].replace("\n", "\n    "))
    return not faults


def main():
    if not os.path.exists(os.path.join(SOURCE, "data", "Content.ini")):
        print("SKIP: the test course is not built")
        return 77
    work = tempfile.mkdtemp(prefix="hoshi-ending-")
    failed = [name for name, signum in (("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT))
              if not run_case(name, signum, work)]
    if failed:
        print("failed:", " ".join(failed), "(folders and logs in", work + ")")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("every ending case passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
