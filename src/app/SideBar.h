#pragma once
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class QVBoxLayout;

namespace hoshi {

class Shell;

// A side-bar group frame ("BarFrame1" ... "BarFrame6"): a scrolling column of large
// flat buttons, picture above caption, one per tool the shell has for the group. In the groups
// 0-2 the buttons are radio buttons.
class BarFrame : public QScrollArea
{
    Q_OBJECT
public:
    BarFrame(int group, const Shell &shell, QWidget *parent);
    int group() const { return m_group; }
    QToolButton *button(const QString &name) const;
    QList<QToolButton *> buttons() const { return m_buttons; }
    // Releases the pressed state of every button (the home command).
    void releaseButtons();

signals:
    void buttonClicked(int group, const QString &buttonName);

private:
    int m_group;
    QList<QToolButton *> m_buttons;
    QButtonGroup *m_radio = nullptr;
};

// The side bar "sFrameLookBar1": five group headers; opening a group creates its frame
// below the header, from the shell's tools, and destroys the frame of the group open before.
class SideBar : public QWidget
{
    Q_OBJECT
public:
    SideBar(const Shell &shell, QWidget *parent);
    static QStringList groupCaptions();
    QToolButton *header(int group) const { return m_headers.value(group); }
    BarFrame *openFrame() const { return m_frame; }
    int openGroup() const { return m_frame ? m_frame->group() : -1; }
    void openGroup(int group);
    void closeGroups();

signals:
    void headerClicked(int group);
    void groupOpened(int group, BarFrame *frame);
    void buttonClicked(int group, const QString &buttonName);

private:
    const Shell &m_shell;
    QVBoxLayout *m_layout;
    QList<QToolButton *> m_headers;
    QPointer<BarFrame> m_frame;
};

// A picture for buttons: a rounded tile with a character on it.
QIcon glyphIcon(const QString &glyph, const QColor &color, int size);

} // namespace hoshi
