#!/usr/bin/env python3
"""Check that the lesson texts use only words the course has taught by then.

Usage: check_course_vocabulary.py --schema-from BUILDER [--stats] [course folder]

Every content word (noun, verb, adjective, adverb, pre-noun adjective, conjunction,
interjection, counter and suffix) of course/texts/NN.tsv must be taught in course/words/MM.tsv
with MM <= NN, or be listed in course/vocabulary_allowed.tsv. Words are compared by their
dictionary form as MeCab (IPA dictionary) finds it, so 行きました in a text is 行きます of a
word list. A word of several dictionary words (男の人, 散歩します) is recognised as a whole
where the text holds the same sequence.

Prints every untaught word as file:line: message and exits with 1 if there was any; --stats
prints the share of the texts' content words that their lesson has taught.
"""
import pathlib
import re
import subprocess
import sys

import course_schema

USAGE = 'check_course_vocabulary.py --schema-from BUILDER [--stats] [course folder]'
ALLOWED_FILE = 'vocabulary_allowed.tsv'
SPEAKER = re.compile(r'([^：\s]{1,6})：')
# Parts of speech (IPA dictionary: major, sub-class) that carry no vocabulary of their own:
# particles, auxiliaries, symbols, prefixes (お, ご), dependent nouns and verbs (こと, の,
# ～ている) and numbers, which are read digit by digit (the counters after them are checked).
FUNCTION_MAJOR = {'助詞', '助動詞', '記号', '接頭詞', 'その他', 'BOS/EOS'}
FUNCTION_NOUN = {'非自立', '数', '特殊', '代名詞引用'}
FUNCTION_SUFFIX = {'特殊', '助動詞語幹'}
# Dictionary forms of one word: いい is inflected on よい (よかった, よくて).
LEMMA_ALIASES = {'よい': 'いい', '良い': 'いい'}


class Token:
    __slots__ = ('surface', 'major', 'minor', 'minor2', 'lemma', 'reading')

    def __init__(self, surface, features):
        f = features.split(',') + ['*'] * 9
        self.surface = surface
        self.major, self.minor, self.minor2 = f[0], f[1], f[2]
        lemma = surface if f[6] == '*' else f[6]
        self.lemma = LEMMA_ALIASES.get(lemma, lemma)
        self.reading = f[7]

    @property
    def counter(self):
        return self.major == '名詞' and self.minor == '接尾' and self.minor2 == '助数詞'

    @property
    def number(self):
        return self.major == '名詞' and self.minor == '数'

    @property
    def key(self):
        """What a taught word and a text word are compared by. Counters are kept apart from
        the nouns spelt alike (時 じ "o'clock" is not 時 とき "time"); every number is one key,
        so that 六月 of a word list covers 6月 and 十二月 of a text."""
        if self.number:
            return '#'
        return ('~' if self.counter else '') + self.lemma

    @property
    def content(self):
        if self.major in FUNCTION_MAJOR:
            return False
        if self.major == '名詞':
            if self.minor == '接尾':
                return self.minor2 not in FUNCTION_SUFFIX
            return self.minor not in FUNCTION_NOUN
        if self.major in ('動詞', '形容詞'):
            return self.minor == '自立'
        return True


class MeCab:
    """Tokenises many lines with one mecab process run, always with the IPA dictionary (the
    part-of-speech classes above are its), whichever dictionary the system has made the default."""

    DICTIONARY = '/var/lib/mecab/dic/ipadic-utf8'

    def __init__(self, command='mecab', dictionary=DICTIONARY):
        self.command = [command, '-d', dictionary]

    def tokenise(self, lines):
        text = ''.join(line.replace('\n', ' ') + '\n' for line in lines)
        try:
            out = subprocess.run(self.command, input=text, capture_output=True, check=True,
                                 encoding='utf-8').stdout
        except (OSError, subprocess.CalledProcessError) as e:
            detail = getattr(e, 'stderr', '') or e
            print('cannot run %s (Debian packages mecab, mecab-ipadic-utf8): %s'
                  % (' '.join(self.command), detail), file=sys.stderr)
            sys.exit(2)
        result, current = [], []
        for row in out.split('\n'):
            if row == 'EOS':
                result.append(current)
                current = []
            elif '\t' in row:
                surface, features = row.split('\t', 1)
                current.append(Token(surface, features))
        if len(result) != len(lines):
            print('mecab returned %d lines for %d' % (len(result), len(lines)), file=sys.stderr)
            sys.exit(2)
        return result


