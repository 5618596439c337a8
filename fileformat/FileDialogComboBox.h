#pragma once
// The file dialog's folder box: shows the current folder's full path,
// elided in the middle; its popup lists the folder and its parents, the
// computer, then the recently visited folders.

#include <QComboBox>
#include <QStringList>

class QStyleOptionComboBox;

namespace Tavil::Document::FileFormat {

class FileUrlModel;
class TavilFileDialog;

class FileDialogComboBox : public QComboBox {
public:
    explicit FileDialogComboBox(QWidget* parent = nullptr);
    ~FileDialogComboBox() override;

    void init(TavilFileDialog* dialog);
    void setHistory(const QStringList& paths);
    QStringList history() const { return m_history; }
    FileUrlModel* urlModel() const { return m_urlModel; }

    void showPopup() override;
    /// The current folder's text as painted: elided in the middle to fit.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString elided(const QStyleOptionComboBox& option) const;
    /// Empties the model and fills it with what the popup lists.
    void fillPopupEntries();

    FileUrlModel* m_urlModel = nullptr;
    TavilFileDialog* m_dialog = nullptr;
    QStringList m_history;
};

} // namespace Tavil::Document::FileFormat
