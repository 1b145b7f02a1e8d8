#pragma once
#include "words/drill/LearnerPrompt.h"

class QWidget;

namespace hoshi::words {

// The word lists' questions and notes as the program's message boxes over `parent`.
class MessagePrompt : public LearnerPrompt
{
public:
    explicit MessagePrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    bool confirm(const QString &question) override;
    void inform(const QString &note) override;
    void warn(const QString &notice) override;

private:
    QWidget *m_parent;
};

} // namespace hoshi::words
