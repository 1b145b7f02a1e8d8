"""Tests of the course checkers' own logic on small courses (python3 -m unittest in tools/)."""
import pathlib
import shutil
import tempfile
import unittest

import check_course_vocabulary as vocabulary
import check_course_words as words

WORD_HEADER = 'code\tgroup\thanzi\tkana\troma\tpos\tmeaning\n'
TEXT_HEADER = 'code\tpart\tsentence\treading\ttranslation\n'


class RomanisationTest(unittest.TestCase):
    def test_course_conventions(self):
        cases = [
            ('せんせい', 'sensei'), ('こうこう', 'koukou'), ('パーティー', 'paatii'),
            ('ほんや', "hon'ya"), ('てんいん', "ten'in"), ('しんぶん', 'shinbun'),
            ('きって', 'kitte'), ('まっちゃ', 'matcha'), ('えっ', 'e'),
            ('ぎゅうにく', 'gyuuniku'), ('じゅういちがつ', 'juuichigatsu'), ('ちゃいろい', 'chairoi'),
            ('ファイル', 'fairu'), ('を', 'o'), ('ABC', None),
        ]
        for kana, roma in cases:
            with self.subTest(kana=kana):
                self.assertEqual(words.romanise(kana), roma)


@unittest.skipUnless(shutil.which('mecab'), 'mecab is not installed')
class VocabularyTest(unittest.TestCase):
    """A two-lesson course: lesson 1 teaches words, lesson 2's texts use them."""

    LESSON1 = [('行きます', 'いきます', '动1'), ('散歩します', 'さんぽします', '动3'), ('時', 'とき', '名'),
               ('六月', 'ろくがつ', '名'), ('学生', 'がくせい', '名'), ('帰り', 'かえり', '名')]
    LESSON2 = [('分', 'ふん', '量'), ('公園', 'こうえん', '名')]

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name) / 'course'
        for sub in ('words', 'texts'):
            (self.root / sub).mkdir(parents=True)
        for lesson, rows in ((1, self.LESSON1), (2, self.LESSON2)):
            lines = ['KZ1D%02d01%03d\t单词1\t%s\t%s\tx\t%s\tx\n' % (lesson, n, h, k, p)
                     for n, (h, k, p) in enumerate(rows, 1)]
            (self.root / 'words' / ('%02d.tsv' % lesson)).write_text(WORD_HEADER + ''.join(lines),
                                                                    encoding='utf-8')

    def tearDown(self):
        self.dir.cleanup()

    def untaught(self, sentence, allowed=''):
        (self.root / 'texts' / '01.tsv').write_text(
            TEXT_HEADER + 'KZ1K0101001\t前文\t%s\tx\tx\n' % sentence, encoding='utf-8')
        (self.root / vocabulary.ALLOWED_FILE).write_text(allowed, encoding='utf-8')
        problems = vocabulary.check(self.root, [1, 2], vocabulary.MeCab())
        return [p.split(': ', 1)[1].split(' ')[0] for p in problems]

    def test_texts(self):
        cases = [
            # Inflected forms are their dictionary word; the noun of a する verb is taught with it.
            ('昨日、公園へ行きました。', ['昨日', '公園']),
            ('散歩に行きたいです。', []),
            ('学生ではありません。学生じゃない。', []),
            # A counter is not the noun spelt alike; a month in digits is the month word.
            ('3時に行きます。', ['時']),
            ('6月の時です。', []),
            ('帰りの時', []),
            # The speaker of a dialogue line is no word of the text.
            ('田中：学生です。', []),
        ]
        for sentence, expected in cases:
            with self.subTest(sentence=sentence):
                self.assertEqual(self.untaught(sentence), expected)

    def test_later_lesson_and_allow_list(self):
        (self.root / 'texts' / '01.tsv').write_text(
            TEXT_HEADER + 'KZ1K0101001\t前文\t田中は10分、公園を散歩します。\tx\tx\n', encoding='utf-8')
        (self.root / vocabulary.ALLOWED_FILE).write_text('# names\n田中\ta classmate\n', encoding='utf-8')
        problems = vocabulary.check(self.root, [1, 2], vocabulary.MeCab())
        self.assertEqual(len(problems), 2)
        self.assertTrue(all(p.startswith('course/texts/01.tsv:2: ') for p in problems), problems)
        self.assertTrue(all(p.endswith('taught in lesson 2') for p in problems), problems)


if __name__ == '__main__':
    unittest.main()
