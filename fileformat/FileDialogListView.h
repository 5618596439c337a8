#pragma once
// The file dialog's list view: names in wrapped columns.

#include <QListView>

namespace Tavil::Document::FileFormat {

class TavilFileDialog;

class FileDialogListView : public QListView {
public:
    explicit FileDialogListView(QWidget* parent = nullptr);
    ~FileDialogListView() override;

    void init(TavilFileDialog* dialog);
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TavilFileDialog* m_dialog = nullptr;
};

} // namespace Tavil::Document::FileFormat
