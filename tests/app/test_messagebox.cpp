// Message texts: a NUL does not cut them, a long one does not make the box taller than the screen.
#include "TestMain.h"
#include "app/MessageBox.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace hoshi;

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void displayedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << "数据文件无法打开"
                               << "数据文件无法打开" << false;
        // A NUL comes out as U+FFFD, so the text after it still shows.
        QTest::newRow("NUL inside") << QString("前半").append(QChar(0)).append("后半")
                                    << QString("前半").append(QChar(0xFFFD)).append("后半") << false;
        // The shown text must begin with the first 20 of the 500 lines, without the last newline,
        // or with the first 1500 of the 300000 characters.
        QTest::newRow("many lines") << QString("行\n").repeated(500) << QString("行\n").repeated(19) + "行"
                                    << true;
        QTest::newRow("one huge line")
            << QString("长").repeated(300000) << QString("长").repeated(1500) << true;
    }
    void displayedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shownStart);
        QFETCH(bool, cut);
        QString detail;
        const QString shown = displayedMessageText(text, &detail);
        QVERIFY(shown.startsWith(shownStart));
        QCOMPARE(!detail.isEmpty(), cut);
        // Cut text always goes on past shownStart, and detail then holds the whole original, as
        // the size check shows.
        QCOMPARE(shown == shownStart, !cut);
        if (cut)
            QCOMPARE(detail.size(), text.size());
        QVERIFY(!shown.contains(QChar(0)));
    }

    void longMessageFitsTheScreen()
    {
        int height = 0;
        // The zero-delay timer fires inside showInfo's modal loop, reads the box's size hint and
        // closes it so showInfo returns.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            height = box->sizeHint().height();
            box->close();
        });
        // 300000 characters on one line followed by 400 short lines stress both the width and the
        // height.
        showInfo(QString("很长的课名").repeated(60000) + QString("\n行").repeated(400));
        QVERIFY(height > 0);
        QVERIFY2(height < QGuiApplication::primaryScreen()->availableGeometry().height(),
                 qPrintable(QString::number(height)));
    }
};

HOSHI_TEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
