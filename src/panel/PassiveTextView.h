#pragma once

#include <QPlainTextEdit>

namespace gorvina {

// The read-only text of an expanded row: it never takes the focus (the search field keeps it),
// and a press on it goes to the list underneath, as a press on the row would.
class PassiveTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PassiveTextView(QWidget *parent = nullptr);

    // Shows `text` from its top, unless it is already shown.
    void showText(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *listViewport() const;
    bool forwardToList(QMouseEvent *event);

    // The document's plain-text export differs from the text given for line breaks other than a
    // line feed and for no-break spaces, so it cannot tell whether the text is already shown.
    QString m_shownText;
};

} // namespace gorvina
