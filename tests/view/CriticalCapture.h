/*
 * While an instance lives, Qt's message handler is replaced by one that appends the text of
 * critical messages to that instance's list and passes nothing on; the destructor puts the earlier
 * handler back.
 */
#pragma once
// Collects the critical diagnostics written while an instance lives.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class CriticalCapture {
public:
    CriticalCapture() : m_previous(qInstallMessageHandler(&CriticalCapture::handler)) { s_current = this; }
    ~CriticalCapture()
    {
        // The pointer is cleared before the earlier handler returns, so a message arriving in
        // between is dropped instead of reaching an object that is being destroyed.
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    CriticalCapture(const CriticalCapture&) = delete;
    CriticalCapture& operator=(const CriticalCapture&) = delete;

    const QStringList& messages() const { return m_messages; }
    bool contains(const QString& text) const { return m_messages.contains(text); }
    QString joined() const { return m_messages.join(QStringLiteral("|")); }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtCriticalMsg && s_current)
            s_current->m_messages.append(message);
    }

    inline static CriticalCapture* s_current = nullptr;
    QtMessageHandler m_previous;
    QStringList m_messages;
};
