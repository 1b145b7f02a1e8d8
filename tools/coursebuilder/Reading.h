#pragma once
// Comparison of the reading a recording was synthesised with and the course's kana.
//
// Both are brought to one form first: katakana only (punctuation, spaces and the devoicing mark
// dropped), ヲ as オ, ヂ/ヅ as ジ/ズ, the long-vowel mark ー written as the vowel it lengthens,
// and the long vowels ei and ou written ee and oo (せんせい and センセー, おとうさん and
// オトーサン are the same reading). The particles は and へ, which the course may write as
// spelt, match the synthesiser's ワ and エ.

#include <QString>

namespace hoshi::course {

QString normalisedReading(const QString &kana);
bool readingsMatch(const QString &expectedKana, const QString &usedKana);
// Morae of a kana reading (small ャュョァィゥェォ join the kana before them).
int moraCount(const QString &kana);

} // namespace hoshi::course
