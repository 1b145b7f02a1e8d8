#pragma once
#include <QDialog>

class QTextBrowser;
class QToolButton;

namespace hoshi {

// The built-in help: the pages of Help/ in a browser window of the program's own, so that
// help works without a desktop web browser. External links still go to the desktop.
class HelpViewer : public QDialog
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);
    // Shows the page (relative to Help/), e.g. "index.html" or "word_first.html#browse".
    void showPage(const QString &page);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
    QToolButton *m_back;
    QToolButton *m_forward;
};

} // namespace hoshi
