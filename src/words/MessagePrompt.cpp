/*
 * Sends LearnerPrompt questions, notes and warnings to the program's message box helpers, over the
 * widget given at construction.
 */
#include "words/MessagePrompt.h"

#include "app/MessageBox.h"

namespace hoshi::words {

bool MessagePrompt::confirm(const QString &question)
{
    return askYesNo(question, m_parent);
}

void MessagePrompt::inform(const QString &note)
{
    showInfo(note, m_parent);
}

void MessagePrompt::warn(const QString &notice)
{
    showMessage(QStringLiteral("提示"), notice, QMessageBox::Warning, QMessageBox::Ok, m_parent);
}

} // namespace hoshi::words
