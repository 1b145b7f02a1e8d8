// Screenshot smoke test: the main window, Chinese and Japanese text render on a real
// display server (run under Xvfb by ctest).
#include "TestHome.h"
#include "TestMain.h"
#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"

#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace hoshi;

// Share of pixels that differ clearly from the corner colour.
static double inkShare(const QImage &img)
{
    const QColor bg = img.pixelColor(0, 0);
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // QColor lightness runs 0 to 255; a step of more than 60 from the top-left pixel
            // counts as ink.
            if (std::abs(c.lightness() - bg.lightness()) > 60)
                ++ink;
        }
    return double(ink) / (img.width() * img.height());
}

class TestRender : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowAndTexts();
};

void TestRender::mainWindowAndTexts()
{
    setupApplication(*qApp);
    TestHome home;
    ContentDatabases::instance().closeAll();
    // Every box is answered Yes, so no modal prompt stops the run.
    setMessageHandler([](const MessageRequest &) { return QMessageBox::Yes; });
    AboutForm about;
    AudioService audio;
    Shell shell(audio);
    MainForm main(shell);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Grabbing from the screen, not rendering the widget, checks what the display server actually
    // shows.
    const QImage shot = main.screen()->grabWindow(main.winId()).toImage();
    // The shot must be at least 1002 by 666 pixels and more than 1% ink, so a blank window fails.
    QVERIFY(shot.width() >= 1002 && shot.height() >= 666);
    QVERIFY(inkShare(shot) > 0.01);

    for (const auto &[family, text] : {std::pair{"Noto Sans CJK SC", "单词初记 阅读课文"},
                                       std::pair{"Noto Sans CJK JP", "あいうえお 日本語"}}) {
        QLabel label(QString::fromUtf8(text));
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(32);
        label.setFont(f);
        // The family matched for the label must contain CJK; a fall back to some other font fails
        // with the requested name.
        QVERIFY2(QFontInfo(label.font()).family().contains("CJK"), family);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const QImage img = label.grab().toImage();
        const double share = inkShare(img);
        // At 32 pixels the glyphs must cover more than 3% of the label; the message gives family
        // and share.
        QVERIFY2(share > 0.03, qPrintable(QString("%1: %2").arg(family).arg(share)));
    }
    setMessageHandler({});
}

HOSHI_TEST_MAIN(TestRender)
#include "test_render.moc"
