/*
 * Moves a word frame's drill state between the in-memory WordTemp, the frame's table in the
 * unfinished store and the progress keys of its settings section. saveOnClose works out the keys
 * from the row count and the mode and hands them, with the working table, to saveProgress.
 * loadWords calls resumeCheck, which first completes a cut-off save, asks the learner and resets
 * the keys. It then restores from the store (plus the pending-question file in listen-and-choose)
 * or falls back to freshLoad. modeOnOpening reads the same keys to choose the mode a frame opens
 * in.
 */
#include "words/drill/UnfinishedStore.h"

#include "app/Settings.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "words/SettingKeys.h"
#include "words/drill/StoreProgress.h"

#include <QFile>
#include <QSaveFile>

namespace hoshi::words {

namespace {

// The progress keys of a frame's section; RecordWZ (follow-read) is cfg::WordCJ::RecordWZ.
struct ProgressKeys
{
    const cfg::IntSetting &FinishProgress;
    const cfg::IntSetting &UnfinishedWZ;
    const cfg::IntSetting &ResidualRecordCount;
};

// Only FirstMemorisation uses the WordCJ section; every other kind uses WordFX.
ProgressKeys progressKeys(WordFrameKind kind)
{
    if (kind == WordFrameKind::FirstMemorisation)
        return {cfg::WordCJ::FinishProgress, cfg::WordCJ::UnfinishedWZ, cfg::WordCJ::ResidualRecordCount};
    return {cfg::WordFX::FinishProgress, cfg::WordFX::UnfinishedWZ, cfg::WordFX::ResidualRecordCount};
}

// Modes are 1-based; first-memorisation browse counts as no drill, so nothing is saved or offered
// there.
bool isDrillMode(WordFrameKind kind, int mode)
{
    if (mode < 1 || mode > modeCount(kind))
        return false;
    return !(kind == WordFrameKind::FirstMemorisation && mode == cjmode::Browse);
}

// Rows of the working table: the cursor's when open, else the stored table's (0 when missing).
int workingRows(const TableCursor &wordTemp)
{
    if (wordTemp.isOpen())
        return wordTemp.rowCount();
    // With the cursor closed, the stored WordTemp is counted directly; a failed count step gives
    // 0.
    Database &db = wordTemp.database();
    if (!db.tableExists(WordTempTable))
        return 0;
    Statement count(db, QStringLiteral("select count(*) from WordTemp"));
    return count.step() ? int(count.integer(0)) : 0;
}

} // namespace

QString pendingQuestionsFile()
{
    return writablePath(QStringLiteral("data\\WZStrList.dat"));
}

void copyToStore(WordFrameKind kind)
{
    Database &memory = ContentDatabases::instance().database(dbname::Memory);
    if (memory.tableExists(WordTempTable))
        copyTable(memory, WordTempTable, unfinishedStore(), storeTable(kind));
}

void saveOnClose(WordFrameKind kind, int mode, const TableCursor &wordTemp, LearnerPrompt &prompt,
                 const QStringList &pendingQuestions)
{
    if (!isDrillMode(kind, mode))
        return;
    const int rows = workingRows(wordTemp);
    ProgressWrite write;
    Database *words = nullptr;
    int unsaved = rows;
    if (rows == 0) {
        // Nothing left: the next opening starts the following mode afresh.
        write.UnfinishedWZ = mode % modeCount(kind) + 1;
        write.FinishProgress = 0;
        write.ResidualRecordCount = 0;
    } else {
        Database &memory = wordTemp.database();
        const bool haveTable = memory.tableExists(WordTempTable);
        // Without a WordTemp, no words are passed, so saveProgress records only the keys.
        words = haveTable ? &memory : nullptr;
        write.UnfinishedWZ = mode;
        write.FinishProgress = 1;
        if (kind == WordFrameKind::FirstMemorisation && mode == cjmode::FollowRead) {
            // Follow-read resumes on the row it was showing; a closed cursor gives row 1.
            write.RecordWZ = wordTemp.isOpen() ? wordTemp.recNo() : 1;
        } else if (kind == WordFrameKind::Review && mode == fxmode::ListenChoose) {
            if (haveTable)
                write.pendingQuestions = pendingQuestions;
            // Listen-and-choose counts pending questions, not rows: with 20 rows and 7 pending,
            // ResidualRecordCount is 7 and the error message says 7.
            write.ResidualRecordCount = int(pendingQuestions.size());
            unsaved = int(pendingQuestions.size());
        } else {
            write.ResidualRecordCount = rows;
        }
    }
    try {
        saveProgress(kind, write, words, &prompt);
    } catch (const DbError &e) {
        // Said once by the caller; the keys stay as they were, so nothing stale is offered.
        throw DbError(
            QStringLiteral("未能保存未学完的 %1 个单词，下次将重新开始。\n%2").arg(unsaved).arg(e.message()));
    }
}

QString countQuestion(int n)
{
    return QStringLiteral("上次有 ") + QString::number(n)
           + QStringLiteral(" 个单词未学完，是否要继续学完吗？");
}

bool resumeCheck(WordFrameKind kind, int mode, LearnerPrompt &prompt)
{
    if (!isDrillMode(kind, mode))
        return false;
    // Runs before the keys are read, so they hold either the old or the new progress and never a
    // half-written save.
    completeInterruptedSave(kind, &prompt);
    const ProgressKeys keys = progressKeys(kind);
    if (keys.FinishProgress.read() != 1)
        return false;

    const int n = keys.ResidualRecordCount.read();
    const bool firstMemorisation = kind == WordFrameKind::FirstMemorisation;
    const bool followRead = firstMemorisation && mode == cjmode::FollowRead;
    // In these two modes, the count question is asked only above 4 words: with n = 3 nothing is
    // asked and yes stays false, but the keys are still reset below.
    const bool onlyAboveFour = firstMemorisation ? mode == cjmode::WordByWord : mode == fxmode::ListenChoose;

    bool yes = false;
    if (followRead)
        yes = prompt.confirm(FollowReadQuestion);
    else if (!onlyAboveFour || n > 4)
        yes = prompt.confirm(countQuestion(n));

    // The offer is made once.
    ProgressWrite reset;
    reset.UnfinishedWZ = 1;
    reset.FinishProgress = 0;
    reset.ResidualRecordCount = 0;
    // RecordWZ is kept only when the learner continues follow-read, because loadWords then reads
    // it as the row to show.
    if (firstMemorisation && !(yes && followRead))
        reset.RecordWZ = 0;
    try {
        saveProgress(kind, reset, nullptr, &prompt);
    } catch (const DbError &) {
        // Without a writable store the keys alone carry the reset.
        keys.UnfinishedWZ.write(1);
        keys.FinishProgress.write(0);
        keys.ResidualRecordCount.write(0);
        // Tests whether RecordWZ was set, not its value, which is 0.
        if (reset.RecordWZ)
            cfg::WordCJ::RecordWZ.write(0);
    }
    return yes;
}

int restoreFromStore(WordFrameKind kind, TableCursor &wordTemp)
{
    Database &store = unfinishedStore();
    if (!store.tableExists(storeTable(kind)))
        return -1;
    if (wordTemp.tableName() != WordTempTable)
        wordTemp.setTableName(WordTempTable);
    // The cursor is closed while the copy fills WordTemp and reopened after, so it reads the
    // copied rows.
    wordTemp.close();
    copyTable(store, storeTable(kind), wordTemp.database(), WordTempTable);
    wordTemp.open(); // row 1
    return wordTemp.rowCount();
}

QStringList readPendingQuestions(bool *exists)
{
    QFile file(pendingQuestionsFile());
    const bool ok = file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    if (!ok)
        return {};
    QStringList rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The split is on LF; trimmed() drops the CR of CR LF endings and the blanks, and empty lines
    // are skipped.
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (!line.isEmpty())
            rows << QString::fromLatin1(line);
    }
    return rows;
}

