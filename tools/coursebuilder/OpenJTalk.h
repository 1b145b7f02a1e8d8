#pragma once
// Speech by the open_jtalk program with an HTS voice. One process per item: Open JTalk is only
// a program on Debian (no library), and it reads one utterance per run. Its trace file gives
// the text analysis (morphemes with reading and pronunciation) and the full-context labels,
// from which the reading it used and the accent phrases are taken.

#include "AudioMaker.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hoshi::course {

struct OpenJTalkVoice
{
    QString dictionary; // compiled MeCab dictionary folder
    QString voice;      // .htsvoice file
};

struct AccentPhrase
{
    int morae = 0;
    int accent = 0; // 0 = flat (heiban), n = the pitch falls after mora n
};

struct SpeechTrace
{
    QString reading;      // the pronunciation spoken, in katakana (particles as pronounced: ワ, エ)
    QStringList phonemes; // the phonemes of the labels, what the voice speaks; pauses left out
    QList<AccentPhrase> phrases;
};

struct SpokenClip
{
    Pcm pcm;
    SpeechTrace trace;
};

// Reads the text analysis and labels of an open_jtalk trace file.
SpeechTrace parseOpenJTalkTrace(const QByteArray &trace);

// Speaks `text` at speed `rate` (1 = the voice's own pace; it mostly stretches the pauses);
// `scratch` is a file name prefix for temporary files. The clip is trimmed of leading and
// trailing silence, not levelled. Throws std::runtime_error.
SpokenClip speakWithOpenJTalk(const OpenJTalkVoice &voice, const QString &text, double rate,
                              const QString &scratch);

} // namespace hoshi::course
