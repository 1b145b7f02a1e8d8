#pragma once
// Reads the kana of the pronunciation section (tables Voice and Word of JapaneseVoice).

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace hoshi {
class SoundPlay;
}

namespace hoshi::speech {

struct KanaRecord
{
    QString code;     // ChaXunBZ
    QString hiragana; // PingJia
    QString katakana; // PianJia
    QString roman;    // LuoMa
    QString group;    // Type
    QByteArray rules; // FaYin (HTML)
    QByteArray sound; // Sound (MP3 data)
};

struct ExampleWord
{
    QString written; // Japanese_HanZhi
    QString kana;    // Japanese_JiaMing
    QString meaning; // Chinese
};

// Content groups of the quiz, by the index of its content box; 3 = all kana.
QString kanaGroupName(int contentIndex);

// The kana of a code, when the course holds it.
std::optional<KanaRecord> loadKana(const QString &code);
// The kana of a group ("QingYing", "ZhuoYing", "AoYing"; empty = all) in table order.
QVector<KanaRecord> loadKanaGroup(const QString &group);
// Example words of a kana, in table order.
QVector<ExampleWord> loadExamples(const QString &code);

// Writes `bytes` to `path` (replacing it) and loads it into `player`; when the file cannot be
// written or loaded the bytes are handed over from memory. False when nothing could be loaded
// (also for an empty clip).

bool loadClip(hoshi::SoundPlay &player, int playerNumber, const QString &path, const QByteArray &bytes);

} // namespace hoshi::speech
