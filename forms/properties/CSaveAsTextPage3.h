// The last step of the save-as-text wizard, "保存": the file's name, its
// encoding (GBK, which other programs of the offices read, unless UTF-8 is
// chosen) and a hint on what to do; Finish writes the file.
// GUI thread only.
#pragma once

#include <QWidget>

class CCheckEdit;
class QComboBox;
class QPlainTextEdit;

class CSaveAsTextPage3 : public QWidget
{
    Q_OBJECT

public:
    enum ControlId { IdHint = 1004, IdFileName = 1005, IdEncoding = 1006 };
    enum Encoding { Gbk = 0, Utf8 = 1 };

    CSaveAsTextPage3(const QString &defaultName, QWidget *parent);

    QString FileName() const;
    int ChosenEncoding() const;
    // Checks the name and writes the text whole (or leaves the file as it
    // was); false, with a message, when either fails.
    bool WriteFile(const QString &text);
    // The bytes of the text in an encoding.
    static QByteArray Encode(const QString &text, int encoding);

private:
    CCheckEdit *m_fileName;
    QComboBox *m_encoding;
    QPlainTextEdit *m_hint;
};
