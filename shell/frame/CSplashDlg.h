// The splash window shown while the program starts: a borderless box
// centred on the screen that shows the product's name.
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
