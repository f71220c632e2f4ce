// The file dialog that opens report files: the report and data files
// ("*.KRD", "*.KRZ"), several at once, with the check box "以只读方式打开"
// (1089) below, whose state the caller reads after OK.
#pragma once

#include <QFileDialog>

class QCheckBox;

class CTqbbFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    enum ControlId { IdReadOnly = 1089 };

    explicit CTqbbFileDialog(QWidget *parent = nullptr, bool readOnly = false);

    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);

private:
    QCheckBox *m_readOnly;
};
