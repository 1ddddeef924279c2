#include "controls/FindBar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

FindBar::FindBar(QWidget* view)
    : QFrame(view)
    , m_kind(new QComboBox(this))
    , m_pattern(new QLineEdit(this))
    , m_count(new QLabel(this)) {
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_kind->setObjectName(QStringLiteral("findKind"));
    m_kind->addItem(tr("텍스트"), int(FindQuery::Kind::Text));
    m_kind->addItem(tr("16진수"), int(FindQuery::Kind::Bytes));
    m_kind->addItem(tr("정규식"), int(FindQuery::Kind::Expression));
    m_pattern->setObjectName(QStringLiteral("findPattern"));
    m_pattern->setPlaceholderText(tr("찾기"));
    m_pattern->installEventFilter(this);
    m_count->setObjectName(QStringLiteral("findCount"));
    auto* previousButton = new QToolButton(this);
    previousButton->setObjectName(QStringLiteral("findPrevious"));
    previousButton->setArrowType(Qt::UpArrow);
    previousButton->setToolTip(tr("이전 (Shift+F3)"));
    auto* nextButton = new QToolButton(this);
    nextButton->setObjectName(QStringLiteral("findNext"));
    nextButton->setArrowType(Qt::DownArrow);
    nextButton->setToolTip(tr("다음 (F3)"));
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("findClose"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(tr("닫기 (Esc)"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (QWidget* part :
         std::initializer_list<QWidget*>{m_kind, m_pattern, m_count, previousButton, nextButton, closeButton})
        layout->addWidget(part);
    connect(m_pattern, &QLineEdit::textChanged, this, &FindBar::queryChanged);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &FindBar::queryChanged);
    connect(m_pattern, &QLineEdit::returnPressed, this, &FindBar::next);
    connect(previousButton, &QToolButton::clicked, this, &FindBar::previous);
    connect(nextButton, &QToolButton::clicked, this, &FindBar::next);
    connect(closeButton, &QToolButton::clicked, this, [this] {
        hide();
        Q_EMIT closed();
    });
    hide();
    view->installEventFilter(this);
}

void FindBar::open() {
    place();
    show();
    raise();
    m_pattern->setFocus();
    m_pattern->selectAll();
}

void FindBar::showCount(int current, int count) {
    m_count->setText(count == 0 ? tr("없음") : QStringLiteral("%1/%2").arg(current).arg(count));
    m_count->setToolTip({});
}

void FindBar::showError(const QString& error) {
    m_count->setText(error.isEmpty() ? QString() : QStringLiteral("!"));
    m_count->setToolTip(error);
}

FindQuery::Parsed FindBar::query() const {
    return FindQuery::parse(FindQuery::Kind(m_kind->currentData().toInt()), m_pattern->text());
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        Q_EMIT closed();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        if (event->modifiers() & Qt::ShiftModifier)
            Q_EMIT previous();
        else
            Q_EMIT next();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched == m_pattern && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return && (key->modifiers() & Qt::ShiftModifier)) {
            Q_EMIT previous();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FindBar::place() {
    const auto* view = parentWidget();
    adjustSize();
    const int width = std::min(view->width(), sizeHint().width());
    resize(width, sizeHint().height());
    move(view->width() - width, 0);
}
