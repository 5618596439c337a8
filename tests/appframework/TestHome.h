#pragma once
// Every test of this program runs offscreen (on the display instead where
// LUMBRA_TEST_ON_DISPLAY is defined) in temporary HOME and XDG folders, set
// before anything reads them (the settings store keeps its folder once read).
// TestHome gives one test a fresh home of its own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// The process-wide temporary root under which the XDG folders live.
QString processHome();

/// A fresh HOME for the lifetime of the object; the previous one comes back after.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString logPath() const { return m_dir.path() + QStringLiteral("/TAVIL.log"); }
    QByteArray log() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
