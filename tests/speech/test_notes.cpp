// The notes readers: the shape of a tree on its own, then the two frames opened from the side
// bar, with the course's notes and with small trees of their own.

#include "ShellFixture.h"
#include "TestHome.h"
#include "TestMain.h"

#include "app/MainForm.h"
#include "app/WorkFrame.h"
#include "speech/Module.h"
#include "speech/NotesFrame.h"
#include "speech/NotesOutline.h"

#include "audio/AudioService.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

using namespace hoshi;
using namespace hoshi::speech;
using content::Note;
using content::NotesBook;

namespace {

QTreeWidget *treeOf(QWidget *frame)
{
    // Lookups go by object name, and findChild returns null when no child has that name.
    return frame->findChild<QTreeWidget *>(QStringLiteral("DocDirectoryTreeView1"));
}
QTextBrowser *viewerOf(QWidget *frame)
{
    return frame->findChild<QTextBrowser *>(QStringLiteral("DBRichView1"));
}
QToolButton *buttonOf(QWidget *frame, const char *name)
{
    return frame->findChild<QToolButton *>(QString::fromLatin1(name));
}

// Every node of the tree in display order.
QList<QTreeWidgetItem *> nodes(QTreeWidget *tree)
{
    // The iterator visits items depth first, parents before their children, whatever their
    // expansion state. Helpers that take an item index into this order.
    QList<QTreeWidgetItem *> all;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        all << *it;
    return all;
}
QTreeWidgetItem *node(QTreeWidget *tree, const QString &title, int nth = 0)
{
    // nth counts down on each title match, so nth = 1 skips the first node with that title and
    // returns the second. The function returns null when there are fewer matches.
    for (QTreeWidgetItem *item : nodes(tree))
        if (item->text(0) == title && nth-- == 0)
            return item;
    return nullptr;
}
void clickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Scrolling first brings the row into the viewport, so its rectangle is valid and the click
    // lands on that row and not on another.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// A long document whose first anchor lies far down.
QByteArray longDocument(const QString &mark)
{
    QString html = QStringLiteral("<html><body><h2>%1</h2>").arg(mark);
    // Eighty paragraphs come before the anchor named "here" and eighty more follow it. This puts
    // the anchor well below the first screen of the smallest window, which the scroll check in
    // headingKeepsTheDocumentAndItsPlace relies on.
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>第%1段</p>").arg(i);
    html += QStringLiteral("<p><a name=\"here\">%1 的要点</a></p>").arg(mark);
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>后%1段</p>").arg(i);
    return (html + QStringLiteral("</body></html>")).toUtf8();
}

// A reader of its own tree and documents (first matching title wins) at a side-bar slot.
struct OwnNotes
{
    QList<Note> tree;
    QList<QPair<QString, QByteArray>> documents;
    QStringList asked;
    // Each call to the tree function returns the current list. The document function records every
    // title it is asked for in asked, and returns the first document with a matching title or an
    // empty array. Both lambdas capture this, so the OwnNotes object must outlive any frame built
    // on its source.
    NotesSource source()
    {
        return {[this] { return tree; },
                [this](const QString &title) {
                    asked << title;
                    for (const auto &[t, data] : documents)
                        if (t == title)
                            return data;
                    return QByteArray();
                }};
    }
};

// Each session resizes the main window to its minimum size and shows it, so layout checks run at
// the smallest size.
struct Session : ShellFixture
{
    explicit Session(Registration r = registerModule) : ShellFixture(std::move(r))
    {
        main->resize(main->minimumSize());
        main->show();
    }
};

} // namespace

class TestNotes : public QObject
{
    Q_OBJECT

private slots:
    void outlineShape_data();
    void outlineShape();
    void pronunciationOpensExpandedAndShowsDocuments();
    void grammarOpensCollapsedToTheFirstNode();
    void headingKeepsTheDocumentAndItsPlace();
    void sameTitleShowsTheFirstDocument();
    void quotedTitleIsOnlyAValue();
    void emptyTreeOpensEmpty();
    void sidePanelHidesAndComesBack();
    void everyTitleOfTheCourseFits_data();
    void everyTitleOfTheCourseFits();
};

