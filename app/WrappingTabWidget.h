#pragma once

#include <QList>
#include <QRect>
#include <QTabBar>
#include <QTabWidget>

class QPushButton;

namespace marvessa {

// A tab bar whose tabs are push buttons that wrap into as many rows as the
// bar's width needs. Selecting, counting and naming tabs stay QTabBar's.
class ButtonRowsTabBar final : public QTabBar {
    Q_OBJECT
  public:
    explicit ButtonRowsTabBar(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The button of tab `index` at the bar's current width.
    QRect buttonRect(int index) const;
    // The tab whose button holds `pos`, or -1.
    int buttonAt(const QPoint& pos) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void tabLayoutChange() override;

  private:
    // The rows are laid out for the width the owning tab widget gives the bar.
    int layoutWidth() const;
    QList<QRect> buttonRects(int width) const;

    QPushButton* m_face;  // never shown: the style draws each tab as this button
    int m_hovered = -1;
};

// The window's page control: a QTabWidget with the wrapping button tab bar.
class WrappingTabWidget : public QTabWidget {
    Q_OBJECT
  public:
    explicit WrappingTabWidget(QWidget* parent = nullptr);
};

}  // namespace marvessa
