/*
 * Sizes windows, line edits and combo boxes through an event filter object that is a child of what
 * it watches. The Keep functions install it, and eventFilter() picks the matching fit by the
 * widget's type when it shows or its font or contents change. Text and item changes send no such
 * event, so those arrive through signals connected beside the filter.
 */
#include "WindowFit.h"

#include "ui/TitleBar.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

WindowFit::WindowFit(QObject *watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

void WindowFit::Fit(QWidget *window)
{
    QLayout *main = window->layout();
    if (!main)
        return;
    // The layout would otherwise set the window's minimum size itself and compete with the fixed
    // size below.
    main->setSizeConstraint(QLayout::SetNoConstraint);
    QSize size = main->totalSizeHint().expandedTo(main->totalMinimumSize());
    const QString title = window->windowTitle();
    if (!TitleBar::SurelyFits(title, size.width()))
        size.setWidth(qMax(size.width(), TitleBar::Width(title)));
    // Fit() runs again on layout requests of a visible window, so a size already in force is not
    // set anew.
    if (window->minimumSize() != size || window->maximumSize() != size)
        window->setFixedSize(size);
}

void WindowFit::KeepFitted(QWidget *window)
{
    new WindowFit(window);
}

void WindowFit::KeepTextWhole(QLineEdit *field)
{
    new WindowFit(field);
    connect(field, &QLineEdit::textChanged, field, [field] { FitField(field); });
    FitField(field);
}

void WindowFit::KeepItemsWhole(QComboBox *combo)
{
    new WindowFit(combo);
    // The connections go to the model the combo box has at this call; a model of its own must be
    // set before.
    QAbstractItemModel *items = combo->model();
    const auto fit = [combo] { FitCombo(combo); };
    connect(items, &QAbstractItemModel::rowsInserted, combo, fit);
    connect(items, &QAbstractItemModel::rowsRemoved, combo, fit);
    connect(items, &QAbstractItemModel::dataChanged, combo, fit);
    connect(items, &QAbstractItemModel::modelReset, combo, fit);
    FitCombo(combo);
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Line edits and combo boxes are QWidgets too, so they are tested before the general case,
    // which would fit them as windows.
    if (auto *field = qobject_cast<QLineEdit *>(watched)) {
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Show)
            FitField(field);
    } else if (auto *combo = qobject_cast<QComboBox *>(watched)) {
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Show)
            FitCombo(combo);
    } else if (auto *window = qobject_cast<QWidget *>(watched)) {
        // The show event comes before the window is on the screen.
        if (type == QEvent::Show
            || ((type == QEvent::LayoutRequest || type == QEvent::WindowTitleChange) && window->isVisible()))
            Fit(window);
    }
    return false;
}

// The room the field gives its text grows with the field's width: the
// field is made as much wider as its text needs beyond that room.
void WindowFit::FitField(QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QMargins margins = field->textMargins();
    // QLineEdit keeps two pixels of its own on either side of the text.
    const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width()
                     - margins.left() - margins.right() - 4;
    // A field 200 wide with room for 190 and a text of 250 needs 200 - 190 + 250 = 260. A shorter
    // text lowers the minimum again.
    const int needed = field->width() - room + field->fontMetrics().horizontalAdvance(field->text());
    const QScreen *screen = field->screen();
    field->setMinimumWidth(screen ? qMin(needed, screen->availableGeometry().width() / 2) : needed);
}

void WindowFit::FitCombo(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const int room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        // An item with an icon needs the icon's width and a gap of 4 pixels besides its text.
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + icon);
    }
    // What the frame and the arrow take is the width less the room: 120 - 95 + 150 = 175 for a
    // widest item of 150. Without items just that surround remains.
    combo->setMinimumWidth(combo->width() - room + widest);
}