void writePendingQuestions(const QStringList &rows)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old list in place.
    QSaveFile file(pendingQuestionsFile());
    if (!file.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("无法写入 %1").arg(file.fileName()));
    QByteArray bytes;
    for (const QString &row : rows)
        bytes += row.toLatin1() + "\r\n";
    file.write(bytes);
    if (!file.commit())
        throw DbError(QStringLiteral("无法写入 %1").arg(file.fileName()));
}

LoadOutcome loadWords(WordFrameKind kind, int mode, TableCursor &wordTemp, const LoadRequest &request,
                      LearnerPrompt &prompt, const RandomSource &random)
{
    LoadOutcome out;
    if (resumeCheck(kind, mode, prompt)) {
        const bool listenChoose = kind == WordFrameKind::Review && mode == fxmode::ListenChoose;
        bool haveQuestions = true;
        QStringList pending;
        if (listenChoose)
            pending = readPendingQuestions(&haveQuestions);
        // In listen-and-choose, a missing pending-question file counts like a missing store table:
        // rows is -1, the learner gets StoreLostNote and the lesson loads afresh.
        const int rows = haveQuestions ? restoreFromStore(kind, wordTemp) : -1;
        if (rows >= 0) {
            out.restored = true;
            out.wordCount = rows;
            out.pendingQuestions = pending;
            if (kind == WordFrameKind::FirstMemorisation && mode == cjmode::FollowRead)
                out.restoreRow = cfg::WordCJ::RecordWZ.read();
            return out;
        }
        prompt.inform(StoreLostNote);
    }
    // Also reached when the learner declines or no offer was made.
    const LoadResult fresh = freshLoad(wordTemp, request, random);
    out.wordCount = fresh.wordCount;
    out.order = fresh.order;
    return out;
}

OpeningMode modeOnOpening(int finishProgress, int unfinishedWZ, int modes)
{
    switch (finishProgress) {
    case 0:
        return {1, false};
    case 1:
        // For example, (1, 3, 4) opens mode 3, while (1, 5, 4) opens no mode because 5 is above
        // the 4 modes.
        return {unfinishedWZ >= 1 && unfinishedWZ <= modes ? unfinishedWZ : 0, false};
    case 2:
        return {1, true};
    default:
        return {0, false};
    }
}

OpeningMode modeOnOpening(WordFrameKind kind, LearnerPrompt &prompt)
{
    completeInterruptedSave(kind, &prompt);
    const ProgressKeys keys = progressKeys(kind);
    return modeOnOpening(keys.FinishProgress.read(), keys.UnfinishedWZ.read(), modeCount(kind));
}

} // namespace hoshi::words
