/*
 * Builds and caches a MeCab dictionary that joins the installed sys.dic with a course's CSV
 * entries. courseDictionary drives it: readCourseEntries checks the course lines, a SHA-1 of those
 * lines and of the system sys.dic's modification time names the cache folder, dumpSystemDictionary
 * turns the binary sys.dic back into CSV, and mecab-dict-index compiles both CSV files in a work
 * folder. The result is copied into the cache folder with sys.dic moved in last, and an existing
 * sys.dic there is taken as a finished build. Header, Unit and Token mirror the compiled file's
 * sections.
 */
#include "SpeechDictionary.h"

#include "Tsv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace hoshi::course {

namespace {

constexpr quint32 DictionaryMagic = 0xef718f77u;
constexpr int CourseFeatureCount = 11; // Open JTalk's naist-jdic: pos x4, type, form, base,
                                       // reading, pronunciation, accent/morae, chain rule

std::runtime_error dictError(const QString &message)
{
    return std::runtime_error(message.toUtf8().toStdString());
}

// Layout of a compiled MeCab dictionary: header, double array, tokens, feature strings.
struct Header
{
    // dsize, tsize and fsize are the byte lengths of the double array, token and feature sections
    // that follow the header in that order.
    quint32 magic, version, type, lexsize, lsize, rsize, dsize, tsize, fsize, dummy;
    char charset[32];
};
struct Unit
{
    qint32 base;
    quint32 check;
};
struct Token
{
    quint16 lcAttr, rcAttr, posid;
    qint16 wcost;
    quint32 feature, compound;
};
// These sizes let the structs be copied or cast straight over the file bytes; the fields are read
// in the host's byte order.
static_assert(sizeof(Header) == 72 && sizeof(Unit) == 8 && sizeof(Token) == 16);

} // namespace

qint64 dumpSystemDictionary(const QString &sysDic, const QString &csvPath)
{
    QFile in(sysDic);
    if (!in.open(QIODevice::ReadOnly))
        throw dictError(QStringLiteral("cannot read %1").arg(sysDic));
    const QByteArray bytes = in.readAll();
    Header h{};
    if (bytes.size() < qsizetype(sizeof h))
        throw dictError(QStringLiteral("%1 is not a dictionary").arg(sysDic));
    std::memcpy(&h, bytes.constData(), sizeof h);
    // Checked before any pointer is formed: the magic XORed with DictionaryMagic must equal the
    // file size, the array and token sections must hold whole records, and the three sections must
    // fit in the file, summed in qint64 so the quint32 sizes cannot wrap.
    if ((h.magic ^ DictionaryMagic) != quint32(bytes.size()) || h.dsize % sizeof(Unit)
        || h.tsize % sizeof(Token) || qint64(sizeof h) + h.dsize + h.tsize + h.fsize > bytes.size())
        throw dictError(QStringLiteral("%1 is not a MeCab dictionary this builder can read").arg(sysDic));
    const char *base = bytes.constData() + sizeof h;
    const auto *units = reinterpret_cast<const Unit *>(base);
    const size_t unitCount = h.dsize / sizeof(Unit);
    const auto *tokens = reinterpret_cast<const Token *>(base + h.dsize);
    const size_t tokenCount = h.tsize / sizeof(Token);
    const char *features = base + h.dsize + h.tsize;

    QSaveFile out(csvPath);
    if (!out.open(QIODevice::WriteOnly))
        throw dictError(QStringLiteral("cannot write %1").arg(csvPath));
    qint64 entries = 0;
    // Depth-first walk of the double array: from a state with base b, byte c leads to unit
    // b + c + 1 when that unit's check is b; a key ends where unit b has check b and base < 0.
    struct Frame
    {
        qint32 state;
        std::string key;
    };
    // Each frame pairs a state with the key bytes that lead to it, so the surface is rebuilt byte
    // by byte and written as stored.
    std::vector<Frame> stack{{units[0].base, {}}};
    QByteArray line;
    while (!stack.empty()) {
        Frame f = std::move(stack.back());
        stack.pop_back();
        const qint64 b = f.state;
        // A unit at b with check b and a negative base ends a key; -base-1 packs the token count
        // in its low 8 bits and the first token index above them. Example: base -1283 gives 1282,
        // so tokens 5 and 6.
        if (b >= 0 && size_t(b) < unitCount && units[b].check == quint32(b) && units[b].base < 0) {
            const quint32 value = quint32(-units[b].base - 1);
            const size_t first = value >> 8, count = value & 0xff;
            for (size_t t = first; t < first + count && t < tokenCount; ++t) {
                const Token &tok = tokens[t];
                if (tok.feature >= h.fsize)
                    throw dictError(QStringLiteral("%1: feature offset out of range").arg(sysDic));
                line = QByteArray::fromStdString(f.key);
                line += ',' + QByteArray::number(tok.lcAttr) + ',' + QByteArray::number(tok.rcAttr) + ','
                        + QByteArray::number(tok.wcost) + ',' + QByteArray(features + tok.feature) + '\n';
                out.write(line);
                ++entries;
            }
        }
        // Bytes are pushed from 255 down to 1 so the children pop in ascending byte order; byte 0
        // is never followed.
        for (int c = 255; c >= 1; --c) {
            const qint64 p = b + c + 1;
            if (p < 0 || size_t(p) >= unitCount)
                continue;
            if (units[p].check == quint32(b))
                stack.push_back({units[p].base, f.key + char(c)});
        }
    }
    // QSaveFile replaces csvPath only on commit, so an error thrown mid-walk leaves no partial
    // CSV.
    if (!out.commit())
        throw dictError(QStringLiteral("cannot write %1").arg(csvPath));
    return entries;
}

