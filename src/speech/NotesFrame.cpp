/*
 * Shows a notes book as a title tree beside a rich-text reader. buildUi lays out the grip button
 * and a splitter that holds the side panel (the head buttons and the tree) and the viewer, and it
 * wires the signals. initializeFrame then colours the panel, fills the tree from the NotesSource,
 * widens the panel to fit the titles and selects the first node deep enough to carry a document.
 * Choosing a node loads that title's HTML and scrolls to its first anchor. The grip and the hide
 * button both act on the panel's hidden state.
 */
#include "speech/NotesFrame.h"

#include "app/MainForm.h"
#include "app/Shell.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace hoshi::speech {

namespace {

// Each tree item keeps its outline level under this role; initializeFrame and onNodeChosen read it
// back to decide whether the node has a document.
constexpr int LevelRole = Qt::UserRole + 1;

// The first hypertext anchor of a document (a link or a named place): its position, or -1.
int firstAnchorPosition(const QTextDocument *document)
{
    // Blocks and fragments are walked in document order, so the earliest anchor wins;
    // fragment.position() counts from the start of the whole document, as lineTop expects.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isAnchor())
                return fragment.position();
        }
    }
    return -1;
}

// The vertical position of the line that holds `position`.
int lineTop(QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
    // lineForTextPosition takes an offset inside the block, hence the subtraction; an invalid line
    // falls back to the block's top.
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return qRound(blockRect.top() + (line.isValid() ? line.y() : 0.0));
}

} // namespace

// A source without a tree function is replaced by the course notes of the book, so the default
// NotesSource{} reads course data.
NotesFrame::NotesFrame(content::NotesBook book, Shell &shell, QWidget *parent, NotesSource source)
    : WorkFrame(book == content::NotesBook::Pronunciation ? QStringLiteral("VoiceFrame1")
                                                          : QStringLiteral("GrammarFrame"),
                shell, parent),
      m_book(book), m_source(source.tree ? std::move(source) : courseNotes(book))
{
    buildUi();
}

void NotesFrame::buildUi()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    // No pane can be dragged to zero width; hiding the panel goes through the buttons instead.
    splitter->setChildrenCollapsible(false);

    m_sidePanel = new QFrame(splitter);
    m_sidePanel->setObjectName(QStringLiteral("pnlGroupBar"));
    m_sidePanel->setAutoFillBackground(true);
    auto *panel = new QVBoxLayout(m_sidePanel);
    panel->setContentsMargins(2, 2, 2, 2);
    auto *head = new QHBoxLayout;
    auto makeButton = [this](const QString &name, const QString &text, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(m_sidePanel);
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(text);
        button->setAccessibleName(text);
        button->setAutoRaise(true);
        return button;
    };
    m_collapseTreeButton =
        makeButton(QStringLiteral("collapseTreeButton"), QStringLiteral("收起目录"), QStyle::SP_ArrowUp);
    m_expandTreeButton =
        makeButton(QStringLiteral("expandTreeButton"), QStringLiteral("展开目录"), QStyle::SP_ArrowDown);
    m_hidePanelButton =
        makeButton(QStringLiteral("hidePanelButton"), QStringLiteral("隐藏"), QStyle::SP_ArrowLeft);
    head->addWidget(m_collapseTreeButton);
    head->addWidget(m_expandTreeButton);
    head->addStretch(1);
    head->addWidget(m_hidePanelButton);
    panel->addLayout(head);

    m_tree = new QTreeWidget(m_sidePanel);
    m_tree->setObjectName(QStringLiteral("DocDirectoryTreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 11));
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setAccessibleName(QStringLiteral("目录"));
    panel->addWidget(m_tree, 1);

    m_viewer = new QTextBrowser(splitter);
    m_viewer->setObjectName(QStringLiteral("DBRichView1"));
    m_viewer->setOpenLinks(true);
    // Links are followed inside the viewer and are not passed to the system's browser.
    m_viewer->setOpenExternalLinks(false);
    m_viewer->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 12));
    m_viewer->setAccessibleName(QStringLiteral("文档"));

    splitter->addWidget(m_sidePanel);
    splitter->addWidget(m_viewer);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Starting split only; fitSidePanel sets the real widths once the titles are known.
    splitter->setSizes({240, 560});

    // The grip at the edge hides the side panel and brings it back.
    m_hotSpot = new QToolButton(this);
    m_hotSpot->setObjectName(QStringLiteral("hotSpot"));
    m_hotSpot->setFixedWidth(12);
    m_hotSpot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_hotSpot->setArrowType(Qt::LeftArrow);
    m_hotSpot->setToolTip(QStringLiteral("隐藏目录"));
    m_hotSpot->setAccessibleName(QStringLiteral("隐藏目录"));
    m_hotSpot->setAutoFillBackground(true);

    // The grip sits outside the splitter, so it stays visible after the side panel is hidden.
    row->addWidget(m_hotSpot);
    row->addWidget(splitter, 1);

    // currentItemChanged covers mouse and keyboard moves to another item; the itemClicked handler
    // acts only when the item was already current.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { onNodeChosen(current); });
    // Choosing the current node again (a click or Enter) shows its place again.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item == m_tree->currentItem())
            scrollToFirstAnchor();
    });
    // itemActivated reloads the document even when the item is already current.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { onNodeChosen(item); });
    connect(m_collapseTreeButton, &QToolButton::clicked, this, &NotesFrame::onCollapseTreeClicked);
    connect(m_expandTreeButton, &QToolButton::clicked, this, &NotesFrame::onExpandTreeClicked);
    connect(m_hidePanelButton, &QToolButton::clicked, this, &NotesFrame::onHidePanelClicked);
    connect(m_hotSpot, &QToolButton::clicked, this, &NotesFrame::onHotSpotClicked);
}

