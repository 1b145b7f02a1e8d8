#pragma once
// The follow-read page of the first-memorisation frame (跟读记忆): one word with its
// romanisation, meaning and neighbours; the learner hears it, records himself, listens to the
// recording and marks the word as read aloud.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace hoshi {
class FrequencyBarsView;
class SoundRecorder;
} // namespace hoshi

namespace hoshi::words {

class FirstMemoHost;
class FittedLabel;
struct WordTexts;

// The previous and next word of row `row` (1-based) of `count` rows, from the texts of all
// rows in table order; empty where there is none.
struct Neighbours
{
    QString previous;
    QString next;
};
Neighbours neighboursOf(const QStringList &texts, int row, int count);

class FollowReadPage : public QWidget
{
    Q_OBJECT
public:
    FollowReadPage(FirstMemoHost &host, QWidget *parent = nullptr);

    // Fills the input devices and selects the first one.
    void fillInputDevices();
    // Colours the spectrum panel with the palette in use.
    void colourSpectrum();
    void clearTexts();
    void focusPlayButton();
    // After a load: the neighbour list is built again; `restored` after a restore.
    void showFirstWord(bool restored);
    // After every move of the working table.
    void showWord();
    // Shows a word's texts, neighbours included, as the page shows them.
    void showTexts(const WordTexts &texts, const Neighbours &neighbours);
    // Ends what the recorder is doing (recording or playing the recording).
    void stopRecorder();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showCurrent(bool resumed);
    void setMoveButtons();
    void showRecordState();
    void onPlayClicked();
    void onPreviousClicked();
    void onNextClicked();
    void onMarkClicked();
    void onRecordClicked();
    void onListenClicked();
    void onDeviceChosen(int index);
    void onChannelChosen(int index);
    void onVolumeMoved(int position);
    void refreshChannels();
    SoundRecorder &recorder() const;

    FirstMemoHost &m_host;
    QStringList m_wordList; // word text of every row, for the neighbours
    int m_deviceIndex = 0;  // the last input device the recorder accepted
    FittedLabel *m_wordLabel;
    FittedLabel *m_romaLabel;
    FittedLabel *m_meaningLabel;
    FittedLabel *m_previousWordLabel;
    FittedLabel *m_nextWordLabel;
    QLabel *m_positionLabel;
    QLabel *m_readMark;
    QComboBox *m_deviceBox;
    QComboBox *m_channelBox;
    QSlider *m_volumeSlider;
    QFrame *m_spectrumPanel;
    QPointer<FrequencyBarsView> m_spectrumView;
    QList<QColor> m_spectrumColours; // background, bars, peaks of the view shown
    QToolButton *m_recordButton;
    QToolButton *m_listenButton;
    QToolButton *m_previousButton;
    QToolButton *m_nextButton;
    QToolButton *m_markButton;
    QPushButton *m_playButton;
};

} // namespace hoshi::words