// Each note is given as an id, an optional parent id and a title. The expected parentRow is the
// row index of the parent within the list, or −1 for top level. The expected level is the depth
// below the top.
void TestNotes::outlineShape_data()
{
    QTest::addColumn<QList<Note>>("notes");
    QTest::addColumn<QList<int>>("parents");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("empty") << QList<Note>{} << QList<int>{} << QList<int>{};
    QTest::newRow("three levels")
        << QList<Note>{{1, std::nullopt, "a"}, {2, 1, "b"}, {3, 2, "c"}, {4, 1, "d"}, {5, std::nullopt, "e"}}
        << QList<int>{-1, 0, 1, 0, -1} << QList<int>{0, 1, 2, 1, 0};
    // The parent row refers to the row in the list, whatever the order: c's parent b is row 1, b's
    // parent a is row 2, and a is at the top.
    QTest::newRow("child before parent") << QList<Note>{{3, 2, "c"}, {2, 1, "b"}, {1, std::nullopt, "a"}}
                                         << QList<int>{1, 2, -1} << QList<int>{2, 1, 0};
    QTest::newRow("missing parent is top level")
        << QList<Note>{{1, 99, "a"}, {2, 1, "b"}} << QList<int>{-1, 0} << QList<int>{0, 1};
    QTest::newRow("own parent is top level") << QList<Note>{{1, 1, "a"}} << QList<int>{-1} << QList<int>{0};
    // In the loop, the first note of the cycle becomes top level and the second becomes its child,
    // so the depth stays finite.
    QTest::newRow("loop is broken") << QList<Note>{{1, 2, "a"}, {2, 1, "b"}} << QList<int>{-1, 0}
                                    << QList<int>{0, 1};
}

void TestNotes::outlineShape()
{
    QFETCH(QList<Note>, notes);
    QFETCH(QList<int>, parents);
    QFETCH(QList<int>, levels);
    const QList<OutlineNode> shape = outline(notes);
    // The outline keeps one node for each note, in input order.
    QCOMPARE(shape.size(), notes.size());
    for (int i = 0; i < shape.size(); ++i) {
        QCOMPARE(shape[i].parentRow, parents[i]);
        QCOMPARE(shape[i].level, levels[i]);
    }
}

void TestNotes::pronunciationOpensExpandedAndShowsDocuments()
{
    Session s;
    WorkFrame *f = s.open(0, QStringLiteral("BarButton1"));
    QVERIFY(f);
    QCOMPARE(f->objectName(), QStringLiteral("VoiceFrame1"));
    QTreeWidget *tree = treeOf(f);
    // The course's pronunciation tree has five nodes, and every node with children opens expanded.
    QCOMPARE(nodes(tree).size(), 5);
    for (QTreeWidgetItem *item : nodes(tree))
        QVERIFY2(item->childCount() == 0 || item->isExpanded(), qPrintable(item->text(0)));
    // It opens on the first document, not on the empty page of a heading.
    QCOMPARE(tree->currentItem(), node(tree, QStringLiteral("清音的发音")));
    QVERIFY(viewerOf(f)->toHtml().contains(QStringLiteral("ex"))); // the document with its anchor
    const QString first = viewerOf(f)->toPlainText();
    QVERIFY(!first.isEmpty());
    // Clicking a heading node must leave the viewer's text unchanged.
    clickNode(tree, node(tree, QStringLiteral("日语语音"))); // a heading keeps it
    QCOMPARE(viewerOf(f)->toPlainText(), first);

    clickNode(tree, node(tree, QStringLiteral("清音的发音")));
    QCOMPARE(viewerOf(f)->toPlainText(), first);
    // The keyboard chooses nodes the same way.
    tree->setFocus();
    // Two Down presses from the first document move past the node between them and reach the
    // voiced-sound document. This shows that moving the current item by keyboard also loads its
    // document.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("浊音的发音"));
    QVERIFY(viewerOf(f)->toPlainText().contains(QStringLiteral("浊音")));

    // The three tool buttons each carry an accessible name as well as a tooltip.
    for (const char *name : {"collapseTreeButton", "expandTreeButton", "hidePanelButton"})
        QVERIFY(!buttonOf(f, name)->accessibleName().isEmpty());
    QCOMPARE(buttonOf(f, "collapseTreeButton")->toolTip(), QStringLiteral("收起目录"));
    QCOMPARE(buttonOf(f, "expandTreeButton")->toolTip(), QStringLiteral("展开目录"));
    QCOMPARE(buttonOf(f, "hidePanelButton")->toolTip(), QStringLiteral("隐藏"));
}

