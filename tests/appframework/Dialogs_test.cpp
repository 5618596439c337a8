/*
 * Opens the about box, the save question and the warning box without a modal loop and checks what
 * they show and return. A test starts an AppRun, installs a DialogDriver and calls the function
 * that opens the dialog; the driver's lambda then runs while the dialog is on screen. It copies
 * out what is to be checked and only then answers, because the dialog may be gone once the call
 * returns. Most comparisons therefore follow the call and use the copied values.
 */
#include "appframework/AboutDlg.h"
#include "appframework/GuiHelpers.h"
#include "appframework/WarningDlg.h"
#include "resources/ProductResources.h"

#include "AppRun.h"
#include "DialogDriver.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The text must match exactly, including the & that marks the shortcut letter. Null when no button
// has it.
QPushButton* buttonWithText(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Takes the first label found, so it suits dialogs whose message comes first; a dialog without
// labels gives a null string.
QString labelText(QDialog& dialog)
{
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

TEST(AboutDlg, EscapeKeepsItOpenAndContinueAccepts)
{
    AppRun run;
    QWidget parent;
    // Starts as false, so the check after the call also fails if the driver never ran.
    bool openAfterEscape = false;
    QString version;
    Qt::Alignment alignment;
    DialogDriver driver([&](QDialog& dialog) {
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(dialog.parentWidget(), &parent);
        // Equal minimum and maximum fix the width, at the same 594 pixels as the picture checked
        // below.
        EXPECT_EQ(dialog.minimumWidth(), 594);
        EXPECT_EQ(dialog.maximumWidth(), 594);
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("txtVersion"));
        version = label->text();
        alignment = label->alignment();
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("picAbout"))->pixmap().isNull());
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("picAbout"))->pixmap().size(), QSize(594, 202));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("picProduct"))->pixmap().size(), QSize(235, 25));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("picLogo"))->pixmap().size(), QSize(48, 48));
        // Sent to the dialog itself, whatever has the focus. Visibility is read at once, before
        // the click on the button closes the dialog.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnContinue")), Qt::LeftButton);
    });
    showAboutDialog(&parent);
    EXPECT_EQ(driver.runs, 1);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(version, QStringLiteral("version 8.6.1529.4374"));
    EXPECT_TRUE(alignment & Qt::AlignRight);
    // Destroyed after it closed.
    EXPECT_TRUE(parent.findChildren<AboutDlg*>().isEmpty());
}

