#pragma once
// The reminder's animation panel. It never runs a Flash movie: loading
// "dir/name.swf" plays dir/name.gif, or shows dir/name.png, when one is
// there, and leaves the panel empty otherwise. A missing file is no error.
#include <QLabel>
#include <QString>

class QMovie;

class AnimationView : public QLabel {
    Q_OBJECT
public:
    explicit AnimationView(QWidget* parent = nullptr);

    void loadMovie(const QString& path);
    void stop();

    // The picture file shown, empty when none.
    QString shownFile() const { return m_file; }
    bool isPlaying() const;

private:
    QMovie* m_movie = nullptr;
    QString m_file;
};