void TestNotes::grammarOpensCollapsedToTheFirstNode()
{
    Session s;
    WorkFrame *f = s.open(2, QStringLiteral("BarButton3"));
    QVERIFY(f);
    QCOMPARE(f->objectName(), QStringLiteral("GrammarFrame"));
    QTreeWidget *tree = treeOf(f);
    // In the grammar book only the path to the first document opens. The second lesson group stays
    // closed until it is chosen.
    QTreeWidgetItem *top = tree->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("语法"));
    // The first document shows, with the way to it open and the rest closed.
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("第1课 ～は～です"));
    QVERIFY(viewerOf(f)->toPlainText().contains(QStringLiteral("は")));
    QVERIFY(top->isExpanded());
    QCOMPARE(top->childCount(), 2);
    QVERIFY(top->child(0)->isExpanded());
    QVERIFY(!top->child(1)->isExpanded());

    buttonOf(f, "expandTreeButton")->click();
    QVERIFY(top->child(0)->isExpanded());
    clickNode(tree, node(tree, QStringLiteral("第2课 こそあど")));
    QVERIFY(viewerOf(f)->toPlainText().contains(QStringLiteral("こそあど")));
    // Collapsing closes everything but the way to the chosen node.
    buttonOf(f, "collapseTreeButton")->click();
    QVERIFY(top->isExpanded());
    QVERIFY(!top->child(0)->isExpanded());
    QVERIFY(top->child(1)->isExpanded());
    QVERIFY(tree->visualItemRect(tree->currentItem()).isValid());
}

void TestNotes::headingKeepsTheDocumentAndItsPlace()
{
    OwnNotes own;
    own.tree = {{1, std::nullopt, "发音"}, {2, 1, "元音"}, {3, 2, "长文"}, {4, 2, "短文"}, {5, 2, "目录文"}};
    // 元音 has a document of its own, but it is a heading, so its text must never show. 目录文 starts
    // with an anchor named "top" before the long text's anchor.
    own.documents = {{"长文", longDocument("长文")},
                     {"短文", "<p>没有锚点的短文</p>"},
                     {"目录文", "<a name=\"top\"></a><h2>目录文</h2><p><a href=\"#s1\">跳到一节</a></p>"
                                    + longDocument("目录文")},
                     {"元音", "<p>不应显示</p>"}};
    // The session is created after own, so it is destroyed first, while the captured OwnNotes is
    // still alive.
    Session s([&own](Shell &shell) {
        addFrameTool(shell, {0, QStringLiteral("BarButton1")}, [&own](Shell &sh, QWidget *parent) {
            return new NotesFrame(NotesBook::Pronunciation, sh, parent, own.source());
        });
    });
    WorkFrame *f = s.open(0, QStringLiteral("BarButton1"));
    QVERIFY(f);
    QTreeWidget *tree = treeOf(f);
    QTextBrowser *viewer = viewerOf(f);

    clickNode(tree, node(tree, QStringLiteral("长文")));
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("长文 的要点")));
    const int anchorAt = viewer->verticalScrollBar()->value();
    // The viewer must have scrolled more than one screen down to the anchor, and the anchor
    // paragraph must be at the top-left corner.
    QVERIFY2(anchorAt > viewer->viewport()->height(), qPrintable(QString::number(anchorAt)));
    QVERIFY(viewer->cursorForPosition(QPoint(5, 5)).block().text().contains(QStringLiteral("要点")));

    // The scroll bar is reset by hand and the record of asked titles is cleared. After the heading
    // click, the source has not been asked for anything and the scroll position is back at the
    // anchor, not at 0.
    viewer->verticalScrollBar()->setValue(0);
    own.asked.clear();
    clickNode(tree, node(tree, QStringLiteral("元音"))); // a heading (level 1)
    QVERIFY(own.asked.isEmpty());
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("长文 的要点")));
    QCOMPARE(viewer->verticalScrollBar()->value(), anchorAt);

    // A document without an anchor opens scrolled to the top.
    clickNode(tree, node(tree, QStringLiteral("短文"))); // no anchor: the top
    QCOMPARE(viewer->toPlainText(), QStringLiteral("没有锚点的短文"));
    QCOMPARE(viewer->verticalScrollBar()->value(), 0);
    // A document that starts with its own named place opens at the top.
    clickNode(tree, node(tree, QStringLiteral("目录文")));
    QVERIFY(viewer->toPlainText().startsWith(QStringLiteral("目录文")));
    QCOMPARE(viewer->verticalScrollBar()->value(), 0);
}

