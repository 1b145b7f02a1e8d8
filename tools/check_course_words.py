#!/usr/bin/env python3
"""Check the course's word lists (course/words/NN.tsv) and lesson texts (course/texts/NN.tsv).

Usage: check_course_words.py --schema-from BUILDER [course folder]
       (default folder: the course/ folder beside tools/; BUILDER is hoshi-coursebuilder, whose
       --print-schema gives the lessons, word groups, text parts and sound-code prefixes)

Prints every problem as file:line: message and exits with 1 if there was any.
"""
import pathlib
import re
import sys

import course_schema

USAGE = 'check_course_words.py --schema-from BUILDER [course folder]'
WORD_HEADER = ['code', 'group', 'hanzi', 'kana', 'roma', 'pos', 'meaning']
TEXT_HEADER = ['code', 'part', 'sentence', 'reading', 'translation']
# The part-of-speech labels of course/FORMAT.md.
POS = {'名', '专', '代', '动1', '动2', '动3', '形1', '形2', '副', '叹', '数', '量', '连体', '助', '接',
       '接尾', '疑'}
MIN_WORDS = 24
MIN_GROUP_WORDS = 12
MIN_SENTENCES = 4
MAX_MEANING = 30
REQUIRED_CODE = 'KZ1K0201003'

ROMA = re.compile(r"[a-z']+( [a-z']+)*")
# Kanji, including the iteration mark and the kanji zero.
KANJI = re.compile(r'[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff々〇]')
KANA_CHAR = r'\u3041-\u3096\u30a1-\u30faー'
WORD_KANA = re.compile('[' + KANA_CHAR + ']+')
# Readings go to speech synthesis: kana and the punctuation that shapes the sentence only.
READING = re.compile('[' + KANA_CHAR + '、。？！「」・]+')
SPOKEN = {'は': '[はわ]', 'へ': '[へえ]'}
SPEAKER = re.compile(r'([^：\s]{1,6})：')


ROMA_SYLLABLES = dict(zip(
    ('あ い う え お か き く け こ さ し す せ そ た ち つ て と な に ぬ ね の は ひ ふ へ ほ '
     'ま み む め も や ゆ よ ら り る れ ろ わ を が ぎ ぐ げ ご ざ じ ず ぜ ぞ だ ぢ づ で ど '
     'ば び ぶ べ ぼ ぱ ぴ ぷ ぺ ぽ ぁ ぃ ぅ ぇ ぉ ゔ').split(),
    ('a i u e o ka ki ku ke ko sa shi su se so ta chi tsu te to na ni nu ne no ha hi fu he ho '
     'ma mi mu me mo ya yu yo ra ri ru re ro wa o ga gi gu ge go za ji zu ze zo da ji zu de do '
     'ba bi bu be bo pa pi pu pe po a i u e o vu').split()))
ROMA_PAIRS = {'しゃ': 'sha', 'しゅ': 'shu', 'しぇ': 'she', 'しょ': 'sho', 'ちゃ': 'cha', 'ちゅ': 'chu',
              'ちぇ': 'che', 'ちょ': 'cho', 'じゃ': 'ja', 'じゅ': 'ju', 'じぇ': 'je', 'じょ': 'jo',
              'てぃ': 'ti', 'でぃ': 'di', 'とぅ': 'tu', 'どぅ': 'du', 'ふぁ': 'fa', 'ふぃ': 'fi',
              'ふぇ': 'fe', 'ふぉ': 'fo', 'うぃ': 'wi', 'うぇ': 'we', 'うぉ': 'wo'}
for _kana, _roma in zip('きぎにひびぴみり', ('k', 'g', 'n', 'h', 'b', 'p', 'm', 'r')):
    for _small, _vowel in zip('ゃゅょ', 'auo'):
        ROMA_PAIRS[_kana + _small] = _roma + 'y' + _vowel


