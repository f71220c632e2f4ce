// The second step of the save-as-text wizard, "预览": the text as it will
// be written, rebuilt each time the step is entered from the columns
// ticked in the first step.
//
// The text holds the document's rows of data only: the ticked columns in
// display order, separated by TAB, an empty cell of a NUMBER column written
// as "0", every row ended by CR LF. A blank row (the one a form keeps for
// typing) is no data and is not written: an empty list gives an empty text.
// GUI thread only.
#pragma once

#include <QWidget>

class CTqDoc;
class QPlainTextEdit;

class CSaveAsTextPage2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPreviewId = 1003;

    explicit CSaveAsTextPage2(QWidget *parent);

    static QString BuildText(const CTqDoc &doc, const QList<int> &ticked);
    void ShowText(const QString &text);
    QPlainTextEdit *Preview() const { return m_preview; }

private:
    QPlainTextEdit *m_preview;
};
