// The standard interface's format file as the import takes it: read from
// the chosen folder and checked against the open year database before
// anything of that database is touched, then kept as the values the import
// writes (unit name, business month, calendar periods) and as the text the
// modules read their own sections from.
#pragma once

#include <QList>
#include <QString>

// One "期间=" line: the period number, its first and last day (YYYYMMDD)
// and whether it was opened (flag 1) or not (0).
struct CStdInterfacePeriod
{
    int nPeriod = 0;
    QString strStart;
    QString strEnd;
    int nFlag = 0;
};

class CStdInterfaceFile
{
public:
    // Reads "<folder>/<fileName>" and checks its account-set section and
    // year against the open year. False after telling the operator why, or
    // silently when the file is there but cannot be read. Only a regular
    // file of at most 16 MiB is read (BoundedFile).
    bool Read(const QString &folder, const QString &fileName, int openYear);

    // The whole file, carriage returns turned into "\n".
    const QString &Text() const { return m_strText; }
    QString UnitName() const { return m_strUnitName; }
    int Year() const { return m_nYear; }
    const QList<CStdInterfacePeriod> &Periods() const { return m_periods; }
    // The business month the periods give: 12, lowered to the month before
    // the first period within it that was not opened.
    int BusinessMonth() const;
    // The question put to the operator before the open year is replaced.
    QString Question() const;

private:
    bool ReadText(const QString &path);
    bool ReadAccountSet(int openYear);
    void ReadCalendar();

    QString m_strText;
    QString m_strUnitName;
    QString m_strSoftwareName;
    QString m_strSoftwareVersion;
    int m_nYear = 0;
    QList<CStdInterfacePeriod> m_periods;
};
