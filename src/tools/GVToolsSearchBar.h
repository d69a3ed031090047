#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace gorvina {

class GVSearchField;

// The floating search bar of the tools window: the query field, Previous, Next, the count and Hide.
class GVToolsSearchBar : public QFrame
{
    Q_OBJECT
public:
    explicit GVToolsSearchBar(QWidget *parent = nullptr);

    GVSearchField *field() const { return m_field; }
    QLabel *countLabel() const { return m_count; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *hideButton() const { return m_hide; }

Q_SIGNALS:
    void queryEdited(const QString &query);
    void nextRequested();
    void previousRequested();
    void hideRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    GVSearchField *m_field;
    QLabel *m_count;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_hide;
};

} // namespace gorvina
