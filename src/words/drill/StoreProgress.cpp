/*
 * Saves a word frame's progress in two stages. First, one transaction writes the word table copy
 * and a UnFinishedKeys row with KeysWritten 0 to the unfinished store. Then the settings keys are
 * written, and only when all of them succeed is the row set to KeysWritten 1.
 * completeInterruptedSave finds a row still at 0 and writes its keys again, so a save cut off
 * between the stages can be finished later. Each frame kind has one row, keyed by its section
 * name.
 */
#include "words/drill/StoreProgress.h"

#include "app/Settings.h"
#include "content/ContentDatabases.h"
#include "words/SettingKeys.h"
#include "words/drill/UnfinishedStore.h"

#include <QDir>

namespace hoshi::words {

namespace {

const QString KeysTable = QStringLiteral("UnFinishedKeys");

QString sectionOf(WordFrameKind kind)
{
    return kind == WordFrameKind::FirstMemorisation ? QStringLiteral("WordCJ") : QStringLiteral("WordFX");
}

void ensureKeysTable(Database &store)
{
    // Creating the table if needed inside each save's transaction lets the first save create it.
    store.exec(QStringLiteral("create table if not exists UnFinishedKeys (Section VARCHAR PRIMARY KEY, "
                              "FinishProgress INTEGER, UnfinishedWZ INTEGER, ResidualRecordCount INTEGER, "
                              "RecordWZ INTEGER, PendingQuestions VARCHAR, KeysWritten INTEGER)"));
}

// An unset value becomes a NULL column, which completeInterruptedSave reads back as nothing, so
// that key is skipped again.
QVariant optional(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Writes the keys and the pending-question file; false when a key could not be written.
bool writeKeys(WordFrameKind kind, const ProgressWrite &w)
{
    const bool cj = kind == WordFrameKind::FirstMemorisation;
    // The pending-question file is written before any key, so a throw here leaves every key
    // untouched.
    if (w.pendingQuestions)
        writePendingQuestions(*w.pendingQuestions); // throws when it cannot be written
    bool ok = true;
    // Using &= still tries the later keys after a failed write, but the result is false if any
    // write failed.
    if (w.UnfinishedWZ)
        ok &= (cj ? cfg::WordCJ::UnfinishedWZ : cfg::WordFX::UnfinishedWZ).write(*w.UnfinishedWZ);
    // Only the first-memorisation frame has a RecordWZ key; for review the value is ignored.
    if (w.RecordWZ && cj)
        ok &= cfg::WordCJ::RecordWZ.write(*w.RecordWZ);
    if (w.ResidualRecordCount)
        ok &= (cj ? cfg::WordCJ::ResidualRecordCount : cfg::WordFX::ResidualRecordCount)
                  .write(*w.ResidualRecordCount);
    // FinishProgress last: it is what announces the stored words.
    if (w.FinishProgress)
        ok &= (cj ? cfg::WordCJ::FinishProgress : cfg::WordFX::FinishProgress).write(*w.FinishProgress);
    return ok;
}

void markWritten(Database &store, WordFrameKind kind)
{
    // Only this kind's row is marked, so the other frame's unfinished save stays pending.
    Statement mark(store, QStringLiteral("update UnFinishedKeys set KeysWritten=1 where Section=:s"));
    mark.bindText(QStringLiteral("s"), sectionOf(kind));
    mark.run();
}

// The store part of a save, in one transaction: the words (when given) and the copy of the keys.
void recordInStore(WordFrameKind kind, const ProgressWrite &w, Database *words, LearnerPrompt *prompt)
{
    // The store is fetched with the prompt, so a notice about a damaged store reaches the learner
    // during the save.
    Database &store = unfinishedStore(prompt);
    Transaction tx(store);
    ensureKeysTable(store);
    // With no word database, the stored word table is left unchanged.
    if (words)
        replaceTable(*words, WordTempTable, store, storeTable(kind));
    // "insert or replace" keeps one row per section and resets KeysWritten to 0, marking the
    // second stage as not yet done.
    Statement record(store, QStringLiteral("insert or replace into UnFinishedKeys values "
                                           "(:s, :fp, :wz, :rc, :rec, :pq, 0)"));
    record.bindText(QStringLiteral("s"), sectionOf(kind));
    record.bind(QStringLiteral("fp"), optional(w.FinishProgress));
    record.bind(QStringLiteral("wz"), optional(w.UnfinishedWZ));
    record.bind(QStringLiteral("rc"), optional(w.ResidualRecordCount));
    record.bind(QStringLiteral("rec"), optional(w.RecordWZ));
    if (w.pendingQuestions)
        record.bindText(QStringLiteral("pq"), w.pendingQuestions->join(QLatin1Char(',')));
    else
        record.bindNull(QStringLiteral("pq"));
    record.run();
    tx.commit();
}

} // namespace

Database &unfinishedStore(LearnerPrompt *prompt)
{
    auto &dbs = ContentDatabases::instance();
    Database &store = dbs.database(dbname::UnFinished);
    // The notice goes to the learner only when a prompt is given and the notice is not empty.
    if (prompt) {
        if (const QString notice = dbs.takeStoreNotice(); !notice.isEmpty())
            prompt->warn(notice);
    }
    return store;
}

void saveProgress(WordFrameKind kind, const ProgressWrite &w, Database *words, LearnerPrompt *prompt)
{
    try {
        recordInStore(kind, w, words, prompt);
    } catch (const DbError &e) {
        const QString path = ContentDatabases::instance().filePath(dbname::UnFinished);
        // The database error is rethrown with the store's native file path in front of its
        // message.
        throw DbError(QStringLiteral("无法写入 %1\n%2").arg(QDir::toNativeSeparators(path), e.message()));
    }
    // No prompt is passed here, so no store notice is shown a second time.
    Database &store = unfinishedStore();
    // If any key fails, the row stays at KeysWritten 0 for completeInterruptedSave to retry.
    if (writeKeys(kind, w))
        markWritten(store, kind);
}

bool completeInterruptedSave(WordFrameKind kind, LearnerPrompt *prompt)
{
    Database *store = nullptr;
    try {
        store = &unfinishedStore(prompt);
        // Without the keys table nothing was ever saved, so there is nothing to finish.
        if (!store->tableExists(KeysTable))
            return true;
    } catch (const DbError &) {
        // False only when the store itself cannot be opened.
        return false;
    }
    Statement row(*store, QStringLiteral("select * from UnFinishedKeys where Section=:s and KeysWritten=0"));
    row.bindText(QStringLiteral("s"), sectionOf(kind));
    // No row at 0 means the last save of this kind finished both stages.
    if (!row.step())
        return true;
    ProgressWrite w;
    const auto read = [&](const char *name) -> std::optional<int> {
        const QString column = QString::fromLatin1(name);
        if (row.isNull(column))
            return std::nullopt;
        return int(row.integer(column));
    };
    w.FinishProgress = read("FinishProgress");
    w.UnfinishedWZ = read("UnfinishedWZ");
    w.ResidualRecordCount = read("ResidualRecordCount");
    w.RecordWZ = read("RecordWZ");
    if (!row.isNull(QStringLiteral("PendingQuestions"))) {
        const QString list = row.text(QStringLiteral("PendingQuestions"));
        w.pendingQuestions = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    }
    // The read is finished before the same table is updated by markWritten.
    row.reset();
    try {
        if (writeKeys(kind, w))
            markWritten(*store, kind);
    } catch (const DbError &) {
        // The pending questions cannot be written: the keys stay as they were.
        return true;
    }
    // True also when a key failed to write; the row stays at 0 and a later call tries again.
    return true;
}

} // namespace hoshi::words