def read_table(path):
    """Yields (line number, cells by column name) of a course table."""
    lines = path.read_text(encoding='utf-8').split('\n')
    header = None
    for number, line in enumerate(lines, 1):
        line = line.rstrip('\r')
        if not line or line.startswith('#'):
            continue
        cells = line.split('\t')
        if header is None:
            header = cells
            continue
        yield number, dict(zip(header, cells + [''] * (len(header) - len(cells))))


def read_allowed(path):
    """Word -> reason from the allow-list (word, tab, reason; # starts a comment line)."""
    allowed = {}
    if path.is_file():
        for line in path.read_text(encoding='utf-8').split('\n'):
            if line.strip() and not line.startswith('#'):
                word, _, reason = line.partition('\t')
                allowed[word.strip()] = reason.strip()
    return allowed


AUXILIARY_END = {'ます', 'です', 'た', 'だ'}


def word_sequences(tokens, is_suffix):
    """The key sequences a word-list entry teaches.

    The polite ending (～ます, ～です, ～でした) is dropped, so that 行きます teaches every form of
    行く. A noun + する verb (散歩します) also teaches the noun alone; a suffix or counter (さん,
    ～時) teaches the counter as well."""
    keys = [t.key for t in tokens]
    while len(keys) > 1 and tokens[len(keys) - 1].major == '助動詞' \
            and tokens[len(keys) - 1].lemma in AUXILIARY_END:
        keys.pop()
    found = [tuple(keys)]
    if len(keys) > 1 and keys[-1] == 'する':
        found.append(tuple(keys[:-1]))
    if is_suffix and len(keys) == 1:
        found.append(('~' + keys[0].lstrip('~'),))
    return found


class Vocabulary:
    """Key sequences taught so far, with the lesson that teaches each."""

    def __init__(self):
        self.lesson_of = {}
        self.longest = 1

    def teach(self, sequence, lesson):
        if sequence and sequence not in self.lesson_of:
            self.lesson_of[sequence] = lesson
            self.longest = max(self.longest, len(sequence))

    def untaught(self, tokens, lesson):
        """(token, lesson that teaches it or None) for each content token not taught by `lesson`.

        At each position the longest sequence taught by `lesson` covers its tokens."""
        result, i = [], 0
        while i < len(tokens):
            span = 0
            for n in range(min(self.longest, len(tokens) - i), 1, -1):
                taught = self.lesson_of.get(tuple(t.key for t in tokens[i:i + n]))
                if taught is not None and taught <= lesson:
                    span = n
                    break
            if span:
                i += span
                continue
            t = tokens[i]
            if t.content and not copula_negative(tokens, i) and not copula_particle(tokens, i):
                taught = self.lesson_of.get((t.key,))
                if taught is None or taught > lesson:
                    result.append((t, taught))
            i += 1
        return result


def copula_particle(tokens, i):
    """Whether tokens[i] is では/じゃ of ではありません that MeCab tags as a conjunction."""
    return (tokens[i].surface in ('では', 'じゃ') and i + 1 < len(tokens)
            and tokens[i + 1].lemma in ('ある', 'ない'))


def copula_negative(tokens, i):
    """Whether tokens[i] is the ある/ない of ではありません, ではない, じゃない (grammar, not a word)."""
    if tokens[i].lemma not in ('ある', 'ない'):
        return False
    j = i - 1
    if j >= 0 and tokens[j].major == '助詞' and tokens[j].lemma in ('は', 'も'):
        j -= 1
    return j >= 0 and tokens[j].surface in ('で', 'では', 'じゃ')


NOUN_FRAME = 'が'
KANJI_DIGITS = {c: i for i, c in enumerate('〇一二三四五六七八九')}
KANJI_NUMBER = re.compile('^[〇一二三四五六七八九十]+')


