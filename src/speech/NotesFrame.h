#pragma once
#include "app/WorkFrame.h"
#include "speech/NotesOutline.h"

class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hoshi::speech {

// A notes reader: the tree of titles in a side panel that can be hidden, the document of the
// chosen title beside it. Both open on the first document; the pronunciation notes with the
// whole tree expanded, the grammar notes with only the way to that document open.
class NotesFrame : public WorkFrame
{
    Q_OBJECT
public:
    NotesFrame(content::NotesBook book, Shell &shell, QWidget *parent, NotesSource source = {});

    void initializeFrame() override;
    void skinChanged() override;

private:
    void buildUi();
    void fillTree();
    void colourSidePanel();
    void fitSidePanel();

    void onNodeChosen(QTreeWidgetItem *item);
    void onCollapseTreeClicked();
    void onExpandTreeClicked();
    void onHidePanelClicked();
    void onHotSpotClicked();
    void scrollToFirstAnchor();

    content::NotesBook m_book;
    NotesSource m_source;

    QWidget *m_sidePanel = nullptr;
    QToolButton *m_hotSpot = nullptr;
    QToolButton *m_collapseTreeButton = nullptr;
    QToolButton *m_expandTreeButton = nullptr;
    QToolButton *m_hidePanelButton = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTextBrowser *m_viewer = nullptr;
};

} // namespace hoshi::speech