QStringList readCourseEntries(const QString &userCsv)
{
    QFile f(userCsv);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw SourceError(userCsv, 1, QStringLiteral("cannot read the course dictionary"));
    QStringList entries;
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        // readLine keeps the newline; trimming drops it, and the trimmed line is what is returned
        // and later hashed.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        // Fields are split on every comma with no quoting, so a value holding a comma changes the
        // count and is refused; 4 + 11 makes 15.
        if (fields.size() != 4 + CourseFeatureCount)
            throw SourceError(userCsv, lineNo,
                              QStringLiteral("an entry has %1 fields: surface,left id,right id,cost and "
                                             "%2 features (pos x4, type, form, base, reading, "
                                             "pronunciation, accent/morae, chain rule)")
                                  .arg(fields.size())
                                  .arg(CourseFeatureCount));
        bool ok1 = false, ok2 = false, ok3 = false;
        // Only that the ids and cost parse as integers is checked; the numbers themselves are
        // discarded.
        fields[1].toInt(&ok1);
        fields[2].toInt(&ok2);
        fields[3].toInt(&ok3);
        if (!ok1 || !ok2 || !ok3 || fields[0].isEmpty())
            throw SourceError(userCsv, lineNo, QStringLiteral("surface, ids and cost must be given"));
        static const QRegularExpression accent(QStringLiteral(R"(^\d+/\d+$)"));
        // Field 13 is accent/morae, the tenth feature: 1/2 passes, while 1, 1/ or a/2 fails.
        if (!accent.match(fields[13]).hasMatch())
            throw SourceError(userCsv, lineNo,
                              QStringLiteral("accent/morae '%1' must look like 1/2").arg(fields[13]));
        entries << line;
    }
    return entries;
}