void NotesFrame::initializeFrame()
{
    colourSidePanel();
    fillTree();
    // An empty tree leaves the viewer blank and skips sizing and selection.
    if (m_tree->topLevelItemCount() == 0)
        return;
    fitSidePanel();
    // The reader opens on the first document rather than on a heading's empty page.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (showsDocument((*it)->data(0, LevelRole).toInt())) {
            m_tree->setCurrentItem(*it);
            break;
        }
    // click() runs the same slot as a user click, including moving focus to the tree.
    if (m_book == content::NotesBook::Pronunciation)
        m_expandTreeButton->click();
    else
        m_collapseTreeButton->click();
}

void NotesFrame::fitSidePanel()
{
    // Every title on one line, however deep it sits: the side panel is as wide as the widest
    // one needs (the tree's own column measure, taken with every node open), up to half the
    // frame.
    m_tree->expandAll();
    // The cast calls the public base declaration; virtual dispatch still reaches the tree's own
    // measure.
    const int titles = static_cast<const QAbstractItemView *>(m_tree)->sizeHintForColumn(0);
    const QMargins margins = m_sidePanel->layout()->contentsMargins();
    // To the title width are added the tree frame on both sides, room for a vertical scroll bar
    // and the panel layout's side margins.
    const int needed = titles + 2 * m_tree->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                       + margins.left() + margins.right();
    const int frame = width() - m_hotSpot->width();
    // Example: titles needing 500 in a 700-wide frame with its 12-pixel grip leave 688, so the
    // panel gets 344; it never goes under 240, even in a narrow frame.
    const int panel = std::clamp(needed, 240, std::max(240, frame / 2));
    if (auto *splitter = qobject_cast<QSplitter *>(m_sidePanel->parentWidget()))
        splitter->setSizes({panel, std::max(1, frame - panel)});
}

void NotesFrame::skinChanged()
{
    colourSidePanel();
}

void NotesFrame::colourSidePanel()
{
    // Colours come from the main window's palette when there is one, so skinChanged can follow the
    // shell's skin; Window and Button both matter because the panel fills its background and the
    // grip is a button.
    const QPalette source = shell().mainWindow() ? shell().mainWindow()->palette() : palette();
    const QColor border = source.color(QPalette::Mid);
    for (QWidget *widget : {m_sidePanel, static_cast<QWidget *>(m_hotSpot)}) {
        QPalette pal = widget->palette();
        pal.setColor(QPalette::Window, border);
        pal.setColor(QPalette::Button, border);
        widget->setPalette(pal);
    }
}

