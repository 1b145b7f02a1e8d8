#!/usr/bin/env python3
"""Checks the kana, notes, pictures, sounds and help pages of a course source folder.

Usage: check_course_media.py --schema-from BUILDER [COURSE_DIR]
       (default folder: the course/ folder beside tools/; BUILDER is hoshi-coursebuilder, whose
       --print-schema gives the lesson count and the kana groups)

Prints one line per problem as "file:line: message" and exits with 1 when there is any.
"""

import html.parser
import os
import re
import struct
import sys
import wave
import zlib
from urllib.parse import unquote, urlsplit

import course_schema

HAN = re.compile(r"[\u4e00-\u9fff]")
USAGE = "check_course_media.py --schema-from BUILDER [COURSE_DIR]"
# From the course schema (set by main).
KANA_GROUPS = ()
KANA_COUNT = 0
LESSONS = 0
SOUNDS = ("ok.wav", "no.wav", "OK.wav", "Fail.wav", "WRONG.wav", "Win.wav", "pass.wav")
MIN_RULE_HAN = 80
MIN_EXAMPLE_CODES = 90
MIN_PICTURES = 20
MIN_PRONUNCIATION_DOCS = 12
MIN_GRAMMAR_DOCS_PER_LESSON = 2


class Report:
    def __init__(self, root):
        self.root = root
        self.problems = []

    def add(self, path, line, message):
        rel = os.path.relpath(path, self.root)
        self.problems.append(f"{rel}:{line}: {message}" if line else f"{rel}: {message}")


def read_text(report, path):
    """The file's text, or None (with a problem) when it is missing or not UTF-8."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        report.add(path, 0, f"cannot read: {e.strerror}")
        return None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[: e.start].count(b"\n") + 1
        report.add(path, line, "not valid UTF-8")
        return None


def read_table(report, path, columns):
    """Rows of a tab-separated table as (line number, {column: value}); empty cells are None."""
    text = read_text(report, path)
    if text is None:
        return []
    header = None
    rows = []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.rstrip("\r")
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            missing = [c for c in columns if c not in header]
            if missing:
                report.add(path, number, "missing column(s): " + ", ".join(missing))
                return []
            continue
        if len(cells) > len(header):
            report.add(path, number, f"{len(cells)} cells but {len(header)} columns")
        cells += [""] * (len(header) - len(cells))
        rows.append((number, {h: (c if c != "" else None) for h, c in zip(header, cells)}))
    if header is None:
        report.add(path, 0, "empty table")
    return rows


def to_hiragana(text):
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in text)


class HtmlScan(html.parser.HTMLParser):
    """Collects what the checks need from an HTML page: headings, anchors, links, sources, scripts."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = {}
        self.targets = set()
        self.links = []  # (line, href)
        self.sources = []  # (line, url) of images and style sheets
        self.text = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags[tag] = self.tags.get(tag, 0) + 1
        line = self.getpos()[0]
        for key in ("name", "id"):
            if a.get(key) and tag in ("a", "h2", "h3", "p", "div", "span", "table", "li"):
                self.targets.add(a[key])
        if tag == "a" and a.get("href") is not None:
            self.links.append((line, a["href"]))
        if tag == "img" and a.get("src") is not None:
            self.sources.append((line, a["src"]))
        if tag == "link" and a.get("href") is not None:
            self.sources.append((line, a["href"]))

    def handle_data(self, data):
        self.text.append(data)


def scan_html(report, path):
    text = read_text(report, path)
    if text is None:
        return None
    scan = HtmlScan()
    scan.feed(text)
    scan.close()
    if scan.tags.get("script"):
        report.add(path, 0, "contains a script")
    for line, url in scan.sources:
        if urlsplit(url).scheme or url.startswith("//"):
            report.add(path, line, f"remote resource {url}")
        elif not os.path.isfile(os.path.join(os.path.dirname(path), unquote(urlsplit(url).path))):
            report.add(path, line, f"missing resource {url}")
    for line, href in scan.links:
        parts = urlsplit(href)
        if parts.scheme in ("http", "https", "mailto"):
            continue
        if not parts.path and parts.fragment and parts.fragment not in scan.targets:
            report.add(path, line, f"link to missing anchor #{parts.fragment}")
    return scan


