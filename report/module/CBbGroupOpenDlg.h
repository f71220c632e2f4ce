// "用报表(文件)组打开": the operator chooses a report-group entry and, in
// one list per key of its format, the values of each key; OK gives every
// report path the entry's pattern yields with them (the first key varying
// slowest). Without any group entry the dialog does not open; a choice
// that yields no path is refused with a message. GUI thread only.
#pragma once

#include "report/model/CBbGroupEntry.h"
#include "toolkit/dialogs/CTqDlg.h"

#include <QList>
#include <QStringList>

class CBbGroupKeyList;
class CDatabase;
class QComboBox;

class CBbGroupOpenDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdEntries = 1075, IdReportLabel = 1080, IdFirstKeyList = 1010 };
    // The room the key lists share, and the gap between two of them.
    static constexpr int kBandWidth = 540;
    static constexpr int kBandHeight = 240;
    static constexpr int kListGap = 12;

    CBbGroupOpenDlg(CDatabase *db, QWidget *parent = nullptr);

    // The report paths after OK, in order.
    const QStringList &Paths() const { return m_paths; }
    const QList<CBbGroupKeyList *> &KeyLists() const { return m_keyLists; }
    QComboBox *Entries() const { return m_entries; }

    // The widths of lists that ask for `natural` widths in a band `band`
    // pixels wide, with the gaps between them.
    static QList<int> SharedWidths(int band, const QList<int> &natural);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void OnEntryChosen(int index);
    void BuildKeyLists();

    CDatabase *m_pDatabase;
    QList<CBbGroupEntry> m_entryRows;
    CBbGroupEntry m_current;
    QList<CBbGroupKeyList *> m_keyLists;
    QStringList m_paths;
    QComboBox *m_entries;
    QWidget *m_band;
};