void NotesFrame::fillTree()
{
    // Signals stay blocked while the tree is rebuilt, so clearing it and selecting the first node
    // never reach onNodeChosen.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    const QList<content::Note> notes = m_source.tree();
    // outline gives one node per note in the same order, so a row index is shared by notes, nodes
    // and items.
    const QList<OutlineNode> nodes = outline(notes);

    // Top-level nodes show a book, the first node the start mark; the node that has the
    // selection shows a pointer.
    const QIcon pointer = style()->standardIcon(QStyle::SP_ArrowRight);
    // Each icon pairs the normal image with the pointer in Selected mode at 16 and 32 pixels.
    auto withSelected = [&pointer](const QIcon &normal) {
        QIcon icon;
        for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
            QPixmap blank(size);
            blank.fill(Qt::transparent); // a node without an image of its own stays blank
            icon.addPixmap(normal.isNull() ? blank : normal.pixmap(size), QIcon::Normal);
            icon.addPixmap(pointer.pixmap(size), QIcon::Selected);
        }
        return icon;
    };
    const QIcon top = withSelected(style()->standardIcon(QStyle::SP_DirIcon));
    const QIcon inner = withSelected(QIcon());
    const QIcon first = style()->standardIcon(QStyle::SP_DirHomeIcon);

    QList<QTreeWidgetItem *> items;
    // All items exist before any is attached, because a parent's row may come after its child's.
    for (int row = 0; row < notes.size(); ++row) {
        auto *item = new QTreeWidgetItem({notes[row].title});
        item->setData(0, LevelRole, nodes[row].level);
        item->setToolTip(0, notes[row].title);
        item->setIcon(0, nodes[row].level == 0 ? top : inner);
        items << item;
    }
    for (int row = 0; row < notes.size(); ++row) {
        if (nodes[row].parentRow < 0)
            m_tree->addTopLevelItem(items[row]);
        else
            items[nodes[row].parentRow]->addChild(items[row]);
    }
    // The first top-level node swaps its book icon for the home icon and becomes current while
    // signals are still blocked.
    if (m_tree->topLevelItemCount() > 0) {
        QTreeWidgetItem *firstNode = m_tree->topLevelItem(0);
        firstNode->setIcon(0, first);
        m_tree->setCurrentItem(firstNode);
    }
}

void NotesFrame::onNodeChosen(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A heading node (level 0 or 1) keeps the previous document in the viewer, which still scrolls
    // back to its first anchor.
    if (showsDocument(item->data(0, LevelRole).toInt())) {
        // The lookup uses the shown title, so nodes with the same title show the same document.
        const QByteArray document = m_source.document(item->text(0));
        // The bytes are read as UTF-8 HTML; an empty result clears the viewer.
        m_viewer->setHtml(QString::fromUtf8(document));
    }
    scrollToFirstAnchor();
}

void NotesFrame::scrollToFirstAnchor()
{
    QTextDocument *document = m_viewer->document();
    const int anchor = firstAnchorPosition(document);
    QScrollBar *bar = m_viewer->verticalScrollBar();
    // The line goes to the top with the document's own margin above it, as the first line sits.
    const int margin = qRound(document->documentMargin());
    // With no anchor the bar goes to the top. Example: an anchor line at y 300 with a 4-pixel
    // margin gives 296.
    bar->setValue(anchor < 0 ? 0 : qMax(0, lineTop(document, anchor) - margin));
}

void NotesFrame::onCollapseTreeClicked()
{
    m_tree->collapseAll();
    QTreeWidgetItem *selected = m_tree->currentItem();
    // With no current node, the first top-level node stands in, so its branch stays open.
    if (!selected && m_tree->topLevelItemCount() > 0)
        selected = m_tree->topLevelItem(0);
    // The selected node opens by one level and stays in sight: its headings open too.
    for (QTreeWidgetItem *item = selected; item; item = item->parent())
        item->setExpanded(true);
    if (selected)
        m_tree->scrollToItem(selected);
    // Focus moves to the tree so the keyboard can go on from the selection.
    m_tree->setFocus();
}

void NotesFrame::onExpandTreeClicked()
{
    m_tree->expandAll();
    m_tree->setFocus();
}

void NotesFrame::onHidePanelClicked()
{
    // Only the panel hides; the splitter gives its room to the viewer.
    m_sidePanel->hide();
    m_hotSpot->setArrowType(Qt::RightArrow);
    m_hotSpot->setToolTip(QStringLiteral("显示目录"));
    m_hotSpot->setAccessibleName(QStringLiteral("显示目录"));
}

void NotesFrame::onHotSpotClicked()
{
    // The grip toggles: while the panel shows it does what the hide button does, otherwise it
    // shows the panel and turns the arrow and texts back.
    if (!m_sidePanel->isHidden()) {
        onHidePanelClicked();
        return;
    }
    m_sidePanel->show();
    m_hotSpot->setArrowType(Qt::LeftArrow);
    m_hotSpot->setToolTip(QStringLiteral("隐藏目录"));
    m_hotSpot->setAccessibleName(QStringLiteral("隐藏目录"));
}

} // namespace hoshi::speech
