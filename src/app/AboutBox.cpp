/*
 * Builds the About message box when it is first asked for and shows it without blocking the
 * caller. The box deletes itself on closing, which turns the guarded pointer null, so the next
 * show() builds a fresh one.
 */
#include "AboutBox.h"

#include "Language.h"

#include <QIcon>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace gorvina {

AboutBox::AboutBox(const InfoDictionary &info) : m_info(info) {}

void AboutBox::show()
{
    if (!m_box) {
        const QString support = localized(u"App Support"_s, u"应用支持"_s);
        const QString privacy = localized(u"Privacy Policy"_s, u"隐私政策"_s);
        // Dictionary values are escaped before they enter the markup. All arguments are filled in
        // by one arg() call, so a "%20" inside an address is not taken for a placeholder.
        const QString credits = u"<a href=\"%1\">%2</a>&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"%3\">%4</a>"_s.arg(
            m_info.supportUrl.toHtmlEscaped(), support.toHtmlEscaped(), m_info.privacyUrl.toHtmlEscaped(),
            privacy.toHtmlEscaped());
        const QString text = u"<h3>%1</h3><p>%2 %3 (%4)</p><p>%5</p>"_s.arg(
            m_info.name.toHtmlEscaped(), localized(u"Version"_s, u"版本"_s),
            m_info.shortVersion.toHtmlEscaped(), m_info.build.toHtmlEscaped(), credits);
        m_box = new QMessageBox(QMessageBox::NoIcon, localized(u"About Gorvina"_s, u"关于 Gorvina"_s), text,
                                QMessageBox::Ok);
        m_box->setIconPixmap(QIcon(u":/icons/gorvina.svg"_s).pixmap(64, 64));
        m_box->setTextFormat(Qt::RichText);
        m_box->setTextInteractionFlags(Qt::TextBrowserInteraction);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_box->show();
    // show() changes nothing for a box already open; these two calls bring it forward.
    m_box->raise();
    m_box->activateWindow();
}

} // namespace gorvina
