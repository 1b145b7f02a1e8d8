/*
 * Maps each cell of the three chart tabs to a three-digit kana code, and each code to the kana
 * drawn on its button. kanaCodeAt first checks the cell against the tab's size from kanaChartTab,
 * then derives the code by tab. Plain sounds walk the column's row pattern, while voiced and
 * contracted sounds count in fixed steps of five and three from a base code. chartHiragana turns a
 * code back into an index into the code-ordered table, and the katakana form is derived from that
 * hiragana rather than stored.
 */
#include "speech/KanaChart.h"

#include <array>

namespace hoshi::speech {

namespace {

// Hiragana of the codes 001 … 104, in code order.
const std::array<const char16_t *, 104> hiraganaByCode = {
    u"あ",   u"い",   u"う",   u"え",   u"お",   u"か",   u"き",   u"く",   u"け",   u"こ",   u"さ",
    u"し",   u"す",   u"せ",   u"そ",   u"た",   u"ち",   u"つ",   u"て",   u"と",   u"な",   u"に",
    u"ぬ",   u"ね",   u"の",   u"は",   u"ひ",   u"ふ",   u"へ",   u"ほ",   u"ま",   u"み",   u"む",
    u"め",   u"も",   u"や",   u"ゆ",   u"よ",   u"ら",   u"り",   u"る",   u"れ",   u"ろ",   u"わ",
    u"を",   u"ん",   u"が",   u"ぎ",   u"ぐ",   u"げ",   u"ご",   u"ざ",   u"じ",   u"ず",   u"ぜ",
    u"ぞ",   u"だ",   u"ぢ",   u"づ",   u"で",   u"ど",   u"ば",   u"び",   u"ぶ",   u"べ",   u"ぼ",
    u"ぱ",   u"ぴ",   u"ぷ",   u"ぺ",   u"ぽ",   u"きゃ", u"きゅ", u"きょ", u"しゃ", u"しゅ", u"しょ",
    u"ちゃ", u"ちゅ", u"ちょ", u"にゃ", u"にゅ", u"にょ", u"ひゃ", u"ひゅ", u"ひょ", u"みゃ", u"みゅ",
    u"みょ", u"りゃ", u"りゅ", u"りょ", u"ぎゃ", u"ぎゅ", u"ぎょ", u"じゃ", u"じゅ", u"じょ", u"びゃ",
    u"びゅ", u"びょ", u"ぴゃ", u"ぴゅ", u"ぴょ"};

// Pads to three digits: 5 gives "005" and 47 gives "047".
QString code(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Plain sounds: the first code of each column (right to left) and which rows it fills.
struct PlainColumn
{
    int first;
    const char *rows; // '1' = a kana in that row, '0' = blank
};
// Each column's first code follows on from the previous column's count of '1's. For example,
// column 7 starts at 36 and fills three rows, so column 8 starts at 39.
constexpr std::array<PlainColumn, 11> plainColumns = {{{1, "11111"},
                                                       {6, "11111"},
                                                       {11, "11111"},
                                                       {16, "11111"},
                                                       {21, "11111"},
                                                       {26, "11111"},
                                                       {31, "11111"},
                                                       {36, "10101"},
                                                       {39, "11111"},
                                                       {44, "10001"},
                                                       {46, "10000"}}};

} // namespace

const KanaChartTab &kanaChartTab(int tab)
{
    static const QStringList rowHeadings = {QStringLiteral("あ段"), QStringLiteral("い段"),
                                            QStringLiteral("う段"), QStringLiteral("え段"),
                                            QStringLiteral("お段")};
    // Built once, on the first call. Tabs 0 and 1 share the row headings, while tab 2 has no
    // headings and only three rows.
    static const std::array<KanaChartTab, KanaChartTabs> tabs = {
        KanaChartTab{QStringLiteral("清  音"), 5, 11,
                     QStringList{QStringLiteral("あ 行"), QStringLiteral("か 行"), QStringLiteral("さ 行"),
                                 QStringLiteral("た 行"), QStringLiteral("な 行"), QStringLiteral("は 行"),
                                 QStringLiteral("ま 行"), QStringLiteral("や 行"), QStringLiteral("ら 行"),
                                 QStringLiteral("わ 行"), QStringLiteral("ん 行")},
                     rowHeadings},
        KanaChartTab{QStringLiteral("浊音与半浊音"), 5, 11,
                     QStringList{QStringLiteral("が 行"), QStringLiteral("ざ 行"), QStringLiteral("だ 行"),
                                 QStringLiteral("ば 行"), QStringLiteral("ぱ 行"), QString(), QString(),
                                 QString(), QString(), QString(), QString()},
                     rowHeadings},
        KanaChartTab{QStringLiteral("拗  音"), 3, 11, QStringList(), QStringList()}};
    // at() throws for a tab outside 0..2; kanaCodeAt checks the range before calling.
    return tabs.at(size_t(tab));
}

QString kanaCodeAt(int tab, int row, int column)
{
    if (tab < 0 || tab >= KanaChartTabs || row < 0 || column < 0)
        return {};
    const KanaChartTab &t = kanaChartTab(tab);
    // The bounds come from the tab itself, so plainColumns.at below only ever sees columns 0..10.
    if (row >= t.rows || column >= t.columns)
        return {};
    switch (tab) {
    case 0: {
        const PlainColumn &c = plainColumns.at(size_t(column));
        if (c.rows[row] != '1')
            return {};
        // The code is the column's first code plus the number of filled rows above this one. For
        // tab 0, column 7, row 2, the pattern "10101" has one '1' above, so 36 + 1 gives "037".
        // Blank rows take no code, which keeps each column's codes contiguous.
        int n = c.first;
        for (int r = 0; r < row; ++r)
            n += c.rows[r] == '1' ? 1 : 0;
        return code(n);
    }
    case 1:
        // Five codes per column, counting from 47, in the first five columns only. For example,
        // column 2, row 3 gives 47 + 10 + 3 = 60, shown as "060"; columns 5..10 are blank.
        return column < 5 ? code(47 + column * 5 + row) : QString();
    default:
        // Three codes per column, counting from 72, so column 10, row 2 gives 72 + 30 + 2 = 104,
        // the last code in the table.
        return code(72 + column * 3 + row);
    }
}

QString chartHiragana(const QString &kanaCode)
{
    bool ok = false;
    const int n = kanaCode.toInt(&ok);
    // Requires exactly three characters, so "7" or "0007" give an empty string even though they
    // parse. Codes 1..104 index the table from 0.
    if (!ok || kanaCode.size() != 3 || n < 1 || n > int(hiraganaByCode.size()))
        return {};
    return QString::fromUtf16(hiraganaByCode.at(size_t(n - 1)));
}

QString chartKatakana(const QString &kanaCode)
{
    // An unknown code yields an empty hiragana and so an empty katakana.
    return toKatakana(chartHiragana(kanaCode));
}

QString toKatakana(const QString &hiragana)
{
    QString out = hiragana;
    // Only hiragana letters U+3041..U+3096 move up by 0x60 into the katakana block, so U+3042 あ
    // becomes U+30A2 ア; every other character passes through unchanged.
    for (QChar &c : out)
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(c.unicode() + 0x60);
    return out;
}

} // namespace hoshi::speech