def romanise(kana):
    """Hepburn romanisation of a kana word as the course writes it: long vowels as the kana
    spell them (ou, ei) and ー as the vowel repeated, ん as n (n' before a vowel or y), っ as the
    doubled consonant (tch before ch). None when the word holds something else."""
    syllables = []
    text = to_hiragana(kana)
    i = 0
    while i < len(text):
        pair = text[i:i + 2]
        if pair in ROMA_PAIRS:
            syllables.append(ROMA_PAIRS[pair])
            i += 2
        elif text[i] in ROMA_SYLLABLES:
            syllables.append(ROMA_SYLLABLES[text[i]])
            i += 1
        elif text[i] in 'んっー':
            syllables.append(text[i])
            i += 1
        else:
            return None
    out = ''
    for n, syllable in enumerate(syllables):
        following = syllables[n + 1] if n + 1 < len(syllables) else ''
        if syllable == 'ん':
            out += "n'" if following[:1] in ('a', 'i', 'u', 'e', 'o', 'y') else 'n'
        elif syllable == 'っ':
            out += 't' if following.startswith('ch') else following[:1]
        elif syllable == 'ー':
            out += out[-1:]
        else:
            out += syllable
    return out


def kanji_or_digit(c):
    return bool(KANJI.match(c)) or c.isdigit() or ('a' <= c.lower() <= 'z')


def to_hiragana(s):
    return ''.join(chr(ord(c) - 0x60) if '\u30a1' <= c <= '\u30f6' else c for c in s)


def reading_pattern(written):
    """A regular expression that the kana reading of `written` must match in full.

    Kana and punctuation stand for themselves; each run of kanji or digits stands for one or
    more kana. Katakana and hiragana count as the same. The particles は and へ may be written as
    they are spoken (わ, え), since the reading is what speech synthesis pronounces.
    """
    out, in_run = [], False
    for c in to_hiragana(written):
        if kanji_or_digit(c):
            if not in_run:
                out.append('[\u3041-\u3096ー]+')
                in_run = True
            continue
        in_run = False
        out.append(SPOKEN.get(c, re.escape(c)))
    return re.compile(''.join(out))


def reading_matches(written, kana):
    return reading_pattern(written).fullmatch(to_hiragana(kana)) is not None


class Layout:
    """What the checks take from the course schema."""

    def __init__(self, schema):
        self.lessons = range(1, schema['lessonCount'] + 1)
        self.single_group_lessons = set(schema['oneWordGroupLessons'])
        self.groups = [g['name'] for g in schema['wordGroups']]
        self.group_digits = {'': '00', **{g['name']: g['digits'] for g in schema['wordGroups']}}
        self.parts = schema['textParts']
        self.part_digits = {p['name']: p['digits'] for p in self.parts}
        self.first_text_lesson = min(p['firstLesson'] for p in self.parts)
        prefixes = schema['soundCodePrefixes']
        self.word_code = re.compile(re.escape(prefixes['word']) + r'(\d\d)(\d\d)(\d{3})')
        self.text_code = re.compile(re.escape(prefixes['text']) + r'(\d\d)(\d\d)(\d{3})')

    def text_parts(self, lesson):
        return [p['name'] for p in self.parts if lesson >= p['firstLesson']]


