#pragma once
// Typed access to the keys of "Config.ini". Every key is defined once, in HOSHI_SETTINGS
// below; the typed constants (cfg::WordCJ::SpeakTimes, ...) and the table of every known
// setting (settingsTable()) are both made from that list. Reads go to the file each time
// with the key's default; writes replace the file at once and return false when they could not.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>

namespace hoshi::cfg {

// Where a key lives and the texts of its table row.
struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultText;  // the reading default as it would stand in the file
    const char *restoreValue; // what the restore step writes; nullptr: restore leaves it alone
};

namespace detail {
void integerDefaultIsNotANumber(); // not constexpr: a bad default stops the compilation

// Decimal integer of a default text, evaluated while compiling.
consteval int parseDefault(const char *text)
{
    bool negative = *text == '-';
    if (negative)
        ++text;
    int v = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            integerDefaultIsNotANumber();
        v = v * 10 + (*text - '0');
    }
    return negative ? -v : v;
}
} // namespace detail

class IntSetting
{
public:
    consteval IntSetting(SettingKey key) : m_key(key), m_default(detail::parseDefault(key.defaultText)) {}
    constexpr const SettingKey &key() const { return m_key; }
    constexpr int defaultValue() const { return m_default; }
    int read() const;
    bool write(int value) const;

private:
    SettingKey m_key;
    int m_default;
};

// Stored as "1" and "0"; any non-zero integer reads as true.
class BoolSetting
{
public:
    consteval BoolSetting(SettingKey key) : m_key(key), m_default(detail::parseDefault(key.defaultText) != 0)
    {}
    constexpr const SettingKey &key() const { return m_key; }
    constexpr bool defaultValue() const { return m_default; }
    bool read() const;
    bool write(bool value) const;

private:
    SettingKey m_key;
    bool m_default;
};

// Text as it stands (UTF-8 in the definitions), including Chinese lesson names and paths.
class StringSetting
{
public:
    consteval StringSetting(SettingKey key) : m_key(key) {}
    constexpr const SettingKey &key() const { return m_key; }
    QString defaultValue() const { return QString::fromUtf8(m_key.defaultText); }
    QString read() const;
    bool write(const QString &value) const;

private:
    SettingKey m_key;
};