def check_kana(report, course):
    kana_path = os.path.join(course, "kana", "kana.tsv")
    rows = read_table(report, kana_path, ("code", "hiragana", "katakana", "roma", "group"))
    kana = {}
    for line, row in rows:
        code = row["code"] or ""
        for column in ("code", "hiragana", "katakana", "roma", "group"):
            if row[column] is None:
                report.add(kana_path, line, f"empty {column}")
        if not re.fullmatch(r"\d{3}", code) or not 1 <= int(code) <= KANA_COUNT:
            report.add(kana_path, line, f"bad kana code {code!r}")
            continue
        if code in kana:
            report.add(kana_path, line, f"duplicate kana code {code}")
        kana[code] = row
        want = next(g for g, lo, hi in KANA_GROUPS if lo <= int(code) <= hi)
        if row["group"] != want:
            report.add(kana_path, line, f"code {code} has group {row['group']!r}, expected {want!r}")
        if row["hiragana"] and row["katakana"] and to_hiragana(row["katakana"]) != row["hiragana"]:
            report.add(kana_path, line, f"katakana {row['katakana']} does not match {row['hiragana']}")
    missing = [f"{n:03d}" for n in range(1, KANA_COUNT + 1) if f"{n:03d}" not in kana]
    if rows and missing:
        report.add(kana_path, 0, "missing kana codes: " + " ".join(missing))

    for n in range(1, KANA_COUNT + 1):
        code = f"{n:03d}"
        path = os.path.join(course, "kana", "rules", code + ".html")
        if not os.path.isfile(path):
            report.add(path, 0, "missing rules document")
            continue
        scan = scan_html(report, path)
        if scan is None:
            continue
        if not scan.tags.get("h2"):
            report.add(path, 0, "no <h2> heading")
        han = len(HAN.findall("".join(scan.text)))
        if han < MIN_RULE_HAN:
            report.add(path, 0, f"only {han} Chinese characters (at least {MIN_RULE_HAN})")

    ex_path = os.path.join(course, "kana", "examples.tsv")
    covered = set()
    for line, row in read_table(report, ex_path, ("code", "written", "kana", "meaning")):
        for column in ("code", "written", "kana", "meaning"):
            if row[column] is None:
                report.add(ex_path, line, f"empty {column}")
        code = row["code"]
        if code not in kana:
            report.add(ex_path, line, f"unknown kana code {code!r}")
            continue
        covered.add(code)
        if row["kana"] and kana[code]["hiragana"] not in to_hiragana(row["kana"]):
            report.add(ex_path, line, f"{row['kana']} does not contain {kana[code]['hiragana']}")
    if len(covered) < MIN_EXAMPLE_CODES:
        report.add(ex_path, 0, f"examples cover {len(covered)} kana codes (at least {MIN_EXAMPLE_CODES})")


def check_tree(report, folder):
    """Checks one notes tree; returns {key: (level, title, document, parent)} or None."""
    path = os.path.join(folder, "tree.tsv")
    rows = read_table(report, path, ("key", "parent", "title", "document"))
    nodes, lines = {}, {}
    titles = {}
    for line, row in rows:
        key = row["key"] or ""
        if not re.fullmatch(r"-?\d+", key):
            report.add(path, line, f"key {key!r} is not an integer")
            continue
        if key in nodes:
            report.add(path, line, f"duplicate key {key}")
            continue
        if not row["title"]:
            report.add(path, line, "empty title")
        elif row["title"] in titles:
            report.add(path, line, f"title {row['title']!r} also on line {titles[row['title']]}")
        else:
            titles[row["title"]] = line
        if row["title"] and "'" in row["title"]:
            report.add(path, line, "title contains a single quote")
        nodes[key] = row
        lines[key] = line
    levels = {}

    def level(key, seen=()):
        if key in levels:
            return levels[key]
        parent = nodes[key]["parent"]
        if parent is None:
            value = 0
        elif parent not in nodes or parent in seen:
            value = None
        else:
            up = level(parent, seen + (key,))
            value = None if up is None else up + 1
        levels[key] = value
        return value

    result = {}
    for key, row in nodes.items():
        line = lines[key]
        if row["parent"] is not None and row["parent"] not in nodes:
            report.add(path, line, f"parent {row['parent']} does not exist")
            continue
        lv = level(key)
        if lv is None:
            report.add(path, line, "node is in a parent cycle")
            continue
        document = row["document"]
        if lv < 2 and document:
            report.add(path, line, f"heading (level {lv}) has a document")
        if lv >= 2:
            if not document:
                report.add(path, line, f"level {lv} node has no document")
            else:
                doc_path = os.path.join(folder, document)
                if not os.path.isfile(doc_path):
                    report.add(path, line, f"document {document} does not exist")
                else:
                    scan = scan_html(report, doc_path)
                    if scan is not None and not scan.tags.get("h2"):
                        report.add(doc_path, 0, "no <h2> heading")
        result[key] = (lv, row["title"], document, row["parent"])
    return result


def check_notes(report, course):
    pron = os.path.join(course, "notes", "pronunciation")
    tree = check_tree(report, pron)
    docs = sum(1 for lv, _, d, _ in tree.values() if lv >= 2 and d)
    if docs < MIN_PRONUNCIATION_DOCS:
        report.add(os.path.join(pron, "tree.tsv"), 0,
                   f"{docs} pronunciation documents (at least {MIN_PRONUNCIATION_DOCS})")

    gram = os.path.join(course, "notes", "grammar")
    tree = check_tree(report, gram)
    lesson_of = {key: int(m.group(1)) for key, (lv, title, _, _) in tree.items()
                 if lv == 1 and (m := re.fullmatch(r"第(\d+)课", title or ""))}
    counts = {n: 0 for n in range(1, LESSONS + 1)}
    for key, (lv, _, document, _) in tree.items():
        if lv < 2 or not document:
            continue
        up = key
        while tree[up][0] > 1:
            up = tree[up][3]
        if up in lesson_of:
            counts[lesson_of[up]] = counts.get(lesson_of[up], 0) + 1
    for n, count in sorted(counts.items()):
        if count < MIN_GRAMMAR_DOCS_PER_LESSON:
            report.add(os.path.join(gram, "tree.tsv"), 0,
                       f"第{n}课 has {count} grammar documents (at least {MIN_GRAMMAR_DOCS_PER_LESSON})")