QString courseDictionary(const QString &systemDir, const QString &userCsv, const QString &cacheDir)
{
    // Without a course CSV the installed folder is used as it is and nothing is cached.
    if (!QFileInfo::exists(userCsv))
        return systemDir;
    const QStringList entries = readCourseEntries(userCsv);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The key covers only the trimmed entry lines, so edits to comments or blank lines reuse the
    // cache, plus the system sys.dic's modification time so a changed system dictionary is
    // rebuilt; 12 hex digits of the SHA-1 name the folder.
    hash.addData(entries.join(QLatin1Char('\n')).toUtf8());
    hash.addData(
        QFileInfo(QDir(systemDir).filePath(QStringLiteral("sys.dic"))).lastModified().toString().toUtf8());
    const QString dir = QDir(cacheDir).filePath(QStringLiteral("dictionary-")
                                                + QString::fromLatin1(hash.result().toHex().left(12)));
    // sys.dic is moved in last, so its presence means the other files were copied before it.
    if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("sys.dic"))))
        return dir;

    const QString work = dir + QStringLiteral(".work");
    // A work folder left by an earlier failed run is cleared first.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    auto copy = [&](const QString &name, const QString &to) {
        // QFile::copy refuses to overwrite, so any earlier copy is removed first.
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(QDir(systemDir).filePath(name), QDir(to).filePath(name)))
            throw dictError(QStringLiteral("cannot copy %1 from %2").arg(name, systemDir));
    };
    for (const QString &name :
         {QStringLiteral("left-id.def"), QStringLiteral("right-id.def"), QStringLiteral("rewrite.def"),
          QStringLiteral("pos-id.def"), QStringLiteral("matrix.bin")})
        copy(name, work);
    {
        QFile rc(QDir(work).filePath(QStringLiteral("dicrc")));
        if (!rc.open(QIODevice::WriteOnly))
            throw dictError(QStringLiteral("cannot write %1").arg(rc.fileName()));
        // The compiler reads its settings from dicrc in the -d folder; the charset here agrees
        // with the UTF-8 CSV files and the -f and -t arguments below.
        rc.write("cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n"
                 "eval-size = 8\nunk-eval-size = 4\nconfig-charset = UTF-8\n");
    }
    const QString systemCsv = QDir(work).filePath(QStringLiteral("system.csv"));
    // mecab-dict-index reads every .csv in the -d folder, so system.csv and course.csv end up in
    // one sys.dic.
    dumpSystemDictionary(QDir(systemDir).filePath(QStringLiteral("sys.dic")), systemCsv);
    {
        QFile course(QDir(work).filePath(QStringLiteral("course.csv")));
        if (!course.open(QIODevice::WriteOnly))
            throw dictError(QStringLiteral("cannot write %1").arg(course.fileName()));
        course.write((entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    const QString out = QDir(work).filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/lib/mecab/mecab-dict-index"),
            {QStringLiteral("-d"), work, QStringLiteral("-o"), out, QStringLiteral("-s"),
             QStringLiteral("-f"), QStringLiteral("utf-8"), QStringLiteral("-t"), QStringLiteral("utf-8")});
    // Waits up to 600000 ms (ten minutes); a timeout, crash or non-zero exit throws with the last
    // 400 characters of the merged output.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw dictError(QStringLiteral("mecab-dict-index failed (package mecab-utils): %1")
                            .arg(QString::fromLocal8Bit(p.readAll()).right(400).trimmed()));
    QDir().mkpath(dir);
    // All of these come from systemDir, not from out; only sys.dic is taken from the compiler's
    // output.
    for (const QString &name :
         {QStringLiteral("char.bin"), QStringLiteral("unk.dic"), QStringLiteral("left-id.def"),
          QStringLiteral("right-id.def"), QStringLiteral("rewrite.def"), QStringLiteral("pos-id.def"),
          QStringLiteral("matrix.bin")})
        copy(name, dir);
    if (!QFile::rename(QDir(out).filePath(QStringLiteral("sys.dic")),
                       QDir(dir).filePath(QStringLiteral("sys.dic"))))
        throw dictError(QStringLiteral("mecab-dict-index wrote no sys.dic into %1").arg(out));
    // On any thrown error the work folder stays; the next build clears it before starting.
    QDir(work).removeRecursively();
    return dir;
}

} // namespace hoshi::course
