#include "controls/ScrollStrip.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <limits>

ScrollStrip::ScrollStrip(QWidget* view, std::function<void(qint64 top)> moved)
    : m_view(view)
    , m_moved(std::move(moved)) {}

void ScrollStrip::show(const ScrollBack& scroll, qint64 liveTop, qint64 oldest, int page) {
    const bool held = !scroll.following();
    if (!held) {
        if (m_bar)
            m_bar->hide();
        return;
    }
    if (!m_bar) {
        m_bar = new QScrollBar(Qt::Vertical, m_view);
        m_bar->setObjectName(QStringLiteral("scrollStrip"));
        m_bar->setCursor(Qt::ArrowCursor);
        m_bar->setFocusPolicy(Qt::NoFocus);
        connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) { m_moved(m_oldest + value); });
    }
    m_oldest = oldest;
    const int width = m_bar->sizeHint().width();
    m_bar->setGeometry(m_view->width() - width, 0, width, m_view->height());
    const QSignalBlocker blocker(m_bar);
    m_bar->setRange(
        0, int(std::min<qint64>(std::max<qint64>(0, liveTop - oldest), std::numeric_limits<int>::max())));
    m_bar->setPageStep(std::max(1, page));
    m_bar->setValue(int(std::min<qint64>(scroll.top(liveTop) - oldest, std::numeric_limits<int>::max())));
    m_bar->show();
}

int ScrollStrip::shownWidth() const {
    return m_bar && m_bar->isVisible() ? m_bar->width() : 0;
}

void paintNewBelowMark(QPainter& painter, const QWidget& view, int rightInset) {
    const QString text = QCoreApplication::translate("TksCrt", "▼ 새 데이터 (End)");
    const QFontMetrics metrics(view.font());
    const int width = metrics.horizontalAdvance(text) + 6;
    const QRect box(view.width() - rightInset - width - 2, view.height() - metrics.height() - 4, width,
                    metrics.height() + 2);
    painter.fillRect(box, QColor(0xFF, 0xA0, 0x00));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}
