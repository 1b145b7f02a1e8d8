#pragma once
// Typed access to the keys of "Config.ini". Every key is defined once, in a table of rows (the
// shell's below, each tool's in its module); the typed constants (cfg::WordCJ::SpeakTimes, ...)
// and the arrays of keys the restore step writes are both made from these rows. Reads go to
// the file each time with the key's default; writes replace the file at once and return false
// when they could not.

#include <QString>
#include <QStringView>
#include <QtGlobal>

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

// Each key is listed once, in a table of rows
//   X(section, key (as spelt in the file and by the restore step), type, reading default,
//     restore value (nullptr: not touched by restore))
// in the order the restore step writes them. The shell lists its own keys below; each tool lists
// its keys in its module's SettingKeys.h and hands the table to the shell with its description.

// Defines the typed constant of one row: cfg::<section>::<key>.
#define HOSHI_SETTING_DEFINE(section, name, type, def, restore)                                              \
    namespace section {                                                                                      \
    inline constexpr type##Setting name{SettingKey{#section, #name, def, restore}};                          \
    }
// One row's entry in an array of SettingKey.
#define HOSHI_SETTING_ROW(section, name, type, def, restore) ::hoshi::cfg::section::name.key(),

// The shell's own keys: the main window's, the settings dialog's (with the MP3 output folder,
// which the export uses too).
// clang-format off
#define HOSHI_SHELL_SETTINGS(X) \
    X(System, FirstRun, String, "", "1") \
    X(System, SkinColor, Int, "0", "0") \
    X(System, FirstPageTS, Int, "1", "0") \
    X(System, Sound_TS, Bool, "1", "1") \
    X(System, Hint_TS, Int, "0", "0") \
    X(System, Tempo, Int, "0", "0") \
    X(System, MyFormState, Int, "0", nullptr) \
    X(System, Mute, Bool, "0", nullptr) \
    X(MP3Out, OutPath, String, "C:\\Hoshi第一册MP3", "C:\\Hoshi第一册MP3")
// clang-format on

HOSHI_SHELL_SETTINGS(HOSHI_SETTING_DEFINE)

inline constexpr SettingKey shellKeys[] = {HOSHI_SHELL_SETTINGS(HOSHI_SETTING_ROW)};

// The stored MP3 output folder, or defaultMp3OutPath() when the stored path is empty or not
// an absolute path of this machine (such as the table's drive path).
QString mp3OutputFolder();

} // namespace hoshi::cfg
