// DES, the hex-text deciphering of stored fields and the code-page conversions.

#include "TestMain.h"
#include "content/ConvertCode.h"
#include "content/DESCrypt.h"

#include <QtTest>

using namespace hoshi;

// A key text whose folded DES key is 133457799BBCDFF1 (byte i goes to key byte i mod 8).
static const QByteArray KatKeyText = QByteArray::fromHex("3457799BBCDFF113");

// Each slot pair named X_data and X is a data-driven Qt test. The _data method adds one row per
// case, and X runs once for each row, reading that row's values with QFETCH.
class tst_Decoding : public QObject
{
    Q_OBJECT
private slots:
    void desKnownAnswers_data();
    void desKnownAnswers();
    void keyFolding();
    void decryptHexString_data();
    void decryptHexString();
    void encryptRoundTrip();
    void codePages_data();
    void codePages();
    void fieldRoundTrip_data();
    void fieldRoundTrip();
    void unrepresentableText();
};

// The columns hold hex text, so each row checks the raw DES block function directly, with no key
// folding or hex handling of its own.
void tst_Decoding::desKnownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("standard") << QByteArray("133457799BBCDFF1") << QByteArray("0123456789ABCDEF")
                              << QByteArray("85E813540F0AB405");
    QTest::newRow("zero cipher") << QByteArray("0E329232EA6D0D73") << QByteArray("8787878787878787")
                                 << QByteArray("0000000000000000");
    // Keys folded from text can be weak; they must work all the same.
    QTest::newRow("weak key") << QByteArray("0101010101010101") << QByteArray("8000000000000000")
                              << QByteArray("95F8A5E5DD31D900");
}

void tst_Decoding::desKnownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const QByteArray k = QByteArray::fromHex(key);
    // The result is upper-cased before comparing because the rows are written in capitals. The
    // second compare runs the same key backwards, so each row checks both enciphering and
    // deciphering.
    QCOMPARE(desEcb(k, QByteArray::fromHex(plain), true).toHex().toUpper(), cipher);
    QCOMPARE(desEcb(k, QByteArray::fromHex(cipher), false).toHex().toUpper(), plain);
}

void tst_Decoding::keyFolding()
{
    // Positions 1..7 go to key bytes 1..7, position 8 to byte 0, 9 and 10 add to bytes 1 and 2.
    QCOMPARE(foldDesKey("ABCDEFGHIJ").toHex().toUpper(), QByteArray("488A8C4344454647"));
    // Eight bytes fold with no sums, so KatKeyText lands, shifted by one place, on the standard
    // known-answer key. In the check above, byte 1 of the folded ABCDEFGHIJ is 'A' 41 plus 'I' 49,
    // giving 8A.
    QCOMPARE(foldDesKey(KatKeyText).toHex().toUpper(), QByteArray("133457799BBCDFF1"));
    // Empty text still yields a full eight-byte key rather than an empty one.
    QCOMPARE(foldDesKey(""), QByteArray(8, '\0'));
}

// Every row deciphers with KatKeyText, so the one-block rows reuse the standard known answer from
// desKnownAnswers.
void tst_Decoding::decryptHexString_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray kat = QByteArray::fromHex("0123456789ABCDEF");
    QTest::newRow("one block") << QByteArray("85E813540F0AB405") << kat;
    // Hex digits are read in either case.
    QTest::newRow("lower case") << QByteArray("85e813540f0ab405") << kat;
    // The last block 85E8 is filled to 85E8000000000000, which deciphers to BEC120EE06DD6173.
    QTest::newRow("partial block zero-filled")
        << QByteArray("85E813540F0AB40585E8") << kat + QByteArray::fromHex("BEC120EE06DD6173");
    // This block deciphers to two bytes followed by a zero byte, and everything from that zero
    // onwards is dropped.
    QTest::newRow("cut at first zero") << QByteArray("76E7B308BE2AF68F") << QByteArray("AB");
    // Malformed hex gives an empty result instead of deciphering the part before the fault. This
    // row is one digit short of a whole block.
    QTest::newRow("odd length") << QByteArray("85E813540F0AB40") << QByteArray();
    QTest::newRow("non-hex digit") << QByteArray("85E813540F0AB4G5") << QByteArray();
    QTest::newRow("blank inside") << QByteArray("85E81354 F0AB405") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_Decoding::decryptHexString()
{
    QFETCH(QByteArray, hex);
    QFETCH(QByteArray, expected);
    QCOMPARE(DecryptHexString(hex, KatKeyText), expected);
}

