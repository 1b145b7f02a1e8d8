/*
 * Maps a sound code to the database and table holding its recording. The first four characters
 * pick the family and the next two give the lesson number. Example: "KZ1K09..." gives lesson 9,
 * which is TextSound02/Text02. "KZ1D25" gives nullopt. "KZ1D" or "KZ1Dx1" throws because the
 * lesson digits do not parse.
 */
#include "content/SoundClips.h"

#include "content/ContentDatabases.h"

namespace hoshi {

std::optional<ClipLocation> clipLocation(const QString &soundCode)
{
    const QString prefix = soundCode.left(4);
    if (prefix != QLatin1String("KZ1D") && prefix != QLatin1String("KZ1K"))
        return std::nullopt;
    const QString digits = soundCode.mid(4, 2);
    bool ok = false;
    // mid(4, 2) may be shorter than two characters or empty. An empty string fails to parse and
    // throws.
    const int lesson = digits.toInt(&ok, 10);
    if (!ok)
        throw SoundCodeError(
            QStringLiteral("“%1”不是有效的整数（声音代码 %2）").arg(digits, soundCode).toStdString());
    if (prefix == QLatin1String("KZ1D")) {
        if (lesson >= 1 && lesson <= 20)
            return ClipLocation{dbname::WordSound01, QStringLiteral("Word01")};
    } else if (lesson >= 1 && lesson <= 7) {
        return ClipLocation{dbname::TextSound01, QStringLiteral("Text01")};
    } else if (lesson >= 8 && lesson <= 14) {
        return ClipLocation{dbname::TextSound02, QStringLiteral("Text02")};
    } else if (lesson >= 15 && lesson <= 20) {
        return ClipLocation{dbname::TextSound03, QStringLiteral("Text03")};
    }
    return std::nullopt;
}

} // namespace hoshi