def png_problem(data):
    """None when data is a complete, decodable PNG; else what is wrong. Also returns the size."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature", None
    pos, idat, ihdr = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            return "truncated chunk", None
        if zlib.crc32(kind + body) != struct.unpack(">I", crc)[0]:
            return f"bad CRC in {kind.decode('latin-1')} chunk", None
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    else:
        return "no IEND chunk", None
    if ihdr is None:
        return "no IHDR chunk", None
    width, height, depth, colour, _, _, interlace = ihdr
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if channels is None:
        return f"unknown colour type {colour}", None
    try:
        raw = zlib.decompress(idat)
    except zlib.error:
        return "image data does not decompress", None
    if interlace == 0:
        stride = (width * channels * depth + 7) // 8
        if len(raw) != height * (stride + 1):
            return "image data has the wrong length", None
    return None, (width, height)


def check_pictures(report, course):
    folder = os.path.join(course, "pictures")
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".png")) if os.path.isdir(folder) else []
    if len(names) < MIN_PICTURES:
        report.add(folder, 0, f"{len(names)} pictures (at least {MIN_PICTURES})")
    seen = {}
    for name in names:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        problem, size = png_problem(data)
        if problem:
            report.add(path, 0, problem)
        elif size != (64, 64):
            report.add(path, 0, f"size {size[0]}x{size[1]}, expected 64x64")
        if data in seen:
            report.add(path, 0, f"same picture as {seen[data]}")
        seen.setdefault(data, name)


def check_sounds(report, course):
    folder = os.path.join(course, "sounds")
    for name in SOUNDS:
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            report.add(path, 0, "missing sound")
            continue
        try:
            with wave.open(path, "rb") as w:
                rate, width, frames = w.getframerate(), w.getsampwidth(), w.getnframes()
        except (wave.Error, EOFError) as e:
            report.add(path, 0, f"not a readable WAV file: {e}")
            continue
        if rate != 44100 or width != 2:
            report.add(path, 0, f"{rate} Hz {8 * width} bit, expected 44100 Hz 16 bit")
        seconds = frames / rate if rate else 0
        if not 0.2 <= seconds <= 1.2:
            report.add(path, 0, f"lasts {seconds:.2f} s, expected 0.2-1.2 s")


def check_help(report, course):
    folder = os.path.join(course, "help")
    index = os.path.join(folder, "index.html")
    if not os.path.isfile(index):
        report.add(index, 0, "missing help start page")
        return
    # Follow the relative links from the start page; every page reached must resolve its own links.
    pending, visited, anchors = [index], set(), {}
    wanted = []  # (page, line, target page, fragment)
    while pending:
        page = os.path.normpath(pending.pop())
        if page in visited:
            continue
        visited.add(page)
        scan = scan_html(report, page)
        if scan is None:
            continue
        anchors[page] = scan.targets
        for line, href in scan.links:
            parts = urlsplit(href)
            if parts.scheme or href.startswith("//"):
                if parts.scheme not in ("http", "https", "mailto"):
                    report.add(page, line, f"unexpected link {href}")
                continue
            if not parts.path:
                continue
            target = os.path.normpath(os.path.join(os.path.dirname(page), unquote(parts.path)))
            if not target.startswith(os.path.normpath(folder) + os.sep):
                report.add(page, line, f"link {href} leaves the help folder")
            elif not os.path.isfile(target):
                report.add(page, line, f"broken link {href}")
            else:
                if target.lower().endswith((".html", ".htm")):
                    pending.append(target)
                if parts.fragment:
                    wanted.append((page, line, target, parts.fragment))
    for page, line, target, fragment in wanted:
        if fragment not in anchors.get(target, set()):
            report.add(page, line, f"link to missing anchor {os.path.basename(target)}#{fragment}")
    for name in sorted(os.listdir(folder)):
        path = os.path.normpath(os.path.join(folder, name))
        if name.lower().endswith((".html", ".htm")) and path not in visited:
            report.add(path, 0, "page is not reachable from index.html")


def main(argv):
    global KANA_GROUPS, KANA_COUNT, LESSONS
    schema, args = course_schema.split_args(argv, USAGE)
    KANA_GROUPS = tuple((g["name"], g["first"], g["last"]) for g in schema["kanaGroups"])
    KANA_COUNT = schema["kanaCount"]
    LESSONS = schema["lessonCount"]
    course = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "course")
    course = os.path.normpath(course)
    report = Report(course)
    check_kana(report, course)
    check_notes(report, course)
    check_pictures(report, course)
    check_sounds(report, course)
    check_help(report, course)
    for problem in report.problems:
        print(problem)
    if report.problems:
        print(f"{len(report.problems)} problem(s)", file=sys.stderr)
        return 1
    print("course media: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