void tst_Decoding::encryptRoundTrip()
{
    // The key is longer than eight bytes, so folding has to add the later bytes onto the earlier
    // ones.
    const QByteArray key = "k3y text of any length!";
    // The lengths cover less than one block, exactly one, one byte over, and many blocks. None of
    // them holds a zero byte, since deciphering would cut the text there.
    for (const QByteArray &plain :
         {QByteArray("a"), QByteArray("exactly8"), QByteArray("nine byte"), QByteArray(100, 'x')}) {
        const QByteArray hex = EncryptToHexString(plain, key);
        // Every eight-byte block becomes sixteen hex digits, so a whole number of blocks always
        // gives a multiple of 16.
        QCOMPARE(hex.size() % 16, 0);
        QCOMPARE(DecryptHexString(hex, key), plain);
        // One extra key character changes the folded key, so the same hex must not read back as
        // the plain text.
        QVERIFY(DecryptHexString(hex, key + "!") != plain);
    }
}

// For code page 932 the rows cover both vendor-extension areas as well as plain kana and kanji.
// For 936 they cover a two-byte code outside the older hanzi set and the single-byte euro sign.
void tst_Decoding::codePages_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("932 kana") << 932 << QByteArray::fromHex("82A082A2") << QStringLiteral("あい");
    QTest::newRow("932 kanji") << 932 << QByteArray::fromHex("8E8492CA") << QStringLiteral("私通");
    QTest::newRow("932 NEC row 13") << 932 << QByteArray::fromHex("87408754") << QStringLiteral("①Ⅰ");
    QTest::newRow("932 IBM extension") << 932 << QByteArray::fromHex("FBFC") << QStringLiteral("髙");
    QTest::newRow("932 half-width kana") << 932 << QByteArray::fromHex("B1") << QStringLiteral("ｱ");
    // Conversion stops at the first zero byte, so the second kana is never read.
    QTest::newRow("932 stops at zero") << 932 << QByteArray::fromHex("82A00082A2") << QStringLiteral("あ");
    QTest::newRow("936 hanzi") << 936 << QByteArray::fromHex("C4E3BAC3") << QStringLiteral("你好");
    QTest::newRow("936 GBK only") << 936 << QByteArray::fromHex("8140") << QStringLiteral("丂");
    QTest::newRow("936 euro") << 936 << QByteArray::fromHex("80") << QStringLiteral("€");
    QTest::newRow("empty") << 932 << QByteArray() << QString();
}

void tst_Decoding::codePages()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePageToUnicode(bytes, codePage), text);
    // The reverse conversion is expected to give only the bytes before the first zero, because
    // those are all the forward conversion read. For the stop-at-zero row that is 82A0.
    const int zero = bytes.indexOf('\0');
    // UnicodeToCodePage returns no value rather than substituting characters, so QVERIFY(back)
    // also checks that every character here maps back.
    const std::optional<QByteArray> back = UnicodeToCodePage(text, codePage);
    QVERIFY(back);
    QCOMPARE(*back, zero >= 0 ? bytes.left(zero) : bytes);
}

void tst_Decoding::fieldRoundTrip_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << true << QStringLiteral("会社員");
    // ① comes from the NEC row of 932, so this sentence needs that extension as well as full-width
    // punctuation.
    QTest::newRow("sentence") << true << QStringLiteral("李：これは何ですか。①番線です。");
    QTest::newRow("meaning") << false << QStringLiteral("公司职员");
    QTest::newRow("translation") << false << QStringLiteral("李：这是什么？（1号站台）");
}

void tst_Decoding::fieldRoundTrip()
{
    QFETCH(bool, japanese);
    QFETCH(QString, text);
    const QString key = QStringLiteral("^~W'#P.~)%V]CU1__;.kwpidMz#fgch9");
    // Each encoder returns no value when the text can't be written in its code page, so the test
    // fails here rather than comparing a lossy result.
    const std::optional<QString> hex =
        japanese ? EncodeJapaneseField(text, key) : EncodeChineseField(text, key);
    QVERIFY(hex);
    // The stored form is upper-case hex only, with no blanks or lower-case digits.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(*hex).hasMatch());
    QCOMPARE(japanese ? DecodeJapaneseField(*hex, key) : DecodeChineseField(*hex, key), text);
}

// Each encoder refuses the whole text if a single character can't be stored, instead of dropping
// or replacing that character.
void tst_Decoding::unrepresentableText()
{
    QVERIFY(
        !EncodeJapaneseField(QStringLiteral("你们"), QStringLiteral("k")).has_value()); // 们 is not in 932
    QVERIFY(!EncodeChineseField(QStringLiteral("😀"), QStringLiteral("k")).has_value());
    // Mapped one way only: they would read back as other characters.
    QVERIFY(!EncodeJapaneseField(QStringLiteral("¥"), QString()).has_value()); // read back as '\\'
    // Only 〜 fails here; the kanji around it would convert, yet the whole conversion gives no
    // value.
    QVERIFY(!UnicodeToCodePage(QStringLiteral("九時〜五時"), 932).has_value());
}

HOSHI_TEST_GUILESS_MAIN(tst_Decoding)
#include "test_decoding.moc"