void TestNotes::sameTitleShowsTheFirstDocument()
{
    OwnNotes own;
    // Two nodes and two documents share the title 同名. Lookup goes by title, so either node shows
    // the first document.
    own.tree = {{1, std::nullopt, "语法"}, {2, 1, "第1课"}, {3, 2, "同名"}, {4, 1, "第2课"}, {5, 4, "同名"}};
    own.documents = {{"同名", "<p>第一篇</p>"}, {"同名", "<p>第二篇</p>"}};
    Session s([&own](Shell &shell) {
        addFrameTool(shell, {2, QStringLiteral("BarButton3")}, [&own](Shell &sh, QWidget *parent) {
            return new NotesFrame(NotesBook::Grammar, sh, parent, own.source());
        });
    });
    WorkFrame *f = s.open(2, QStringLiteral("BarButton3"));
    QVERIFY(f);
    QTreeWidget *tree = treeOf(f);
    // Expanding first makes the nested 同名 nodes visible, so they can be clicked.
    buttonOf(f, "expandTreeButton")->click();
    clickNode(tree, node(tree, QStringLiteral("同名"), 1));
    QCOMPARE(viewerOf(f)->toPlainText(), QStringLiteral("第一篇"));
    clickNode(tree, node(tree, QStringLiteral("同名"), 0));
    QCOMPARE(viewerOf(f)->toPlainText(), QStringLiteral("第一篇"));
}

void TestNotes::quotedTitleIsOnlyAValue()
{
    TestHome home;
    // The course's lookup binds the title: a quote cannot widen or end the query.
    const NotesSource course = courseNotes(NotesBook::Pronunciation);
    // Titles containing quotes and query text must find nothing. The genuine title must still find
    // its document afterwards, so the whole string is matched as a single title.
    QVERIFY(!course.document(QStringLiteral("清音的发音")).isEmpty());
    for (const QString &title :
         {QStringLiteral("清音的发音' OR '1'='1"), QStringLiteral("x' OR Title LIKE '%"),
          QStringLiteral("'; DROP TABLE Introduction_Data; --")})
        QVERIFY2(course.document(title).isEmpty(), qPrintable(title));
    QVERIFY(!course.document(QStringLiteral("清音的发音")).isEmpty());

    // A title with quotes in the reader shows its own document.
    OwnNotes own;
    own.tree = {{1, std::nullopt, "语法"}, {2, 1, "第1课"}, {3, 2, "「は」と'が'"}};
    own.documents = {{"「は」と'が'", "<p>引号标题</p>"}};
    // A plain ShellFixture is used here, so the window is not resized to its minimum.
    ShellFixture s([&own](Shell &shell) {
        addFrameTool(shell, {2, QStringLiteral("BarButton3")}, [&own](Shell &sh, QWidget *parent) {
            return new NotesFrame(NotesBook::Grammar, sh, parent, own.source());
        });
    });
    s.main->show();
    WorkFrame *f = s.open(2, QStringLiteral("BarButton3"));
    QVERIFY(f);
    buttonOf(f, "expandTreeButton")->click();
    // Setting the current item directly, without a click, also loads the document.
    treeOf(f)->setCurrentItem(node(treeOf(f), QStringLiteral("「は」と'が'")));
    QCOMPARE(viewerOf(f)->toPlainText(), QStringLiteral("引号标题"));
}

void TestNotes::emptyTreeOpensEmpty()
{
    OwnNotes own;
    Session s([&own](Shell &shell) {
        addFrameTool(shell, {0, QStringLiteral("BarButton1")}, [&own](Shell &sh, QWidget *parent) {
            return new NotesFrame(NotesBook::Pronunciation, sh, parent, own.source());
        });
    });
    s.main->activateWindow();
    WorkFrame *f = s.open(0, QStringLiteral("BarButton1"));
    QVERIFY(f);
    QCOMPARE(treeOf(f)->topLevelItemCount(), 0);
    QVERIFY(viewerOf(f)->toPlainText().isEmpty());
    // Neither tree button was pressed on opening, because both of them give focus to the tree.
    QVERIFY(!treeOf(f)->hasFocus()); // neither tree button was pressed (both focus the tree)
    QVERIFY(own.asked.isEmpty());
    // Pressing both buttons on an empty tree must not fail.
    buttonOf(f, "collapseTreeButton")->click(); // and pressing them later is harmless
    buttonOf(f, "expandTreeButton")->click();
}

void TestNotes::sidePanelHidesAndComesBack()
{
    Session s;
    WorkFrame *f = s.open(0, QStringLiteral("BarButton1"));
    QVERIFY(f);
    QWidget *panel = f->findChild<QWidget *>(QStringLiteral("pnlGroupBar"));
    QToolButton *hotSpot = buttonOf(f, "hotSpot");
    // The panel's visibility is waited for because layout happens after the window is shown.
    QTRY_VERIFY(panel->isVisible());
    const int viewerWidth = viewerOf(f)->width();
    buttonOf(f, "hidePanelButton")->click();
    QVERIFY(!panel->isVisible());
    // Hiding the panel gives its width to the viewer. The hot spot then toggles the panel on each
    // click.
    QTRY_VERIFY(viewerOf(f)->width() > viewerWidth);
    QVERIFY(hotSpot->isVisible());
    QCOMPARE(hotSpot->accessibleName(), QStringLiteral("显示目录"));
    hotSpot->click();
    QVERIFY(panel->isVisible());
    hotSpot->click();
    QVERIFY(!panel->isVisible());
}

