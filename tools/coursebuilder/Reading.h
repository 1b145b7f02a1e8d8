#pragma once
// Comparison of the reading a recording was synthesised with and the course's kana.
//
// Both are brought to one form first: katakana only (punctuation, spaces and the devoicing mark
// dropped), ヲ as オ, ヂ/ヅ as ジ/ズ, the long-vowel mark ー written as the vowel it lengthens,
// and the long vowels ei and ou written ee and oo (せんせい and センセー, おとうさん and
// オトーサン are the same reading). The particles は and へ, which the course may write as
// spelt, match the synthesiser's ワ and エ.

#include <QString>
#include <QStringList>

namespace hoshi::course {

QString normalisedReading(const QString &kana);
bool readingsMatch(const QString &expectedKana, const QString &usedKana);
// Morae of a kana reading (small ャュョァィゥェォ join the kana before them).
int moraCount(const QString &kana);
// The text with hiragana turned into katakana. Open JTalk reads a lone hiragana は, へ or を as
// the particle; a lone katakana is read as the kana itself.
QString katakanaOf(const QString &kana);
// The Hepburn romanisation of phonemes as Open JTalk names them (sh, ch, ts, j, f, ky ...):
// joined in lower case (devoiced vowels as voiced), N as n, the closure cl as the doubled
// consonant (t before ch).
QString romanisedPhonemes(const QStringList &phonemes);

} // namespace hoshi::course
