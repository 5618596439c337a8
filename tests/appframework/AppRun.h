#pragma once
// One application object for one test, started with a chosen "LangNo" in a
// fresh settings store and a fresh home for its log.

#include "appframework/TavilApplication.h"

#include "TestHome.h"

#include <QStringList>

#include <memory>
#include <optional>

class AppRun
{
public:
    /// `langNo` is stored before the start; nullopt stores nothing.
    explicit AppRun(std::optional<QString> langNo = QStringLiteral("en"));
    ~AppRun();

    TavilApplication& app() { return *m_app; }
    /// The messages of the critical lines in the log, in order.
    QStringList criticalMessages() const;
    /// The settings file of the store.
    static QString settingsPath();

private:
    TestHome m_home;
    std::unique_ptr<TavilApplication> m_app;
};
