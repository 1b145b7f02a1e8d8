#pragma once
// The fixed layout of the kana chart: three tabs of buttons, each cell either a kana code
// ("001" … "104") or a blank. Columns are counted from the right, as the chart is read.

#include <QString>
#include <QStringList>

namespace hoshi::speech {

struct KanaChartTab
{
    QString caption;
    int rows = 0;
    int columns = 0;
    QStringList columnHeadings; // column 0 is the rightmost; empty for a blank heading
    QStringList rowHeadings;    // empty when the tab has none
};

// The three tabs: "清  音", "浊音与半浊音", "拗  音".
constexpr int KanaChartTabs = 3;
const KanaChartTab &kanaChartTab(int tab);

// Kana code of a cell (column 0 = rightmost), empty for a blank cell.
QString kanaCodeAt(int tab, int row, int column);

// The kana of a code as the chart draws it (hiragana; katakana derived), empty when unknown.
QString chartHiragana(const QString &code);
QString chartKatakana(const QString &code);
// Hiragana to katakana, letter by letter.
QString toKatakana(const QString &hiragana);

} // namespace hoshi::speech