TEST(AboutDlg, ContinueFollowsTheLanguageAndAcceptsWithReturn)
{
    AppRun run(QStringLiteral("de"));
    QStringList texts;
    // -1 is neither Accepted (1) nor Rejected (0), so a driver that never ran cannot pass for an
    // answer.
    int result = -1;
    // The same driver serves both calls and adds one button text for each, so the list shows the
    // language before and after the switch.
    DialogDriver driver([&](QDialog& dialog) {
        texts.append(dialog.findChild<QPushButton*>(QStringLiteral("btnContinue"))->text());
        QTest::keyClick(&dialog, Qt::Key_Return);
        result = dialog.result();
    });
    showAboutDialog(nullptr);
    run.app().switchLanguage(QStringLiteral("sp"));
    showAboutDialog(nullptr);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Weiter"), QStringLiteral("Continuar")}));
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(AboutDlg, NotShownWithoutTheProductSplash)
{
    AppRun run;
    // Would close the dialog if it did appear; the test then fails on the run count.
    DialogDriver driver([](QDialog& dialog) { dialog.accept(); });
    // The resources belong to the whole process. They are registered again right after the call,
    // since later tests need the pictures.
    Tavil::cleanupProductResources();
    showAboutDialog(nullptr);
    Tavil::initProductResources();
    EXPECT_EQ(driver.runs, 0);
}

// One way to answer the question about a single document. An empty name leads to the message
// without a name; code is the QMessageBox button expected back.
struct SaveCase
{
    const char* label;
    QString name;
    std::function<void(QDialog&)> answer;
    int code;
    QString message;
};

TEST(SaveQuestion, OneDocumentAnswers)
{
    AppRun run;
    const QString dontSave = QStringLiteral("&Don't save");
    // Escape and closing the window both count as Cancel, never as Discard, so no changes are lost
    // by dismissing the question. The name "50%" must come through unchanged although it contains
    // a percent sign.
    const SaveCase cases[] = {
        {"Return saves", QStringLiteral("a.png"), [](QDialog& d) { DialogDriver::press(d, Qt::Key_Return); },
         QMessageBox::Save, QStringLiteral("Do you want to save the changes to a.png?")},
        {"Escape cancels", QString(), [](QDialog& d) { DialogDriver::press(d, Qt::Key_Escape); }, QMessageBox::Cancel,
         QStringLiteral("Do you want to save the changes?")},
        {"don't save discards", QStringLiteral("b"),
         [&](QDialog& d) { QTest::mouseClick(buttonWithText(d, dontSave), Qt::LeftButton); }, QMessageBox::Discard,
         QStringLiteral("Do you want to save the changes to b?")},
        {"cancel button", QStringLiteral("b"),
         [](QDialog& d) { QTest::mouseClick(buttonWithText(d, QStringLiteral("Cancel")), Qt::LeftButton); },
         QMessageBox::Cancel, QStringLiteral("Do you want to save the changes to b?")},
        {"closed window cancels", QStringLiteral("50%"), [](QDialog& d) { d.close(); }, QMessageBox::Cancel,
         QStringLiteral("Do you want to save the changes to 50%?")},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        QString message, title;
        bool saveHasFocus = false;
        // The answer closes the dialog, so message, title and focus are read before it.
        DialogDriver driver([&](QDialog& dialog) {
            message = labelText(dialog);
            title = dialog.windowTitle();
            QPushButton* save = buttonWithText(dialog, QStringLiteral("&Save"));
            // The null check comes first: a missing button fails the test instead of crashing it.
            // Return relies on Save being the default.
            saveHasFocus = save && dialog.focusWidget() == save && save->isDefault();
            c.answer(dialog);
        });
        EXPECT_EQ(Tavil::GUI::askSaveChanges(nullptr, c.name), c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(title, QStringLiteral("Attention"));
        EXPECT_TRUE(saveHasFocus);
    }
}

TEST(SaveQuestion, TextsAreTranslated)
{
    AppRun run(QStringLiteral("fr"));
    QString message;
    QStringList buttons;
    DialogDriver driver([&](QDialog& dialog) {
        message = labelText(dialog);
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            buttons.append(b->text());
        // The answer does not matter here, but the dialog has to be closed.
        dialog.reject();
    });
    Tavil::GUI::askSaveChanges(nullptr, QStringLiteral("x.tif"));
    // The literal is split after \xA9 because the following e is a hex digit and would be read as
    // part of the escape.
    EXPECT_EQ(message, QString::fromUtf8("Voulez-vous enregistrer les modifications apport\xC3\xA9" "es \xC3\xA0 x.tif ?"));
    // Sorted so that the order of the children in the dialog does not matter; & sorts before
    // letters, which puts "Annuler" last.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Enregistrer"), QStringLiteral("&Ne pas enregistrer"),
                                    QStringLiteral("Annuler")}));
}

using Documents = std::vector<Tavil::GUI::NamedDocument>;

// Null when the dialog has no list, which is how the single question is recognised.
QListWidget* listOf(QDialog& dialog)
{
    return dialog.findChild<QListWidget*>();
}

