// The cell texts of a report image, row-major, with a record of the cells
// changed one at a time since the texts were last given as a whole. A save
// of what changed looks at the recorded cells alone, where it would
// otherwise compare each of the report's texts with the texts as read: a
// pass over the whole report for one typed cell.
//
// The record cannot be passed by: the texts change only through this
// class, a text at a time (Set, Edit: recorded) or as a whole (assignment,
// EditAll: the texts are named anew and the record is empty). A copy takes
// the name and the record with the texts, so two images that came from one
// (a document's saved image and its current one) tell which cells they may
// hold otherwise (ChangedSince). A list whose record grew long keeps none:
// a caller then compares every text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class ReportCellTexts
{
public:
    ReportCellTexts();
    ReportCellTexts(const ReportCellTexts &) = default;
    ReportCellTexts &operator=(const ReportCellTexts &) = default;
    // The list moved from has no name, lest it and the one moved to pass
    // for the same texts.
    ReportCellTexts(ReportCellTexts &&other) noexcept;
    ReportCellTexts &operator=(ReportCellTexts &&other) noexcept;
    ReportCellTexts &operator=(QStringList texts);

    const QStringList &List() const { return m_texts; }
    operator const QStringList &() const { return m_texts; }
    qsizetype size() const { return m_texts.size(); }
    bool isEmpty() const { return m_texts.isEmpty(); }
    const QString &at(qsizetype i) const { return m_texts.at(i); }
    const QString &operator[](qsizetype i) const { return m_texts.at(i); }
    QString value(qsizetype i) const { return m_texts.value(i); }
    QStringList::const_iterator begin() const { return m_texts.cbegin(); }
    QStringList::const_iterator end() const { return m_texts.cend(); }
    bool operator==(const ReportCellTexts &other) const { return m_texts == other.m_texts; }
    bool operator==(const QStringList &texts) const { return m_texts == texts; }

    // One cell's text, recorded.
    void Set(qsizetype i, QString text);
    template <typename F>
    void Edit(qsizetype i, F &&edit)
    {
        QString text = std::move(m_texts[i]);
        edit(text);
        Set(i, std::move(text));
    }
    // Any change to the list as a whole (its size included): the texts are
    // named anew once it is done.
    template <typename F>
    void EditAll(F &&edit)
    {
        edit(m_texts);
        Rename();
    }

    // The cells, in order, at which these texts may differ from `other`
    // (every other cell shares its text with it); none when the two did not
    // come from the same texts or a record was given up: then any may.
    std::optional<QList<qsizetype>> ChangedSince(const ReportCellTexts &other) const;
    // The cells, in order, at which these texts may differ from `other`:
    // those of the record in common, else those that do not share their
    // texts (a look at every text).
    QList<qsizetype> Differing(const ReportCellTexts &other) const;
    // Brings the texts to `other`'s, changing only those that differ (a
    // list given whole would let go of each text, and the next edit of
    // `other` copy each again), and names both anew with an empty record:
    // the edits of either are recorded from here.
    void Take(ReportCellTexts &other);

private:
    // Names the texts as they stand, with an empty record.
    void Rename();

    QStringList m_texts;
    // The texts given whole that these came from; 0 once the record was
    // given up.
    quint64 m_name = 0;
    // The cells set since, in the order set, repeats included.
    QList<qsizetype> m_changed;
};
