// The file box shown only for looking around: the system's open-file
// dialog whose Open button stays disabled, so the operator can browse and
// look at files and then close it. Nothing is returned.
//
// DoModal() runs it through the modal runner (ModalRunner). GUI thread
// only.
#pragma once

#include <QFileDialog>

class QPushButton;

class CCommonFileBox : public QFileDialog
{
    Q_OBJECT

public:
    CCommonFileBox();

    // Runs the box modally; its answer means nothing.
    int DoModal();

    // The Open button; null when the box has none.
    QPushButton *OpenButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