def kanji_to_digits(written):
    """六月 -> 6月, 二十四日 -> 24日: the spelling texts use for dates and counts."""
    m = KANJI_NUMBER.match(written)
    if not m:
        return None
    value = 0
    current = 0
    for c in m.group(0):
        if c == '十':
            value += (current or 1) * 10
            current = 0
        else:
            current = KANJI_DIGITS[c]
    return str(value + current) + written[m.end():]


def word_forms(hanzi, kana, pos):
    """The strings a word-list entry is tokenised as: its spelling in kanji and in kana, a
    number in digits, and a noun followed by が, since MeCab takes a noun alone for a verb form
    more often than a noun in a sentence (帰り)."""
    forms = set()
    for written in (hanzi, kana):
        written = written.lstrip('～')
        if not written:
            continue
        forms.add(written)
        digits = kanji_to_digits(written)
        if digits and digits != written and not digits.isdigit():
            forms.add(digits)
        if pos in ('名', '代', '专'):
            forms.add(written + NOUN_FRAME)
    return sorted(forms)


def text_body(sentence):
    """The sentence without the speaker of a dialogue line."""
    m = SPEAKER.match(sentence)
    return sentence[m.end():] if m else sentence


def check(root, lessons, mecab, stats=None):
    """Problems (file:line: message) of the course in `root`; fills `stats` with
    (lesson, content tokens, taught tokens) when it is a list."""
    vocabulary = Vocabulary()
    entries = []
    for lesson in lessons:
        path = root / 'words' / ('%02d.tsv' % lesson)
        if path.is_file():
            for _, w in read_table(path):
                pos = w.get('pos', '')
                is_suffix = pos in ('接尾', '量') or w.get('hanzi', '').startswith('～')
                for written in word_forms(w.get('hanzi', ''), w.get('kana', ''), pos):
                    entries.append((lesson, is_suffix, written))
    for (lesson, is_suffix, written), tokens in zip(entries, mecab.tokenise([e[2] for e in entries])):
        if written.endswith(NOUN_FRAME) and len(tokens) > 1 and tokens[-1].surface == NOUN_FRAME:
            tokens = tokens[:-1]
        for sequence in word_sequences(tokens, is_suffix):
            vocabulary.teach(sequence, lesson)

    allowed = read_allowed(root / ALLOWED_FILE)
    problems = []
    for lesson in lessons:
        path = root / 'texts' / ('%02d.tsv' % lesson)
        if not path.is_file():
            continue
        rows = [(number, text_body(t.get('sentence', ''))) for number, t in read_table(path)]
        shown = path.relative_to(root.parent)
        content = taught = 0
        for (number, _), tokens in zip(rows, mecab.tokenise([r[1] for r in rows])):
            missing = [(t, at) for t, at in vocabulary.untaught(tokens, lesson)
                       if t.lemma not in allowed and t.surface not in allowed]
            content += sum(1 for t in tokens if t.content)
            taught += sum(1 for t in tokens if t.content) - len(missing)
            for t, at in missing:
                where = 'taught in lesson %d' % at if at else 'never taught'
                problems.append('%s:%d: %s (%s, %s) %s' % (shown, number, t.surface, t.lemma,
                                                           t.major, where))
        if stats is not None:
            stats.append((lesson, content, taught))
    return problems


def main(argv):
    show_stats = '--stats' in argv
    schema, args = course_schema.split_args([a for a in argv if a != '--stats'], USAGE)
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent / 'course')
    root = root.resolve()
    stats = []
    problems = check(root, range(1, schema['lessonCount'] + 1), MeCab(), stats)
    for p in problems:
        print(p)
    if show_stats:
        for lesson, content, taught in stats:
            print('lesson %2d: %3d of %3d content words taught' % (lesson, taught, content))
        total = sum(s[1] for s in stats)
        done = sum(s[2] for s in stats)
        print('all lessons: %d of %d content words taught (%.1f %%)' % (done, total, 100.0 * done / max(total, 1)))
    if problems:
        print('%d untaught word(s)' % len(problems), file=sys.stderr)
        return 1
    print('course vocabulary: every text word is taught')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