TEST(SaveQuestion, ListIsSortedAndKeepsTheCheckedDocuments)
{
    AppRun run;
    // Only the addresses are used, to tell the documents apart; the values are never read.
    int docs[3];
    Documents documents{{QStringLiteral("b"), &docs[0]}, {QStringLiteral("a"), &docs[1]}, {QStringLiteral("c"), &docs[2]}};
    QStringList rows;
    QString message;
    DialogDriver driver([&](QDialog& dialog) {
        QListWidget* list = listOf(dialog);
        for (int r = 0; r < list->count(); ++r)
            rows.append(list->item(r)->text());
        message = labelText(dialog);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
        // The rows are sorted by name, so row 0 is "a" although it was passed second.
        list->item(0)->setCheckState(Qt::Unchecked); // "a"
        DialogDriver::press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(Tavil::GUI::askSaveChanges(nullptr, documents), QMessageBox::Save);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(message, QStringLiteral("Do you want to save the changes?"));
    // The unchecked "a" is gone, and the rest stay in the order in which they were passed.
    EXPECT_EQ(documents, (Documents{{QStringLiteral("b"), &docs[0]}, {QStringLiteral("c"), &docs[2]}}));
}

TEST(SaveQuestion, ListAnswersOtherThanSaveKeepTheVector)
{
    AppRun run;
    int docs[2];
    const Documents original{{QStringLiteral("y"), &docs[0]}, {QStringLiteral("x"), &docs[1]}};
    for (Qt::Key key : {Qt::Key_Escape}) {
        // A copy for the call to work on, to be compared with the untouched original.
        Documents documents = original;
        DialogDriver driver([&](QDialog& dialog) {
            // A box is unchecked before the answer, so a dialog that wrote its list back
            // regardless would be noticed.
            listOf(dialog)->item(0)->setCheckState(Qt::Unchecked);
            DialogDriver::press(dialog, key);
        });
        EXPECT_EQ(Tavil::GUI::askSaveChanges(nullptr, documents), QMessageBox::Cancel);
        EXPECT_EQ(documents, original);
    }
    Documents documents = original;
    // Stays installed while uncheckAll takes over further down. The two are destroyed in reverse
    // order, so each puts back the runner it found.
    DialogDriver driver([&](QDialog& dialog) {
        QTest::mouseClick(buttonWithText(dialog, QStringLiteral("&Don't save")), Qt::LeftButton);
    });
    EXPECT_EQ(Tavil::GUI::askSaveChanges(nullptr, documents), QMessageBox::Discard);
    EXPECT_EQ(documents, original);

    // Nothing checked and Save: an empty vector.
    DialogDriver uncheckAll([&](QDialog& dialog) {
        // The vector still holds both documents here, as Discard left it alone, so the dialog
        // shows a list again.
        for (int r = 0; r < listOf(dialog)->count(); ++r)
            listOf(dialog)->item(r)->setCheckState(Qt::Unchecked);
        DialogDriver::press(dialog, Qt::Key_Return);
    });
    // Save with an empty vector is a valid answer and differs from Cancel; callers have to look at
    // the code as well as the vector.
    EXPECT_EQ(Tavil::GUI::askSaveChanges(nullptr, documents), QMessageBox::Save);
    EXPECT_TRUE(documents.empty());
}

TEST(SaveQuestion, TwelveDocumentsShowTenAndAHalfRows)
{
    AppRun run;
    Documents documents;
    // Twelve documents are more than the list can show at once. The number is padded to two
    // digits, giving "document 00.png" to "document 11.png".
    for (int i = 0; i < 12; ++i)
        documents.emplace_back(QStringLiteral("document %1.png").arg(i, 2, 10, QLatin1Char('0')), nullptr);
    int maxHeight = 0, rowHeight = 0, shownHeight = 0, scrollRange = 0, checked = 0;
    DialogDriver driver([&](QDialog& dialog) {
        QListWidget* list = listOf(dialog);
        // The sizes depend on font and style, so they are measured in the live dialog instead of
        // being fixed numbers.
        rowHeight = list->sizeHintForRow(0);
        maxHeight = list->maximumHeight();
        shownHeight = list->height();
        scrollRange = list->verticalScrollBar()->maximum();
        for (int r = 0; r < list->count(); ++r)
            checked += list->item(r)->checkState() == Qt::Checked;
        dialog.reject();
    });
    Tavil::GUI::askSaveChanges(nullptr, documents);
    ASSERT_GT(rowHeight, 0);
    // The half row hints that the list goes on. It is a whole-number division: a row of 17 pixels
    // gives 170 + 8 = 178.
    EXPECT_EQ(maxHeight, rowHeight * 10 + rowHeight / 2);
    EXPECT_LE(shownHeight, maxHeight);
    // A range above 0 means that some rows are out of view and can be scrolled to.
    EXPECT_GT(scrollRange, 0);
    // Documents start out checked, so pressing Save at once keeps the full list.
    EXPECT_EQ(checked, 12);
}

TEST(SaveQuestion, FewerThanTwoDocumentsAskForOne)
{
    AppRun run;
    int doc = 0;
    QString message;
    // Starts as true, so that only a driver that ran and found no list can clear it.
    bool hasList = true;
    DialogDriver driver([&](QDialog& dialog) {
        message = labelText(dialog);
        hasList = listOf(dialog) != nullptr;
        DialogDriver::press(dialog, Qt::Key_Return);
    });
    Documents one{{QStringLiteral("only.jpg"), &doc}};
    EXPECT_EQ(Tavil::GUI::askSaveChanges(nullptr, one), QMessageBox::Save);
    EXPECT_EQ(message, QStringLiteral("Do you want to save the changes to only.jpg?"));
    EXPECT_FALSE(hasList);
    // The vector keeps its one document after Save, just as the list question keeps the checked
    // ones.
    EXPECT_EQ(one, (Documents{{QStringLiteral("only.jpg"), &doc}}));

    Documents none;
    // The same driver answers again and overwrites the message. With no document there is no name
    // to show, but the question is still asked.
    Tavil::GUI::askSaveChanges(nullptr, none);
    EXPECT_EQ(message, QStringLiteral("Do you want to save the changes?"));
}

// One answer to the warning box. withCancel selects the function called, and code is the button
// expected, or 0 when the dialog ends without one.
struct WarningCase
{
    const char* label;
    bool withCancel;
    std::function<void(QDialog&)> answer;
    int code;
};

// Finds the button by its role, so it works in any language; the dialog must have a button box.
// Null when the box lacks that button.
QPushButton* standardButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

TEST(WarningDlg, ReturnsTheButtonPressed)
{
    AppRun run;
    // Escape and closing give 0, not Cancel or No, even where a Cancel button is shown. Callers
    // can thus tell a dismissed box from an answered one.
    const WarningCase cases[] = {
        {"yes", false, [](QDialog& d) { QTest::mouseClick(standardButton(d, QDialogButtonBox::Yes), Qt::LeftButton); },
         QDialogButtonBox::Yes},
        {"no", false, [](QDialog& d) { QTest::mouseClick(standardButton(d, QDialogButtonBox::No), Qt::LeftButton); },
         QDialogButtonBox::No},
        {"escape", false, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"closed", true, [](QDialog& d) { d.close(); }, 0},
        {"cancel", true,
         [](QDialog& d) { QTest::mouseClick(standardButton(d, QDialogButtonBox::Cancel), Qt::LeftButton); },
         QDialogButtonBox::Cancel},
        {"ask yes", true,
         [](QDialog& d) { QTest::mouseClick(standardButton(d, QDialogButtonBox::Yes), Qt::LeftButton); },
         QDialogButtonBox::Yes},
    };
    QWidget parent;
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.label);
        QString message, title;
        QDialogButtonBox::StandardButtons buttons;
        bool centred = false;
        Qt::WindowModality modality = Qt::NonModal;
        QColor lineColour;
        // Everything is read before the answer, while the dialog and its children still exist.
        DialogDriver driver([&](QDialog& dialog) {
            message = dialog.findChild<QLabel*>(QStringLiteral("label"))->text();
            title = dialog.windowTitle();
            auto* box = dialog.findChild<QDialogButtonBox*>();
            buttons = box->standardButtons();
            centred = box->centerButtons();
            modality = dialog.windowModality();
            // Naming the colour group makes the result independent of whether the window is active
            // at that moment.
            lineColour = dialog.findChild<QFrame*>(QStringLiteral("line"))->palette().color(QPalette::Inactive, QPalette::WindowText);
            c.answer(dialog);
        });
        const QString text = QStringLiteral("Delete this preset?");
        // Both functions get the same texts; MsgBoxAsk differs in offering Cancel as a third
        // button.
        const int code = c.withCancel ? WarningDlg::MsgBoxAsk(&parent, text, QStringLiteral("Warning"))
                                      : WarningDlg::MsgBox(&parent, text, QStringLiteral("Warning"));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, text);
        EXPECT_EQ(title, QStringLiteral("Warning"));
        EXPECT_EQ(buttons, c.withCancel ? (QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel)
                                        : (QDialogButtonBox::Yes | QDialogButtonBox::No));
        EXPECT_TRUE(centred);
        EXPECT_EQ(modality, Qt::WindowModal);
        EXPECT_EQ(lineColour, QColor(160, 160, 160));
    }
}

