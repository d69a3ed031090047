#pragma once

#include <QWidget>

class QPlainTextEdit;
class QScreen;

namespace gorvina {

// A window that shows an entry's whole text (or its file paths) to read and select from. Made on
// first use and reused; each opening replaces its content, so an old text is not kept around.
class FullContentViewer : public QWidget
{
    Q_OBJECT
public:
    FullContentViewer();

    // Shows the text centred on `screen` (the panel's) and brings the window to the front.
    void showText(const QString &text, const QScreen *screen);
    QPlainTextEdit *textView() const { return m_text; }

private:
    QPlainTextEdit *m_text = nullptr;
};

} // namespace gorvina
