#include "words/drill/UnfinishedStore.h"

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"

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

ProgressKeys progressKeys(WordFrameKind kind)
{
    if (kind == WordFrameKind::FirstMemorisation)
        return {cfg::WordCJ::FinishProgress, cfg::WordCJ::UnfinishedWZ, cfg::WordCJ::ResidualRecordCount};
    return {cfg::WordFX::FinishProgress, cfg::WordFX::UnfinishedWZ, cfg::WordFX::ResidualRecordCount};
}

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
    Database &db = wordTemp.database();
    if (!db.tableExists(WordTempTable))
        return 0;
    Statement count(db, QStringLiteral("select count(*) from WordTemp"));
    return count.step() ? int(count.integer(0)) : 0;
}

void copyToStore(WordFrameKind kind, Database &memory)
{
    if (!memory.tableExists(WordTempTable))
        return;
    Database &store = ContentDatabases::instance().database(dbname::UnFinished);
    // One transaction on the store: it replaces the old copy completely or not at all.
    copyTable(memory, WordTempTable, store, storeTable(kind));
}

} // namespace

QString pendingQuestionsFile()
{
    return writablePath(QStringLiteral("data\\WZStrList.dat"));
}

void copyToStore(WordFrameKind kind)
{
    copyToStore(kind, ContentDatabases::instance().database(dbname::Memory));
}

void saveOnClose(WordFrameKind kind, int mode, const TableCursor &wordTemp,
                 const QStringList &pendingQuestions)
{
    if (!isDrillMode(kind, mode))
        return;
    const ProgressKeys keys = progressKeys(kind);
    keys.UnfinishedWZ.write(mode);

    const int rows = workingRows(wordTemp);
    if (rows == 0) {
        // Nothing left: the next opening starts the following mode afresh.
        keys.UnfinishedWZ.write(mode % modeCount(kind) + 1);
        keys.FinishProgress.write(0);
        keys.ResidualRecordCount.write(0);
        return;
    }

    // The words go to the store before the keys announce them, so a failed copy never
    // leaves FinishProgress pointing at a stale store.
    Database &memory = wordTemp.database();
    if (kind == WordFrameKind::FirstMemorisation && mode == cjmode::FollowRead) {
        copyToStore(kind, memory);
        keys.FinishProgress.write(1);
        cfg::WordCJ::RecordWZ.write(wordTemp.isOpen() ? wordTemp.recNo() : 1);
    } else if (kind == WordFrameKind::Review && mode == fxmode::ListenChoose) {
        if (memory.tableExists(WordTempTable)) {
            copyToStore(kind, memory);
            writePendingQuestions(pendingQuestions);
        }
        keys.FinishProgress.write(1);
        keys.ResidualRecordCount.write(int(pendingQuestions.size()));
    } else {
        copyToStore(kind, memory);
        keys.FinishProgress.write(1);
        keys.ResidualRecordCount.write(rows);
    }
}

QString countQuestion(int n)
{
    return QStringLiteral("上次有 ") + QString::number(n)
           + QStringLiteral(" 个单词未学完，是否要继续学完吗？");
}

bool resumeCheck(WordFrameKind kind, int mode, QWidget *parent)
{
    if (!isDrillMode(kind, mode))
        return false;
    const ProgressKeys keys = progressKeys(kind);
    if (keys.FinishProgress.read() != 1)
        return false;

    const int n = keys.ResidualRecordCount.read();
    const bool firstMemorisation = kind == WordFrameKind::FirstMemorisation;
    const bool followRead = firstMemorisation && mode == cjmode::FollowRead;
    const bool onlyAboveFour = firstMemorisation ? mode == cjmode::WordByWord : mode == fxmode::ListenChoose;

    bool yes = false;
    if (followRead)
        yes = askYesNo(FollowReadQuestion, parent);
    else if (!onlyAboveFour || n > 4)
        yes = askYesNo(countQuestion(n), parent);

    // The offer is made once.
    keys.UnfinishedWZ.write(1);
    keys.FinishProgress.write(0);
    keys.ResidualRecordCount.write(0);
    if (firstMemorisation && !(yes && followRead))
        cfg::WordCJ::RecordWZ.write(0);
    return yes;
}

int restoreFromStore(WordFrameKind kind, TableCursor &wordTemp)
{
    Database &store = ContentDatabases::instance().database(dbname::UnFinished);
    if (!store.tableExists(storeTable(kind)))
        return -1;
    if (wordTemp.tableName() != WordTempTable)
        wordTemp.setTableName(WordTempTable);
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
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (!line.isEmpty())
            rows << QString::fromLatin1(line);
    }
    return rows;
}

void writePendingQuestions(const QStringList &rows)
{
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
                      QWidget *parent, const RandomSource &random)
{
    LoadOutcome out;
    if (resumeCheck(kind, mode, parent)) {
        const bool listenChoose = kind == WordFrameKind::Review && mode == fxmode::ListenChoose;
        bool haveQuestions = true;
        QStringList pending;
        if (listenChoose)
            pending = readPendingQuestions(&haveQuestions);
        const int rows = haveQuestions ? restoreFromStore(kind, wordTemp) : -1;
        if (rows >= 0) {
            out.restored = true;
            out.RecCount = rows;
            out.pendingQuestions = pending;
            if (kind == WordFrameKind::FirstMemorisation && mode == cjmode::FollowRead)
                out.RecordWZ = cfg::WordCJ::RecordWZ.read();
            return out;
        }
        showInfo(StoreLostNote, parent);
    }
    const LoadResult fresh = freshLoad(wordTemp, request, random);
    out.RecCount = fresh.RecCount;
    out.order = fresh.order;
    return out;
}

OpeningMode modeOnOpening(int finishProgress, int unfinishedWZ, int modes)
{
    switch (finishProgress) {
    case 0:
        return {1, false};
    case 1:
        return {unfinishedWZ >= 1 && unfinishedWZ <= modes ? unfinishedWZ : 0, false};
    case 2:
        return {1, true};
    default:
        return {0, false};
    }
}

OpeningMode modeOnOpening(WordFrameKind kind)
{
    const ProgressKeys keys = progressKeys(kind);
    return modeOnOpening(keys.FinishProgress.read(), keys.UnfinishedWZ.read(), modeCount(kind));
}

} // namespace hoshi::words
