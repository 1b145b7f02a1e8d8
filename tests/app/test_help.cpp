/*
 * Writes a two-page Help folder into a throwaway home and drives HelpViewer through it. The window
 * title follows each page's title, and an in-help link with a fragment navigates and keeps back
 * history. An external link goes to the URL opener hook without leaving the page, and a missing
 * file shows an error text. The hook records URLs and is cleared at the end.
 */
#include "TestHome.h"
#include "TestMain.h"
#include "app/Desktop.h"
#include "app/HelpViewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QtTest>

using namespace hoshi;

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void pagesOpenInsideExternalLinksOutside();
};

void TestHelp::pagesOpenInsideExternalLinksOutside()
{
    TestHome home;
    QDir().mkpath(home.file("Help"));
    auto write = [&](const QString &name, const QByteArray &html) {
        QFile f(home.file("Help/" + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    write("index.html",
          "<html><head><title>帮助目录</title></head><body>"
          "<a href=\"page.html#b\">单词初记</a> <a href=\"https://example.org/\">web</a></body></html>");
    write("page.html",
          "<html><head><title>单词初记</title></head><body><a name=\"b\"></a>浏览</body></html>");
    QList<QUrl> opened;
    setUrlOpener([&](const QUrl &u) {
        opened << u;
        return true;
    });

    HelpViewer viewer;
    viewer.showPage("index.html");
    QCOMPARE(viewer.windowTitle(), QString("帮助目录"));
    // Emitting anchorClicked directly acts as a click on that link.
    emit viewer.browser()->anchorClicked(QUrl("page.html#b"));
    QCOMPARE(viewer.windowTitle(), QString("单词初记"));
    QCOMPARE(viewer.browser()->source().fragment(), QString("b"));
    QVERIFY(viewer.browser()->isBackwardAvailable());
    // Going back first lets the title check below show that the external link left the index page
    // in place.
    viewer.browser()->backward();
    emit viewer.browser()->anchorClicked(QUrl("https://example.org/"));
    QCOMPARE(opened, QList<QUrl>{QUrl("https://example.org/")});
    QCOMPARE(viewer.windowTitle(), QString("帮助目录"));
    // A missing page says so instead of showing nothing.
    viewer.showPage("nothing.html");
    QVERIFY(viewer.browser()->toPlainText().contains("找不到帮助文件"));
    setUrlOpener({});
}

HOSHI_TEST_MAIN(TestHelp)
#include "test_help.moc"
