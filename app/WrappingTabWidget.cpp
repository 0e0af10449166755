/*
 * Replaces QTabBar's own drawing and mouse handling with rows of push buttons. Painting, hit
 * testing and the size hints all go through buttonRects, which works the rectangles out afresh
 * from the captions, the font and a width, so no stored layout can go stale. Hints are computed
 * for the parent's width, painting and hit testing for the bar's own. The only state kept between
 * events is the hovered index; the tabs and the selection stay in the base class.
 */
#include "app/WrappingTabWidget.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace marvessa {
namespace {

constexpr int kTextMargin = 8;   // left and right of a caption
constexpr int kTextPadding = 5;  // above and below a caption
constexpr int kGap = 2;          // between buttons and between rows
constexpr int kBottomMargin = 2;

}  // namespace

ButtonRowsTabBar::ButtonRowsTabBar(QWidget* parent)
    : QTabBar(parent), m_face(new QPushButton(this)) {
    m_face->setObjectName(QStringLiteral("qt_tabButtonFace"));
    m_face->setCheckable(true);
    m_face->hide();
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setMouseTracking(true);
}

// The hint helps decide the bar's own width, so the parent's width is used when there is one; the
// bar's own serves only without a parent or while the parent has no width.
int ButtonRowsTabBar::layoutWidth() const {
    if (parentWidget() != nullptr && parentWidget()->width() > 0) return parentWidget()->width();
    return width();
}

QList<QRect> ButtonRowsTabBar::buttonRects(int width) const {
    QList<QRect> rects;
    rects.reserve(count());
    // Rows first, then their height: the pages are laid out for a bar of two
    // rows, so more rows share the height of two rather than take room from
    // every page.
    QList<int> rowOf;
    rowOf.reserve(count());
    int x = 0;
    int rows = count() > 0 ? 1 : 0;
    for (int i = 0; i < count(); ++i) {
        const int buttonWidth = fontMetrics().horizontalAdvance(tabText(i)) + 2 * kTextMargin;
        // The test x > 0 keeps a button wider than the bar in its row instead of leaving an empty
        // row above it. At width 100, buttons of 60 and 50 wrap: the second would start at 62 and
        // end at 112.
        if (x > 0 && x + buttonWidth > width) {
            x = 0;
            ++rows;
        }
        rects.append(QRect(x, 0, buttonWidth, 0));
        rowOf.append(rows - 1);
        x += buttonWidth + kGap;
    }
    const int paddedHeight = fontMetrics().height() + 2 * kTextPadding;
    // With a font height of 16 a padded row is 26 high and two rows take 54. Three rows get (54 -
    // 4) / 3 = 16 each; four would get 12, so the font height takes over and the bar grows.
    const int height = rows <= 2 ? paddedHeight
                                 : std::max(fontMetrics().height(),
                                            (2 * paddedHeight + kGap - (rows - 1) * kGap) / rows);
    for (int i = 0; i < rects.size(); ++i) {
        rects[i].moveTop(rowOf[i] * (height + kGap));
        rects[i].setHeight(height);
    }
    return rects;
}

QSize ButtonRowsTabBar::sizeHint() const {
    const int width = layoutWidth();
    const QList<QRect> rects = buttonRects(width);
    // QRect::bottom() is top + height - 1, hence the + 1. The last button always lies in the
    // lowest row.
    const int height = rects.isEmpty() ? 0 : rects.back().bottom() + 1 + kBottomMargin;
    return {width, height};
}

QSize ButtonRowsTabBar::minimumSizeHint() const {
    return sizeHint();
}

QRect ButtonRowsTabBar::buttonRect(int index) const {
    const QList<QRect> rects = buttonRects(width());
    return index >= 0 && index < rects.size() ? rects[index] : QRect();
}

int ButtonRowsTabBar::buttonAt(const QPoint& pos) const {
    const QList<QRect> rects = buttonRects(width());
    for (int i = 0; i < rects.size(); ++i) {
        // The gaps between buttons and rows belong to no tab, so a point there ends in -1.
        if (rects[i].contains(pos)) return i;
    }
    return -1;
}

void ButtonRowsTabBar::paintEvent(QPaintEvent*) {
    // Qt polishes a widget when it is first shown, and this one stays hidden, so its style has to
    // be applied by request.
    m_face->ensurePolished();
    QStylePainter painter(this);
    const QList<QRect> rects = buttonRects(width());
    for (int i = 0; i < rects.size(); ++i) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rects[i];
        option.text = tabText(i);
        // initFrom copies the state of the whole bar. Focus and hover are taken out here and given
        // back below to the one button each belongs to.
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (!isTabEnabled(i)) option.state &= ~QStyle::State_Enabled;
        if (i == currentIndex()) {
            option.state |= QStyle::State_Sunken | QStyle::State_On;
            if (hasFocus()) option.state |= QStyle::State_HasFocus;
        } else {
            option.state |= QStyle::State_Raised | QStyle::State_Off;
        }
        if (i == m_hovered) option.state |= QStyle::State_MouseOver;
        // Passing m_face as the widget makes the style treat the tab as a QPushButton, not as part
        // of a tab bar.
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, m_face);
    }
}

void ButtonRowsTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = buttonAt(event->position().toPoint());
    // A click in a gap or on a disabled tab changes nothing but is still accepted. The base
    // handler is not called, since it would test against QTabBar's own tab rectangles.
    if (index >= 0 && isTabEnabled(index)) setCurrentIndex(index);
    event->accept();
}

void ButtonRowsTabBar::mouseMoveEvent(QMouseEvent* event) {
    const int index = buttonAt(event->position().toPoint());
    if (index != m_hovered) {
        m_hovered = index;
        update();
    }
    event->accept();
}

void ButtonRowsTabBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ButtonRowsTabBar::leaveEvent(QEvent* event) {
    m_hovered = -1;
    update();
    QTabBar::leaveEvent(event);
}

// A new tab can add a row, so the layout is told to ask for the size hint again.
void ButtonRowsTabBar::tabInserted(int index) {
    QTabBar::tabInserted(index);
    updateGeometry();
}

void ButtonRowsTabBar::tabRemoved(int index) {
    QTabBar::tabRemoved(index);
    updateGeometry();
}

void ButtonRowsTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    updateGeometry();
    update();
}

WrappingTabWidget::WrappingTabWidget(QWidget* parent)
    : QTabWidget(parent) {
    // Qt wants the tab bar replaced before any page is added, so this belongs in the constructor.
    // The tab widget takes ownership of the bar.
    setTabBar(new ButtonRowsTabBar(this));
}

}  // namespace marvessa
