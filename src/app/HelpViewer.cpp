/*
 * A help window built around a QTextBrowser whose own link following is turned off. anchorClicked
 * decides between navigation inside the help and the desktop, and the browser's history signals
 * drive the back and forward buttons. showPage() resolves a page name under Help/, loads the
 * shared style sheet and sets the source, with any fragment.
 */
#include "app/HelpViewer.h"

#include "app/Desktop.h"
#include "content/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi {

HelpViewer::HelpViewer(QWidget *parent)
    : QDialog(parent, Qt::Window), m_browser(new QTextBrowser(this)), m_back(new QToolButton(this)),
      m_forward(new QToolButton(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("软件帮助"));
    resize(760, 620);

    // One helper gives the three tool buttons the same look, and the same name for the tooltip and
    // for screen readers.
    auto tool = [this](QToolButton *b, QStyle::StandardPixmap icon, const QString &name) {
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setAutoRaise(true);
    };
    tool(m_back, QStyle::SP_ArrowBack, QStringLiteral("后退"));
    tool(m_forward, QStyle::SP_ArrowForward, QStringLiteral("前进"));
    auto *home = new QToolButton(this);
    tool(home, QStyle::SP_DirHomeIcon, QStringLiteral("目录"));
    // Disabled until the browser reports history, since a fresh viewer has none.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // With this off, every click reaches anchorClicked below, where external links are sent to the
    // desktop.
    m_browser->setOpenLinks(false);
    // Relative resources of the pages, such as images, are looked up in Help/.
    m_browser->setSearchPaths({programPath(QStringLiteral("Help"))});
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { showPage(QStringLiteral("index.html")); });
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("软件帮助") : title);
    });
    // Pages of the help stay here; web and mail links go to the desktop.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Relative links are resolved against the current page, so a link in a page lands beside
        // that page.
        if (url.isRelative() || url.isLocalFile())
            m_browser->setSource(m_browser->source().resolved(url));
        else
            openUrl(url);
    });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(home);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);
}

void HelpViewer::showPage(const QString &page)
{
    // The fragment is cut off for the file check; e.g. "word_first.html#browse" checks
    // Help/word_first.html.
    const QString file = programPath(QStringLiteral("Help/") + page.section(QLatin1Char('#'), 0, 0));
    if (!QFileInfo::exists(file)) {
        m_browser->setHtml(QStringLiteral("<h2>找不到帮助文件</h2><p>%1</p>").arg(file.toHtmlEscaped()));
        return;
    }
    // The pages' shared style sheet (the viewer does not load linked style sheets itself).
    QFile css(programPath(QStringLiteral("Help/help.css")));
    // The sheet is read again for every page shown; when it cannot be opened, the previous default
    // sheet stays in place.
    if (css.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    QUrl url = QUrl::fromLocalFile(file);
    // The fragment goes back onto the URL, so the browser scrolls to that anchor.
    if (page.contains(QLatin1Char('#')))
        url.setFragment(page.section(QLatin1Char('#'), 1));
    m_browser->setSource(url);
}

} // namespace hoshi
