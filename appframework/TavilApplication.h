#pragma once
// The program's one application object: the settings store every subsystem
// uses, the three translators and the interface language. Its start-up
// installs the log-writing message handler, registers the framework's
// resources, switches to the stored language and sets the window icon.
//
// GUI thread only. Other parts reach the settings store through
// qobject_cast<TavilApplication*>(QCoreApplication::instance())->settings.

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QString>
#include <QTranslator>

class TavilApplication : public QApplication
{
    Q_OBJECT

public:
    /// `argc` must outlive the object (the toolkit keeps a reference).
    TavilApplication(int& argc, char** argv);
    /// Without arguments of the caller: the toolkit gets a one-entry argv.
    TavilApplication();
    ~TavilApplication() override;

    /// One icon holding every size prefix + "NxN.png" (16 … 256) that exists.
    static QIcon multiResIcon(const QString& prefix);
    /// Loads ":/translate/Translations/<base>_<lang>.qm" into `translator`.
    static bool loadTranslator(QTranslator& translator, const QString& lang, const QString& base);

    QString language() const { return currentLanguage; }

private:
    QTranslator appTranslator;
    QTranslator libraryTranslator;
    QTranslator qtTranslator;

public:
    QSettings settings;

private:
    QString currentLanguage;

    void init();

signals:
    void languageChanged(const QString& code);
    void quitting();

public slots:
    /// Switches the interface language: a digit is a language number, any
    /// other code is taken in lower case; the same code as now does nothing.
    void switchLanguage(const QString& code);
    /// Emits quitting() and ends the event loop with code 0.
    void quit();
};
