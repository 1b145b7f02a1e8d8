/*
 * Speaks one text by running open_jtalk, which writes a WAV file and a trace file named from a
 * scratch prefix, and reads both back. parseOpenJTalkTrace walks the trace line by line: bracketed
 * headers switch the section, analysis lines add to the reading, and label lines add phonemes and
 * accent phrases. The sound is read, trimmed of silence and checked to be non-empty before it is
 * returned.
 */
#include "OpenJTalk.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace hoshi::course {

namespace {

std::runtime_error speechError(const QString &message)
{
    return std::runtime_error(message.toUtf8().toStdString());
}

} // namespace

SpeechTrace parseOpenJTalkTrace(const QByteArray &trace)
{
    SpeechTrace t;
    enum class Section { Other, Analysis, Labels } section = Section::Other;
    // Captures the two numbers after /F: as morae and accent, in that order; the whole field up to
    // the next slash tells one phrase from the next.
    static const QRegularExpression phraseField(QStringLiteral(R"(/F:(\d+)_(\d+)#[^/]*)"));
    // A label begins "p1^p2-p3+p4=p5": p3 is the phoneme it speaks.
    static const QRegularExpression phonemeField(QStringLiteral(R"(^[^\^]*\^[^-]*-([^+]*)\+)"));
    QString lastPhrase;
    for (const QByteArray &raw : trace.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line == QLatin1String("[Text analysis result]") ? Section::Analysis
                      : line == QLatin1String("[Output label]")       ? Section::Labels
                                                                      : Section::Other;
            continue;
        }
        if (line.isEmpty())
            continue;
        if (section == Section::Analysis) {
            // surface,pos1..pos4,type,form,base,reading,pronunciation,accent/morae,chain,flag;
            // counted from the end, since a surface may itself be a comma.
            const QStringList f = line.split(QLatin1Char(','));
            // Lines with fewer fields than an analysis row are skipped.
            if (f.size() < 13)
                continue;
            // Counting from the end, a surface "," that splits into two empty fields still gives
            // 14 − 12 = index 2 for the part of speech, the same field as index 1 of a normal
            // 13-field row.
            const QString pos = f.at(f.size() - 12);
            if (pos == QStringLiteral("記号"))
                continue;
            QString pron = f.at(f.size() - 4);
            // Drops the apostrophe mark from the pronunciation so that the reading is only
            // katakana.
            pron.remove(QChar(u'’'));
            t.reading += pron;
        } else if (section == Section::Labels) {
            const QStringList parts = line.split(QLatin1Char(' '));
            // A label line may carry "start end label" timings; with three parts, the label is the
            // third.
            const QString label = parts.size() == 3 ? parts[2] : line;
            const QRegularExpressionMatch phoneme = phonemeField.match(label);
            if (phoneme.hasMatch() && phoneme.captured(1) != QLatin1String("sil")
                && phoneme.captured(1) != QLatin1String("pau"))
                t.phonemes << phoneme.captured(1);
            // Silence and pause labels belong to no accent phrase; this check comes after the
            // phoneme step, which skips them on its own.
            if (label.contains(QLatin1String("-sil+")) || label.contains(QLatin1String("-pau+")))
                continue;
            const QRegularExpressionMatch m = phraseField.match(label);
            // Every label in a phrase repeats the same field, so a phrase is added only when the
            // field differs from the last one kept.
            if (!m.hasMatch() || m.captured(0) == lastPhrase)
                continue;
            lastPhrase = m.captured(0);
            t.phrases.append({m.captured(1).toInt(), m.captured(2).toInt()});
        }
    }
    return t;
}

SpokenClip speakWithOpenJTalk(const OpenJTalkVoice &voice, const QString &text, double rate,
                              const QString &scratch)
{
    const QString wav = scratch + QStringLiteral(".wav"), trace = scratch + QStringLiteral(".trace");
    QProcess p;
    p.start(QStringLiteral("open_jtalk"),
            {QStringLiteral("-x"), voice.dictionary, QStringLiteral("-m"), voice.voice, QStringLiteral("-r"),
             QString::number(rate, 'f', 3), QStringLiteral("-ow"), wav, QStringLiteral("-ot"), trace});
    // The text goes in on standard input as one line, and closing the channel ends the input, so
    // open_jtalk speaks exactly this utterance.
    p.write(text.toUtf8() + '\n');
    p.closeWriteChannel();
    // A run that takes over 60 s, crashes or exits nonzero throws an error carrying open_jtalk's
    // stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw speechError(QStringLiteral("open_jtalk failed for '%1': %2")
                              .arg(text, QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    QFile traceFile(trace);
    if (!traceFile.open(QIODevice::ReadOnly))
        throw speechError(QStringLiteral("open_jtalk wrote no trace for '%1'").arg(text));
    SpokenClip clip;
    clip.trace = parseOpenJTalkTrace(traceFile.readAll());
    traceFile.close();
    QFile::remove(trace);
    clip.pcm = readSoundFile(wav);
    QFile::remove(wav);
    // Trimming comes before the emptiness check, so an all-silent output counts as no sound.
    trimSilence(clip.pcm);
    if (clip.pcm.samples.empty())
        throw speechError(QStringLiteral("open_jtalk produced no sound for '%1'").arg(text));
    return clip;
}

} // namespace hoshi::course
