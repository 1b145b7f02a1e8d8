#include "speech/NotesOutline.h"

#include <QHash>

namespace hoshi::speech {

NotesSource courseNotes(content::NotesBook book)
{
    return {[book] { return content::notesTree(book); },
            [book](const QString &title) { return content::noteDocument(book, title); }};
}

QList<OutlineNode> outline(const QList<content::Note> &notes)
{
    QHash<int, int> rowOfKey;
    for (int row = 0; row < notes.size(); ++row)
        rowOfKey.insert(notes[row].key, row); // a repeated key names its last row, as a lookup would
    QList<OutlineNode> nodes(notes.size());
    for (int row = 0; row < notes.size(); ++row) {
        const std::optional<int> parent = notes[row].parent;
        if (parent && rowOfKey.contains(*parent) && rowOfKey.value(*parent) != row)
            nodes[row].parentRow = rowOfKey.value(*parent);
    }
    // Break loops of parents: walking up from a node must end within the row count.
    for (int row = 0; row < nodes.size(); ++row) {
        int steps = 0;
        for (int at = nodes[row].parentRow; at >= 0 && steps <= nodes.size(); at = nodes[at].parentRow)
            ++steps;
        if (steps > nodes.size())
            nodes[row].parentRow = -1;
    }
    for (int row = 0; row < nodes.size(); ++row) {
        int level = 0;
        for (int at = nodes[row].parentRow; at >= 0; at = nodes[at].parentRow)
            ++level;
        nodes[row].level = level;
    }
    return nodes;
}

} // namespace hoshi::speech
