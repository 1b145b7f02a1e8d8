#pragma once
// The shape of a notes tree: where each node of the tree table goes and how deep it sits.
// Documents belong to nodes of level 2 and deeper; levels 0 and 1 are headings.

#include "content/CourseData.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace hoshi::speech {

// The tree and the documents a notes reader shows.
struct NotesSource
{
    std::function<QList<content::Note>()> tree;
    // The first document of that title; empty when none matches.
    std::function<QByteArray(const QString &title)> document;
};

// The course's notes of `book`.
NotesSource courseNotes(content::NotesBook book);

// A node of the tree, by its row in the tree table.
struct OutlineNode
{
    int parentRow = -1; // -1 for a top-level node
    int level = 0;      // 0 for a top-level node
    bool operator==(const OutlineNode &) const = default;
};

// One entry per row of `notes`, in the same order. A node whose parent key is missing, or
// which lies on a loop of parents, becomes a top-level node so that every row is shown.
QList<OutlineNode> outline(const QList<content::Note> &notes);

// Whether a node of this level shows a document.
inline bool showsDocument(int level)
{
    return level >= 2;
}

} // namespace hoshi::speech
