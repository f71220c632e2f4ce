// The file box shown only for looking around: the system's open-file
// dialog whose Open button stays disabled, so the operator can browse and
// look at files and then close it. Nothing is returned.
//
// DoModal() lets tests answer the box without a modal loop (SetModalHook).
// GUI thread only.
#pragma once

#include <QFileDialog>

#include <functional>

class QPushButton;

class CCommonFileBox : public QFileDialog
{
    Q_OBJECT

public:
    CCommonFileBox();

    // Runs the box modally; its answer means nothing.
    int DoModal();

    // Stands in for the modal loop: the hook gets the shown box and returns
    // its answer. Null restores exec().
    using ModalHook = std::function<int(CCommonFileBox &)>;
    static void SetModalHook(ModalHook hook);

    // The Open button; null when the box has none.
    QPushButton *OpenButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
