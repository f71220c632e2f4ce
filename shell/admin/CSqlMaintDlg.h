// SQL maintenance: the operator types statements, or reads them from a
// statement file, and runs them on the open year database as one batch
// (CSqlBatch); after seeing how many rows the batch changed, or that they
// cannot be counted, he commits or rolls back. Any failure rolls back, so a failing statement
// leaves the database as it was; so does "取消" in the wait box while the
// batch runs. Statement files are GBK text.
//
// Execute is the dialog's OK button, whose data check always keeps the
// dialog open. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CDatabase;
class QPlainTextEdit;
class QPushButton;

class CSqlMaintDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdText = 1000, IdRead = 1063, IdSave = 1064 };

    CSqlMaintDlg(CDatabase *db, QWidget *parent = nullptr);

    QString Text() const;

protected:
    // Runs the text; false, so that the dialog stays open.
    bool CheckData() override;

private:
    QPushButton *AddButton(const QString &text, int id);
    void OnRead();
    void OnSave();
    void Execute(const QString &sql);
    static QString ProposedFileName();

    CDatabase *m_pDatabase;
    QPlainTextEdit *m_edit;
};
