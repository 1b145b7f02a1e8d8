#pragma once
// The bookkeeping of a kana quiz round, apart from the widgets: the order of the round,
// the queue of kana still to be answered right, the drawing of the four choices and the
// check of a written answer. Kana are addressed by their record number (1-based) in the
// round's query.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace hoshi::speech {

// Draws an integer uniformly from 0 … bound − 1.
using Draw = std::function<int(int bound)>;
// The program's generator.
Draw randomDraw();

// "1" … "n", in table order or moved into a random order: draw r from 0 … n − 1 (n stays the
// full count) and, while items remain, move item r to the new order when r is below the
// number left.
QStringList roundOrder(int n, bool random, const Draw &draw);

// The queue of one round (the order still to ask, with the whole order as the total):
// a right answer removes the head, a wrong one moves it to the end.
class KanaQueue
{
public:
    void start(const QStringList &order);
    bool isEmpty() const { return m_pending.isEmpty(); }
    int head() const { return m_pending.isEmpty() ? 0 : m_pending.first().toInt(); }
    void answered(bool right);
    int total() const { return int(m_all.size()); }
    int done() const { return int(m_all.size() - m_pending.size()); }
    // "done/total"
    QString progress() const;
    const QStringList &all() const { return m_all; }

private:
    QStringList m_all;
    QStringList m_pending;
};

// The four choices A–D of a question: the record number at each position and where the
// right one is.
struct KanaChoices
{
    std::array<int, 4> records{};
    int rightPosition = 0;
};

// `RemoveZQ_WZ`: `list` without the first item whose number equals `record`.
QStringList removeRecord(const QStringList &list, int record);
// `GetCW_RecLoc`: removes a randomly drawn item from `list` and returns its number.
int takeRandomRecord(QStringList &list, const Draw &draw);

// Three wrong choices drawn from the round without repeats, never the asked kana nor one
// that sounds the same (`soundsLike(a, b)`: the two records share a recording), then the
// right position drawn from 0 … 3; the wrong ones fill the free positions in A-to-D order.
// A position with no candidate left holds 0.
KanaChoices drawChoices(int question, const QStringList &round,
                        const std::function<bool(int, int)> &soundsLike, const Draw &draw);

// A written answer is right when it is exactly the expected kana in the practised script, or
// exactly one of `alike` (kana of that script that share the question's recording).
bool isRightWritten(const QString &typed, const QString &expected, const QStringList &alike = {});

// The hint line of the choose mode: other script and romanisation as the two boxes ask.
QString choiceHint(const QString &otherScript, const QString &roman, bool showScript, bool showRoman);

} // namespace hoshi::speech
