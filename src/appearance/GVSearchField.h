#pragma once

#include <QLineEdit>

namespace gorvina {

// The panels' search box: a soft rounded fill in the panel's field colour instead of a bezel,
// with a search glyph and a clear button.
class GVSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit GVSearchField(QWidget *parent = nullptr);

    static constexpr double CornerRadius = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace gorvina
