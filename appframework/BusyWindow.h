#pragma once
// A window or dialog disabled under the wait cursor for the length of a scope,
// restored however the scope ends. GUI thread only.

#include <QApplication>
#include <QWidget>

class BusyWindow
{
public:
    explicit BusyWindow(QWidget* window) : m_window(window)
    {
        m_window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyWindow()
    {
        QApplication::restoreOverrideCursor();
        m_window->setEnabled(true);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* m_window;
};
