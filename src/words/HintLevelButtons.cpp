/*
 * Builds three radio buttons in one group with ids 1 to 3, one for each HintLevel value, and adds
 * them to the given row. The group's toggle handler keeps m_level current and emits levelChosen
 * unless showLevel has set m_showing while checking a stored level.
 */
#include "words/HintLevelButtons.h"
#include "words/WordFrameArt.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace hoshi::words {

HintLevelButtons::HintLevelButtons(const char *prefix, QWidget *parent, QHBoxLayout *row)
    : QObject(parent), m_group(new QButtonGroup(this))
{
    const QString captions[] = {QStringLiteral("单词认知"), QStringLiteral("词义认知"),
                                QStringLiteral("听力认知")};
    for (int level = 1; level <= 3; ++level) {
        auto *b = new QRadioButton(captions[level - 1], parent);
        // With prefix "Word" the second button is named "WordsRadioButton2".
        b->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("sRadioButton%1").arg(level));
        b->setFont(chineseFont(11));
        m_group->addButton(b, level);
        row->addWidget(b);
    }
    // toggled, not clicked: an accessibility toggle checks the button without a click.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of choice toggles two buttons, the old one off and the new one on; only the
        // newly checked one counts.
        if (!checked)
            return;
        m_level = HintLevel(id);
        if (!m_showing)
            emit levelChosen(m_level);
    });
}

void HintLevelButtons::showLevel(HintLevel level)
{
    m_showing = true;
    m_group->button(int(level))->setChecked(true);
    m_showing = false;
    // Set here too because checking a button that is already checked fires no toggle.
    m_level = level;
}

} // namespace hoshi::words
