#pragma once
// The file dialog's name field. Every key stays in the field except Escape,
// which goes on to the dialog and closes it.

#include <QLineEdit>

namespace Tavil::Document::FileFormat {

class TavilFileDialog;

class FileDialogLineEdit : public QLineEdit {
public:
    explicit FileDialogLineEdit(QWidget* parent = nullptr);
    ~FileDialogLineEdit() override;

    void setDialog(TavilFileDialog* dialog) { m_dialog = dialog; }
    TavilFileDialog* dialog() const { return m_dialog; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TavilFileDialog* m_dialog = nullptr;
};

} // namespace Tavil::Document::FileFormat
