// The texts read back from an archive that their columns cannot keep
// whole, made to fit the way every reader of the program already showed
// them: the character NUL dropped, then the text cut to the column's width
// in GBK bytes (a Chinese character counts two) on a character boundary.
// Archives written from the embedded engine by earlier versions hold such
// texts whole; cutting them loses less than refusing the archive would.
//
// What was changed is counted per column and kind of change, with the
// first few texts as they were kept, and told to the operator in one
// message once the data is in. One thread.
#pragma once

#include <QList>
#include <QStringList>

class TextCuts
{
public:
    // The text as a column of that width (0: no width) keeps it; noted when
    // it is not the text given.
    QString Fit(const QString &text, const QString &table, const QString &column, int width);

    // One line per column and change under a heading; empty when no text
    // was changed.
    QString Message() const;
    // Shows Message() when a text was changed.
    void Show() const;

private:
    enum class Change { ControlsDropped, Cut };
    struct Note
    {
        Change change;
        QString table;
        QString column;
        int width;
        int count;
        QStringList shown;
    };

    void Add(Change change, const QString &table, const QString &column, int width, const QString &kept);

    QList<Note> m_notes;
};
