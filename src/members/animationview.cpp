/*
 * A label that plays a GIF or shows a PNG found beside a given path, preferring the GIF, and owns
 * at most one movie at a time.
 */
#include "members/animationview.h"

#include <QFileInfo>
#include <QMovie>
#include <QPixmap>

AnimationView::AnimationView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setScaledContents(false);
}

void AnimationView::loadMovie(const QString& path) {
    clear();
    delete m_movie;
    m_movie = nullptr;
    m_file.clear();
    const QFileInfo named(path);
    // Only the directory and the complete base name are kept: "/a/intro.v2.swf" gives
    // "/a/intro.v2.gif" and "/a/intro.v2.png".
    const QString base = named.absolutePath() + QLatin1Char('/') + named.completeBaseName();
    const QString gif = base + QStringLiteral(".gif");
    const QString png = base + QStringLiteral(".png");
    if (QFileInfo(gif).isFile()) {
        auto* movie = new QMovie(gif, QByteArray(), this);
        if (movie->isValid()) {
            m_movie = movie;
            m_file = gif;
            setMovie(m_movie);
            m_movie->start();
            return;
        }
        // A GIF that QMovie cannot read is dropped, and the PNG is tried instead.
        delete movie;
    }
    if (QFileInfo(png).isFile()) {
        const QPixmap picture(png);
        if (!picture.isNull()) {
            m_file = png;
            // The picture is scaled to the label's size at load time only.
            setPixmap(picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
}

void AnimationView::stop() {
    if (!m_movie)
        return;
    m_movie->stop();
}

bool AnimationView::isPlaying() const {
    return m_movie && m_movie->state() == QMovie::Running;
}
