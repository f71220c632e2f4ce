// The splash window shown while the program starts: a borderless picture
// centred on the screen.
#pragma once

#include <QWidget>

class CSplashDlg : public QWidget
{
    Q_OBJECT

public:
    CSplashDlg();

protected:
    void paintEvent(QPaintEvent *event) override;
};
