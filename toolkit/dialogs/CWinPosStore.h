// Where the user left each dialog: window rectangles by dialog id, loaded
// from group 9001 of the local parameter file at start-up and written back
// at a regular exit (one row per dialog, CsN the id, CsVal "left top right
// bottom" in screen pixels, right and bottom exclusive).
//
// The application owns one store for its whole life; until the start-up
// code holds it, Instance() is that store. GUI thread only.
#pragma once

#include <QList>
#include <QRect>

class CDaoDatabase;
class QWidget;

class CWinPosStore
{
public:
    static constexpr int kGroup = 9001;

    // Places of RestoreNear() when nothing is stored.
    enum Place { PlaceStoredOnly = 0, PlaceBottomRight = 10, PlaceBelow = 11 };

    CWinPosStore();

    // The program's store.
    static CWinPosStore &Instance();
    // The program's main window (the first top-level main window, a
    // visible one preferred); null when there is none.
    static QWidget *MainWindow();

    // Replaces the entries by the stored rows; false, the entries as they
    // were, when the file is not open or its rows could not be read.
    bool Load(CDaoDatabase *db);
    // Writes the entries back: new ids are inserted, a stored row is
    // rewritten only when its top-left corner differs. Nothing when the
    // file is not open or its rows could not be read, which would take
    // every stored row for a new one.
    void Save(CDaoDatabase *db);

    // The index of the id (its rectangle copied to `out` when given); -1.
    int Find(int id, QRect *out = nullptr) const;
    // Keeps the window's current rectangle under the id.
    void Remember(int id, const QWidget *window);
    // Moves the window's top-left corner to the stored one; false when
    // there is no window or nothing stored.
    bool Restore(int id, QWidget *window) const;
    // Restore(), or with nothing stored and a place other than 0, places
    // the window relative to `reference` (else the main window unless
    // `noMainWindow`, else its parent); false without any of them.
    bool RestoreNear(int id, QWidget *window, int place, bool noMainWindow, const QWidget *reference) const;

    // "%d %d %d %d" of a rectangle; and its reading as "%d%d%d%d", the
    // coordinates after one that does not read staying 0.
    static QString FormatRect(const QRect &rect);
    static QRect ParseRect(const QString &text);

    QList<int> m_ids;
    QList<QRect> m_rects;
};