void TestNotes::everyTitleOfTheCourseFits_data()
{
    QTest::addColumn<int>("book");
    QTest::newRow("pronunciation") << int(NotesBook::Pronunciation);
    QTest::newRow("grammar") << int(NotesBook::Grammar);
}

// Each title of the built-in course's trees fits on its line, at its depth, in the side panel
// of the smallest main window.
void TestNotes::everyTitleOfTheCourseFits()
{
    QFETCH(int, book);
    const bool grammar = book == int(NotesBook::Grammar);
    OwnNotes own;
    QFile file(QStringLiteral(HOSHI_SOURCE_DIR "/course/notes/%1/tree.tsv")
                   .arg(grammar ? QStringLiteral("grammar") : QStringLiteral("pronunciation")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first line of the file is a header and is skipped. Lines with fewer than three fields,
    // such as a trailing empty line, are ignored. An empty parent field means a top-level node.
    // Each document is just its title inside a paragraph.
    for (const QByteArray &line : file.readAll().split('\n').mid(1)) {
        const QList<QByteArray> field = line.split('\t');
        if (field.size() < 3)
            continue;
        const std::optional<int> parent =
            field[1].isEmpty() ? std::nullopt : std::optional<int>(field[1].toInt());
        own.tree << Note{field[0].toInt(), parent, QString::fromUtf8(field[2])};
        own.documents << qMakePair(QString::fromUtf8(field[2]), QByteArray("<p>") + field[2] + "</p>");
    }
    // Requiring more than ten rows makes a missing or truncated file fail the test, so it cannot
    // pass with too few titles.
    QVERIFY(own.tree.size() > 10);
    // Each book is installed in its own side-bar slot: grammar in group 2, pronunciation in group
    // 0.
    const BarSlot slot =
        grammar ? BarSlot{2, QStringLiteral("BarButton3")} : BarSlot{0, QStringLiteral("BarButton1")};
    Session s([&own, &slot, grammar](Shell &shell) {
        addFrameTool(shell, slot, [&own, grammar](Shell &sh, QWidget *parent) {
            return new NotesFrame(grammar ? NotesBook::Grammar : NotesBook::Pronunciation, sh, parent,
                                  own.source());
        });
    });
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    // The measurement is only valid at the main window's minimum size.
    QCOMPARE(s.main->size(), s.main->minimumSize());
    WorkFrame *f = s.open(slot.group, slot.button);
    QVERIFY(f);
    QTreeWidget *tree = treeOf(f);
    // Expanding everything gives every node a row, and so a rectangle to measure.
    buttonOf(f, "expandTreeButton")->click();
    QTRY_VERIFY(tree->isVisible() && tree->viewport()->width() > 0);
    // The extra event pass lets the expanded tree finish its layout before widths are read.
    QApplication::processEvents();
    const QFontMetrics metrics(tree->font());
    const int room = tree->viewport()->width();
    int titles = 0;
    for (QTreeWidgetItem *item : nodes(tree)) {
        ++titles;
        tree->scrollToItem(item);
        // Where the style puts the text of the line, after its indentation and icon.
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.font = tree->font();
        option.rect = tree->visualItemRect(item);
        option.text = item->text(0);
        option.icon = item->icon(0);
        option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        // When the tree sets no icon size, the style's small icon size is used as a square, so the
        // text rectangle leaves room for the decoration.
        option.decorationSize = tree->iconSize().isValid()
                                    ? tree->iconSize()
                                    : QSize(1, 1) * tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        const QRect text = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
        // One pixel more than the focus frame's horizontal margin is kept free on the right of the
        // text.
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const int available = room - text.left() - margin;
        QVERIFY2(metrics.horizontalAdvance(item->text(0)) <= available,
                 qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                .arg(item->text(0))
                                .arg(metrics.horizontalAdvance(item->text(0)))
                                .arg(available)));
    }
    // Every node of the file must have been checked.
    QCOMPARE(titles, own.tree.size());
    // A horizontal scroll range of zero means no row is wider than the viewport.
    QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
}

HOSHI_TEST_MAIN(TestNotes)
#include "test_notes.moc"
