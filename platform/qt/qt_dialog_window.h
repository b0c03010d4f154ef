// The window of a QtDialogHost: its keys, close box, painting and posted
// messages go to the host. Only the host's own files use it.
#pragma once

#include <QDialog>

#include "platform/qt/qt_dialog_host.h"

namespace orvalen {

class QtDialogWindow : public QDialog {
  public:
    QtDialogWindow(QtDialogHost& host, QWidget* owner, Qt::WindowFlags flags)
        : QDialog(owner, flags), m_host(host) {}

    void reject() override { m_host.OnCancel(); }  // Escape and the close box
    bool Ended() const { return m_host.Ended(); }
    void accept() override {}  // only EndDialog ends a run

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

  private:
    QtDialogHost& m_host;
};

}  // namespace orvalen
