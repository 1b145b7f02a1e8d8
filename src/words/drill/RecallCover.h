#pragma once
// The recall drill's covered places of one word: the word and the meaning count once each
// when uncovered; the romanisation can be uncovered but does not count. The judgement opens
// when the second counted place is uncovered.

namespace hoshi::words {

class RecallCover
{
public:
    enum class Place { Word, Roma, Meaning };

    void reset() { m_word = m_roma = m_meaning = false; }

    // Uncovers `place`; true when this uncovering opens the judgement (word and meaning both
    // shown now, and not before).
    bool uncover(Place place)
    {
        const bool before = judging();
        switch (place) {
        case Place::Word:
            m_word = true;
            break;
        case Place::Roma:
            m_roma = true;
            break;
        case Place::Meaning:
            m_meaning = true;
            break;
        }
        return !before && judging();
    }

    bool isUncovered(Place place) const
    {
        return place == Place::Word ? m_word : place == Place::Roma ? m_roma : m_meaning;
    }
    // How many of the two counted places (word, meaning) are uncovered.
    int counted() const { return (m_word ? 1 : 0) + (m_meaning ? 1 : 0); }
    bool judging() const { return m_word && m_meaning; }

private:
    bool m_word = false;
    bool m_roma = false;
    bool m_meaning = false;
};

} // namespace hoshi::words