class Checker:
    def __init__(self, root, layout):
        self.root = root
        self.layout = layout
        self.problems = []
        self.codes = {}
        self.words_seen = {}

    def problem(self, where, message):
        self.problems.append('%s: %s' % (where, message))

    def encodes(self, where, column, text, codec):
        try:
            text.encode(codec)
        except UnicodeEncodeError as e:
            self.problem(where, '%s: %r cannot be stored in %s' % (column, text[e.start:e.end], codec))

    def shown(self, path):
        """The path as printed: relative to the folder that holds the course folder."""
        return path.relative_to(self.root.parent) if self.root.parent in path.parents else path

    def read_table(self, path, header, optional=()):
        """Yields (where, cells) for each record; reports header and column count faults.
        Columns in `optional` may follow the header's; their cells may be left out."""
        rel = self.shown(path)
        try:
            lines = path.read_text(encoding='utf-8').split('\n')
        except FileNotFoundError:
            self.problem(rel, 'missing file')
            return
        except UnicodeDecodeError as e:
            self.problem(rel, 'not UTF-8 (%s)' % e)
            return
        seen_header = False
        for number, line in enumerate(lines, 1):
            where = '%s:%d' % (rel, number)
            line = line.rstrip('\r')
            if not line or line.startswith('#'):
                continue
            cells = line.split('\t')
            if not seen_header:
                seen_header = True
                extra = cells[len(header):]
                if cells[:len(header)] != header or any(c not in optional for c in extra):
                    self.problem(where, 'header must be %s' % '\\t'.join(header))
                    return
                columns = cells
                continue
            if not len(header) <= len(cells) <= len(columns):
                self.problem(where, '%d columns instead of %d' % (len(cells), len(header)))
                continue
            cells = cells + [''] * (len(columns) - len(cells))
            if any(c != c.strip() for c in cells):
                self.problem(where, 'blank at the start or end of a cell')
            yield where, dict(zip(columns, cells))
        if not seen_header:
            self.problem(rel, 'empty file')

    def check_code(self, where, code, pattern, lesson, section_digits, last):
        """Checks one code; returns its running number (or `last` + 1 if malformed).

        Running numbers count up by one within a group or part, starting at 001.
        """
        m = pattern.fullmatch(code)
        if not m:
            self.problem(where, 'malformed code %r' % code)
            return last + 1
        if int(m.group(1)) != lesson:
            self.problem(where, 'code %s does not belong to lesson %d' % (code, lesson))
        if m.group(2) != section_digits:
            self.problem(where, 'code %s: group/part digits should be %s' % (code, section_digits))
        running = int(m.group(3))
        if running != last + 1:
            self.problem(where, 'code %s: running number should be %03d' % (code, last + 1))
        if code in self.codes:
            self.problem(where, 'code %s also used at %s' % (code, self.codes[code]))
        else:
            self.codes[code] = where
        return running

    def check_words(self, lesson):
        path = self.root / 'words' / ('%02d.tsv' % lesson)
        if not path.is_file():
            self.problem(self.shown(path), 'missing file')
            return
        groups, last = {}, {}
        in_lesson = set()
        for where, w in self.read_table(path, WORD_HEADER, optional=('reading',)):
            group = w['group']
            allowed = {''} if lesson in self.layout.single_group_lessons else set(self.layout.groups)
            if group not in allowed:
                self.problem(where, 'group %r not allowed in lesson %d' % (group, lesson))
                continue
            groups[group] = groups.get(group, 0) + 1
            last[group] = self.check_code(where, w['code'], self.layout.word_code, lesson,
                                          self.layout.group_digits[group],
                                          last.get(group, 0))
            for column in ('kana', 'roma', 'meaning'):
                if not w[column]:
                    self.problem(where, 'empty %s' % column)
            kana, hanzi = w['kana'], w['hanzi']
            if kana and not WORD_KANA.fullmatch(kana):
                self.problem(where, 'kana %r holds more than kana' % kana)
            if hanzi:
                if not KANJI.search(hanzi):
                    self.problem(where, 'hanzi %r has no kanji (leave it empty for kana-only words)' % hanzi)
                elif kana and not reading_matches(hanzi, kana):
                    self.problem(where, 'kana %r does not fit %r' % (kana, hanzi))
            if w['roma'] and not ROMA.fullmatch(w['roma']):
                self.problem(where, 'romanisation %r: lower-case letters, words separated by one blank' % w['roma'])
            if w['roma'] and ROMA.fullmatch(w['roma']):
                spoken = romanise(w.get('reading') or kana)
                if spoken is not None and w['roma'].replace(' ', '') != spoken:
                    self.problem(where, 'romanisation %r does not spell %r (%s)' % (w['roma'], kana, spoken))
            if not w['pos']:
                self.problem(where, 'empty pos')
            elif w['pos'] not in POS:
                self.problem(where, 'unknown part of speech %r' % w['pos'])
            if len(w['meaning']) > MAX_MEANING:
                self.problem(where, 'meaning longer than %d characters' % MAX_MEANING)
            for column in ('hanzi', 'kana'):
                self.encodes(where, column, w[column], 'cp932')
            self.encodes(where, 'meaning', w['meaning'], 'gbk')
            # Homographs of another part of speech are other words (本 "book", 本 counter).
            key = (hanzi, kana, w['pos'])
            if key in in_lesson:
                self.problem(where, 'word %s repeated in the lesson' % (hanzi or kana))
            elif key in self.words_seen:
                self.problem(where, 'word %s already in %s' % (hanzi or kana, self.words_seen[key]))
            in_lesson.add(key)
            self.words_seen.setdefault(key, where)
        total = sum(groups.values())
        if groups and total < MIN_WORDS:
            self.problem(self.shown(path), 'lesson %d has %d words, at least %d needed' % (lesson, total, MIN_WORDS))
        if lesson not in self.layout.single_group_lessons:
            for group in self.layout.groups:
                if groups.get(group, 0) < MIN_GROUP_WORDS:
                    self.problem(self.shown(path), 'lesson %d group %s has %d words, at least %d needed'
                                 % (lesson, group, groups.get(group, 0), MIN_GROUP_WORDS))

    def check_texts(self, lesson):
        path = self.root / 'texts' / ('%02d.tsv' % lesson)
        if not path.is_file():
            self.problem(self.shown(path), 'missing file')
            return
        expected = self.layout.text_parts(lesson)
        parts, last = {}, {}
        for where, t in self.read_table(path, TEXT_HEADER):
            part = t['part']
            if part not in expected:
                self.problem(where, 'part %r not allowed in lesson %d' % (part, lesson))
                continue
            parts[part] = parts.get(part, 0) + 1
            last[part] = self.check_code(where, t['code'], self.layout.text_code, lesson,
                                         self.layout.part_digits[part],
                                         last.get(part, 0))
            for column in ('sentence', 'reading', 'translation'):
                if not t[column]:
                    self.problem(where, 'empty %s' % column)
            sentence, reading = t['sentence'], t['reading']
            speaker = SPEAKER.match(sentence)
            if part == '会话':
                if not speaker:
                    self.problem(where, 'dialogue line must start with the speaker and "："')
                else:
                    sentence = sentence[speaker.end():]
                    if reading.startswith(speaker.group(0)):
                        self.problem(where, 'reading must not name the speaker')
            elif speaker:
                self.problem(where, 'only dialogue lines name a speaker')
            if reading:
                if KANJI.search(reading):
                    self.problem(where, 'reading holds kanji')
                elif not READING.fullmatch(reading):
                    bad = sorted(set(re.sub('[' + KANA_CHAR + '、。？！「」・]', '', reading)))
                    self.problem(where, 'reading holds %r (kana and 、。？！「」・ only)' % ''.join(bad))
                elif sentence and not reading_matches(sentence, reading):
                    self.problem(where, 'reading does not fit the sentence')
            self.encodes(where, 'sentence', t['sentence'], 'cp932')
            self.encodes(where, 'reading', reading, 'cp932')
            self.encodes(where, 'translation', t['translation'], 'gbk')
        for part in expected:
            if parts.get(part, 0) < MIN_SENTENCES:
                self.problem(self.shown(path), 'lesson %d part %s has %d sentences, at least %d needed'
                             % (lesson, part, parts.get(part, 0), MIN_SENTENCES))

    def run(self):
        for lesson in self.layout.lessons:
            self.check_words(lesson)
        for lesson in self.layout.lessons:
            if lesson >= self.layout.first_text_lesson:
                self.check_texts(lesson)
        if REQUIRED_CODE not in self.codes:
            self.problem('texts', 'sentence %s is missing' % REQUIRED_CODE)
        return self.problems


def main(argv):
    schema, args = course_schema.split_args(argv, USAGE)
    root = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parent.parent / 'course'
    problems = Checker(root, Layout(schema)).run()
    for p in problems:
        print(p)
    if problems:
        print('%d problem(s)' % len(problems), file=sys.stderr)
        return 1
    print('course words and texts: no problems')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