// section, key (as spelt in the file and by the restore step), type, reading default,
// restore value (nullptr: not touched by restore). In the order the restore step writes.
// The kana quiz's "pX_" keys are spelt as restore writes them; names compare without case,
// so they are the same keys as "PX_...".
// clang-format off
#define HOSHI_SETTINGS(X) \
    X(System, FirstRun, String, "", "1") \
    X(System, SkinColor, Int, "0", "0") \
    X(System, FirstPageTS, Int, "1", "0") \
    X(System, Sound_TS, Bool, "1", "1") \
    X(System, Hint_TS, Int, "0", "0") \
    X(System, Tempo, Int, "0", "0") \
    X(System, MyFormState, Int, "0", nullptr) \
    X(System, Mute, Bool, "0", nullptr) \
    X(WSYExercise, LXMode, Int, "0", "0") \
    X(WSYExercise, JMMode, Int, "0", "0") \
    X(WSYExercise, LX_ContentIndex, Int, "0", "0") \
    X(WSYExercise, LX_Random, Bool, "1", "0") \
    X(WSYExercise, LX_SoundPrompt, Bool, "1", "1") \
    X(WSYExercise, LX_JiaMingPrompt, Bool, "1", "1") \
    X(WSYExercise, LX_RomanPrompt, Bool, "1", "1") \
    X(WSYExercise, LX_RightPrompt, Bool, "1", "1") \
    X(WSYExercise, pX_ContentIndex, Int, "0", "0") \
    X(WSYExercise, pX_Random, Bool, "1", "0") \
    X(WSYExercise, pX_SoundPrompt, Bool, "1", "0") \
    X(WSYExercise, pX_JiaMingPrompt, Bool, "1", "0") \
    X(WSYExercise, pX_RomanPrompt, Bool, "1", "0") \
    X(WSYExercise, pX_RightPrompt, Bool, "1", "0") \
    X(WordCJ, SpeakTimes, Int, "1", "1") \
    X(WordCJ, JGTime, Int, "1", "1") \
    X(WordCJ, RandomOrder, Bool, "0", "0") \
    X(WordCJ, Mute, Bool, "0", "0") \
    X(WordCJ, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(WordCJ, FinishProgress, Int, "0", "0") \
    X(WordCJ, UnfinishedWZ, Int, "1", "1") \
    X(WordCJ, RecordWZ, Int, "0", nullptr) \
    X(WordCJ, ResidualRecordCount, Int, "0", nullptr) \
    X(WordCJ, Learn_1, Int, "0", "0") \
    X(WordCJ, Learn_2, Int, "0", "0") \
    X(WordCJ, Learn_3, Int, "0", "0") \
    X(WordCJ, Learn_4, Int, "0", "0") \
    X(WordCJ, GD_YX_WX_Disp, Bool, "1", "1") \
    X(WordCJ, ZC_Learn_Mode, Int, "1", "1") \
    X(WordCJ, PX_Learn_Mode, Int, "1", "1") \
    X(WordFX, SpeakTimes, Int, "1", "1") \
    X(WordFX, JGTime, Int, "1", "1") \
    X(WordFX, RandomOrder, Bool, "0", "0") \
    X(WordFX, Mute, Bool, "0", "0") \
    X(WordFX, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(WordFX, FinishProgress, Int, "0", "0") \
    X(WordFX, UnfinishedWZ, Int, "1", "1") \
    X(WordFX, ResidualRecordCount, Int, "0", nullptr) \
    X(WordFX, Learn_1, Int, "0", "0") \
    X(WordFX, Learn_2, Int, "0", "0") \
    X(WordFX, Learn_3, Int, "0", "0") \
    X(WordFX, TXie_Learn_Mode, Int, "1", "0") \
    X(Text, SpeakTimes, Int, "1", "1") \
    X(Text, JGTime, Int, "1", "1") \
    X(Text, Loop, Bool, "0", "0") \
    X(Text, Mute, Bool, "0", "0") \
    X(Text, Lesson, String, "Hoshi第2课", "Hoshi第2课") \
    X(WordMini, SpeakTimes, Int, "1", "1") \
    X(WordMini, JGTime, Int, "1", "2") \
    X(WordMini, RandomOrder, Bool, "0", "0") \
    X(WordMini, Mute, Bool, "0", "0") \
    X(WordMini, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(MP3Out, OutPath, String, "C:\\Hoshi第一册MP3", "C:\\Hoshi第一册MP3") \
    X(MP3Out, SpeakTimes, Int, "1", "1") \
    X(MP3Out, JGTime, Int, "1", "2") \
    X(VoiceRepeat, RandomOrder, Bool, "0", "0") \
    X(VoiceRepeat, LearnContent, Int, "0", "0") \
    X(VoiceRepeat, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(VoiceRepeat, D_Lesson, String, "Hoshi第1课", nullptr) \
    X(VoiceRepeat, K_Lesson, String, "Hoshi第2课", nullptr) \
    X(Game01, Lesson, String, "Hoshi第1课", nullptr) \
    X(Game01, SpeakForeignlanguage, Bool, "1", nullptr) \
    X(Game01, ICOTS, Bool, "1", nullptr) \
    X(Game01, SoundTS, Bool, "1", nullptr) \
    X(Game01, RandomOrder, Bool, "1", nullptr) \
    X(Game01, GameTime, Int, "60", nullptr) \
    X(Game01, UnitName, String, "", nullptr)
// clang-format on

#define HOSHI_SETTING_DEFINE(section, name, type, def, restore)                                              \
    namespace section {                                                                                      \
    inline constexpr type##Setting name{SettingKey{#section, #name, def, restore}};                          \
    }
HOSHI_SETTINGS(HOSHI_SETTING_DEFINE)
#undef HOSHI_SETTING_DEFINE

// Every key in restore order, as in the list above.
#define HOSHI_SETTING_KEY(section, name, type, def, restore) section::name.key(),
inline constexpr SettingKey allKeys[] = {HOSHI_SETTINGS(HOSHI_SETTING_KEY)};
#undef HOSHI_SETTING_KEY

namespace WordCJ {
inline constexpr std::array<IntSetting, 4> LearnKeys{Learn_1, Learn_2, Learn_3, Learn_4};
// Learn_n: non-zero marks mode n (1..4) as learnt.
inline const IntSetting &Learn(int mode)
{
    Q_ASSERT(mode >= 1 && mode <= int(LearnKeys.size()));
    return LearnKeys[qBound(1, mode, int(LearnKeys.size())) - 1];
}
} // namespace WordCJ

namespace WordFX {
inline constexpr std::array<IntSetting, 3> LearnKeys{Learn_1, Learn_2, Learn_3};
// Learn_n: non-zero marks mode n (1..3) as learnt.
inline const IntSetting &Learn(int mode)
{
    Q_ASSERT(mode >= 1 && mode <= int(LearnKeys.size()));
    return LearnKeys[qBound(1, mode, int(LearnKeys.size())) - 1];
}
} // namespace WordFX

namespace VoiceRepeat {
// The lesson last chosen from a lesson catalogue ("D_Lesson" words, "K_Lesson" texts); the
// key bears the catalogue's name. Null for any other name.
const StringSetting *lessonOfCatalogue(QStringView catalogue);
} // namespace VoiceRepeat

// The stored MP3 output folder, or defaultMp3OutPath() when the stored path is empty or not
// an absolute path of this machine (such as the table's drive path).
QString mp3OutputFolder();

} // namespace hoshi::cfg
