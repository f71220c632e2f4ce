// The about box: the product name and its version, centred, with OK and
// Cancel, both of which close it.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class QLabel;

class CAboutDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdVersion = 1065, IdProduct = 1066 };

    CAboutDlg(const QString &productName, const QString &version, QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    QString m_strProductName;
    QString m_strVersion;
    QLabel *m_product;
    QLabel *m_version;
};
