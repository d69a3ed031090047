#pragma once

#include "InfoDictionary.h"

#include <QPointer>

class QMessageBox;

namespace gorvina {

// The About window: name, version and build, with links to the support page and the privacy policy.
// One is open at a time; it goes when closed.
class AboutBox
{
public:
    explicit AboutBox(const InfoDictionary &info);

    // Opens the window, or brings the open one to the front.
    void show();

private:
    InfoDictionary m_info;
    QPointer<QMessageBox> m_box;
};

} // namespace gorvina