TEST(WarningDlg, LongMessagesWrapAndPlaceholdersAreTranslated)
{
    AppRun run(QStringLiteral("ru"));
    {
        // Built directly and never run: without a message the label still holds its placeholder,
        // which must be in the chosen language.
        WarningDlg dialog(nullptr);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(),
                  QString::fromUtf8("\xD0\x92\xD0\xBE\xD0\xBF\xD1\x80\xD0\xBE\xD1\x81, \xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4\xD1\x83\xD0\xBF\xD1\x80\xD0\xB5\xD0\xB6\xD0\xB4\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 \xD0\xB8\xD0\xBB\xD0\xB8 \xD1\x81\xD0\xBE\xD0\xBE\xD0\xB1\xD1\x89\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5"));
    }
    int lines = 0;
    bool centred = false;
    bool wholeMessageShown = false;
    DialogDriver driver([&](QDialog& dialog) {
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
        // Whole lines that fit into the label: a height of 34 with a spacing of 17 gives 2.
        lines = label->height() / label->fontMetrics().lineSpacing();
        centred = label->alignment() == Qt::AlignCenter && label->wordWrap();
        // heightForWidth is the height the wrapped text needs at the label's real width; if it
        // were larger, the end of the message would be cut off.
        wholeMessageShown = label->heightForWidth(label->width()) <= label->height();
        dialog.reject();
    });
    WarningDlg::MsgBox(nullptr,
                       QStringLiteral("The image processing is still running and everything it has drawn so far "
                                      "would be lost. Interrupt it now and discard the drawing?"),
                       QStringLiteral("Warning"));
    // The message must take up more than one line, or the wrapping would not have been tested.
    EXPECT_GE(lines, 2);
    EXPECT_TRUE(centred);
    EXPECT_TRUE(wholeMessageShown);
}

} // namespace
