#!/usr/bin/env python3
"""Writes the manual page hoshi.1 from the program's own --help text, so that both say the same.

Usage: manpage.py EXECUTABLE VERSION OUT
"""
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def main(executable, version, out):
    lines = subprocess.run([executable, "--help"], check=True, capture_output=True, text=True).stdout.splitlines()
    description = lines[1]
    options, notes, section = [], [], None
    for line in lines[2:]:
        if line == "Options:":
            section = "options"
        elif section == "options" and (m := re.match(r"^  (-\S.*?\S)  +(.*)$", line)):
            names = re.sub(r"(\\-(?:\\-)?[a-z]+)", r"\\fB\1\\fR", roff(m.group(1)))
            names = re.sub(r"<(\w+)>", r"\\fI\1\\fR", names)
            options += [".TP", names, roff(m.group(2))]
        elif section == "options" and line.startswith("    "):
            options.append(roff(line.strip()))
        elif section == "options" and not line:
            section = "notes"
        elif section == "notes" and line:
            notes.append(roff(line))
    page = [
        f'.TH HOSHI 1 "" "hoshi {version}" "User Commands"',
        ".SH NAME",
        f"hoshi \\- {roff(description)}",
        ".SH SYNOPSIS",
        ".B hoshi",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        *notes,
        ".SH OPTIONS",
        *options,
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
