#pragma once

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QPushButton>

namespace gorvina {

// A small swatch of a colour; clicking it opens a colour dialog, and choosing a colour there
// changes the swatch and announces the choice.
class ColorWell : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Shows a colour without announcing it.
    void setColor(const QColor &color);
    // The open dialog, or none.
    QColorDialog *dialog() const { return m_dialog; }

Q_SIGNALS:
    void colorChosen(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog();

    QColor m_color = Qt::white;
    QPointer<QColorDialog> m_dialog;
};

} // namespace gorvina
