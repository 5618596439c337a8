#pragma once
// A single-shot timer measured on the view clock rather than the wall
// clock, so that a test which injects the clock also decides when the timer
// fires. A toolkit timer only wakes it to read the clock.
//
// GUI thread only.

#include <QObject>
#include <QTimer>

namespace Tavil::GPU {

class ViewTimer : public QObject {
    Q_OBJECT

public:
    explicit ViewTimer(QObject* parent = nullptr);

    /// Fires once the view clock is delayMs past now; restarts a running timer.
    void start(int delayMs);
    void stop();
    bool isActive() const { return m_active; }

public slots:
    /// Fires when the view clock has reached the deadline, else waits on.
    /// The wake-up calls it; so does a test after moving an injected clock.
    void check();

signals:
    void timeout();

private:
    QTimer m_wake;
    qint64 m_due = 0;
    bool m_active = false;
};

} // namespace Tavil::GPU
