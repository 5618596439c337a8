#pragma once
// The file dialog's detail view: one row per entry with the model's columns.

#include <QTreeView>

namespace Tavil::Document::FileFormat {

class TavilFileDialog;

class FileDialogTreeView : public QTreeView {
public:
    explicit FileDialogTreeView(QWidget* parent = nullptr);
    ~FileDialogTreeView() override;

    void init(TavilFileDialog* dialog);
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TavilFileDialog* m_dialog = nullptr;
};

} // namespace Tavil::Document::FileFormat
