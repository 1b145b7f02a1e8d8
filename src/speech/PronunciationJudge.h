#pragma once
// How close a learner's recording of a kana is to the model, judged against the models of
// the other kana of its group as well: a bare distance to the model would also praise a
// wrong sound, so the verdict asks whether the intended kana is the nearest model by a clear
// margin. Features: MFCC (c1..c12, log mel energies floored 50 dB under the loudest band)
// with deltas, after leading and trailing silence are trimmed; distance: dynamic time warping.

#include <QString>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace hoshi::speech {

class PronunciationJudge
{
public:
    static constexpr int FeatureRate = 16000;
    static constexpr int Coefficients = 12;
    using Frame = std::array<float, 2 * Coefficients>;
    using Features = std::vector<Frame>;

    struct Verdict
    {
        enum class Kind { Good, SoundsLike, PracticeMore };
        Kind kind = Kind::PracticeMore;
        int score = 0;   // 0..100, from the margin of the intended kana over the nearest other
        QString nearest; // the nearest model's name
        // "很好", "听起来像「X」" or "再练习".
        QString text() const;
    };

    // Margin (relative distance gap) the intended kana must keep over the nearest other one
    // for "很好"; tuned on synthetic voices (see the help of the kana chart).
    static constexpr double GoodMargin = 0.12;

    // Features of mono samples at any rate; empty when the sound is silence.
    static Features features(const std::vector<float> &mono, int rate);
    // Mean distance per step along the best warping path; a large value for an empty side.
    static double distance(const Features &a, const Features &b);

    void clear() { m_models.clear(); }
    // A model named by its kana; models of the same `sound` (romanisation) sound alike and
    // count as the intended kana.
    void addModel(const QString &name, const QString &sound, const std::vector<float> &mono, int rate);
    void addModelFeatures(const QString &name, const QString &sound, Features features);
    bool hasModel(const QString &name) const;
    int modelCount() const { return int(m_models.size()); }

    // Distances of a recording to the intended kana (and its sound-alikes) and to the nearest
    // other kana.
    struct Comparison
    {
        double own = std::numeric_limits<double>::max();
        double other = std::numeric_limits<double>::max();
        QString otherName;
        bool valid() const { return own < std::numeric_limits<double>::max(); }
        // How much nearer the intended kana is, relative: (other − own) / max(own, other),
        // in −1 … 1; negative when another kana is nearer.
        double margin() const { return (other - own) / std::max(own, other); }
    };
    Comparison compare(const QString &target, const Features &recording) const;

    // Judges a recording meant as `target` among the models added.
    Verdict judge(const QString &target, const std::vector<float> &mono, int rate) const;
    // The same with features at hand (validation and tests).
    Verdict judgeFeatures(const QString &target, const Features &recording) const;
    // 0..100 from the relative margin of the intended kana over the nearest other one
    // (negative when another kana is nearer).
    static int scoreOfMargin(double margin);
    // Models ordered by distance to the recording, nearest first.
    QStringList ranking(const Features &recording) const;

private:
    struct Model
    {
        QString name;
        QString sound;
        Features features;
    };
    std::vector<Model> m_models;
};

} // namespace hoshi::speech
